#pragma once

#include "cli/Arguments.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zo::cli {

class UnitReport;

// One run of a command: the options it was given, the instrument it works on (empty for a
// command that needs none), its arguments after the command's name, and where its messages and
// results go.
struct Invocation
{
    const Options& options;
    const QString& host;
    const QStringList& args;
    UnitReport& report;
};

inline constexpr int kAnyNumberOfArguments = -1;

// A command of the table: its name, how the usage text shows it, the arguments it takes and what
// runs it. It returns the exit status.
struct Command
{
    QString name = {};          // one or two words: "reports", "release fetch"
    QString synopsis = {};      // its arguments and options as the usage shows them, after the name
    QString summary = {};       // what it does, in a line
    QStringList moreLines = {}; // lines the usage shows below the summary
    int minimumArguments = 0;
    int maximumArguments = 0; // or kAnyNumberOfArguments
    bool needsHost = false;
    // What is wrong with the arguments, whatever the instrument: checked once before any
    // instrument is contacted. Empty when nothing is; no check when null.
    QString (*checkArguments)(const QStringList& args) = nullptr;
    int (*run)(const Invocation& invocation) = nullptr;
};

// The commands of one feature, under their heading in the usage text.
struct CommandGroup
{
    QString heading;
    QList<Command> commands;
};

} // namespace zo::cli
