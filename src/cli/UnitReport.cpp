/*
 * Implements UnitReport. Messages go to stderr as they come, results go to stdout unless JSON is
 * asked for, and everything is kept for record(). Errors are always shown and kept; status lines
 * are dropped with quiet. finish stores how the command ended and maps it to an exit status
 * through exitStatusOf. ended then stores the final exit status and the time, and end() folds a
 * Ctrl+C into the ending.
 */
#include "cli/UnitReport.h"

#include "cli/ExitStatus.h"
#include "cli/LineWriter.h"
#include "core/engine/TWebCopy.h"

#include <QFileInfo>
#include <QJsonArray>
#include <cmath>

namespace zo::cli {
namespace {

// seconds in the record and the summary: to the millisecond
constexpr double kMillisecondsPerSecond = 1000.0;

QJsonArray jsonArrayOf(const QStringList& texts)
{
    QJsonArray array;
    for (const QString& text : texts)
        array.append(text);
    return array;
}

} // namespace

UnitReport::UnitReport(QString host, QString command, ReportStyle style)
    : m_host(std::move(host)), m_command(std::move(command)), m_style(std::move(style))
{}

void UnitReport::error(const QString& line)
{
    m_errors << line;
    writeLines(Stream::Err, {line}, m_style.messageLabel);
}

void UnitReport::status(const QString& line)
{
    if (!m_style.quiet)
        writeLines(Stream::Err, {line}, m_style.messageLabel);
}

int UnitReport::usageProblem(const QString& problem)
{
    error(problem);
    // The usage exit status is returned in place of the one exitStatusOf would give for Failed.
    m_end = BatchEnd::Failed;
    return kExitUsage;
}

void UnitReport::names(const QStringList& names)
{
    // Kept as an optional, so the record gains "names" whenever a command listed names, even an
    // empty list.
    m_names = names;
    output(names);
}

void UnitReport::path(const QString& path)
{
    m_path = path;
    output({path});
}

void UnitReport::output(const QStringList& lines)
{
    if (!m_style.json)
        writeLines(Stream::Out, lines, m_style.resultLabel);
}

void UnitReport::itemDone(const TWebCopyItem& item)
{
    // A failed item adds neither a file nor bytes.
    if (!item.Success)
        return;
    // Bytes are read from disk after the transfer: the written local file for a download, the
    // local source named by URL for an upload. For example, a 2048-byte download adds 2048. Other
    // protocols count nothing.
    if (item.Protocol == wpFtp) {
        const QString file = item.TargetDir + item.TargetFilename;
        m_files << file;
        m_bytes += QFileInfo(file).size();
    } else if (item.Protocol == wpFtpUpload) {
        m_bytes += QFileInfo(item.URL).size();
    }
}

int UnitReport::finish(const BatchResult& result)
{
    m_result = result;
    // The whole result is kept so the record can give its items and failed counts.
    return finish(result.end());
}

int UnitReport::finish(BatchEnd end)
{
    m_end = end;
    return exitStatusOf(end);
}

void UnitReport::ended(int exitStatus, double seconds)
{
    m_exitStatus = exitStatus;
    m_seconds = seconds;
}

BatchEnd UnitReport::end() const
{
    // A cancel outweighs Done and Failed but not LostContact, Unreachable or Refused. Failed plus
    // a cancel gives Cancelled; Unreachable stays Unreachable.
    return m_cancelled ? strongerEnd(m_end, BatchEnd::Cancelled) : m_end;
}

QJsonObject UnitReport::record() const
{
    // Seconds are rounded to the millisecond: 1.23456 becomes round(1234.56)/1000 = 1.235.
    QJsonObject record{
        {QStringLiteral("host"), m_host},
        {QStringLiteral("command"), m_command},
        {QStringLiteral("status"), endWord(end())},
        {QStringLiteral("exit"), m_exitStatus},
        {QStringLiteral("items"), m_result.items},
        {QStringLiteral("failed"), m_result.failed},
        {QStringLiteral("bytes"), m_bytes},
        {QStringLiteral("seconds"),
         std::round(m_seconds * kMillisecondsPerSecond) / kMillisecondsPerSecond},
        {QStringLiteral("errors"), jsonArrayOf(m_errors)},
        {QStringLiteral("files"), jsonArrayOf(m_files)},
    };
    // "names" and "path" appear only when the command gave them.
    if (m_names)
        record.insert(QStringLiteral("names"), jsonArrayOf(*m_names));
    if (m_path)
        record.insert(QStringLiteral("path"), *m_path);
    return record;
}

QString endWord(BatchEnd end)
{
    switch (end) {
    case BatchEnd::Done:
        return QStringLiteral("ok");
    case BatchEnd::Failed:
    case BatchEnd::LostContact:
        return QStringLiteral("failed");
    case BatchEnd::Unreachable:
        return QStringLiteral("unreachable");
    case BatchEnd::Cancelled:
        return QStringLiteral("cancelled");
    case BatchEnd::Refused:
        return QStringLiteral("refused");
    }
    // An empty word is returned for a value outside the listed ends.
    return {};
}

} // namespace zo::cli
