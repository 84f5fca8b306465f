// The decisions of a staged install, from plain values: the names each file of a release takes
// on the instrument, where a folder's listing shows each copy, and the journal a later run
// reads, whole or cut short.

#include "TestEnvironment.h"
#include "core/releases/InstallJournal.h"
#include "core/releases/StagedInstall.h"

#include <QCoreApplication>
#include <QtTest>

using namespace zo;

class TestInstallPlans : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plannedNames_data();
    void plannedNames();
    void placedFromListing_data();
    void placedFromListing();
    void journalReadBack();
};

void TestInstallPlans::plannedNames_data()
{
    QTest::addColumn<QStringList>("release");
    QTest::addColumn<QStringList>("unit");
    // per release file: temporary name, the instrument's file it replaces, its backup name
    QTest::addColumn<QStringList>("planned");
    QTest::newRow("new file") << QStringList{"a.bin"} << QStringList{"b.bin"}
                              << QStringList{"a.bin.zo-new", "", ""};
    QTest::newRow("replaced file") << QStringList{"a.bin"} << QStringList{"a.bin"}
                                   << QStringList{"a.bin.zo-new", "a.bin", "a.bin.zo-old"};
    // leftovers of an earlier install that did not finish are never taken or touched
    QTest::newRow("names taken already")
        << QStringList{"a.bin"} << QStringList{"a.bin", "A.BIN.ZO-NEW", "a.bin.zo-old"}
        << QStringList{"a.bin.zo-new2", "a.bin", "a.bin.zo-old2"};
    QTest::newRow("another letter case") << QStringList{"zoapp"} << QStringList{"ZOAPP"}
                                         << QStringList{"zoapp.zo-new", "ZOAPP", "ZOAPP.zo-old"};
    QTest::newRow("exact case first") << QStringList{"zoapp"} << QStringList{"ZOAPP", "zoapp"}
                                      << QStringList{"zoapp.zo-new", "zoapp", "zoapp.zo-old"};
    QTest::newRow("a release file named like a temporary")
        << QStringList{"x", "x.zo-new"} << QStringList{}
        << QStringList{"x.zo-new2", "", "", "x.zo-new.zo-new", "", ""};
}

void TestInstallPlans::plannedNames()
{
    QFETCH(QStringList, release);
    QFETCH(QStringList, unit);
    QFETCH(QStringList, planned);
    QStringList got;
    for (const StagedFile& file : planStagedFiles(release, unit))
        got << file.newName << file.oldName << file.backupName;
    QCOMPARE(got, planned);
}

void TestInstallPlans::placedFromListing_data()
{
    QTest::addColumn<QString>("oldName"); // the instrument's file it replaces, or none
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<int>("phase");
    QTest::addColumn<QString>("placed"); // where the old copy is, then the new one
    const int upload = static_cast<int>(SwapPhase::Upload);
    const int swap = static_cast<int>(SwapPhase::Swap);
    const int finish = static_cast<int>(SwapPhase::Finish);
    QTest::newRow("before the swap")
        << "a" << QStringList{"a", "a.zo-new"} << upload << "final new";
    // the rename aside was done, its reply lost: the backup name tells
    QTest::newRow("old aside") << "a" << QStringList{"a.zo-old", "a.zo-new"} << swap
                               << "backup new";
    QTest::newRow("swapped") << "a" << QStringList{"a", "a.zo-old"} << swap << "backup final";
    QTest::newRow("temporary gone while putting back")
        << "a" << QStringList{"a"} << swap << "final nowhere";
    QTest::newRow("backup gone while finishing")
        << "a" << QStringList{"a"} << finish << "nowhere final";
    QTest::newRow("nothing left") << "a" << QStringList{} << swap << "nowhere nowhere";
    QTest::newRow("new file named") << "" << QStringList{"a"} << swap << "nowhere final";
    QTest::newRow("new file waiting") << "" << QStringList{"a.zo-new"} << swap << "nowhere new";
    // on a server that keeps letter case, the spellings tell the copies apart
    QTest::newRow("other spelling, old named")
        << "A" << QStringList{"A", "a.zo-new"} << finish << "final new";
    QTest::newRow("other spelling, new named")
        << "A" << QStringList{"a", "A.zo-old"} << swap << "backup final";
}

void TestInstallPlans::placedFromListing()
{
    QFETCH(QString, oldName);
    QFETCH(QStringList, listed);
    QFETCH(int, phase);
    QFETCH(QString, placed);
    StagedFile file{"a", "a.zo-new", oldName, oldName.isEmpty() ? QString() : oldName + ".zo-old"};
    placeFromListing(file, QSet<QString>(listed.begin(), listed.end()),
                     static_cast<SwapPhase>(phase));
    const auto word = [](StagedFile::At at) {
        switch (at) {
        case StagedFile::At::FinalName:
            return QStringLiteral("final");
        case StagedFile::At::NewName:
            return QStringLiteral("new");
        case StagedFile::At::BackupName:
            return QStringLiteral("backup");
        default:
            return QStringLiteral("nowhere");
        }
    };
    QCOMPARE(word(file.oldCopy) + ' ' + word(file.newCopy), placed);
}

void TestInstallPlans::journalReadBack()
{
    InstallJournal journal;
    journal.phase = SwapPhase::RollBack;
    journal.release = "release 1.6.zip";
    journal.computer = "BENCH-7";
    journal.program = "zoftp-cli 1.5.0.0";
    journal.owner = "4a1c";
    journal.began = QDateTime(QDate(2026, 12, 12), QTime(10, 0), Qt::UTC);
    journal.updated = journal.began.addSecs(90);
    // names with separators of the journal's own, and a new file with no old one
    journal.files = planStagedFiles({"a/b", "new file", "x=y%"}, {"a/b", "x=y%"});
    const QByteArray text = journalText(journal);

    const std::optional<InstallJournal> read = parseJournal(text);
    QVERIFY(read.has_value());
    QCOMPARE(read->phase, SwapPhase::RollBack);
    QCOMPARE(read->release, journal.release);
    QCOMPARE(read->computer, journal.computer);
    QCOMPARE(read->began, journal.began);
    QCOMPARE(read->updated, journal.updated);
    QCOMPARE(read->files.size(), 3);
    for (qsizetype index = 0; index < 3; ++index) {
        const StagedFile& file = read->files[index];
        const StagedFile& written = journal.files[index];
        QCOMPARE((QStringList{file.name, file.newName, file.oldName, file.backupName}),
                 (QStringList{written.name, written.newName, written.oldName, written.backupName}));
    }
    // a journal cut short is no journal: nothing of it is believed
    for (const qsizetype cut : {text.size() - 1, text.size() - 5, qsizetype(30)})
        QVERIFY2(!parseJournal(text.left(cut)).has_value(), qPrintable(QString::number(cut)));
    QVERIFY(!isStale(journal, journal.updated.addSecs(kStaleLockSeconds - 1)));
    QVERIFY(isStale(journal, journal.updated.addSecs(kStaleLockSeconds)));
    // a clock behind the writer's makes no lock stale
    QVERIFY(!isStale(journal, journal.updated.addSecs(-3600)));
}

ZO_TEST_MAIN(TestInstallPlans, QCoreApplication, false)
#include "TestInstallPlans.moc"
