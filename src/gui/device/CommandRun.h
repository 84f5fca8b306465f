#pragma once

#include "core/device/Command.h"
#include "gui/device/CommandTable.h"

#include <QString>

namespace zo {

class TZoFtpForm;

// The window's command that runs: which one, the caption its control had before it read
// "Cancel", the life of the command in the batches, and what happened meanwhile.
struct RunningCommand
{
    RunningCommand(WindowCommand which, QString idleCaption, Command& life)
        : command(which), caption(std::move(idleCaption)), guard(life)
    {}

    WindowCommand command;
    QString caption;
    CommandGuard guard;
    // lines the error log gained meanwhile: the reasons a failure can point at
    int linesLogged = 0;
    // the user chose to close: the window closes once the command has ended
    bool closeRequested = false;
};

// A handler's command from its press to the end of its scope: begun through ToggleBusy, which
// turns a press while another command runs into a cancel of it or a refusal, beginning nothing.
class CommandRun
{
public:
    CommandRun(TZoFtpForm& form, WindowCommand command);
    ~CommandRun();
    CommandRun(const CommandRun&) = delete;
    CommandRun& operator=(const CommandRun&) = delete;

    // Whether this press began the command.
    explicit operator bool() const { return m_began; }

private:
    TZoFtpForm& m_form;
    bool m_began = false;
};

} // namespace zo
