#pragma once

#include <QString>

// The texts the command line prints of its own, in one place. Each command's synopsis and summary
// live with the command in its group's table; the texts it shares with the window are the core's.
namespace zo::texts {

inline const QString kCliProgramName = QStringLiteral("zoftp-cli");
inline const QString kCliVersion = QStringLiteral("zoftp-cli %1");

// A usage error: the problem (after the program's name), then where to look.
inline const QString kCliTryHelp = QStringLiteral("Try 'zoftp-cli --help'.");
inline const QString kCliNoCommand = QStringLiteral("no command given");
inline const QString kCliUnknownCommand = QStringLiteral("unknown command %1");
inline const QString kCliUnknownOption = QStringLiteral("unknown option %1");
inline const QString kCliOptionNeedsValue = QStringLiteral("%1 needs a value");
inline const QString kCliOptionTakesNoValue = QStringLiteral("%1 takes no value");
// the option, the smallest and the largest number, what was given
inline const QString kCliNeedsWholeNumber =
    QStringLiteral("%1 needs a whole number from %2 to %3, not \"%4\"");
// the option, the largest number, what was given
inline const QString kCliNeedsSeconds =
    QStringLiteral("%1 needs a number of seconds above 0 and at most %2, not \"%3\"");
inline const QString kCliWrongArgumentCount = QStringLiteral("wrong number of arguments for %1");
inline const QString kCliNeedsHost =
    QStringLiteral("%1 needs --host ADDRESS, or --hosts or --hosts-file");
inline const QString kCliHostAndHosts =
    QStringLiteral("--host names one instrument; give several with --hosts or --hosts-file only");
// the command, the option
inline const QString kCliNoInstrument =
    QStringLiteral("%1 works on no instrument: %2 cannot be used with it");
inline const QString kCliNeedsSubcommand = QStringLiteral("%1 needs one of these commands:");
inline const QString kCliUnknownRelease =
    QStringLiteral("no release named %1 in %2 (see 'zoftp-cli releases')");
inline const QString kCliUnknownStandard =
    QStringLiteral("unknown video standard folder %1 (one of: %2)");

// Lists of instruments: the file, the reason
inline const QString kCliCannotReadHosts = QStringLiteral("cannot read %1: %2");
// the file, the line number, the text
inline const QString kCliNotAnAddressInFile =
    QStringLiteral("%1, line %2: \"%3\" is not one instrument address");
inline const QString kCliNotAnAddressInList =
    QStringLiteral("--hosts: \"%1\" is not one instrument address");
inline const QString kCliNoAddresses = QStringLiteral("%1 names no instrument");
inline const QString kCliHostsOption = QStringLiteral("--hosts");
inline const QString kCliStandardInput = QStringLiteral("standard input");
inline const QString kCliNamedTwice =
    QStringLiteral("%1 is named more than once; its command runs once");
inline const QString kCliSameInstrument =
    QStringLiteral("%1 is the instrument %2 named before; its command runs once");
// the result of a duplicate entry in the summary and the JSON record
inline const QString kCliDuplicate = QStringLiteral("duplicate");
inline const QString kCliDuplicates = QStringLiteral("%1 duplicate");

// A delete the instrument refused: its remote folder and name.
inline const QString kCliNotDeleted = QStringLiteral("Not deleted: %1%2");
// A listing of a folder the instrument does not have (the window shows it empty).
inline const QString kCliNoSuchFolder = QStringLiteral("The instrument has no folder %1");

// The end of a run on several instruments: the summary's first line, then its table.
// how many, then the count of each result
inline const QString kCliFleetSummary = QStringLiteral("%1 instruments: %2");
inline const QString kCliSummaryCount = QStringLiteral("%1 %2");
inline const QString kCliSummaryAddress = QStringLiteral("address");
inline const QString kCliSummaryResult = QStringLiteral("result");
inline const QString kCliSummaryItems = QStringLiteral("items");
inline const QString kCliSummaryFailed = QStringLiteral("failed");
inline const QString kCliSummarySeconds = QStringLiteral("seconds");

// The usage text around the command groups and the options.
inline const QString kCliUsageHead =
    QStringLiteral("Usage: zoftp-cli [OPTIONS] COMMAND [ARGUMENTS]\n"
                   "\n"
                   "Manages the files of a Zo instrument over FTP, as the Zo FTP Client window "
                   "does;\n"
                   "with --hosts or --hosts-file, of several instruments at once.\n"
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
inline const QString kCliOptionsHeading =
    QStringLiteral("Options (a value follows its option, or joins it: --port=2121):");
inline const QString kCliUsageFoot = QStringLiteral(
    "Several instruments: each runs the command with its own connection and folder,\n"
    "up to --parallel at once; every line of output starts with the instrument's address,\n"
    "and a summary ends the run on stderr. A hosts file holds one address a line; blank\n"
    "lines and text after # are ignored. With --json, stdout holds one JSON object for each\n"
    "instrument (host, command, status, exit, items, failed, bytes, seconds, errors, files,\n"
    "and names or path where the command gives them).\n"
    "\n"
    "Environment: ZOFTP_PORT (the instrument's FTP port, 21 when unset; --port wins),\n"
    "ZOFTP_MANIFEST_URL (the release manifest's address), ZOFTP_DATA_DIR (the data folder\n"
    "instead of Documents/CorvaneZoFtp).\n"
    "\n"
    "Exit status: 0 when every item succeeded, 1 when any failed, 2 for a usage error,\n"
    "3 when the instrument could not be reached (with several: when none could be),\n"
    "130 after Ctrl+C and 143 after SIGTERM, once the running transfers are cleaned up.\n");

// A command's own help: its usage line, then what it does.
inline const QString kCliCommandUsage = QStringLiteral("Usage: zoftp-cli [OPTIONS] %1\n\n");
inline const QString kCliWorksOnInstrument =
    QStringLiteral("Works on the instrument at --host ADDRESS, or on several with --hosts or\n"
                   "--hosts-file. ");
inline const QString kCliMoreHelp = QStringLiteral("The options: zoftp-cli --help\n");

} // namespace zo::texts
