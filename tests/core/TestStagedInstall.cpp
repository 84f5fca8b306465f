// Installing a release on the simulated instrument, staged: what its setup folder holds, byte
// for byte, after a clean install, after every fault that must leave it as it was, and when the
// instrument goes away in the middle of the swap; what the user is told each time.

#include "TestEnvironment.h"
#include "ZipArchives.h"
#include "ZoSim.h"
#include "core/device/DeviceBatches.h"
#include "core/engine/TWebCopy.h"
#include "core/files/TZipBuilder.h"
#include "core/releases/InstallRelease.h"
#include "core/releases/StagedInstall.h"
#include "core/window/ProductNames.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace zo;
using test::ZipEntry;

// Registering the type lets ZipEntry be a data column, with addColumn<ZipEntry> and QFETCH.
Q_DECLARE_METATYPE(zo::test::ZipEntry)

namespace {

// The loopback address. The simulator is reached through it, and every expected message names it.
const QString kHost = QStringLiteral("127.0.0.1");

using Folder = QMap<QString, QByteArray>;

// Every file of the instrument's setup folder with its content.
Folder setupOf(const test::ZoSim& sim)
{
    // Keys are names relative to setup. A QMap keeps them sorted, so comparing two Folders does
    // not depend on listing order.
    Folder files;
    for (const QString& name : sim.filesIn(QStringLiteral("setup")))
        files[name] = sim.get(QStringLiteral("setup/") + name);
    return files;
}

// The window's or the command line's part, reduced to what an install needs: an address, the
// error log as a list, every failure reported.
class Host : public BatchHost
{
public:
    // The first call returns address, and later calls return laterAddress when it is set. This
    // lets a test change the box after the install has read it once.
    QString addressText() const override
    {
        ++asked;
        return asked > 1 && !laterAddress.isEmpty() ? laterAddress : address;
    }
    bool isBusy() const override { return true; }
    // The log is kept as a list so that tests can count and search the lines reported.
    void appendErrorLog(const QString& line) override { log << line; }
    void showErrorLog() override {}

    QString address = kHost;
    // what the box says once the command has begun, when a test changes it
    QString laterAddress;
    // mutable, because addressText is const but counts its calls.
    mutable int asked = 0;
    QStringList log;
};

// One install against one instrument, with its components wired as the window wires them.
struct Rig
{
    // The port given is placed in ZOFTP_PORT before any batch runs.
    explicit Rig(int port)
    {
        qputenv("ZOFTP_PORT", QByteArray::number(port));
        // Errors from the copy engine go to the batches, as the window wires them.
        QObject::connect(&webCopy, &TWebCopy::OnErrorInfo, [this](int code, const QString& text) {
            batches.handleErrorInfo(code, text);
        });
        // Zip errors are collected, so a test can check how many there were and which entry each
        // names.
        zip.setErrorReporter([this](const QString& text) { zipErrors << text; });
    }

    // afterUpload only counts its calls. Tests expect 1 after a success and 0 after any failure.
    InstallOutcome install(const QString& archive)
    {
        InstallSteps steps;
        steps.afterUpload = [this] {
            ++completed;
        };
        return installRelease(batches, zip, {archive, QFileInfo(archive).fileName(), kHost}, steps);
    }

