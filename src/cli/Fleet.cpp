#include "cli/Fleet.h"

#include "cli/CliTexts.h"
#include "cli/Console.h"
#include "cli/ExitStatus.h"
#include "cli/LineWriter.h"
#include "cli/Output.h"
#include "cli/UnitReport.h"
#include "cli/UnitRun.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace zo::cli {
namespace {

// how often the fleet looks for a Ctrl+C, to start no more instruments
constexpr int kInterruptPollMs = 100;
constexpr int kResultWidth = 11; // "unreachable"
constexpr int kItemsWidth = 5;
constexpr int kFailedWidth = 6;
constexpr int kSecondsWidth = 7;
constexpr int kSecondsDecimals = 2;
const QString kColumnGap = QStringLiteral("  ");

// One instrument's command on a thread of its own. Everything the command makes (the transfer
// and zip components, the batches, their host) is made on that thread and belongs to it; the
// transfers' nested event loops turn its events. When the command has ended, ended runs on the
// fleet's thread.
//
// A joinable thread, not a QThread: Qt runs its threads detached, so QThread::wait() returns
// before the thread's own clean-up (the per-thread state that libcurl's TLS library frees as a
// thread ends) has run, and the program would end racing it.
class UnitThread
{
public:
    UnitThread(const Command& command, const Options& options, const QStringList& args,
               UnitReport& report, QObject* fleet, std::function<void()> ended)
        : m_thread([&command, &options, &args, &report, fleet, ended = std::move(ended)] {
              // the thread's event dispatcher, for the command's timers and event loops
              const QEventLoop dispatcherMaker;
              runUnit(command, options, args, report);
              QMetaObject::invokeMethod(fleet, ended, Qt::QueuedConnection);
          })
    {}
    ~UnitThread() { join(); }
    UnitThread(const UnitThread&) = delete;
    UnitThread& operator=(const UnitThread&) = delete;

    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
};

// A line of the summary: the texts left-aligned, the figures right-aligned under their heading.
QString tableRow(qsizetype addressWidth, const QString& address, const QString& result,
                 const QString& items, const QString& failed, const QString& seconds)
{
    return address.leftJustified(addressWidth) + kColumnGap + result.leftJustified(kResultWidth) +
           kColumnGap + items.rightJustified(kItemsWidth) + kColumnGap +
           failed.rightJustified(kFailedWidth) + kColumnGap + seconds.rightJustified(kSecondsWidth);
}

// The record of an entry that names an instrument named before: it did not run.
QJsonObject duplicateRecord(const QString& command, const QString& entry, const QString& first)
{
    return {{QStringLiteral("host"), entry},
            {QStringLiteral("command"), command},
            {QStringLiteral("status"), texts::kCliDuplicate},
            {QStringLiteral("same_as"), first},
            {QStringLiteral("exit"), 0},
            {QStringLiteral("items"), 0},
            {QStringLiteral("failed"), 0},
            {QStringLiteral("bytes"), 0},
            {QStringLiteral("seconds"), 0},
            {QStringLiteral("errors"), QJsonArray()},
            {QStringLiteral("files"), QJsonArray()}};
}

void printJson(const QJsonObject& record)
{
    writeLines(Stream::Out,
               {QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact))});
}

ReportStyle fleetStyle(const Options& options, const QString& host)
{
    ReportStyle style;
    style.messageLabel = host;
    style.resultLabel = host;
    style.json = options.json;
    style.quiet = options.quiet;
    return style;
}

class Fleet
{
public:
    Fleet(const Command& command, const Options& options, const QStringList& args,
          const QStringList& hosts, const QList<QPair<QString, QString>>& duplicates);
    int run();

private:
    void startMore();
    void unitEnded(UnitThread& thread, UnitReport& report);
    void stopWhenIdle();
    void showSummary() const;
    int exitStatus() const;

    const Command& m_command;
    const Options& m_options;
    const QStringList& m_args;
    const QList<QPair<QString, QString>>& m_duplicates;
    std::vector<std::unique_ptr<UnitReport>> m_reports;
    std::vector<std::unique_ptr<UnitThread>> m_threads;
    size_t m_next = 0;
    int m_running = 0;
    QObject m_context; // the fleet's end of the threads' signals, on this thread
    QEventLoop m_loop;
    QTimer m_interruptPoll;
};

Fleet::Fleet(const Command& command, const Options& options, const QStringList& args,
             const QStringList& hosts, const QList<QPair<QString, QString>>& duplicates)
    : m_command(command), m_options(options), m_args(args), m_duplicates(duplicates)
{
    for (const QString& host : hosts)
        m_reports.push_back(
            std::make_unique<UnitReport>(host, command.name, fleetStyle(options, host)));
    QObject::connect(&m_interruptPoll, &QTimer::timeout, &m_context, [this] { stopWhenIdle(); });
}

