#include "gui/window/SettingsStore.h"

#include "core/window/ProductNames.h"

#include <QFile>
#include <QSettings>

namespace zo {
namespace {

QByteArray fileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

SettingsStore::SettingsStore(QObject* parent)
    : QObject(parent), m_settings(std::make_unique<QSettings>(kOrganisationName, kApplicationName))
{}

SettingsStore::~SettingsStore() = default;

QVariant SettingsStore::read(const QString& path) const
{
    if (m_settings->status() != QSettings::NoError)
        return {};
    return m_settings->value(path);
}

void SettingsStore::write(const QString& path, const QVariant& value)
{
    m_settings->setValue(path, value);
}

QString SettingsStore::flush()
{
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