    TWebCopy webCopy;
    TZipBuilder zip;
    Host host;
    // batches is built from webCopy and host. Members are constructed in declaration order, so it
    // has to stay declared after both.
    DeviceBatches batches{webCopy, host};
    QStringList zipErrors;
    int completed = 0;
};

// Every file goes under setup/. The put comes before && so that one failed write does not skip the
// rest.
bool putAll(const test::ZoSim& sim, const Folder& files)
{
    bool written = true;
    for (auto file = files.begin(); file != files.end(); ++file)
        written = sim.put(QStringLiteral("setup/") + file.key(), file.value()) && written;
    return written;
}

// The commands of the install in setup, without those of its journal.
QStringList setupCommands(const test::ZoSim& sim, const QStringList& commands)
{
    QStringList found = sim.commandsOf(commands);
    // Commands that mention the journal are dropped, so counts and orders cover only the release's
    // own files.
    found.removeIf([](const QString& line) { return line.contains(QStringLiteral("journal")); });
    return found;
}

// The private work folders an install left in the temporary folder.
QStringList workFoldersLeft()
{
    // Only entries starting with kWorkFolderPrefix and '-' count, so other files in tmp are
    // ignored.
    return test::entriesOf(test::testHome() + QStringLiteral("/tmp"))
        .filter(QRegularExpression(QStringLiteral("^") + kWorkFolderPrefix + QLatin1Char('-')));
}

// The result starts with the name and ':', then numbers from the running size, and is cut to
// exactly size bytes. Different names give different bytes, so a stale or swapped file shows in a
// comparison. The default of 3000 is the total in the truncated-upload message.
QByteArray content(const QString& name, int size = 3000)
{
    QByteArray data = name.toUtf8() + ':';
    while (data.size() < size)
        data += QByteArray::number(data.size() * 7919 % 10007) + ' ';
    return data.left(size);
}

} // namespace

class TestStagedInstall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void cleanInstall();
    void instrumentThatWillNotRenameOntoAFile();
    void faultsLeaveSetupAsItWas_data();
    void faultsLeaveSetupAsItWas();
    void cancelMidUpload();
    void cancelBetweenUploadAndSwap();
    void cancelDuringTheSwap();
    void instrumentGoneDuringTheSwap();
    void unreachableInstrument();
    void noUsableTemporaryFolder();
    void archiveWithEntriesThatCannotBeWritten_data();
    void archiveWithEntriesThatCannotBeWritten();
    void addressEditedMeanwhile();
    void cleanUpIsNotStoppedByTheCancel();
    void cleanUpEndsSoonWhenTheInstrumentIsSilent();

private:
    QString release(const QList<ZipEntry>& entries);

    // Each init replaces the previous QTemporaryDir, and destroying it removes that test's folder.
    std::unique_ptr<QTemporaryDir> m_work;
    // the release most tests install, and what setup holds before it
    QList<ZipEntry> m_entries;
    Folder m_before;
};

void TestStagedInstall::init()
{
    m_work = std::make_unique<QTemporaryDir>(test::testHome() + QStringLiteral("/work-XXXXXX"));
    QVERIFY(m_work->isValid());
    // The four files are a.bin, b.bin, c.bin and d.txt; "docs/" is a folder entry. The install
    // places files by their last path component, so bin/a.bin replaces setup/a.bin.
    m_entries = {{"bin/a.bin", content("new a")},
                 {"fpga/b.bin", content("new b", 200000)},
                 {"c.bin", content("new c")},
                 {"docs/", ""},
                 {"d.txt", content("new d, which the instrument lacks")}};
    // a, b and c exist before the install, and d.txt does not. user1.set and network.cfg are not
    // in the release and have to be left alone.
    m_before = {{"a.bin", content("old a")},
                {"b.bin", content("old b, longer than the new one", 5000)},
                {"c.bin", content("old c")},
                {"user1.set", content("the user's settings")},
                {"network.cfg", content("the network")}};
}

// Every call writes the same release_2.zip, the name the expected messages use. An empty result
// means writeZip reported a problem.
QString TestStagedInstall::release(const QList<ZipEntry>& entries)
{
    const QString path = m_work->path() + QStringLiteral("/release_2.zip");
    const QString problem = test::writeZip(path, entries);
    return problem.isEmpty() ? path : QString();
}

