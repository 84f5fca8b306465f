/*
 * Builds the help and version texts from the command table and option table. usageLine lines
 * summaries up in a column. commandText adds a command's extra lines below its summary. The group,
 * option and whole-usage texts join these, and per-command or per-word help adds a note when every
 * listed command needs an instrument.
 */
#include "cli/Usage.h"

#include "cli/Arguments.h"
#include "cli/CliTexts.h"
#include "cli/CommandTable.h"
#include "core/window/TExeInfo.h"

#include <algorithm>

namespace zo::cli {
namespace {

// Summaries start at this column; a synopsis too long for it pushes its summary on to the next
// stop, a step further.
constexpr qsizetype kSummaryColumn = 31;
constexpr qsizetype kSummaryColumnStep = 5;
constexpr qsizetype kMinimumGap = 2;
const QString kIndent = QStringLiteral("  ");

QString usageLine(const QString& synopsis, const QString& summary)
{
    const QString start = kIndent + synopsis;
    qsizetype column = kSummaryColumn;
    // The column grows in steps until the synopsis leaves a gap of at least two spaces. "release
    // install NAME" plus the indent is 22 characters; 24 ≤ 31, so it stays at 31. A 32-character
    // start needs 34, so it moves to 36.
    while (start.size() + kMinimumGap > column)
        column += kSummaryColumnStep;
    return start.leftJustified(column) + summary + QLatin1Char('\n');
}

QString continuationLine(const QString& text)
{
    // Continuation lines always start at the base column, even when their summary line was pushed
    // further.
    return QString(kSummaryColumn, QLatin1Char(' ')) + text + QLatin1Char('\n');
}

QString synopsisOf(const QString& name, const QString& arguments)
{
    return arguments.isEmpty() ? name : name + QLatin1Char(' ') + arguments;
}

QString commandText(const Command& command)
{
    QString text = usageLine(synopsisOf(command.name, command.synopsis), command.summary);
    for (const QString& line : command.moreLines)
        text += continuationLine(line);
    return text;
}

QString groupText(const CommandGroup& group)
{
    QString text = group.heading + QLatin1Char('\n');
    for (const Command& command : group.commands)
        text += commandText(command);
    return text + QLatin1Char('\n');
}

QString optionSynopsis(const OptionSpec& option)
{
    const QString name = synopsisOf(option.name, option.valueName);
    // A short name comes first, as in "-q, --quiet VALUE" style pairs.
    return option.shortName.isEmpty() ? name : option.shortName + QStringLiteral(", ") + name;
}

QString optionsText()
{
    QString text = texts::kCliOptionsHeading + QLatin1Char('\n');
    for (const OptionSpec& option : optionSpecs()) {
        // An option with no summary is left out of the help.
        if (!option.summary.isEmpty())
            text += usageLine(optionSynopsis(option), option.summary);
    }
    return text + QLatin1Char('\n');
}

// Where a command's help says which instruments it works on, when all of them need one.
QString instrumentsText(const QList<const Command*>& commands)
{
    // all_of is true for an empty list, so an empty list would also get the note.
    const bool allNeedHost = std::all_of(commands.begin(), commands.end(),
                                         [](const Command* c) { return c->needsHost; });
    return allNeedHost ? texts::kCliWorksOnInstrument : QString();
}

} // namespace

QString usageText()
{
    QString text = texts::kCliUsageHead;
    for (const CommandGroup& group : commandGroups())
        text += groupText(group);
    // The command groups come first, then the options, then the closing text.
    return text + optionsText() + texts::kCliUsageFoot;
}

QString commandLines(const QList<const Command*>& commands)
{
    QString text;
    for (const Command* command : commands)
        text += commandText(*command);
    return text;
}

QString commandHelpText(const Command& command)
{
    return texts::kCliCommandUsage.arg(synopsisOf(command.name, command.synopsis)) +
           commandText(command) + QLatin1Char('\n') + instrumentsText({&command}) +
           texts::kCliMoreHelp;
}

QString groupHelpText(const QString& word, const QList<const Command*>& commands)
{
    return texts::kCliCommandUsage.arg(word + QStringLiteral(" COMMAND")) + commandLines(commands) +
           QLatin1Char('\n') + instrumentsText(commands) + texts::kCliMoreHelp;
}

QString versionText()
{
    // The version comes from the program file's own version information.
    return texts::kCliVersion.arg(TExeInfo().FileVersion());
}

} // namespace zo::cli
