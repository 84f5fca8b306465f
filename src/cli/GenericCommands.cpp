/*
 * Defines the generic command group, which lists, downloads, uploads and deletes named files on an
 * instrument. Each run function opens a TerminalSession for the invocation and hands the work to
 * session.batches(). It then returns what call.report.finish gives for the resulting BatchResult.
 * Remote prefixes and names may be typed with forward slashes and are turned into backslash form
 * first. The local folder gets native separators.
 */
#include "cli/GenericCommands.h"

#include "cli/CliTexts.h"
#include "cli/ExitStatus.h"
#include "cli/TerminalSession.h"
#include "cli/UnitReport.h"
#include "core/files/LocalPaths.h"

#include <QDir>
#include <algorithm>

namespace zo::cli {
namespace {

// A remote prefix as the window writes it: backslashes, ending with one. "/" is taken too,
// since a backslash is awkward to type in a shell.
QString remotePrefixOf(QString prefix)
{
    // Example: "reports/a" becomes "reports\a\"; an empty prefix stays empty, so no lone backslash
    // is made from nothing.
    prefix.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (!prefix.isEmpty() && !prefix.endsWith(QLatin1Char('\\')))
        prefix += QLatin1Char('\\');
    return prefix;
}

// Names may carry folders below the prefix, typed the same way.
QStringList remoteNamesOf(QStringList names)
{
    // Only separators change; names are neither trimmed nor checked here.
    for (QString& name : names)
        name.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return names;
}

// Separators are made native first, and withTrailingSeparator is then applied to that native form.
QString localFolderOf(const QString& folder)
{
    return withTrailingSeparator(QDir::toNativeSeparators(folder));
}

// The folder a listing pattern looks in, as the user typed it.
QString listedFolderOf(const QString& pattern)
{
    const qsizetype cut =
        std::max(pattern.lastIndexOf(QLatin1Char('/')), pattern.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? QStringLiteral("/") : pattern.left(cut + 1);
}

int listCommand(const Invocation& call)
{
    TerminalSession session(call);
    QStringList names;
    // ListRemoteFiles fills names, and they are reported even when the folder turns out to be
    // missing.
    BatchResult result = session.batches().ListRemoteFiles(call.args[0], names, call.options.dirs);
    call.report.names(names);
    // the window shows a missing folder as an empty one; a script asked for that folder
    if (result.folderMissing) {
        // One more failure in the result makes finish report the command as failed, not as an
        // empty listing.
        call.report.error(texts::kCliNoSuchFolder.arg(listedFolderOf(call.args[0])));
        ++result.failed;
    }
    return call.report.finish(result);
}

// Shared by get and put, with upload choosing the direction. args[0] is the remote prefix, and
// every later argument is a name below it; minimumArguments 2 ensures at least one name.
int transferCommand(const Invocation& call, const QString& localFolder, bool upload)
{
    TerminalSession session(call);
    return call.report.finish(
        session.batches().TransferFiles(localFolderOf(localFolder), remotePrefixOf(call.args[0]),
                                        remoteNamesOf(call.args.mid(1)), upload));
}

int getCommand(const Invocation& call)
{
    // get takes its local folder from --to; put takes it from --from.
    return transferCommand(call, call.options.to, false);
}

int putCommand(const Invocation& call)
{
    return transferCommand(call, call.options.from, true);
}

int deleteCommand(const Invocation& call)
{
    TerminalSession session(call);
    // The arguments are split as for transfers: the prefix first, then the names below it.
    return call.report.finish(session.batches().DeleteRemoteFiles(remotePrefixOf(call.args[0]),
                                                                  remoteNamesOf(call.args.mid(1))));
}

} // namespace

CommandGroup genericCommands()
{
    // list takes exactly one pattern; get, put and delete take a prefix plus one or more names
    // with no upper bound. All four need a host.
    return {
        texts::kCliGenericHeading,
        {
            {
                .name = QStringLiteral("list"),
                .synopsis = QStringLiteral("PATTERN [--dirs]"),
                .summary = QStringLiteral("list the entries PATTERN matches (e.g. \"reports/*\"):"),
                .moreLines = {QStringLiteral(
                    "files, or folders only with --dirs; one name a line")},
                .minimumArguments = 1,
                .maximumArguments = 1,
                .needsHost = true,
                .run = listCommand,
            },
            {
                .name = QStringLiteral("get"),
                .synopsis = QStringLiteral("PREFIX NAME... [--to DIR]"),
                .summary = QStringLiteral("download files into DIR (default: here)"),
                .minimumArguments = 2,
                .maximumArguments = kAnyNumberOfArguments,
                .needsHost = true,
                .run = getCommand,
            },
            {
                .name = QStringLiteral("put"),
                .synopsis = QStringLiteral("PREFIX NAME... [--from DIR]"),
                .summary = QStringLiteral("upload files from DIR (default: here)"),
                .minimumArguments = 2,
                .maximumArguments = kAnyNumberOfArguments,
                .needsHost = true,
                .run = putCommand,
            },
            {
                .name = QStringLiteral("delete"),
                .synopsis = QStringLiteral("PREFIX NAME..."),
                .summary = QStringLiteral("delete files on the instrument"),
                .minimumArguments = 2,
                .maximumArguments = kAnyNumberOfArguments,
                .needsHost = true,
                .run = deleteCommand,
            },
        }};
}

} // namespace zo::cli
