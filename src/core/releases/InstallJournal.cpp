/*
 * Writes an install journal as line-based key=value text and reads it back, rejecting any text
 * that is not whole. A journal opens with a version line and closes with "end" and a final
 * newline, so a text that was cut short fails to parse. Names are percent-encoded, and times are
 * stored as ISO UTC. isStale() and journalOrigin() read a parsed journal to decide whether its
 * lock was abandoned and to describe where it came from.
 */
#include "core/releases/InstallJournal.h"

#include "core/releases/ReleaseTexts.h"

#include <QUrl>

namespace zo {
namespace {

const QByteArray kFirstLine = "zo-install-journal 1";
const QByteArray kLastLine = "end";
const char kNameSeparator = '/';

const QList<QPair<SwapPhase, QByteArray>>& phaseWords()
{
    // The only phase words written or read. A phase missing from this list is written with an
    // empty word, and parseJournal() does not accept that.
    static const QList<QPair<SwapPhase, QByteArray>> words = {{SwapPhase::Upload, "upload"},
                                                              {SwapPhase::Swap, "swap"},
                                                              {SwapPhase::RollBack, "rollback"},
                                                              {SwapPhase::Finish, "finish"}};
    return words;
}

QByteArray encoded(const QString& text)
{
    // QUrl's percent-encoding escapes '/', '=' and line breaks, so no encoded name can break a
    // line or the four-part split in fileOf().
    return QUrl::toPercentEncoding(text);
}

QString decoded(const QByteArray& text)
{
    return QUrl::fromPercentEncoding(text);
}

QByteArray timeText(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODate).toUtf8();
}

// One "file=" line: the release's name, the temporary name, the instrument's file it replaces
// and its backup name (both empty for a new file).
std::optional<StagedFile> fileOf(const QByteArray& value)
{
    // Exactly four parts, the first two non-empty. The old name and the backup name must be both
    // empty or both set.
    const QList<QByteArray> names = value.split(kNameSeparator);
    if (names.size() != 4 || names[0].isEmpty() || names[1].isEmpty() ||
        names[2].isEmpty() != names[3].isEmpty())
        return std::nullopt;
    StagedFile file;
    file.name = decoded(names[0]);
    file.newName = decoded(names[1]);
    file.oldName = decoded(names[2]);
    file.backupName = decoded(names[3]);
    return file;
}

} // namespace

QByteArray journalText(const InstallJournal& journal)
{
    QByteArray phase;
    for (const auto& [value, word] : phaseWords()) {
        if (value == journal.phase)
            phase = word;
    }
    // The version line comes first and "end" comes last, followed by its newline, which
    // parseJournal() relies on.
    QByteArray text = kFirstLine + '\n';
    text += "phase=" + phase + '\n';
    text += "release=" + encoded(journal.release) + '\n';
    text += "computer=" + encoded(journal.computer) + '\n';
    text += "program=" + encoded(journal.program) + '\n';
    text += "owner=" + encoded(journal.owner) + '\n';
    text += "began=" + timeText(journal.began) + '\n';
    text += "updated=" + timeText(journal.updated) + '\n';
    for (const StagedFile& file : journal.files) {
        text += "file=" + encoded(file.name) + kNameSeparator + encoded(file.newName) +
                kNameSeparator + encoded(file.oldName) + kNameSeparator + encoded(file.backupName) +
                '\n';
    }
    return text + kLastLine + '\n';
}

std::optional<InstallJournal> parseJournal(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    // A whole text ends with "end\n". Splitting on '\n' therefore leaves an empty last element,
    // with "end" just before it.
    if (lines.size() < 3 || lines.first() != kFirstLine || lines.last() != QByteArray() ||
        lines[lines.size() - 2] != kLastLine)
        return std::nullopt;
    InstallJournal journal;
    bool phaseKnown = false;
    // Only the lines between the version line and "end" are read. A later duplicate of a
    // single-valued key overwrites the earlier one, while "file" lines accumulate.
    for (qsizetype index = 1; index < lines.size() - 2; ++index) {
        const QByteArray& line = lines[index];
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            return std::nullopt;
        const QByteArray key = line.left(equals);
        const QByteArray value = line.mid(equals + 1);
        if (key == "phase") {
            for (const auto& [phase, word] : phaseWords()) {
                // An unknown phase word leaves phaseKnown false, and the whole journal is then
                // rejected.
                if (word == value) {
                    journal.phase = phase;
                    phaseKnown = true;
                }
            }
        } else if (key == "release") {
            journal.release = decoded(value);
        } else if (key == "computer") {
            journal.computer = decoded(value);
        } else if (key == "program") {
            journal.program = decoded(value);
        } else if (key == "owner") {
            journal.owner = decoded(value);
        } else if (key == "began" || key == "updated") {
            // An unreadable time leaves an invalid QDateTime. Only a missing or invalid "updated"
            // rejects the journal.
            QDateTime time = QDateTime::fromString(QString::fromUtf8(value), Qt::ISODate);
            (key == "began" ? journal.began : journal.updated) = time.toUTC();
        } else if (key == "file") {
            const std::optional<StagedFile> file = fileOf(value);
            if (!file)
                return std::nullopt;
            journal.files << *file;
        }
        // keys of a later version are passed over
    }
    if (!phaseKnown || !journal.updated.isValid())
        return std::nullopt;
    return journal;
}

bool isStale(const InstallJournal& journal, const QDateTime& now)
{
    // An "updated" later than now gives a negative age, so a journal stamped ahead by another PC's
    // clock is not stale. One updated exactly kStaleLockSeconds ago is stale.
    const qint64 age = journal.updated.secsTo(now);
    return age >= kStaleLockSeconds;
}

QString journalOrigin(const InstallJournal& journal)
{
    // An invalid start time is shown as "?".
    const QString when = journal.began.isValid()
                             ? journal.began.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                             : QStringLiteral("?");
    return texts::kJournalOrigin.arg(when, journal.computer, journal.program, journal.release);
}

} // namespace zo
