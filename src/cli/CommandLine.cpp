/*
 * Carries out what the parsed command line asks for, checking in order: help, version, a parse
 * problem, then the command named by the leading words. A command's argument count and its own
 * argument check come before any instrument is contacted, so these usage errors end the run early.
 * A command that needs a host runs on the one instrument of --host or, with a list, on the fleet.
 * Any other command runs once with an empty host and refuses the fleet and JSON options.
 */
#include "cli/CommandLine.h"

#include "cli/CliTexts.h"
#include "cli/CommandTable.h"
#include "cli/ExitStatus.h"
#include "cli/Fleet.h"
#include "cli/HostList.h"
#include "cli/LineWriter.h"
#include "cli/Output.h"
#include "cli/UnitRun.h"
#include "cli/Usage.h"

namespace zo::cli {
namespace {

// With minimum 1 and maximum kAnyNumberOfArguments, 0 arguments fail and 5 pass; with minimum 0
// and maximum 2, 3 arguments fail.
bool takesArgumentCount(const Command& command, qsizetype count)
{
    return count >= command.minimumArguments &&
           (command.maximumArguments == kAnyNumberOfArguments || count <= command.maximumArguments);
}

// "--help" alone, after a command, or after the first word of several commands.
int showHelp(const QStringList& words)
{
    if (words.isEmpty()) {
        printText(usageText());
        return kExitOk;
    }
    qsizetype nameWords = 0;
    // A full command name is tried first, so "screendumps get --help" shows that command's own
    // help rather than its group's.
    if (const Command* command = commandOf(words, nameWords)) {
        printText(commandHelpText(*command));
        return kExitOk;
    }
    const QList<const Command*> commands = commandsStartingWith(words[0]);
    // Group help is given only for a single word; "screendumps foo --help" falls through to the
    // unknown-command error with both words joined.
    if (words.size() == 1 && !commands.isEmpty()) {
        printText(groupHelpText(words[0], commands));
        return kExitOk;
    }
    return usageError(texts::kCliUnknownCommand.arg(words.join(QLatin1Char(' '))));
}

// A word that only starts commands ("screendumps"): which ones it may be.
int needsSubcommand(const QString& word, const QList<const Command*>& commands)
{
    say(texts::kCliNeedsSubcommand.arg(word));
    writeLines(Stream::Err, {commandLines(commands).chopped(1)});
    return kExitUsage;
}

// A command that works on no instrument, with the options that name some.
QString instrumentOptionProblem(const Command& command, const Options& options)
{
    // The fleet is checked before JSON, so when both are given the message names --hosts.
    if (options.fleet())
        return texts::kCliNoInstrument.arg(command.name, QStringLiteral("--hosts"));
    if (options.json)
        return texts::kCliNoInstrument.arg(command.name, QStringLiteral("--json"));
    return {};
}

int runOnInstruments(const Command& command, const Options& options, const QStringList& args)
{
    if (!options.fleet()) {
        // A --host given with an empty value counts as no host at all.
        if (!options.hostGiven || options.host.isEmpty())
            return usageError(texts::kCliNeedsHost.arg(command.name));
        return runOnOne(command, options, args, options.host);
    }
    // --host with a list is refused rather than added to it.
    if (options.hostGiven)
        return usageError(texts::kCliHostAndHosts);
    const HostList list = collectHosts(options);
    if (!list.problem.isEmpty())
        return usageError(list.problem);
    for (const auto& [entry, first] : list.duplicates) {
        // Entries equal apart from case get the named-twice text; otherwise the entry is another
        // spelling of the first one's instrument and both are named.
        say(entry.compare(first, Qt::CaseInsensitive) == 0
                ? texts::kCliNamedTwice.arg(entry)
                : texts::kCliSameInstrument.arg(entry, first));
    }
    // The duplicates go along so the fleet lists them in its summary and JSON records, although
    // they never run.
    return runOnFleet(command, options, args, list.hosts, list.duplicates);
}

int runCommand(const Options& options)
{
    const QStringList& words = options.words;
    if (words.isEmpty())
        return usageError(texts::kCliNoCommand);
    qsizetype nameWords = 0;
    // commandOf sets nameWords to 2 or 1, and the arguments are split off after that many words.
    const Command* command = commandOf(words, nameWords);
    if (!command) {
        const QList<const Command*> commands = commandsStartingWith(words[0]);
        if (words.size() == 1 && !commands.isEmpty())
            return needsSubcommand(words[0], commands);
        return usageError(texts::kCliUnknownCommand.arg(words.join(QLatin1Char(' '))));
    }
    const QStringList args = words.mid(nameWords);
    if (!takesArgumentCount(*command, args.size()))
        return usageError(texts::kCliWrongArgumentCount.arg(command->name));
    // The check runs only after the count is known to be in range, so it may index the arguments
    // it expects.
    if (command->checkArguments) {
        const QString problem = command->checkArguments(args);
        if (!problem.isEmpty())
            return usageError(problem);
    }
    if (command->needsHost)
        return runOnInstruments(*command, options, args);
    const QString problem = instrumentOptionProblem(*command, options);
    if (!problem.isEmpty())
        return usageError(problem);
    return runOnOne(*command, options, args, QString());
}

} // namespace

int runCommandLine(const ParsedArguments& parsed)
{
    // Help is checked before the parse problem, so it is shown even when parsing also found one.
    if (parsed.helpWanted)
        return showHelp(parsed.options.words);
    if (parsed.versionWanted) {
        printLines({versionText()});
        return kExitOk;
    }
    if (!parsed.problem.isEmpty())
        return usageError(parsed.problem);
    return runCommand(parsed.options);
}

} // namespace zo::cli
