/*
 * Opens the settings store and guards it against unreadable INI files. openSettingsStore picks the
 * per-user store, or a registry path or INI file from ZOFTP_SETTINGS. keepUnreadableSettings is
 * meant to run on that store before the window saves: it drops keys outside the window's group and
 * copies the damaged file's head aside once. storedBoolean reads yes-or-no values strictly.
 */
#include "core/window/SettingsFile.h"

#include "core/window/ProductNames.h"
#include "core/window/WindowTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

namespace zo {
namespace {

QByteArray headOf(const QString& path, qint64 limit)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes, not as an error.
    return file.open(QIODevice::ReadOnly) ? file.read(limit) : QByteArray();
}

bool isUnreadable(const QSettings& settings, const QFileInfo& file)
{
    if (settings.status() == QSettings::FormatError)
        return true;
    // a file that holds none of the window's settings is some other file, or noise
    return file.size() > 0 && !settings.childGroups().contains(kWindowSettingsGroup);
}

} // namespace

std::unique_ptr<QSettings> openSettingsStore()
{
    const QString configured = qEnvironmentVariable("ZOFTP_SETTINGS");
    if (configured.isEmpty())
        return std::make_unique<QSettings>(kOrganisationName, kApplicationName);
#ifdef Q_OS_WIN
    // Only on Windows is a value starting with HKEY_ (in any letter case) taken as a registry
    // path. Elsewhere, any value names an INI file.
    if (configured.startsWith(QStringLiteral("HKEY_"), Qt::CaseInsensitive))
        return std::make_unique<QSettings>(configured, QSettings::NativeFormat);
#endif
    return std::make_unique<QSettings>(configured, QSettings::IniFormat);
}

QString keepUnreadableSettings(QSettings& settings)
{
    // the registry (or a property list) keeps them elsewhere: no file to be unreadable
    if (settings.format() != QSettings::IniFormat)
        return {};
    const QFileInfo file(settings.fileName());
    if (!file.isFile() || !isUnreadable(settings, file))
        return {};
    // what is not the window's is noise: the next save leaves it out
    for (const QString& key : settings.allKeys()) {
        // Keys inside the window's group stay, so the values that could be read survive into the
        // next save.
        if (!key.startsWith(kWindowSettingsGroup + QLatin1Char('/')))
            settings.remove(key);
    }
    const QByteArray kept = headOf(file.filePath(), kKeptSettingsLimit);
    const QString copyPath = file.filePath() + QStringLiteral(".damaged");
    // The copy is read one byte past the limit, so a longer copy never equals the kept head. An
    // identical copy means this file was kept aside, and reported, before.
    if (QFileInfo(copyPath).isFile() && headOf(copyPath, kKeptSettingsLimit + 1) == kept)
        return {};
    QSaveFile copy(copyPath);
    // QSaveFile replaces an earlier copy only when the commit succeeds.
    if (!copy.open(QIODevice::WriteOnly) || copy.write(kept) != kept.size() || !copy.commit())
        return texts::kSettingsUnreadableNoCopy.arg(file.filePath(), copy.errorString());
    QString notice = texts::kSettingsUnreadable.arg(file.filePath(), copyPath);
    // For a file larger than kKeptSettingsLimit, the notice adds how much was kept, such as
    // 1048576 bytes of 3000000.
    if (file.size() > kept.size())
        notice += texts::kSettingsKeptInPart.arg(kept.size()).arg(file.size());
    return notice;
}

std::optional<bool> storedBoolean(const QVariant& stored)
{
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    // A stored Int is read through its text, so 1 and 0 count but 2 gives nothing. Any other type,
    // such as a list, gives nothing.
    if (stored.typeId() != QMetaType::QString && stored.typeId() != QMetaType::Int)
        return std::nullopt;
    const QString text = stored.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("yes") ||
        text == QLatin1String("y") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("no") ||
        text == QLatin1String("n") || text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

} // namespace zo
