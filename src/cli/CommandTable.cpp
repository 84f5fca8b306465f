/*
 * Finds commands in one static table, built from the generic, release and page groups on first use
 * and never changed afterwards, so the pointers it hands out stay valid for the rest of the
 * program. Lookups scan the groups in order and take the first match.
 */
#include "cli/CommandTable.h"

#include "cli/GenericCommands.h"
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

} // namespace

const QList<CommandGroup>& commandGroups()
{
    static const QList<CommandGroup> groups = {genericCommands(), releaseCommands(),
                                               pageCommands()};
    return groups;
}

const Command* commandOf(const QStringList& words, qsizetype& nameWords)
{
    nameWords = 2;
    // value() gives an empty string past the end of the list, so a single word is first looked up
    // with a trailing space, then alone.
    if (const Command* command = commandNamed(words.value(0) + QLatin1Char(' ') + words.value(1)))
        return command;
    nameWords = 1;
    return commandNamed(words.value(0));
}

QList<const Command*> commandsStartingWith(const QString& word)
{
    QList<const Command*> commands;
    const QString start = word + QLatin1Char(' ');
    for (const CommandGroup& group : commandGroups()) {
        for (const Command& command : group.commands) {
            // An empty word matches nothing here.
            if (!word.isEmpty() && command.name.startsWith(start))
                commands << &command;
        }
    }
    return commands;
}

} // namespace zo::cli
