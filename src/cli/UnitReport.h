#pragma once

#include "core/device/DeviceBatches.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace zo {
struct TWebCopyItem;
}

namespace zo::cli {

// How the lines of a command on one instrument are shown.
struct ReportStyle
{
    QString messageLabel;  // starts every message line: the program's name, or the address
    QString resultLabel;   // starts every result line: empty, or the address in a fleet
    bool json = false;     // results go into the record, stdout gets nothing else
    bool quiet = false;    // no status texts and no progress
    bool progress = false; // a progress line may be drawn on the terminal
};

// What a command did on one instrument: it shows the command's messages and results as they
// come, in the style given, and keeps them for the record that --json prints and for the
// fleet's summary. Used by the one thread that runs that command.
class UnitReport
{
public:
    UnitReport(QString host, QString command, ReportStyle style);

    const QString& host() const { return m_host; }
    const ReportStyle& style() const { return m_style; }

    // Messages, on stderr. An error-log line is always shown and kept for the record; a status
    // text ("Download Completed") is left out with --quiet.
    void error(const QString& line);
    void status(const QString& line);
    // A problem with what the command was asked to do on this instrument (its address names no
    // folder, say): an error, and the usage exit status.
    int usageProblem(const QString& problem);

    // Results: lines on stdout, unless --json; each kind is kept for the record too.
    void names(const QStringList& names);
    void path(const QString& path);
    void output(const QStringList& lines);
    // A transfer item that has ended: a downloaded file is kept among the files written, and
    // what moved is counted.
    void itemDone(const TWebCopyItem& item);

    // How the command ended: the batches' result, or an end without one; kept for the record.
    // Returns the exit status. A command that returns without saying counts as failed.
    int finish(const BatchResult& result);
    int finish(BatchEnd end);
    // Ctrl+C (or a termination request) cancelled the command, or kept it from starting.
    void markCancelled() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }
    // The command's end: its exit status and how long it took.
    void ended(int exitStatus, double seconds);

    int exitStatus() const { return m_exitStatus; }
    // How it ended: what the batches said, with a Ctrl+C as one more cancel (see BatchEnd).
    BatchEnd end() const;
    int items() const { return m_result.items; }
    int failed() const { return m_result.failed; }
    double seconds() const { return m_seconds; }
    // The record --json prints, one JSON object.
    QJsonObject record() const;

private:
    QString m_host;
    QString m_command;
    ReportStyle m_style;
    QStringList m_errors;
    std::optional<QStringList> m_names;
    std::optional<QString> m_path;
    QStringList m_files;
    qint64 m_bytes = 0;
    BatchResult m_result;
    BatchEnd m_end = BatchEnd::Failed;
    bool m_cancelled = false;
    int m_exitStatus = 0;
    double m_seconds = 0;
};

// The record's and the summary's word for an end: "ok", "failed", "unreachable", "cancelled",
// "refused" (an instrument that was lost counts as failed).
QString endWord(BatchEnd end);

} // namespace zo::cli
