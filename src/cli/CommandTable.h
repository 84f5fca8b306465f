#pragma once

#include "cli/Command.h"

#include <QList>
#include <QStringList>

namespace zo::cli {

// Every command, by feature, in the order the usage text lists them.
const QList<CommandGroup>& commandGroups();

// The command the first words name (two-word names before one-word ones), and how many words
// its name takes; null when they name none.
const Command* commandOf(const QStringList& words, qsizetype& nameWords);

// The commands whose two-word names start with this word ("screendumps": get, delete,
// delete-all), in the table's order; empty when none does.
QList<const Command*> commandsStartingWith(const QString& word);

} // namespace zo::cli
