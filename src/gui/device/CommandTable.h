#pragma once

#include <QString>

class QObject;

namespace zo {

class TZoFtpForm;

// The window's commands: the buttons and menu items that work on the instrument or the maker's
// server. One runs at a time.
enum class WindowCommand
{
    None,
    GetLatest,
    CopyToZo,
    GetAll,
    DeleteScreenDump,
    DeleteAllScreenDumps,
    ListReports,
    ListPatterns,
    DropPatterns,
    DeleteRecoveryFiles,
    GetConfigFile,
    PutConfigFile,
};

// What closing the window in the middle of a command leaves behind once it has stopped.
enum class Tidying
{
    Nothing,    // it only reads lists
    Downloads,  // a file it was fetching is not kept; the PC's files stay as they were
    Instrument, // what it began on the instrument is tidied up
    Deletes,    // files it deleted on the instrument stay deleted
};

// One command of the window: the control that starts it (by its object name), whose caption
// names it; whether it holds Busy (its transfers report their failures); whether its control
// reads "Cancel" while it runs and a second press cancels it; what a close meanwhile leaves.
struct WindowCommandInfo
{
    WindowCommand command = WindowCommand::None;
    const char* control = nullptr;
    bool holdsBusy = false;
    bool cancelledByItsButton = false;
    Tidying tidying = Tidying::Nothing;
};

const WindowCommandInfo& commandInfo(WindowCommand command);
// The control of a command in the window.
QObject* commandControl(const TZoFtpForm& form, WindowCommand command);

// The caption of a command's control as it reads now: a button's or menu item's text, a group's
// title.
QString controlCaption(const QObject* control);

} // namespace zo
