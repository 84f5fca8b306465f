#pragma once

#include "core/device/CommandProgress.h"

#include <QString>

namespace zo {

// How a batch, or a whole command, ended. When a command meets several of these, the one
// furthest down this list is its end: a cancel outweighs failed items, an instrument that was
// lost or never reached outweighs a cancel, and a command that was not let begin did nothing
// else.
enum class BatchEnd
{
    Done,        // every item succeeded
    Failed,      // items failed; the others were tried
    Cancelled,   // the user stopped it
    LostContact, // reached, then lost: it stopped answering or its connection broke off
    Unreachable, // the instrument could not be reached at all
    Refused,     // not begun: another command was running
};

// The end of a command that met both.
BatchEnd strongerEnd(BatchEnd one, BatchEnd other);

// The life of one user command (a press of the window's button, or one run of zoftp-cli on one
// instrument), which may run several batches: whether it runs, what has stopped it early, and
// the address its batches go to. Begun and ended by a CommandGuard; the batches and the
// operations ask it whether to go on.
class Command
{
public:
    bool running() const { return m_running; }
    // What has stopped the command early: a cancel, or an instrument unreachable or lost.
    // Done while nothing has; its later batches then end at once without contacting anyone.
    BatchEnd stop() const { return m_stop; }
    bool stopped() const { return m_stop != BatchEnd::Done; }
    bool cancelled() const { return m_stop == BatchEnd::Cancelled; }
    bool unreachable() const { return m_stop == BatchEnd::Unreachable; }

    // The user's cancel; it holds until the command ends. Nothing when no command runs.
    void cancel();
    // A batch of the command has ended this way: a cancel, an unreachable or a lost instrument
    // ends the whole command, not only that batch.
    void noteBatchEnd(BatchEnd end);

    // The address every later batch of the command goes to, whatever the address box holds
    // then: a command that must finish on the instrument it began on. Empty when not pinned.
    const QString& pinnedAddress() const { return m_pinnedAddress; }
    void pinAddress(const QString& address);

    // The bytes it has moved of those it will move, across its batches.
    CommandProgress& progress() { return m_progress; }
    const CommandProgress& progress() const { return m_progress; }

private:
    friend class CommandGuard;

    bool m_running = false;
    BatchEnd m_stop = BatchEnd::Done;
    QString m_pinnedAddress;
    CommandProgress m_progress;
};

// Begins a command when none runs and ends it when it goes. Guards nest: an operation that
// guards its own command inside a press that already began one joins that one.
class CommandGuard
{
public:
    explicit CommandGuard(Command& command);
    ~CommandGuard();
    CommandGuard(const CommandGuard&) = delete;
    CommandGuard& operator=(const CommandGuard&) = delete;

    // Whether this guard began the command (it was the outermost).
    bool began() const { return m_began; }

private:
    Command& m_command;
    bool m_began = false;
};

} // namespace zo
