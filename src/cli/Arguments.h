#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zo::cli {

struct Options
{
    QString host;
    bool hostGiven = false;
    QString to = QStringLiteral(".");
    QString from = QStringLiteral(".");
    bool dirs = false;
    QStringList words; // the command and its arguments
};

// What the arguments after the program name ask for.
struct ParsedArguments
{
    Options options;
    bool helpWanted = false;
    bool versionWanted = false;
    QString problem; // a usage error; the arguments after it are not read
};

// Options may stand anywhere among the words; "--" makes every later argument a word.
ParsedArguments parseArguments(const QStringList& arguments);

// An option the command line takes, for the parser and the usage text.
struct OptionSpec
{
    QString name = {};      // "--host"
    QString valueName = {}; // what the next argument holds, "ADDRESS"; empty for a switch
    QString summary = {};   // its line under "Options:"; empty for one its commands' synopses show
    void (*apply)(ParsedArguments& parsed, const QString& value) = nullptr;
};
const QList<OptionSpec>& optionSpecs();

} // namespace zo::cli
