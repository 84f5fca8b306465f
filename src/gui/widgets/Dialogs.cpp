/*
 * Every message box goes through showMessage. It hands the request to the shared answerer when one
 * is installed; otherwise it builds a real QMessageBox titled with the product name. The request's
 * icon and buttons are turned into Qt's enums on the way in, and the pressed Qt button is turned
 * back on the way out, so callers never handle Qt's values. The shorthands only fill in a
 * MessageRequest, and those returning bool compare the answer with Yes. setMessageAnswerer swaps
 * the one shared answerer and returns the previous one, so a test can put it back afterwards.
 */
#include "gui/widgets/Dialogs.h"

#include "core/window/ProductNames.h"

#include <QMessageBox>
#include <utility>

namespace zo {
namespace {

MessageAnswerer& answerer()
{
    // A function-local static, built on first use and empty until something installs an answerer;
    // all callers share this one instance.
    static MessageAnswerer instance;
    return instance;
}

// Information leaves the switch by break, so the single return after it also covers any value
// outside the enum.
QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Confirmation:
        return QMessageBox::Question;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        break;
    }
    return QMessageBox::Information;
}

// None falls through to NoButton, like any value outside the enum.
QMessageBox::StandardButton boxButton(MessageButton button)
{
    switch (button) {
    case MessageButton::Ok:
        return QMessageBox::Ok;
    case MessageButton::Cancel:
        return QMessageBox::Cancel;
    case MessageButton::Yes:
        return QMessageBox::Yes;
    case MessageButton::No:
        return QMessageBox::No;
    case MessageButton::None:
        break;
    }
    return QMessageBox::NoButton;
}

// Any exec() result other than the four standard buttons maps to None, which the shorthands treat
// as not Yes.
MessageButton pressedButton(int result)
{
    switch (result) {
    case QMessageBox::Ok:
        return MessageButton::Ok;
    case QMessageBox::Cancel:
        return MessageButton::Cancel;
    case QMessageBox::Yes:
        return MessageButton::Yes;
    case QMessageBox::No:
        return MessageButton::No;
    default:
        return MessageButton::None;
    }
}

MessageButton runRealBox(QWidget* parent, const MessageRequest& request)
{
    // The box starts with no buttons, so it holds only those the request lists, in the request's
    // order.
    QMessageBox box(boxIcon(request.icon), kProductName, request.text, QMessageBox::NoButton,
                    parent);
    for (MessageButton button : request.buttons)
        box.addButton(boxButton(button));
    // The default is also made the escape button, so Escape answers the same as Enter. For
    // example, confirmDestructive gets No from both.
    if (request.defaultButton != MessageButton::None) {
        box.setDefaultButton(boxButton(request.defaultButton));
        box.setEscapeButton(boxButton(request.defaultButton));
    }
    return pressedButton(box.exec());
}

} // namespace

MessageButton showMessage(QWidget* parent, const MessageRequest& request)
{
    // An empty std::function converts to false, so the real box runs unless an answerer has been
    // installed.
    if (answerer())
        return answerer()(request);
    return runRealBox(parent, request);
}

bool askYesNo(QWidget* parent, const QString& question)
{
    const MessageRequest request{
        MessageIcon::Confirmation, question, {MessageButton::Yes, MessageButton::No}};
    // A box closed without Yes gives No or None, and both count as false.
    return showMessage(parent, request) == MessageButton::Yes;
}

bool confirmDestructive(QWidget* parent, const QString& question)
{
    const MessageRequest request{MessageIcon::Confirmation,
                                 question,
                                 {MessageButton::Yes, MessageButton::No},
                                 MessageButton::No};
    return showMessage(parent, request) == MessageButton::Yes;
}

void showErrorCancel(QWidget* parent, const QString& text)
{
    // The answer is ignored; the box only reports the error.
    showMessage(parent, {MessageIcon::Error, text, {MessageButton::Cancel}});
}

void showErrorOk(QWidget* parent, const QString& text)
{
    showMessage(parent, {MessageIcon::Error, text, {MessageButton::Ok}});
}

MessageAnswerer setMessageAnswerer(MessageAnswerer newAnswerer)
{
    // std::exchange stores the new answerer and returns the old one in a single step.
    return std::exchange(answerer(), std::move(newAnswerer));
}

} // namespace zo
