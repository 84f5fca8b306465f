#pragma once

#include "core/releases/StagedInstall.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace zo {

// The lock an install takes on an instrument: a folder at the login folder, never inside setup
// (the instrument's own software reads that folder), made with MKD, which fails when it exists.
inline const QString kLockFolder = QStringLiteral("zo-install.lock");
inline const QString kJournalName = QStringLiteral("journal");
// A lock whose journal has not moved for this long was left by an install that ended without
// letting go: a PC that lost its power, a program that was killed.
inline constexpr qint64 kStaleLockSeconds = 600;

// What the lock folder's journal says: which files are being swapped and how far the install
// got, when and from which computer. Enough for a later run, from any PC, to finish the roll
// back, or the roll forward where every new file already has its name.
struct InstallJournal
{
    SwapPhase phase = SwapPhase::Upload;
    QString release;  // the archive, as the user knows it
    QString computer; // the PC it runs on
    QString program;  // "zoftp-cli 1.5.0.0"
    QString owner;    // this install's own mark
    QDateTime began;  // UTC
    QDateTime updated;
    QList<StagedFile> files; // each with its four names; where the copies are is not kept
};

// The journal as a few lines of key=value text; names are percent-encoded.
QByteArray journalText(const InstallJournal& journal);
// Nothing when the text is not a whole journal (one cut short ends without its last line).
std::optional<InstallJournal> parseJournal(const QByteArray& text);
// Whether the journal has not moved for the bound, now; one dated later than now by more than
// the bound (another PC's clock) is not stale either.
bool isStale(const InstallJournal& journal, const QDateTime& now);
// "begun 2026-12-12 10:00 UTC on BENCH-PC (zoftp-cli 1.5.0.0), installing release_1.6.zip"
QString journalOrigin(const InstallJournal& journal);

} // namespace zo