void TestStagedInstall::cleanInstall()
{
    test::ZoSim sim;
    QVERIFY(putAll(sim, m_before));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const QString archive = release(m_entries);
    QVERIFY(!archive.isEmpty());
    Rig rig(sim.ftpPort());

    const InstallOutcome outcome = rig.install(archive);

    // A success has to come with the exact line, one afterUpload, and nothing in the error log.
    QVERIFY(outcome.installed());
    QCOMPARE(outcome.line, QStringLiteral("release_2.zip installed on 127.0.0.1"));
    QCOMPARE(rig.completed, 1);
    QCOMPARE(rig.host.log, QStringList());
    // new content, the user's files kept, no temporary or backup left
    Folder expected = m_before;
    // The expected folder is the old folder overlaid with each file entry under its last
    // component. The folder entry "docs/" adds nothing.
    for (const ZipEntry& entry : std::as_const(m_entries)) {
        if (!entry.name.endsWith('/'))
            expected[entry.name.section('/', -1)] = entry.data;
    }
    QCOMPARE(setupOf(sim), expected);
    // every file arrived under its temporary name before any old one was touched
    const QStringList commands = setupCommands(sim, {"STOR", "RNFR", "RNTO", "DELE"});
    // If no RNFR was sent, firstRename is -1 and the check fails.
    const qsizetype lastStore = commands.lastIndexOf(QRegularExpression("STOR .*"));
    const qsizetype firstRename = commands.indexOf(QRegularExpression("RNFR .*"));
    QVERIFY2(lastStore >= 0 && lastStore < firstRename, qPrintable(commands.join('\n')));
    // Four uploads: a, b, c and d. The folder entry is never stored.
    QCOMPARE(commands.filter(QRegularExpression("^STOR ")).size(), 4);
    for (const QString& command : commands.filter(QRegularExpression("^STOR ")))
        QVERIFY2(command.endsWith(".zo-new"), qPrintable(command));
    // Only the three files that had an old copy leave a backup to delete. d.txt had none.
    QCOMPARE(commands.filter(QRegularExpression("^DELE ")),
             (QStringList{"DELE a.bin.zo-old", "DELE b.bin.zo-old", "DELE c.bin.zo-old"}));
    // the work folder and the lock went with the install
    QCOMPARE(workFoldersLeft(), QStringList());
    QVERIFY(!sim.has("zo-install.lock"));
}

void TestStagedInstall::instrumentThatWillNotRenameOntoAFile()
{
    // This simulator refuses a rename onto an existing name. The install still succeeds because
    // each old file is first renamed to its backup name.
    test::ZoSim sim({QStringLiteral("--no-rename-over")});
    QVERIFY(putAll(sim, m_before));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const QString archive = release(m_entries);
    Rig rig(sim.ftpPort());

    const InstallOutcome outcome = rig.install(archive);

    // the old file always moves aside first: no rename is ever onto an existing name
    QVERIFY2(outcome.installed(), qPrintable(outcome.line));
    QCOMPARE(rig.host.log, QStringList());
    Folder expected = m_before;
    expected["a.bin"] = content("new a");
    expected["b.bin"] = content("new b", 200000);
    expected["c.bin"] = content("new c");
    expected["d.txt"] = content("new d, which the instrument lacks");
    QCOMPARE(setupOf(sim), expected);
}

