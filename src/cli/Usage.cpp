#include "cli/Usage.h"

#include "cli/Arguments.h"
#include "cli/CliTexts.h"
#include "cli/CommandTable.h"
#include "core/window/TExeInfo.h"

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
    while (start.size() + kMinimumGap > column)
        column += kSummaryColumnStep;
    return start.leftJustified(column) + summary + QLatin1Char('\n');
}

QString continuationLine(const QString& text)
{
    return QString(kSummaryColumn, QLatin1Char(' ')) + text + QLatin1Char('\n');
}

QString synopsisOf(const QString& name, const QString& arguments)
{
    return arguments.isEmpty() ? name : name + QLatin1Char(' ') + arguments;
}

QString groupText(const CommandGroup& group)
{
    QString text = group.heading + QLatin1Char('\n');
    for (const Command& command : group.commands) {
        text += usageLine(synopsisOf(command.name, command.synopsis), command.summary);
        for (const QString& line : command.moreLines)
            text += continuationLine(line);
    }
    return text + QLatin1Char('\n');
}

QString optionsText()
{
    QString text = texts::kCliOptionsHeading + QLatin1Char('\n');
    for (const OptionSpec& option : optionSpecs()) {
        if (!option.summary.isEmpty())
            text += usageLine(synopsisOf(option.name, option.valueName), option.summary);
    }
    return text + QLatin1Char('\n');
}

} // namespace

QString usageText()
{
    QString text = texts::kCliUsageHead;
    for (const CommandGroup& group : commandGroups())
        text += groupText(group);
    return text + optionsText() + texts::kCliUsageFoot;
}

QString versionText()
{
    return texts::kCliVersion.arg(TExeInfo().FileVersion());
}

} // namespace zo::cli
