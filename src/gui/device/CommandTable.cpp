/*
 * A fixed table gives each window command its control's object name, whether it holds Busy,
 * whether its control cancels it and what a close leaves. Lookups walk the table in order.
 * commandControl finds a command's control by that name among the form's children, and
 * controlCaption reads the control's caption.
 */
#include "gui/device/CommandTable.h"

#include "gui/window/ZoFtpForm.h"

#include <QVariant>
#include <array>

namespace zo {
namespace {

using enum WindowCommand;

// the command, its control's object name, whether it holds Busy, whether it is cancelled by its
// control, what a close leaves
const std::array kCommands = {
    WindowCommandInfo{GetLatest, "RefreshList", true, true, Tidying::Downloads},
    WindowCommandInfo{CopyToZo, "CopySwToZo", true, true, Tidying::Instrument},
    WindowCommandInfo{GetAll, "GetAllScreenDumps", true, true, Tidying::Downloads},
    WindowCommandInfo{DeleteScreenDump, "DeleteScreenDump", false, false, Tidying::Deletes},
    WindowCommandInfo{DeleteAllScreenDumps, "DeleteAllScreenDumps", false, false, Tidying::Deletes},
    WindowCommandInfo{ListReports, "ListReports", false, false, Tidying::Nothing},
    WindowCommandInfo{ListPatterns, "AdvGroupBox3", false, false, Tidying::Nothing},
    WindowCommandInfo{DropPatterns, "AdvGroupBox3", true, false, Tidying::Instrument},
    WindowCommandInfo{DeleteRecoveryFiles, "DeleteRecoveryFiles", false, false, Tidying::Deletes},
    WindowCommandInfo{GetConfigFile, "GetConfigFile", false, false, Tidying::Downloads},
    WindowCommandInfo{PutConfigFile, "PutConfigFile", false, false, Tidying::Instrument},
};

} // namespace

const WindowCommandInfo& commandInfo(WindowCommand command)
{
    // A command missing from the table, None included, gets this entry: no control, no Busy, no
    // cancel by its control, and Tidying::Nothing.
    static const WindowCommandInfo none;
    // The first entry for the command wins. ListPatterns and DropPatterns are separate entries
    // that name the same control.
    for (const WindowCommandInfo& info : kCommands) {
        if (info.command == command)
            return info;
    }
    return none;
}

QObject* commandControl(const TZoFtpForm& form, WindowCommand command)
{
    const char* name = commandInfo(command).control;
    // A command with no control name finds nothing. findChild searches children at any depth and
    // returns the first match, so both pattern commands find the same group.
    return name ? form.findChild<QObject*>(QLatin1String(name)) : nullptr;
}

QString controlCaption(const QObject* control)
{
    if (!control)
        return {};
    const QVariant text = control->property("text");
    // A group box has no text property, so its title is read instead. An object with neither gives
    // an empty string.
    return text.isValid() ? text.toString() : control->property("title").toString();
}

} // namespace zo