// swapBegan says whether a.bin.zo-new had already been renamed to a.bin before the fault, so that
// equal contents afterwards prove a rollback rather than an untouched folder.
void TestStagedInstall::faultsLeaveSetupAsItWas_data()
{
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("swapBegan");
    QTest::newRow("second upload refused")
        << QStringList{"--fail-stor", "b.bin*"}
        << "The instrument keeps its previous software: setup/b.bin could not be uploaded" << false;
    // The truncated upload stores 1500 bytes of c.bin's 3000, and the message gives both numbers.
    QTest::newRow("an upload cut short")
        << QStringList{"--truncate-stor", "c.bin*"}
        << "The instrument keeps its previous software: setup/c.bin could not be uploaded (the "
           "instrument holds 1500 of its 3000 bytes)"
        << false;
    // no install can be journalled there: it stops before anything is uploaded
    QTest::newRow("no renames at all")
        << QStringList{"--fail-rename", "*"}
        << "The instrument keeps its previous software: the installation's journal could not be "
           "written on the instrument"
        << false;
    // a and b are swapped in already: both go back
    QTest::newRow("a later rename refused")
        << QStringList{"--fail-rename", "c.bin*"}
        << "The instrument keeps its previous software: setup/c.bin could not be renamed to "
           "c.bin.zo-old"
        << true;
    // "d.txt.zo-new" is the last rename of the swap, so every file before it has to be put back.
    QTest::newRow("the last new copy refused its name")
        << QStringList{"--fail-rename", "d.txt.zo-new"}
        << "The instrument keeps its previous software: setup/d.txt.zo-new could not be "
           "renamed to d.txt"
        << true;
}

void TestStagedInstall::faultsLeaveSetupAsItWas()
{
    QFETCH(QStringList, fault);
    QFETCH(QString, reason);
    QFETCH(bool, swapBegan);
    test::ZoSim sim(fault);
    QVERIFY(putAll(sim, m_before));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const QString archive = release(m_entries);
    Rig rig(sim.ftpPort());

    const InstallOutcome outcome = rig.install(archive);

    // Every fault has to end as not installed, and not as unreachable. It has to give its exact
    // line, skip afterUpload, and leave setup byte for byte as before.
    QVERIFY(!outcome.installed());
    QVERIFY(outcome.end != BatchEnd::Unreachable);
    QCOMPARE(outcome.line, reason);
    QCOMPARE(rig.completed, 0);
    QCOMPARE(setupOf(sim), m_before);
    // contains matches a whole argument, so only a rename to exactly "a.bin" counts.
    QCOMPARE(sim.commandArguments("RNTO").contains("a.bin"), swapBegan);
    // only real failures are told
    for (const QString& line : std::as_const(rig.host.log))
        QVERIFY2(!line.contains("zo-old") && !line.contains("Not deleted"), qPrintable(line));
    QCOMPARE(workFoldersLeft(), QStringList());
}

void TestStagedInstall::cancelMidUpload()
{
    // The transfer rate is limited so that the upload is still running when the cancel arrives.
    test::ZoSim sim({QStringLiteral("--rate"), QStringLiteral("100000")});
    QVERIFY(putAll(sim, m_before));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const QString archive = release(m_entries);
    Rig rig(sim.ftpPort());
    bool cancelled = false;
    QObject::connect(&rig.webCopy, &TWebCopy::OnCopyProgress, [&](int, quint64 size, quint64) {
        // The cancel is sent only once, on the first progress with a nonzero size while the first
        // item is an upload.
        if (cancelled || size == 0 || rig.webCopy.Items[0].Protocol != wpFtpUpload)
            return;
        cancelled = true;
        rig.batches.cancelCommand();
    });

    const InstallOutcome outcome = rig.install(archive);

    QVERIFY(cancelled);
    QCOMPARE(outcome.line, QStringLiteral("The instrument keeps its previous software: the "
                                          "installation was cancelled"));
    QCOMPARE(setupOf(sim), m_before);
    // No RNFR was sent, so the swap never began. The DELE check below shows that the clean-up of
    // the uploaded copies ran anyway.
    QCOMPARE(setupCommands(sim, {"RNFR"}), QStringList());
    // the clean-up went ahead after the cancel
    QVERIFY(sim.countCommands("DELE") > 0);
}

