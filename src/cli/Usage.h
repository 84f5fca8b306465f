#pragma once

#include "cli/Command.h"

#include <QList>
#include <QString>

namespace zo::cli {

// The text --help prints: the commands by feature from the command table, the options from the
// option table, then the instruments, the environment and the exit statuses.
QString usageText();

// What "COMMAND --help" prints: the command's usage line and what it does.
QString commandHelpText(const Command& command);
// What "WORD --help" prints for the first word of several commands ("screendumps"): each of
// them.
QString groupHelpText(const QString& word, const QList<const Command*>& commands);
// The lines of those commands, as the usage text shows them.
QString commandLines(const QList<const Command*>& commands);

// The line --version prints.
QString versionText();

} // namespace zo::cli
