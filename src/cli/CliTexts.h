#pragma once

#include <QString>

// The texts the command line prints of its own, in one place. Each command's synopsis and summary
// live with the command in its group's table; the texts it shares with the window are the core's.
namespace zo::texts {

inline const QString kCliVersion = QStringLiteral("zoftp-cli %1");

// A usage error: the problem, then where to look.
inline const QString kCliProblem = QStringLiteral("zoftp-cli: %1");
inline const QString kCliTryHelp = QStringLiteral("Try 'zoftp-cli --help'.");
inline const QString kCliNoCommand = QStringLiteral("no command given");
inline const QString kCliUnknownCommand = QStringLiteral("unknown command %1");
inline const QString kCliUnknownOption = QStringLiteral("unknown option %1");
inline const QString kCliOptionNeedsValue = QStringLiteral("%1 needs a value");
inline const QString kCliWrongArgumentCount = QStringLiteral("wrong number of arguments for %1");
inline const QString kCliNeedsHost = QStringLiteral("%1 needs --host ADDRESS");
inline const QString kCliUnknownRelease =
    QStringLiteral("no release named %1 in %2 (see 'zoftp-cli releases')");
inline const QString kCliUnknownStandard =
    QStringLiteral("unknown video standard folder %1 (one of: %2)");

// A delete the instrument refused: its remote folder and name.
inline const QString kCliNotDeleted = QStringLiteral("Not deleted: %1%2");

// The usage text around the command groups and the options.
inline const QString kCliUsageHead =
    QStringLiteral("Usage: zoftp-cli [--host ADDRESS] COMMAND [ARGUMENTS]\n"
                   "\n"
                   "Manages the files of a Zo instrument over FTP, as the Zo FTP Client window "
                   "does.\n"
                   "\n");
inline const QString kCliGenericHeading =
    QStringLiteral("Generic commands (PREFIX is a remote folder such as screendumps/ or / for the "
                   "root;\nNAME may carry folders below it):");
// the data folder's name below Documents, then the software folder's
inline const QString kCliReleasesHeading =
    QStringLiteral("Software releases (kept in Documents/%1/%2):");
// the data folder's name below Documents
inline const QString kCliPagesHeading =
    QStringLiteral("Instrument pages (files kept in Documents/%1/ADDRESS):");
inline const QString kCliOptionsHeading = QStringLiteral("Options:");
inline const QString kCliUsageFoot =
    QStringLiteral("Environment: ZOFTP_PORT (the instrument's FTP port, 21 when unset),\n"
                   "ZOFTP_MANIFEST_URL (the release manifest's address).\n"
                   "\n"
                   "Exit status: 0 when every item succeeded, 1 when any failed, 2 for a usage "
                   "error,\n"
                   "3 when the instrument could not be reached.\n");

} // namespace zo::texts