void TestStagedInstall::cancelBetweenUploadAndSwap()
{
    test::ZoSim sim;
    QVERIFY(putAll(sim, m_before));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const QString archive = release(m_entries);
    Rig rig(sim.ftpPort());
    // the last file has arrived whole: the upload as such succeeded
    QObject::connect(&rig.webCopy, &TWebCopy::OnFileDone, [&](int idx) {
        // The cancel fires when the last item of an upload batch has finished.
        if (rig.webCopy.Items[idx].Protocol == wpFtpUpload && idx == rig.webCopy.Items.Count() - 1)
            rig.batches.cancelCommand();
    });

    const InstallOutcome outcome = rig.install(archive);

    QCOMPARE(outcome.line, QStringLiteral("The instrument keeps its previous software: the "
                                          "installation was cancelled"));
    QCOMPARE(setupOf(sim), m_before);
    // All four files were stored, yet no rename followed: the cancel is honoured before the swap.
    QCOMPARE(setupCommands(sim, {"STOR"}).size(), 4);
    QCOMPARE(setupCommands(sim, {"RNFR"}), QStringList());
}

void TestStagedInstall::cancelDuringTheSwap()
{
    test::ZoSim sim;
    QVERIFY(putAll(sim, m_before));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const QString archive = release(m_entries);
    Rig rig(sim.ftpPort());
    int renamesDone = 0;
    QObject::connect(&rig.webCopy, &TWebCopy::OnFileDone, [&](int idx) {
        // The cancel fires on the third rename reported through OnFileDone.
        if (rig.webCopy.Items[idx].Protocol == wpFtpRename && ++renamesDone == 3)
            rig.batches.cancelCommand();
    });

    const InstallOutcome outcome = rig.install(archive);

    // The count stays at 3: no further rename is reported through OnFileDone after the cancel, yet
    // setup ends up as before.
    QCOMPARE(renamesDone, 3);
    QCOMPARE(outcome.line, QStringLiteral("The instrument keeps its previous software: the "
                                          "installation was cancelled"));
    QCOMPARE(setupOf(sim), m_before);
}

void TestStagedInstall::instrumentGoneDuringTheSwap()
{
    auto sim = std::make_unique<test::ZoSim>();
    QVERIFY(putAll(*sim, m_before));
    QVERIFY2(sim->start(), qPrintable(sim->error()));
    const QString archive = release(m_entries);
    Rig rig(sim->ftpPort());
    // a.bin and b.bin have been swapped in, c.bin has gone aside: then the instrument goes
    int renamesDone = 0;
    QObject::connect(&rig.webCopy, &TWebCopy::OnFileDone, [&](int idx) {
        // Five renames means a and c go aside, a and b come into place, and c's old copy has moved
        // aside. That is two renames each for a and b, plus one for c. Then the simulator stops.
        if (rig.webCopy.Items[idx].Protocol == wpFtpRename && ++renamesDone == 5)
            sim->stop();
    });

    const InstallOutcome outcome = rig.install(archive);

    QVERIFY(!outcome.installed());
    QVERIFY2(outcome.line.startsWith(
                 QStringLiteral("The instrument 127.0.0.1 could not be put back as it was (")),
             qPrintable(outcome.line));
    // section takes everything after the first "): ", which is the account of what the instrument
    // now holds.
    QCOMPARE(outcome.line.section(QStringLiteral("): "), 1),
             QStringLiteral("new release files: "
                            "setup/a.bin, setup/b.bin; previous files under backup names: "
                            "setup/a.bin as setup/a.bin.zo-old, setup/b.bin as setup/b.bin.zo-old, "
                            "setup/c.bin as setup/c.bin.zo-old; new copies under temporary "
                            "names: setup/c.bin.zo-new, setup/d.txt.zo-new; its installation "
                            "lock stays, so that the next installation, from any PC, or "
                            "zoftp-cli release repair, puts it right"));
    // what the line says is what the instrument holds
    Folder held = m_before;
    held.remove("a.bin");
    held.remove("b.bin");
    held.remove("c.bin");
    held["a.bin"] = content("new a");
    held["b.bin"] = content("new b", 200000);
    held["a.bin.zo-old"] = content("old a");
    held["b.bin.zo-old"] = content("old b, longer than the new one", 5000);
    held["c.bin.zo-old"] = content("old c");
    held["c.bin.zo-new"] = content("new c");
    held["d.txt.zo-new"] = content("new d, which the instrument lacks");
    // The map built above has to match the simulator exactly, so the line describes the real
    // state.
    QCOMPARE(setupOf(*sim), held);
    // Attempts to reach the stopped instrument log at most one connect line.
    QVERIFY2(rig.host.log.filter("Cannot connect to FTP server").size() <= 1,
             qPrintable(rig.host.log.join('\n')));
}

