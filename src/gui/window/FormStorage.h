#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class QWidget;

namespace zo {

class SettingsStore;

// What of the window goes into the store, below "CvRemoteSkt/": its placement and a list of
// named values. Restores on the window's first showing, saves when it closes, or when it is
// destroyed without having closed.
class FormStorage : public QObject
{
    Q_OBJECT

public:
    static constexpr int kFormVersion = 0;

    FormStorage(QWidget* window, SettingsStore* store);
    ~FormStorage() override;

    struct StoredValue
    {
        QString name;
        std::function<QVariant()> get;
        // Takes a stored value; returns false when it cannot use it (the value stays as it was).
        std::function<bool(const QVariant&)> set;
    };
    void addStoredValue(StoredValue value);

    void restore();
    // Saves and reports what went wrong (empty when nothing did).
    QString save();
    bool hasRestored() const { return m_restored; }
    bool hasSaved() const { return m_saved; }

Q_SIGNALS:
    void afterRestorePlacement();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restorePlacement();
    // Tells the user once that the stored settings were damaged, and what became of them.
    void tellOfDamage();
    QString path(const QString& name) const;

    QWidget* m_window;
    SettingsStore* m_store;
    std::vector<StoredValue> m_values;
    bool m_restored = false;
    bool m_saved = false;
};

} // namespace zo
