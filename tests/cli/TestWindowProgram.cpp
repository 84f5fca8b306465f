// The window program from a terminal: --help and --version answer without a display, as the
// first argument only; and the icon the application gives its windows.

#include "ManualPages.h"
#include "TestEnvironment.h"
#include "gui/window/ZoApplication.h"

#include <QIcon>
#include <QImage>
#include <QProcess>
#include <QtTest>

namespace {

struct Run
{
    int status = -1;
    bool crashed = false;
    QString out;
    QString err;
};

// Runs the window program as a terminal would without any display: no X11 or Wayland server,
// no platform chosen.
Run runWithoutDisplay(const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZOFTP_WINDOW_PATH), arguments);
    Run run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("zoftp did not finish");
        return run;
    }
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.status = process.exitCode();
    run.out = zo::test::outputText(process.readAllStandardOutput());
    run.err = zo::test::outputText(process.readAllStandardError());
    return run;
}

} // namespace

class TestWindowProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versionWithoutDisplay();
    void helpWithoutDisplay();
    void onlyTheFirstArgumentAsks();
    void applicationIcon();
};

void TestWindowProgram::versionWithoutDisplay()
{
    const Run run = runWithoutDisplay({QStringLiteral("--version")});
    QVERIFY(!run.crashed);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QStringLiteral("zoftp 1.5.0.0\n"));
    QCOMPARE(run.err, QString());
}

void TestWindowProgram::helpWithoutDisplay()
{
    const Run run = runWithoutDisplay({QStringLiteral("--help")});
    QVERIFY(!run.crashed);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    QVERIFY2(run.out.startsWith(QStringLiteral("Usage: zoftp [-M]\n")), qPrintable(run.out));
    for (const char* told : {"  -M ", "  --help ", "  --version ", "ZOFTP_PORT",
                             "ZOFTP_MANIFEST_URL", "zoftp-cli --help"})
        QVERIFY2(run.out.contains(QLatin1String(told)), told);

    const QString manual =
        zo::test::manualPageText(QStringLiteral(ZOFTP_SOURCE_DIR "/packaging/linux/zoftp.1"));
    QVERIFY(!manual.isEmpty());
    for (const QString& item : zo::test::offeredInUsage(run.out))
        QVERIFY2(manual.contains(item), qPrintable(item));
}

void TestWindowProgram::onlyTheFirstArgumentAsks()
{
#ifdef Q_OS_WIN
    // Windows always has a display: after "-M" the window opens (here on the offscreen
    // platform), answers nothing and goes on until it is closed
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZOFTP_WINDOW_PATH),
                  {QStringLiteral("-M"), QStringLiteral("--version")});
    QVERIFY(process.waitForStarted(60000));
    QVERIFY(!process.waitForFinished(3000));
    process.kill();
    process.waitForFinished(60000);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
#else
    // after "-M" the window starts, and finds no display to open on
    const Run run = runWithoutDisplay({QStringLiteral("-M"), QStringLiteral("--version")});
    QVERIFY2(run.crashed || run.status != 0, qPrintable(run.out));
    QVERIFY2(!run.out.contains(QStringLiteral("1.5.0.0")), qPrintable(run.out));
#endif
}

void TestWindowProgram::applicationIcon()
{
    const QIcon icon = QGuiApplication::windowIcon();
    QVERIFY(!icon.isNull());
    const QString drawings = QStringLiteral(ZOFTP_SOURCE_DIR "/packaging/icons/hicolor/");
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
                 qPrintable(QString::number(size)));
        const QImage shown = icon.pixmap(QSize(size, size))
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage drawn = QImage(drawings + QStringLiteral("%1x%1/apps/zoftp.png").arg(size))
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QVERIFY2(!drawn.isNull(), qPrintable(QString::number(size)));
        QCOMPARE(shown, drawn);
    }
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("zoftp"));
}

ZO_TEST_MAIN(TestWindowProgram, zo::ZoApplication, true)
#include "TestWindowProgram.moc"
