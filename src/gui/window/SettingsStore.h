#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

namespace zo {

// The per-user settings store (see openSettingsStore()). A settings file that cannot be read is
// kept aside once and the user told once (see keepUnreadableSettings()).
class SettingsStore : public QObject
{
    Q_OBJECT

public:
    explicit SettingsStore(QObject* parent = nullptr);
    ~SettingsStore() override;

    // Absent, unreadable or corrupt values give an invalid QVariant.
    QVariant read(const QString& path) const;
    void write(const QString& path, const QVariant& value);
    // Writes pending values out; an empty text when that succeeded, otherwise what went wrong.
    QString flush();

    // Where the settings are kept: the file, or on Windows the registry key.
    QString location() const;
    // What the user is told once about an unreadable settings file; empty when it was sound.
    QString damageNotice() const { return m_damageNotice; }

private:
    std::unique_ptr<QSettings> m_settings;
    QString m_damageNotice;
};

} // namespace zo
