#pragma once

#include <QString>

namespace zo::cli {

// The text --help prints: the commands by feature from the command table, the options from the
// option table, then the environment and the exit statuses.
QString usageText();

// The line --version prints.
QString versionText();

} // namespace zo::cli
