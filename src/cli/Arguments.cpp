/*
 * Reads the command line in a single pass. Arguments that are not options go into the words.
 * Options are looked up in optionSpecs by their long or short name, and their value is taken
 * either from after "=" or from the next argument. Each option's apply function then records it in
 * the parsed result.
 */
#include "cli/Arguments.h"

#include "cli/CliTexts.h"

namespace zo::cli {
namespace {

const QString kLongStart = QStringLiteral("--");
const QString kEndOfOptions = QStringLiteral("--");
const QChar kShortStart = QLatin1Char('-');
const QChar kValueJoin = QLatin1Char('=');

const OptionSpec* optionNamed(const QString& name)
{
    for (const OptionSpec& option : optionSpecs()) {
        if (option.name == name || (!option.shortName.isEmpty() && option.shortName == name))
            return &option;
    }
    return nullptr;
}

bool isOption(const QString& argument)
{
    // "-" alone is a word: standard input where a file is asked for
    return argument.size() > 1 && argument.startsWith(kShortStart);
}

} // namespace

ParsedArguments parseArguments(const QStringList& arguments)
{
    ParsedArguments parsed;
    bool optionsEnded = false;
    // The loop stops at the first problem, including one set by an option's apply, so the
    // arguments after it are never read.
    for (qsizetype at = 0; at < arguments.size() && parsed.problem.isEmpty(); ++at) {
        const QString& argument = arguments[at];
        if (optionsEnded || !isOption(argument)) {
            parsed.options.words << argument;
            continue;
        }
        if (argument == kEndOfOptions) {
            optionsEnded = true;
            continue;
        }
        // "--port=2121": the value joined to a long option
        const qsizetype join = argument.startsWith(kLongStart) ? argument.indexOf(kValueJoin) : -1;
        const QString name = join < 0 ? argument : argument.left(join);
        const OptionSpec* option = optionNamed(name);
        if (!option) {
            parsed.problem = texts::kCliUnknownOption.arg(name);
            break;
        }
        QString value;
        if (option->valueName.isEmpty()) {
            if (join >= 0)
                parsed.problem = texts::kCliOptionTakesNoValue.arg(name);
        } else if (join >= 0) {
            value = argument.mid(join + 1);
        } else if (at + 1 < arguments.size()) {
            // The next argument is taken as the value even when it looks like an option, so
            // "--host --quiet" gives the host "--quiet".
            value = arguments[++at];
        } else {
            parsed.problem = texts::kCliOptionNeedsValue.arg(name);
        }
        if (parsed.problem.isEmpty())
            option->apply(parsed, value);
    }
    return parsed;
}

} // namespace zo::cli
