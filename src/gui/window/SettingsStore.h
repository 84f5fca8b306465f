#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

namespace zo {

// The per-user settings store: organisation "Corvane", application "FTPClient" (on Windows the
// registry key Software\Corvane\FTPClient).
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

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace zo