void TestStagedInstall::unreachableInstrument()
{
    const QString archive = release(m_entries);
    // Nothing listens on this port. Exactly one connect line is logged, and no work folder is left
    // behind.
    Rig rig(test::closedPort());

    const InstallOutcome outcome = rig.install(archive);

    QVERIFY(!outcome.installed());
    QCOMPARE(outcome.end, BatchEnd::Unreachable);
    QCOMPARE(outcome.line, QStringLiteral("The instrument keeps its previous software: the "
                                          "instrument could not be reached"));
    // one attempt, one line
    QCOMPARE(rig.host.log.filter("Cannot connect to FTP server").size(), 1);
    QCOMPARE(workFoldersLeft(), QStringList());
}

void TestStagedInstall::noUsableTemporaryFolder()
{
    test::ZoSim sim;
    QVERIFY(putAll(sim, m_before));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const QString archive = release(m_entries);
    // The temporary folder is pointed at a path that does not exist.
    const QString missing = test::testHome() + QStringLiteral("/no-such-folder");
    const test::TemporaryFolderOverride temporary(missing);
    // The tree is recorded after the override and before the install. Any file the install made
    // under the test home would then show as a difference.
    const QStringList homeBefore = test::treeOf(test::testHome());
    Rig rig(sim.ftpPort());

    const InstallOutcome outcome = rig.install(archive);

    QVERIFY(!outcome.installed());
    QVERIFY2(outcome.line.startsWith("The instrument keeps its previous software: No private "
                                     "work folder could be made in " +
                                     QDir::toNativeSeparators(missing)),
             qPrintable(outcome.line));
    // nothing extracted anywhere, the instrument not contacted
    QVERIFY(!QFileInfo::exists(missing));
    QCOMPARE(test::treeOf(test::testHome()), homeBefore);
    // No .bin file may appear at the file system root either.
    QCOMPARE(QDir("/").entryList({"*.bin"}, QDir::Files), QStringList());
    QVERIFY(!sim.wasContacted());
}

void TestStagedInstall::archiveWithEntriesThatCannotBeWritten_data()
{
    // Each row adds one unwritable entry to the otherwise good release.
    QTest::addColumn<ZipEntry>("entry");
    QTest::addColumn<QString>("shown"); // how the message names it
    QTest::newRow("device name") << ZipEntry{"bin/aux.cfg", "x"} << "bin/aux.cfg";
    QTest::newRow("forbidden character") << ZipEntry{"a<b>.bin", "x"} << "a<b>.bin";
    QTest::newRow("climbs out") << ZipEntry{"../up.bin", "x"} << "../up.bin";
    QTest::newRow("absolute") << ZipEntry{"/etc/up.bin", "x"} << "/etc/up.bin";
    // The entry's data is the link target. The message has to name the entry, not its target.
    QTest::newRow("symbolic link")
        << ZipEntry{"link", "/etc/passwd", ZipEntry::SymbolicLink} << "link";
}

