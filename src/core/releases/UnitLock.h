#pragma once

#include "core/engine/TWebCopy.h"
#include "core/files/WorkFolder.h"
#include "core/releases/InstallJournal.h"

#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

namespace zo {

class DeviceBatches;

// One installer per instrument: the lock folder at its login folder and the journal in it,
// talked about on a transfer component of its own, which the command's cancel never reaches.
// While the lock is held, the journal moves every minute, so that another installer can tell a
// live install from one that was cut off.
class UnitLock
{
public:
    enum class State
    {
        Free,        // no install holds the instrument
        Taken,       // this one now holds it
        HeldByOther, // a live install holds it
        Abandoned,   // one that was cut off holds it (journal, if any, in the holder)
        Unreachable, // the instrument could not be reached
        Unknown,     // it could not be told: problem says why
    };
    struct Holder
    {
        State state = State::Unknown;
        std::optional<InstallJournal> journal;
        QString problem;
    };

    explicit UnitLock(DeviceBatches& batches);
    ~UnitLock();
    UnitLock(const UnitLock&) = delete;
    UnitLock& operator=(const UnitLock&) = delete;

    // Makes the lock folder; when it exists already, what holds it.
    Holder take();
    // What holds the instrument, without taking anything.
    Holder inspect();
    // Writes the journal (marked as moved now), safely: a copy cut short never replaces the
    // last whole one. False when it may not have arrived.
    bool write(const InstallJournal& journal);
    // The journal last written.
    const std::optional<InstallJournal>& journal() const { return m_journal; }
    // Removes the journal and the lock folder; false when the folder remains.
    bool release();
    // The lock stays on an instrument left half-done: this program may take it over at once.
    void leaveBehind();

private:
    bool run();
    // Runs one item on the lock's own component, set up by setUp after its address; the item
    // as it ended.
    TWebCopyItem runOne(const std::function<void(TWebCopyItem&)>& setUp);
    bool makeFolder(QString& reply);
    std::optional<QStringList> list(const QString& pattern, bool folders);
    void keepMoving();

    DeviceBatches& m_batches;
    TWebCopy m_talk;
    WorkFolder m_work;
    std::optional<InstallJournal> m_journal;
    QTimer m_heartbeat;
    bool m_unreachable = false;
};

} // namespace zo
