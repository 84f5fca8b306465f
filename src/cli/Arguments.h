#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zo::cli {

inline constexpr int kDefaultParallel = 4;

struct Options
{
    QString host;
    bool hostGiven = false;
    QStringList hosts;      // --hosts, every list in the order given
    QStringList hostsFiles; // --hosts-file, in the order given
    int parallel = kDefaultParallel;
    std::optional<int> port; // wins over ZOFTP_PORT
    std::optional<int> connectTimeoutMs;
    std::optional<int> stallTimeoutMs;
    bool passive = false;
    bool quiet = false;
    bool json = false;
    QString to = QStringLiteral(".");
    QString from = QStringLiteral(".");
    bool dirs = false;
    QStringList words; // the command and its arguments

    // Whether the command runs on several instruments (--hosts or --hosts-file).
    bool fleet() const { return !hosts.isEmpty() || !hostsFiles.isEmpty(); }
};

// What the arguments after the program name ask for.
struct ParsedArguments
{
    Options options;
    bool helpWanted = false;
    bool versionWanted = false;
    QString problem; // a usage error; the arguments after it are not read
};

// Options may stand anywhere among the words, a value after its option ("--port 2121") or joined
// to it ("--port=2121"); "--" makes every later argument a word.
ParsedArguments parseArguments(const QStringList& arguments);

// An option the command line takes, for the parser and the usage text.
struct OptionSpec
{
    QString name = {};      // "--host"
    QString shortName = {}; // "-h", or empty
    QString valueName = {}; // what its value holds, "ADDRESS"; empty for a switch
    QString summary = {};   // its line under "Options:"; empty for one its commands' synopses show
    // Takes the option (and its value) into the parsed arguments; a value it cannot use sets
    // the problem.
    void (*apply)(ParsedArguments& parsed, const QString& value) = nullptr;
};
const QList<OptionSpec>& optionSpecs();

} // namespace zo::cli
