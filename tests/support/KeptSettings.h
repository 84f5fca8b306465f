#pragma once

#include "TestEnvironment.h"
#include "gui/widgets/PanelBar.h"
#include "gui/window/ZoFtpForm.h"

#include <QComboBox>
#include <QRect>
#include <QString>
#include <QStringList>

namespace zo::test {

// What the window keeps in its settings, as the settings tests compare it.

inline const QSize kFirstRunSize(776, 444);

// The settings file of the test home.
inline QString settingsFile()
{
    return testHome() + QStringLiteral("/.config/Corvane/FTPClient.conf");
}

inline QStringList history(const TZoFtpForm& form)
{
    QStringList entries;
    for (int index = 0; index < form.ZoIPAddress->count(); ++index)
        entries << form.ZoIPAddress->itemText(index);
    return entries;
}

// The window state and the values that the settings keep, as one comparable text.
inline QString keptState(const TZoFtpForm& form)
{
    return QStringLiteral("history=%1 index=%2 text=%3 panel=%4")
        .arg(history(form).join(QLatin1Char(',')))
        .arg(form.ZoIPAddress->currentIndex())
        .arg(form.ZoIPAddress->currentText())
        .arg(form.VideoStandard->topPanel());
}

inline QString firstRunState()
{
    return QStringLiteral("history= index=-1 text=192.168.0. panel=0");
}

// Where the window's client area stands when the window itself stands at the top-left corner.
inline QRect firstRunGeometry(const TZoFtpForm& form)
{
    const QPoint frame = form.geometry().topLeft() - form.frameGeometry().topLeft();
    return QRect(frame, kFirstRunSize);
}

} // namespace zo::test
