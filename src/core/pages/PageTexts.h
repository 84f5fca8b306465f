/*
 * User-facing strings for the device pages. They include the questions asked before deleting on
 * the instrument, the follow-up lines that name what gets deleted, and the reasons an address
 * cannot be used as a folder name. Callers fill the placeholders with QString::arg.
 */
#pragma once

#include <QString>

// The texts of the device pages, in one place.
namespace zo::texts {

inline const QString kConfirmDeleteScreenDump =
    QStringLiteral("Do you want to delete this screen dump on remote Zo");
// Each question is followed by its matching kDeletes text, which starts with two line breaks.
inline const QString kConfirmDeleteAllScreenDumps =
    QStringLiteral("Do you want to delete ALL screen dumps on remote Zo");
// What follows those questions: %1 the screen dump, %2 the instrument.
inline const QString kDeletesScreenDump = QStringLiteral(
    "\n\nThe screen dump %1 on the instrument %2 is deleted; this cannot be undone.");
// %1 how many, %2 the instrument.
inline const QString kDeletesAllScreenDumps =
    QStringLiteral("\n\nAll %1 screen dumps on the instrument %2 are deleted; this cannot be "
                   "undone.");
// %1 how many files, %2 the instrument.
inline const QString kConfirmDeleteRecoveryFiles =
    QStringLiteral("Delete the %1 factory recovery files on the instrument %2?\n\nThe factory "
                   "application's recovery files in its folder factoryapp are deleted; this "
                   "cannot be undone.");
inline const QString kNoConfigFile = QStringLiteral("No config file for this IP address");
inline const QString kCannotShowScreenDump = QStringLiteral("Cannot show the screen dump %1: %2");
// %1 the address as typed, %2 one of the address problem texts below, which is why each of them
// ends with a full stop.
inline const QString kAddressNotAFolder =
    QStringLiteral("The address \"%1\" cannot be used: %2 Type the instrument's IP address or "
                   "host name.");
inline const QString kAddressHasSeparator =
    QStringLiteral("it holds a folder separator or a control character, and its files are kept "
                   "in a folder named after it.");
inline const QString kAddressHasForbiddenCharacter =
    QStringLiteral("it holds one of the characters < > : \" | ? *, which no folder name may hold "
                   "on Windows, and its files are kept in a folder named after it.");
inline const QString kAddressIsDeviceName =
    QStringLiteral("Windows keeps that name for a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 "
                   "to LPT9), so no folder can be named after it.");
inline const QString kAddressEndsWithDotOrSpace =
    QStringLiteral("it ends with a dot or a space, which Windows drops from folder names.");
inline const QString kNoDataFolder =
    QStringLiteral("No Documents folder was found to keep the instrument's files in.");
// A whole sentence of its own, unlike the texts above it that carry on from "cannot be used:".
inline const QString kAddressIsDots =
    QStringLiteral("\".\" and \"..\" name no folder of their own.");

} // namespace zo::texts
