#include "cli/CommandTable.h"

#include "cli/CliTexts.h"
#include "cli/GenericCommands.h"
#include "cli/Output.h"
#include "cli/PageCommands.h"
#include "cli/ReleaseCommands.h"

namespace zo::cli {
namespace {

const Command* commandNamed(const QString& name)
{
    for (const CommandGroup& group : commandGroups()) {
        for (const Command& command : group.commands) {
            if (command.name == name)
                return &command;
        }
    }
    return nullptr;
}

// The command the first words name, and how many words its name takes.
const Command* commandOf(const QStringList& words, qsizetype& nameWords)
{
    nameWords = 2;
    if (const Command* command = commandNamed(words.value(0) + QLatin1Char(' ') + words.value(1)))
        return command;
    nameWords = 1;
    return commandNamed(words.value(0));
}

bool takesArgumentCount(const Command& command, qsizetype count)
{
    return count >= command.minimumArguments &&
           (command.maximumArguments == kAnyNumberOfArguments || count <= command.maximumArguments);
}

} // namespace

const QList<CommandGroup>& commandGroups()
{
    static const QList<CommandGroup> groups = {genericCommands(), releaseCommands(),
                                               pageCommands()};
    return groups;
}

int runCommand(const Options& options)
{
    if (options.words.isEmpty())
        return usageError(texts::kCliNoCommand);
    qsizetype nameWords = 0;
    const Command* command = commandOf(options.words, nameWords);
    if (!command)
        return usageError(texts::kCliUnknownCommand.arg(options.words.join(QLatin1Char(' '))));
    const QStringList args = options.words.mid(nameWords);
    if (!takesArgumentCount(*command, args.size()))
        return usageError(texts::kCliWrongArgumentCount.arg(command->name));
    if (command->needsHost && (!options.hostGiven || options.host.isEmpty()))
        return usageError(texts::kCliNeedsHost.arg(command->name));
    const QString host = command->needsHost ? options.host : QString();
    return command->run(Invocation{options, host, args});
}

} // namespace zo::cli