void TestStagedInstall::archiveWithEntriesThatCannotBeWritten()
{
    QFETCH(ZipEntry, entry);
    QFETCH(QString, shown);
    test::ZoSim sim;
    QVERIFY(putAll(sim, m_before));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const QString archive = release(m_entries + QList<ZipEntry>{entry});
    Rig rig(sim.ftpPort());

    const InstallOutcome outcome = rig.install(archive);

    // The archive is rejected whole, with exactly one zip error naming the entry in double quotes.
    // The instrument is never contacted and keeps its setup.
    QVERIFY(!outcome.installed());
    QCOMPARE(outcome.line, QStringLiteral("The instrument keeps its previous software: the "
                                          "archive release_2.zip could not be extracted"));
    QCOMPARE(rig.zipErrors.size(), 1);
    QVERIFY2(rig.zipErrors.first().contains("\"" + shown + "\""),
             qPrintable(rig.zipErrors.first()));
    QVERIFY(!sim.wasContacted());
    QCOMPARE(setupOf(sim), m_before);
}

// Every call after the first returns an address where nothing listens. Success here shows that no
// batch of the install used the edited address.
void TestStagedInstall::addressEditedMeanwhile()
{
    test::ZoSim sim;
    QVERIFY(putAll(sim, m_before));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const QString archive = release(m_entries);
    Rig rig(sim.ftpPort());
    // nothing listens there: a batch that went there would fail
    rig.host.laterAddress = QStringLiteral("127.0.0.9");

    const InstallOutcome outcome = rig.install(archive);

    QVERIFY2(outcome.installed(), qPrintable(outcome.line + '\n' + rig.host.log.join('\n')));
    QCOMPARE(setupOf(sim).value("c.bin"), content("new c"));
}

void TestStagedInstall::cleanUpIsNotStoppedByTheCancel()
{
    test::ZoSim sim;
    QVERIFY(sim.put("setup/x.zo-new", "left"));
    QVERIFY(sim.put("setup/y", "kept"));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    Rig rig(sim.ftpPort());
    // With a command open and cancelled, a new batch ends as Cancelled without contacting the
    // simulator.
    const CommandGuard command(rig.batches.command());
    rig.batches.cancelCommand();

    // a batch of the cancelled command does not even begin
    QStringList names;
    QCOMPARE(rig.batches.ListRemoteFiles("/setup/*", names, false).end(), BatchEnd::Cancelled);
    QVERIFY(!sim.wasContacted());
    // its clean-up does
    QList<FolderStep> steps{{FolderStep::Rename, "y", "z", false},
                            {FolderStep::Delete, "x.zo-new", {}, false}};
    std::optional<QStringList> listed;
    rig.batches.CleanUpRemoteFolder("/setup/", steps, &listed);
    QVERIFY(steps[0].done && steps[1].done);
    QVERIFY(listed.has_value());
    QCOMPARE(*listed, QStringList{"z"});
    QCOMPARE(sim.filesIn("setup"), QStringList{"z"});
}

void TestStagedInstall::cleanUpEndsSoonWhenTheInstrumentIsSilent()
{
    // a listener that takes the connection and never says a word
    QTcpServer silent;
    // Port 0 lets the system pick a free port. The listener never sends a greeting.
    QVERIFY(silent.listen(QHostAddress(kHost), 0));
    Rig rig(silent.serverPort());
    QList<FolderStep> steps;
    // Six steps, so a wait for each step would add up well past the time limit checked below.
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        steps << FolderStep{FolderStep::Delete, QString::fromLatin1(name), {}, false};
    std::optional<QStringList> listed;
    QElapsedTimer clock;
    clock.start();

    const BatchResult result = rig.batches.CleanUpRemoteFolder("/setup/", steps, &listed);

    // one wait of the clean-up's own limit, not one per step, nor the 15 s and 60 s of the rest
    QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
    // The outcome is Unreachable, with no step done, no listing and a single log line.
    QCOMPARE(result.end(), BatchEnd::Unreachable);
    for (const FolderStep& step : std::as_const(steps))
        QVERIFY(!step.done);
    QVERIFY(!listed.has_value());
    QCOMPARE(rig.host.log.size(), 1);
}

ZO_TEST_MAIN(TestStagedInstall, QCoreApplication, false)
#include "TestStagedInstall.moc"
