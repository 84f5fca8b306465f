#pragma once

#include <QByteArray>
#include <QList>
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

// The lines of a settings file in INI form that no settings writer makes, numbered from 1: a
// line that is neither empty, a comment, a section header ("[name]") nor "key=value" with a
// key, or that holds a raw control character (a writer escapes them; a tab is allowed).
QList<int> malformedSettingsLines(const QByteArray& text);

// Where a damaged settings file is kept before it is rewritten: beside it, under the first of
// "<file>.damaged", "<file>.damaged.2", ... that does not exist yet, so an earlier copy is
// never replaced. Empty when every name up to kMaxDamagedCopies is taken.
QString damagedCopyPath(const QString& file);
inline constexpr int kMaxDamagedCopies = 99;

// A yes-or-no setting as stored: a boolean, or the texts "true"/"false", "yes"/"no", "y"/"n",
// "1"/"0" in any letter case. Nothing for anything else, so a damaged value is not taken for
// "yes".
std::optional<bool> storedBoolean(const QVariant& stored);

} // namespace zo
