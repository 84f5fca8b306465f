/*
 * Formats log lines with their times and writes lines to files. saveLines replaces a whole file
 * through QSaveFile. LogFile appends one line at a time, and before each append it renames a file
 * that has reached its limit to the previous path, so that a fresh file begins.
 */
#include "core/window/LogFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zo {

QString timedLine(const QTime& at, const QString& text)
{
    return at.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") + text;
}

QString datedLine(const QDateTime& at, const QString& text)
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("  ") + text;
}

// Nothing reaches the path until commit succeeds, so a failed write leaves the earlier file as it
// was.
QString saveLines(const QString& path, const QStringList& lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return kCannotSaveLines.arg(path, file.errorString());
    for (const QString& line : lines)
        file.write((line + QLatin1Char('\n')).toUtf8());
    if (!file.commit())
        return kCannotSaveLines.arg(path, file.errorString());
    return {};
}

LogFile::LogFile(QString path, qint64 rotateAt) : m_path(std::move(path)), m_rotateAt(rotateAt) {}

QString LogFile::previousPath() const
{
    const QFileInfo file(m_path);
    // With no suffix, ".old" is appended. Otherwise it goes before the last suffix: zoftp.log
    // gives zoftp.old.log, and a.b.log gives a.b.old.log.
    const QString name = file.suffix().isEmpty()
                             ? file.fileName() + QStringLiteral(".old")
                             : file.completeBaseName() + QStringLiteral(".old.") + file.suffix();
    return QDir::toNativeSeparators(file.dir().filePath(name));
}

QString LogFile::rotateIfFull()
{
    const QFileInfo file(m_path);
    if (!file.exists() || file.size() < m_rotateAt)
        return {};
    // The older previous file is removed first because QFile::rename does not overwrite an
    // existing target. A failed removal then shows up as a failed rename.
    QFile::remove(previousPath());
    if (!QFile::rename(m_path, previousPath()))
        return kCannotRotateLogFile.arg(m_path, previousPath());
    return {};
}

QString LogFile::append(const QString& line)
{
    if (const QString problem = rotateIfFull(); !problem.isEmpty())
        return problem;
    QFile file(m_path);
    // Text: a line ends as the platform's editors expect it
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return kCannotWriteLogFile.arg(m_path, file.errorString());
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    // A short write counts as a failure just like an error. The flush pushes the line to the file
    // before success is returned.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return kCannotWriteLogFile.arg(m_path, file.errorString());
    return {};
}

} // namespace zo
