#include "gui/window/SettingsStore.h"

#include "core/window/SettingsFile.h"
#include "core/window/WindowTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace zo {
namespace {

QByteArray fileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

SettingsStore::SettingsStore(QObject* parent) : QObject(parent), m_settings(openSettingsStore())
{
    if (isDamaged())
        keepDamagedCopy();
}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::isDamaged() const
{
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    // the registry (or a property list) keeps them: no INI file to be damaged
    if (m_settings->format() != QSettings::IniFormat)
        return false;
#endif
    const QFileInfo file(m_settings->fileName());
    if (!file.isFile())
        return false;
    if (m_settings->status() == QSettings::FormatError)
        return true;
    if (!malformedSettingsLines(fileContent(file.filePath())).isEmpty())
        return true;
    // a value that is there but does not decode
    const QStringList keys = m_settings->allKeys();
    for (const QString& key : keys) {
        if (!m_settings->value(key).isValid())
            return true;
    }
    return false;
}

void SettingsStore::keepDamagedCopy()
{
    const QString file = m_settings->fileName();
    const QString copy = damagedCopyPath(file);
    if (!copy.isEmpty() && QFile::copy(file, copy)) {
        m_damageNotice = texts::kSettingsDamaged.arg(file, copy);
        return;
    }
    m_mustNotWrite = true;
    m_damageNotice = texts::kSettingsDamagedNoCopy.arg(file);
}

QVariant SettingsStore::read(const QString& path) const
{
    return m_settings->value(path);
}

void SettingsStore::write(const QString& path, const QVariant& value)
{
    if (!m_mustNotWrite)
        m_settings->setValue(path, value);
}

QString SettingsStore::location() const
{
    return m_settings->fileName();
}

QString SettingsStore::flush()
{
    if (m_mustNotWrite)
        return texts::kSettingsNotSaved.arg(m_settings->fileName());
    const QString fileName = m_settings->fileName();
    const QByteArray before = fileContent(fileName);
    m_settings->sync();
    switch (m_settings->status()) {
    case QSettings::NoError:
        return {};
    case QSettings::AccessError:
        return tr("The settings could not be saved to %1: access denied.")
            .arg(m_settings->fileName());
    case QSettings::FormatError:
        // the damage was read from the old file; a sync that rewrote the file replaced it
        if (fileContent(fileName) != before)
            return {};
        return tr("The settings could not be saved to %1: the stored settings are damaged.")
            .arg(m_settings->fileName());
    }
    return {};
}

} // namespace zo
