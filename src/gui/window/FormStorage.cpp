/*
 * Keeps a window's placement and a list of named values in a SettingsStore, each under the
 * window-settings group. An event filter on the window drives it. The first Show event calls
 * restore. That reads placement and values unless the stored form version is below kFormVersion,
 * then emits afterRestorePlacement and queues any damage notice. A Close event that arrives
 * accepted calls save, which writes version, state, screen density, geometry and the values, then
 * flushes and shows any error text in a box.
 */
#include "gui/window/FormStorage.h"

#include "core/window/SettingsFile.h"
#include "gui/widgets/Dialogs.h"
#include "gui/window/SettingsStore.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace zo {
namespace {

// Every key is this prefix plus a name, so "Geometry" is stored inside the window-settings group.
const QString kFormSection = kWindowSettingsGroup + QLatin1Char('/');

// These numbers are what WindowState holds on disk; renumbering them would misread settings
// already saved.
enum class StoredState
{
    Normal = 0,
    Minimized = 1,
    Maximized = 2
};

// Minimized is tested first, so a window with both flags set is stored as Minimized.
StoredState stateOf(const QWidget* window)
{
    if (window->isMinimized())
        return StoredState::Minimized;
    if (window->isMaximized())
        return StoredState::Maximized;
    return StoredState::Normal;
}

int pixelsPerInch(const QWidget* window)
{
    const QScreen* screen = window->screen();
    // A window with no screen yet counts as 96, so a later comparison with a stored density still
    // has a number.
    return screen ? qRound(screen->logicalDotsPerInch()) : 96;
}

} // namespace

FormStorage::FormStorage(QWidget* window, SettingsStore* store)
    : QObject(window), m_window(window), m_store(store)
{
    window->installEventFilter(this);
}

FormStorage::~FormStorage() = default;

void FormStorage::addStoredValue(StoredValue value)
{
    m_values.push_back(std::move(value));
}

QString FormStorage::path(const QString& name) const
{
    return kFormSection + name;
}

// The filter only watches: it passes every event on, so the window still handles Show and Close
// itself.
bool FormStorage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        // restore sets m_restored first, so a window hidden and shown again does not have its
        // stored values reapplied.
        if (event->type() == QEvent::Show && !m_restored)
            restore();
        else if (event->type() == QEvent::Close && event->isAccepted()) {
            const QString problem = save();
            if (!problem.isEmpty())
                showErrorOk(m_window, problem);
        }
    }
    return QObject::eventFilter(watched, event);
}

void FormStorage::restore()
{
    m_restored = true;
    bool versionRead = false;
    const int storedVersion =
        m_store->read(path(QStringLiteral("FormVersion"))).toInt(&versionRead);
    // A missing or non-numeric version, as on a first run, still restores; only a stored version
    // below kFormVersion skips placement and values.
    if (!versionRead || storedVersion >= kFormVersion) {
        restorePlacement();
        for (const StoredValue& value : m_values) {
            const QVariant stored = m_store->read(path(value.name));
            // An invalid value (absent or unreadable) leaves the control as it is; set's false
            // result is not acted on.
            if (stored.isValid())
                value.set(stored);
        }
    }
    // Emitted even when the version check skipped restoring, so listeners always run once the
    // first showing has begun.
    Q_EMIT afterRestorePlacement();
    tellOfDamage();
}

void FormStorage::tellOfDamage()
{
    const QString notice = m_store->damageNotice();
    if (notice.isEmpty())
        return;
    // once the window is up: a box in the middle of its first showing would come before it
    QTimer::singleShot(0, this, [this, notice] { showErrorOk(m_window, notice); });
}

void FormStorage::restorePlacement()
{
    const QByteArray geometry = m_store->read(path(QStringLiteral("Geometry"))).toByteArray();
    bool dpiRead = false;
    const int storedDpi = m_store->read(path(QStringLiteral("PixelsPerInch"))).toInt(&dpiRead);
    // Geometry saved at another density is not applied, e.g. saved at 96 and now 144 keeps the
    // window's own size.
    if (!geometry.isEmpty() && dpiRead && storedDpi == pixelsPerInch(m_window))
        m_window->restoreGeometry(geometry);

    bool stateRead = false;
    const int state = m_store->read(path(QStringLiteral("WindowState"))).toInt(&stateRead);
    // Only the minimized and maximized bits are replaced; other state flags stay, and an
    // unreadable state leaves the window normal.
    Qt::WindowStates flags = m_window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (stateRead && state == static_cast<int>(StoredState::Minimized))
        flags |= Qt::WindowMinimized;
    else if (stateRead && state == static_cast<int>(StoredState::Maximized))
        flags |= Qt::WindowMaximized;
    m_window->setWindowState(flags);
}

QString FormStorage::save()
{
    // m_saved is set before writing, so a failed flush still counts as saved for hasSaved.
    m_saved = true;
    m_store->write(path(QStringLiteral("FormVersion")), kFormVersion);
    m_store->write(path(QStringLiteral("WindowState")), static_cast<int>(stateOf(m_window)));
    m_store->write(path(QStringLiteral("PixelsPerInch")), pixelsPerInch(m_window));
    m_store->write(path(QStringLiteral("Geometry")), m_window->saveGeometry());
    for (const StoredValue& value : m_values)
        m_store->write(path(value.name), value.get());
    // Values are only written into the store until this flush; its text is empty on success.
    return m_store->flush();
}

} // namespace zo
