#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class QSettings;

namespace zo {

// The per-user settings store: organisation "Corvane", application "FTPClient" (on Windows the
// registry key Software\Corvane\FTPClient). ZOFTP_SETTINGS replaces it: a registry path
// ("HKEY_CURRENT_USER\...") on Windows, otherwise the INI file it names, so that test rigs
// never touch a user's own settings.
std::unique_ptr<QSettings> openSettingsStore();

// The group the window keeps its settings in.
inline const QString kWindowSettingsGroup = QStringLiteral("CvRemoteSkt");

// The most of an unreadable settings file that is kept aside: far more than any settings file
// holds, so a file of something else altogether costs no more than this.
inline constexpr qint64 kKeptSettingsLimit = 1024 * 1024;

// A settings file that cannot be read (the store reports a format error, or finds none of the
// window's settings in a file that is not empty) is kept aside before the window's next save
// writes over it: its first kKeptSettingsLimit bytes go to "<file>.damaged", in place of an
// earlier copy. Returns what to tell the user: empty when the file could be read, or when this
// same file was kept aside before (the user was told then).
QString keepUnreadableSettings(QSettings& settings);

// A yes-or-no setting as stored: a boolean, or the texts "true"/"false", "yes"/"no", "y"/"n",
// "1"/"0" in any letter case. Nothing for anything else, so a damaged value is not taken for
// "yes".
std::optional<bool> storedBoolean(const QVariant& stored);

} // namespace zo
