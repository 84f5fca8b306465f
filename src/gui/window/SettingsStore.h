#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

namespace zo {

// The per-user settings store (see openSettingsStore()).
//
// A settings file that cannot be read whole (a malformed line, a value that does not decode)
// still gives every value that can be read. Before anything is written over it, it is copied
// beside itself ("FTPClient.conf.damaged"); when even that copy cannot be made, nothing is
// written, so that nothing more is lost.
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
    // What the user is told once about a damaged settings file; empty when it was sound.
    QString damageNotice() const { return m_damageNotice; }

private:
    bool isDamaged() const;
    void keepDamagedCopy();

    std::unique_ptr<QSettings> m_settings;
    QString m_damageNotice;
    // a damaged file of which no copy could be kept is not written over
    bool m_mustNotWrite = false;
};

} // namespace zo
