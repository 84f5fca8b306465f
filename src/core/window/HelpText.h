#pragma once

#include <QString>

namespace zo {

// What the help page says about this PC: where the program keeps its files.
struct HelpFacts
{
    // The data folder, ending with a separator; empty when there is none.
    QString dataDir;
    // Where the settings are kept (a file, or on Windows the registry key).
    QString settingsLocation;
};

// The built-in help page, as HTML: what each page does, where files are kept, the keys,
// passive mode, the command-line tool and the environment variables.
QString helpPageHtml(const HelpFacts& facts);

} // namespace zo
