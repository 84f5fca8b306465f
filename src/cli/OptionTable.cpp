/*
 * Builds the table of command-line options. Each entry is an OptionSpec pairing a name, an
 * optional value name or short name and a help summary with an apply function that writes into
 * ParsedArguments. Bounded values are checked where they are applied. A bad value leaves a message
 * in parsed.problem instead of stopping the parse here. Whole numbers go through wholeNumber, and
 * seconds go through milliseconds. The table is built once, on the first call to optionSpecs. The
 * help texts of the two timeouts read their defaults from a TWebCopy built for the purpose.
 */
#include "cli/Arguments.h"
#include "cli/CliTexts.h"
#include "core/engine/TWebCopy.h"

#include <cmath>

namespace zo::cli {
namespace {

// Upper bound of --parallel; its lower bound is 1.
constexpr int kMaximumParallel = 64;
// The largest TCP port number; --port accepts 1 to this.
constexpr int kMaximumPort = 65535;
// One day in seconds, the longest timeout accepted.
constexpr double kMaximumSeconds = 86400;
constexpr double kMillisecondsPerSecond = 1000;

// Both bounds are inclusive, and surrounding spaces are ignored. Example: " 8 " gives 8, while "0"
// with minimum 1, or "8x", gives nullopt.
std::optional<int> wholeNumber(const QString& text, int minimum, int maximum)
{
    bool valid = false;
    const int number = text.trimmed().toInt(&valid);
    if (!valid || number < minimum || number > maximum)
        return std::nullopt;
    return number;
}

// A number of seconds, fractions allowed, as milliseconds (at least one).
std::optional<int> milliseconds(const QString& text)
{
    bool valid = false;
    const double seconds = text.trimmed().toDouble(&valid);
    // isfinite must come before the comparisons: a NaN fails both "<= 0" and "> kMaximumSeconds"
    // and would otherwise pass. Zero and negative times are refused.
    if (!valid || !std::isfinite(seconds) || seconds <= 0 || seconds > kMaximumSeconds)
        return std::nullopt;
    // Rounds to the nearest millisecond and raises a result of 0 to 1. Example: "1.5" gives 1500,
    // while "0.0004" is 0.4 ms, which rounds to 0 and becomes 1.
    return std::max(1, static_cast<int>(std::lround(seconds * kMillisecondsPerSecond)));
}

// into is always overwritten. A bad value leaves it nullopt and sets a problem naming the option,
// the maximum and the value as typed.
void takeMilliseconds(ParsedArguments& parsed, const QString& option, const QString& value,
                      std::optional<int>& into)
{
    into = milliseconds(value);
    if (!into)
        parsed.problem = texts::kCliNeedsSeconds.arg(option).arg(kMaximumSeconds).arg(value);
}

QString secondsText(int milliseconds)
{
    // Divides as a double, so 1500 is shown as "1.5" and 10000 as "10".
    return QString::number(milliseconds / kMillisecondsPerSecond);
}

// The defaults shown are the engine's own limits.
QString connectSummary()
{
    // A default-built engine carries the default limits, so the help text shows what applies when
    // the option is left out.
    const TWebCopy engine;
    return QStringLiteral("give up a connection attempt after SECONDS (default %1)")
        .arg(secondsText(engine.connectTimeoutMs()));
}

QString stallSummary()
{
    const TWebCopy engine;
    return QStringLiteral("fail a transfer that moves nothing for SECONDS (default %1)")
        .arg(secondsText(engine.stallTimeoutMs()));
}

} // namespace

const QList<OptionSpec>& optionSpecs()
{
    // A function-local static, built on the first call; C++ makes that initialisation happen once
    // even with several threads. connectSummary and stallSummary therefore run only then.
    static const QList<OptionSpec> options = {
        {
            .name = QStringLiteral("--host"),
            .valueName = QStringLiteral("ADDRESS"),
            .summary = QStringLiteral("the instrument's IP address or host name"),
            .apply =
                [](ParsedArguments& parsed, const QString& value) {
                    parsed.options.host = value;
                    // hostGiven is set alongside the value, so whether --host appeared is known
                    // apart from what it held.
                    parsed.options.hostGiven = true;
                },
        },
        {
            .name = QStringLiteral("--hosts"),
            .valueName = QStringLiteral("LIST"),
            .summary = QStringLiteral("several instruments, addresses separated by commas"),
            .apply = [](ParsedArguments& parsed,
                        const QString& value) { parsed.options.hosts << value; },
        },
        {
            .name = QStringLiteral("--hosts-file"),
            .valueName = QStringLiteral("FILE"),
            .summary = QStringLiteral("several instruments, one address a line (- for stdin)"),
            .apply = [](ParsedArguments& parsed,
                        const QString& value) { parsed.options.hostsFiles << value; },
        },
        {
            .name = QStringLiteral("--parallel"),
            .valueName = QStringLiteral("N"),
            .summary = QStringLiteral("how many of them at once (default %1, at most %2)")
                           .arg(kDefaultParallel)
                           .arg(kMaximumParallel),
            .apply =
                [](ParsedArguments& parsed, const QString& value) {
                    // A bad value sets only problem and leaves parallel as it was.
                    const std::optional<int> count = wholeNumber(value, 1, kMaximumParallel);
                    if (count)
                        parsed.options.parallel = *count;
                    else
                        parsed.problem =
                            texts::kCliNeedsWholeNumber.arg(QStringLiteral("--parallel"))
                                .arg(1)
                                .arg(kMaximumParallel)
                                .arg(value);
                },
        },
        {
            .name = QStringLiteral("--port"),
            .valueName = QStringLiteral("N"),
            .summary = QStringLiteral("the instruments' FTP port (default: ZOFTP_PORT, or 21)"),
            .apply =
                [](ParsedArguments& parsed, const QString& value) {
                    // Unlike --parallel, the optional is assigned directly, so a bad value both
                    // clears port to nullopt and sets problem.
                    parsed.options.port = wholeNumber(value, 1, kMaximumPort);
                    if (!parsed.options.port)
                        parsed.problem = texts::kCliNeedsWholeNumber.arg(QStringLiteral("--port"))
                                             .arg(1)
                                             .arg(kMaximumPort)
                                             .arg(value);
                },
        },
        {
            .name = QStringLiteral("--connect-timeout"),
            .valueName = QStringLiteral("SECONDS"),
            .summary = connectSummary(),
            .apply =
                [](ParsedArguments& parsed, const QString& value) {
                    // The option's own name is passed so that the message names the one the user
                    // typed.
                    takeMilliseconds(parsed, QStringLiteral("--connect-timeout"), value,
                                     parsed.options.connectTimeoutMs);
                },
        },
        {
            .name = QStringLiteral("--timeout"),
            .valueName = QStringLiteral("SECONDS"),
            .summary = stallSummary(),
            .apply =
                [](ParsedArguments& parsed, const QString& value) {
                    // Same path as --connect-timeout, but into stallTimeoutMs.
                    takeMilliseconds(parsed, QStringLiteral("--timeout"), value,
                                     parsed.options.stallTimeoutMs);
                },
        },
        {
            .name = QStringLiteral("--passive"),
            .summary = QStringLiteral("passive-mode FTP: this program opens the data connections"),
            .apply = [](ParsedArguments& parsed, const QString&) { parsed.options.passive = true; },
        },
        {
            .name = QStringLiteral("--json"),
            .summary = QStringLiteral("a JSON object a line on stdout for each instrument"),
            .apply = [](ParsedArguments& parsed, const QString&) { parsed.options.json = true; },
        },
        {
            .name = QStringLiteral("--quiet"),
            .summary = QStringLiteral("errors only: no progress, status texts or summary"),
            .apply = [](ParsedArguments& parsed, const QString&) { parsed.options.quiet = true; },
        },
        {
            .name = QStringLiteral("--help"),
            .shortName = QStringLiteral("-h"),
            .summary = QStringLiteral("show this text, or a command's after its name"),
            .apply = [](ParsedArguments& parsed, const QString&) { parsed.helpWanted = true; },
        },
        {
            .name = QStringLiteral("--version"),
            .shortName = QStringLiteral("-V"),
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
    // Returns a reference to the static table, valid for the rest of the program.
    return options;
}

} // namespace zo::cli
