#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zo {

// The error log's file in the data folder: what went wrong, kept after the program has closed,
// for a user to read or to send to support. The command line writes none; its messages go to
// stderr.
inline const QString kLogFileName = QStringLiteral("zoftp.log");
// %1 the log file, %2 why.
inline const QString kCannotWriteLogFile = QStringLiteral("Cannot keep the error log in %1: %2");
// %1 the log file, %2 the previous file.
inline const QString kCannotRotateLogFile =
    QStringLiteral("Cannot keep the error log in %1: it is full and cannot be renamed to %2");

// A line as the error log shows it: the local time, two spaces, the text.
QString timedLine(const QTime& at, const QString& text);
// A line as the log file keeps it: the date as well, since the file spans days.
QString datedLine(const QDateTime& at, const QString& text);

// Writes lines to a text file, one a line, replacing what the file held only once all of them
// have been written; returns an empty text, or what went wrong.
QString saveLines(const QString& path, const QStringList& lines);
// %1 the file, %2 why.
inline const QString kCannotSaveLines = QStringLiteral("Cannot save %1: %2");

// Appends lines to a log file. Once the file has reached a size limit, it becomes the previous
// file (replacing an older one) and a new file begins, so the two together never hold much
// more than twice the limit.
class LogFile
{
public:
    static constexpr qint64 kRotateAt = 1024 * 1024;

    explicit LogFile(QString path, qint64 rotateAt = kRotateAt);

    // Appends one line; returns an empty text, or what went wrong (the line is then not
    // written: a full file that cannot be renamed is not made larger).
    QString append(const QString& line);

    QString path() const { return m_path; }
    // The previous file beside it: "zoftp.log" keeps "zoftp.old.log".
    QString previousPath() const;

private:
    QString rotateIfFull();

    QString m_path;
    qint64 m_rotateAt;
};

} // namespace zo
