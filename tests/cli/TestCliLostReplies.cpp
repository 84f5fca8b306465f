// zoftp-cli when the network lies about what already happened: the instrument carries out a
// rename of the install's swap or of the configuration replace, then loses the reply with the
// connection, or answers that it failed. The folder is compared byte for byte afterwards: it
// holds the old files or the new ones, never a mix and never a file without its name, with no
// temporary left; the last line and the exit status say which.

#include "CliRun.h"
#include "TestEnvironment.h"
#include "ZipArchives.h"
#include "ZoSim.h"

#include <QCoreApplication>
#include <QMap>
#include <QtTest>

namespace {

using Run = zo::test::CliRun;
using Folder = QMap<QString, QByteArray>;

const Folder kSetupBefore = {{"default.set", "old settings"}, {"user1.set", "the user's settings"}};
const Folder kSetupAfter = {{"default.set", "new settings"},
                            {"top.bin", "new bitstream"},
                            {"user1.set", "the user's settings"}};

Folder filesOf(const zo::test::ZoSim& sim, const QString& folder)
{
    Folder files;
    for (const QString& name : sim.filesIn(folder))
        files[name] = sim.get(folder.isEmpty() ? name : folder + QLatin1Char('/') + name);
    return files;
}

Run runOn(const zo::test::ZoSim& sim, const QStringList& command)
{
    return zo::test::runCli(QStringList{"--host", "127.0.0.1"} + command,
                            {sim.ftpPort(), {}, {}, {}});
}

QString lastLine(const Run& run)
{
    const QStringList lines = zo::test::linesOf(run.err);
    return lines.isEmpty() ? QString() : lines.last();
}

} // namespace

class TestCliLostReplies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void install_data();
    void install();
    void configPut_data();
    void configPut();
};

void TestCliLostReplies::initTestCase()
{
    QCOMPARE(zo::test::writeZip(
                 zo::test::dataDir() + QStringLiteral("Software/release_4.zip"),
                 {{"conf/default.set", "new settings"}, {"fpga/top.bin", "new bitstream"}}),
             QString());
}

void TestCliLostReplies::install_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<bool>("installed");
    // the swap: default.set aside, the new default.set in, then the new top.bin in
    const QList<QPair<QString, bool>> renames = {
        {"default.set", false}, {"default.set.zo-new", false}, {"top.bin.zo-new", true}};
    for (const QString fault : {"--rename-reply-lost", "--rename-reply-fails"}) {
        for (const bool renameOver : {true, false}) {
            for (const auto& [renamed, installed] : renames) {
                QStringList faults{fault, renamed};
                if (!renameOver)
                    faults << "--no-rename-over";
                QTest::addRow("%s %s%s", qPrintable(fault.mid(15)), qPrintable(renamed),
                              renameOver ? "" : ", no rename over")
                    << faults << installed;
            }
        }
    }
}

void TestCliLostReplies::install()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, installed);
    zo::test::ZoSim sim(faults << "--no-http");
    for (auto [name, content] : kSetupBefore.asKeyValueRange())
        QVERIFY(sim.put("setup/" + name, content));
    QVERIFY2(sim.start(), qPrintable(sim.error()));

    const Run run = runOn(sim, {"release", "install", "release_4.zip"});

    // the fault did happen: a rename was carried out and its reply went astray
    QCOMPARE(sim.log().filter(QRegularExpression(" RENAME-REPLY-(LOST|FAILS) ")).size(), 1);
    QCOMPARE(filesOf(sim, "setup"), installed ? kSetupAfter : kSetupBefore);
    QCOMPARE(run.status, installed ? 0 : 1);
    if (installed)
        QCOMPARE(lastLine(run), QStringLiteral("zoftp-cli: release_4.zip installed on 127.0.0.1"));
    else
        QVERIFY2(
            lastLine(run).startsWith("zoftp-cli: The instrument keeps its previous software: "),
            qPrintable(run.err));
    // nothing of the install is left at the login folder either
    QCOMPARE(sim.filesIn(QString()), QStringList());
    QVERIFY(!QFileInfo::exists(sim.pathOf("zo-install.lock")));
}

void TestCliLostReplies::configPut_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<bool>("sent");
    for (const QString fault : {"--rename-reply-lost", "--rename-reply-fails"}) {
        const QString how = fault.mid(15);
        QTest::addRow("%s new copy named", qPrintable(how))
            << QStringList{fault, "system.cfg.upload"} << true;
        // where the server will not rename onto a file, the old one goes aside first
        QTest::addRow("%s old copy aside, no rename over", qPrintable(how))
            << QStringList{fault, "system.cfg", "--no-rename-over"} << true;
        QTest::addRow("%s new copy named, no rename over", qPrintable(how))
            << QStringList{fault, "system.cfg.upload", "--no-rename-over"} << true;
        // the new copy can never take the name: the old one comes back, its reply astray
        QTest::addRow("%s old copy put back", qPrintable(how))
            << QStringList{fault, "system.cfg.previous", "--fail-rename", "system.cfg.upload"}
            << false;
    }
}

void TestCliLostReplies::configPut()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, sent);
    zo::test::ZoSim sim(faults << "--no-http");
    QVERIFY(sim.put("system.cfg", "old configuration"));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    QVERIFY(zo::test::writeFile(zo::test::deviceDirOf("127.0.0.1") + "system.cfg",
                                "new configuration"));

    const Run run = runOn(sim, {"config", "put"});

    QCOMPARE(sim.log().filter(QRegularExpression(" RENAME-REPLY-(LOST|FAILS) ")).size(), 1);
    QCOMPARE(filesOf(sim, QString()),
             (Folder{{"system.cfg", sent ? "new configuration" : "old configuration"}}));
    QCOMPARE(run.status, sent ? 0 : 1);
    if (sent)
        QVERIFY2(!run.err.contains("Failed"), qPrintable(run.err));
    else
        QVERIFY2(run.err.contains("kept its old /system.cfg"), qPrintable(run.err));
}

ZO_TEST_MAIN(TestCliLostReplies, QCoreApplication, false)
#include "TestCliLostReplies.moc"