int Fleet::run()
{
    if (m_options.json) {
        for (const auto& [entry, first] : m_duplicates)
            printJson(duplicateRecord(m_command.name, entry, first));
    }
    startMore();
    m_interruptPoll.start(kInterruptPollMs);
    if (m_running > 0)
        m_loop.exec();
    m_interruptPoll.stop();
    // the instruments a Ctrl+C kept from starting
    for (size_t index = m_next; index < m_reports.size(); ++index) {
        UnitReport& report = *m_reports[index];
        report.markCancelled();
        report.ended(interruptExitStatus(), 0);
        if (m_options.json)
            printRecord(report);
    }
    if (!m_options.quiet)
        showSummary();
    return exitStatus();
}

void Fleet::startMore()
{
    while (m_running < m_options.parallel && m_next < m_reports.size() && !interruptRequested()) {
        UnitReport& report = *m_reports[m_next++];
        const size_t slot = m_threads.size();
        ++m_running;
        m_threads.push_back(std::make_unique<UnitThread>(
            m_command, m_options, m_args, report, &m_context,
            [this, slot, &report] { unitEnded(*m_threads[slot], report); }));
    }
}

void Fleet::unitEnded(UnitThread& thread, UnitReport& report)
{
    thread.join();
    --m_running;
    if (m_options.json)
        printRecord(report);
    startMore();
    stopWhenIdle();
}

void Fleet::stopWhenIdle()
{
    const bool allStarted = m_next >= m_reports.size() || interruptRequested();
    if (m_running == 0 && allStarted)
        m_loop.quit();
}

void Fleet::showSummary() const
{
    // each word once, in the order of the ends it stands for
    QStringList counts;
    QStringList counted;
    for (const BatchEnd end : {BatchEnd::Done, BatchEnd::Failed, BatchEnd::LostContact,
                               BatchEnd::Unreachable, BatchEnd::Cancelled, BatchEnd::Refused}) {
        const QString word = endWord(end);
        if (counted.contains(word))
            continue;
        counted << word;
        const auto count = std::count_if(m_reports.begin(), m_reports.end(),
                                         [&](const auto& r) { return endWord(r->end()) == word; });
        if (count > 0)
            counts << texts::kCliSummaryCount.arg(count).arg(word);
    }
    if (!m_duplicates.isEmpty())
        counts << texts::kCliDuplicates.arg(m_duplicates.size());
    say(texts::kCliFleetSummary.arg(m_reports.size()).arg(counts.join(QStringLiteral(", "))));

    qsizetype addressWidth = texts::kCliSummaryAddress.size();
    for (const auto& report : m_reports)
        addressWidth = std::max(addressWidth, report->host().size());
    for (const auto& duplicate : m_duplicates)
        addressWidth = std::max(addressWidth, duplicate.first.size());
    QStringList table = {tableRow(addressWidth, texts::kCliSummaryAddress, texts::kCliSummaryResult,
                                  texts::kCliSummaryItems, texts::kCliSummaryFailed,
                                  texts::kCliSummarySeconds)};
    for (const auto& report : m_reports) {
        table << tableRow(addressWidth, report->host(), endWord(report->end()),
                          QString::number(report->items()), QString::number(report->failed()),
                          QString::number(report->seconds(), 'f', kSecondsDecimals));
    }
    for (const auto& duplicate : m_duplicates)
        table << tableRow(addressWidth, duplicate.first, texts::kCliDuplicate, QStringLiteral("0"),
                          QStringLiteral("0"), QString::number(0.0, 'f', kSecondsDecimals));
    writeLines(Stream::Err, table);
}

int Fleet::exitStatus() const
{
    if (const int interrupted = interruptExitStatus())
        return interrupted;
    const auto all = [this](BatchEnd end) {
        return std::all_of(m_reports.begin(), m_reports.end(),
                           [end](const auto& r) { return r->end() == end; });
    };
    if (all(BatchEnd::Done))
        return kExitOk;
    if (all(BatchEnd::Unreachable))
        return kExitUnreachable;
    return kExitFailed;
}

} // namespace

int runOnFleet(const Command& command, const Options& options, const QStringList& args,
               const QStringList& hosts, const QList<QPair<QString, QString>>& duplicates)
{
    Fleet fleet(command, options, args, hosts, duplicates);
    return fleet.run();
}

} // namespace zo::cli
