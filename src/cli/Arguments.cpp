#include "cli/Arguments.h"

#include "cli/CliTexts.h"

namespace zo::cli {
namespace {

const QString kOptionStart = QStringLiteral("--");
const QString kEndOfOptions = QStringLiteral("--");

const OptionSpec* optionNamed(const QString& name)
{
    for (const OptionSpec& option : optionSpecs()) {
        if (option.name == name)
            return &option;
    }
    return nullptr;
}

} // namespace

const QList<OptionSpec>& optionSpecs()
{
    static const QList<OptionSpec> options = {
        {
            .name = QStringLiteral("--host"),
            .valueName = QStringLiteral("ADDRESS"),
            .summary = QStringLiteral("the instrument's IP address or host name"),
            .apply =
                [](ParsedArguments& parsed, const QString& value) {
                    parsed.options.host = value;
                    parsed.options.hostGiven = true;
                },
        },
        {
            .name = QStringLiteral("--help"),
            .summary = QStringLiteral("show this text"),
            .apply = [](ParsedArguments& parsed, const QString&) { parsed.helpWanted = true; },
        },
        {
            .name = QStringLiteral("--version"),
            .summary = QStringLiteral("show the program's version"),
            .apply = [](ParsedArguments& parsed, const QString&) { parsed.versionWanted = true; },
        },
        {
            .name = QStringLiteral("--dirs"),
            .apply = [](ParsedArguments& parsed, const QString&) { parsed.options.dirs = true; },
        },
        {
            .name = QStringLiteral("--to"),
            .valueName = QStringLiteral("DIR"),
            .apply = [](ParsedArguments& parsed,
                        const QString& value) { parsed.options.to = value; },
        },
        {
            .name = QStringLiteral("--from"),
            .valueName = QStringLiteral("DIR"),
            .apply = [](ParsedArguments& parsed,
                        const QString& value) { parsed.options.from = value; },
        },
    };
    return options;
}

ParsedArguments parseArguments(const QStringList& arguments)
{
    ParsedArguments parsed;
    bool optionsEnded = false;
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const QString& argument = arguments[at];
        if (optionsEnded || !argument.startsWith(kOptionStart)) {
            parsed.options.words << argument;
            continue;
        }
        if (argument == kEndOfOptions) {
            optionsEnded = true;
            continue;
        }
        const OptionSpec* option = optionNamed(argument);
        if (!option) {
            parsed.problem = texts::kCliUnknownOption.arg(argument);
            return parsed;
        }
        QString value;
        if (!option->valueName.isEmpty()) {
            if (at + 1 >= arguments.size()) {
                parsed.problem = texts::kCliOptionNeedsValue.arg(argument);
                return parsed;
            }
            value = arguments[++at];
        }
        option->apply(parsed, value);
    }
    return parsed;
}

} // namespace zo::cli
