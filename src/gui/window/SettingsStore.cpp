#include "gui/window/SettingsStore.h"

#include "core/window/SettingsFile.h"

#include <QSettings>

namespace zo {

SettingsStore::SettingsStore(QObject* parent)
    : QObject(parent), m_settings(openSettingsStore()),
      m_damageNotice(keepUnreadableSettings(*m_settings))
{}

SettingsStore::~SettingsStore() = default;

QVariant SettingsStore::read(const QString& path) const
{
    return m_settings->value(path);
}

void SettingsStore::write(const QString& path, const QVariant& value)
{
    m_settings->setValue(path, value);
}

QString SettingsStore::location() const
{
    return m_settings->fileName();
}

QString SettingsStore::flush()
{
    m_settings->sync();
    // a format error here was read from the file the sync has just written over
    if (m_settings->status() == QSettings::AccessError)
        return tr("The settings could not be saved to %1: access denied.")
            .arg(m_settings->fileName());
    return {};
}

} // namespace zo
