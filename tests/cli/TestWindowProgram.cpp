// The window program from a terminal: --help and --version answer without a display, as the
// first argument only; an unknown option shows the usage; without a display it says so in a
// line; and the icon the application gives its windows.

#include "ManualPages.h"
#include "TestEnvironment.h"
#include "gui/window/ZoApplication.h"

#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QProcess>
#include <QtTest>

namespace {

// The result of one run of the window program. status stays -1 when the program did not finish in
// time, so comparisons on it fail with err saying so.
struct Run
{
    int status = -1;
    bool crashed = false;
    QString out;
    QString err;
};

// Runs the window program as a terminal would without any display: no X11 or Wayland server,
// no platform chosen; or with a display named where none is.
Run runWithoutDisplay(const QStringList& arguments, const QString& display = {})
{
    // Both display variables are removed, and QT_QPA_PLATFORM is overridden with an empty value,
    // so nothing inherited from the calling terminal gives the program a display or a platform.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    // Only when a display is asked for is DISPLAY put back, naming one where no server listens.
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZOFTP_WINDOW_PATH), arguments);
    Run run;
    // After 60 seconds the program is killed and reaped, so a hung run leaves no process behind.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("zoftp did not finish");
        return run;
    }
    // The exit code says nothing useful after a crash, so the crash is kept apart for the tests to
    // check first.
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
    void unknownOptionShowsTheUsage_data();
    void unknownOptionShowsTheUsage();
    void withoutADisplay_data();
    void withoutADisplay();
    void applicationIcon();
};

void TestWindowProgram::versionWithoutDisplay()
{
    const Run run = runWithoutDisplay({QStringLiteral("--version")});
    QVERIFY(!run.crashed);
    QCOMPARE(run.status, 0);
    // The version must go to stdout alone with exit code 0, even though no display exists.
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
    // Each option and environment variable named here must appear in the help text.
    for (const char* told : {"  -M ", "  --help ", "  --version ", "ZOFTP_PORT",
                             "ZOFTP_MANIFEST_URL", "zoftp-cli --help"})
        QVERIFY2(run.out.contains(QLatin1String(told)), told);

    // The help is checked against the packaged manual page: every item offeredInUsage finds in the
    // help must also be in the manual, so an option added to one and not the other fails here.
    const QString manual =
        zo::test::manualPageText(QStringLiteral(ZOFTP_SOURCE_DIR "/packaging/linux/zoftp.1"));
    QVERIFY(!manual.isEmpty());
    for (const QString& item : zo::test::offeredInUsage(run.out))
        QVERIFY2(manual.contains(item), qPrintable(item));
}

// Checks that --version is acted on only as the first argument; after -M it must not print the
// version.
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
    // A false return from waitForFinished means the program was still running after 3 seconds,
    // which is what is expected here; it is then killed.
    QVERIFY(!process.waitForFinished(3000));
    process.kill();
    process.waitForFinished(60000);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
#else
    // after "-M" the window starts, and finds no display to open on
    const Run run = runWithoutDisplay({QStringLiteral("-M"), QStringLiteral("--version")});
    QVERIFY(!run.crashed);
    // Exit code 1 is the no-display exit that withoutADisplay checks in full.
    QCOMPARE(run.status, 1);
    QVERIFY2(!run.out.contains(QStringLiteral("1.5.0.0")), qPrintable(run.out));
#endif
}

void TestWindowProgram::unknownOptionShowsTheUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("unknown");
    // Option matching is case-sensitive, so "-m" is unknown while "-M" is valid, and an unknown
    // option after "-M" is still reported.
    QTest::newRow("--bogus") << QStringList{"--bogus"} << "--bogus";
    QTest::newRow("-m") << QStringList{"-m"} << "-m";
    QTest::newRow("after -M") << QStringList{"-M", "--verbose"} << "--verbose";
}

void TestWindowProgram::unknownOptionShowsTheUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, unknown);
    const Run run = runWithoutDisplay(arguments);
    QVERIFY(!run.crashed);
    // A usage error exits with code 2, prints nothing on stdout and starts stderr with the unknown
    // option and then the usage.
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith(
                 QStringLiteral("zoftp: unknown option %1\n\nUsage: zoftp [-M]\n").arg(unknown)),
             qPrintable(run.err));
}

void TestWindowProgram::withoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("why");
    const QString notSet = QStringLiteral("no display is set (DISPLAY, WAYLAND_DISPLAY)");
    QTest::newRow("no arguments") << QStringList{} << QString() << notSet;
    QTest::newRow("-M") << QStringList{"-M"} << QString() << notSet;
    QTest::newRow("a dropped file")
        << QStringList{zo::test::testHome() + "/release_1.6.zip"} << QString() << notSet;
    // a display that is named, where no server listens
    int free = 37;
    // Display numbers are tried upward from 37 until no X11 socket file exists for one. If X37
    // exists and X38 does not, the row uses ":38" and expects that name in the message.
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(free)))
        ++free;
    QTest::newRow("a display with no server")
        << QStringList{} << QStringLiteral(":%1").arg(free)
        << QStringLiteral("no display could be opened (could not connect to display :%1)")
               .arg(free);
}

void TestWindowProgram::withoutADisplay()
{
#if !defined(Q_OS_UNIX) || defined(Q_OS_DARWIN)
    // On Windows, macOS and other non-Unix systems a window can always be opened, so these rows
    // cannot occur there.
    QSKIP("the desktop is always there to open a window on");
#endif
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(QString, why);
    const Run run = runWithoutDisplay(arguments, display);
    // one line, no abort
    QVERIFY(!run.crashed);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QString());
    // The whole of stderr must be exactly this one line, with the reason from the data row.
    QCOMPARE(run.err, QStringLiteral("zoftp: cannot open the window: %1; zoftp-cli does the same "
                                     "work without one\n")
                          .arg(why));
}

void TestWindowProgram::applicationIcon()
{
    // The icon is read from the application object of this test process, which ZO_TEST_MAIN builds
    // as a ZoApplication.
    const QIcon icon = QGuiApplication::windowIcon();
    QVERIFY(!icon.isNull());
    const QString drawings = QStringLiteral(ZOFTP_SOURCE_DIR "/packaging/icons/hicolor/");
    // Every size must be offered by the icon and match the packaged PNG of that size. Both images
    // are converted to one pixel format first, so only the pixels are compared.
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
    // The desktop file name must be exactly "zoftp".
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("zoftp"));
}

ZO_TEST_MAIN(TestWindowProgram, zo::ZoApplication, true)
#include "TestWindowProgram.moc"
