/*
 * Settles start-up details of the window program: its title, whether manufacturing mode is on,
 * which command-line option it does not know, and where its data and software folders are.
 * programDataDir yields a data folder ending with a separator, and softwareFolderFor appends to it
 * without adding another one.
 */
#include "core/window/StartUp.h"

#include "core/files/LocalPaths.h"

#include <QDir>

namespace zo {

QString titleWithVersion(const QString& caption, const QString& version)
{
    return caption + QStringLiteral(" - ") + version;
}

bool isManufacturingMode(const QStringList& arguments)
{
    // Only the first argument counts, so "x -M" is not manufacturing mode.
    return !arguments.isEmpty() && arguments.first() == QStringLiteral("-M");
}

QString unknownWindowOption(const QStringList& arguments)
{
    // Qt's own, with a value and without; Qt takes them with one dash or two
    static const QStringList withValue = {
        "platform",     "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
        "qwindowicon",  "qwindowtitle",       "session",       "display", "geometry",
        "style",        "stylesheet",         "name",          "title",   "visual",
        "qmljsdebugger"};
    static const QStringList flags = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        if (argument == QLatin1String("--"))
            return {};
        if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-"))
            continue;
        if (argument == QLatin1String("-M") || argument == QLatin1String("--help") ||
            argument == QLatin1String("--version"))
            continue;
        // One or two leading dashes are dropped and anything from '=' on is cut off:
        // --style=fusion gives the name style, with a value given.
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        const bool valueGiven = equals >= 0;
        if (valueGiven)
            name.truncate(equals);
        // A flag given a value, such as -reverse=1, falls through and is returned as unknown.
        if (flags.contains(name) && !valueGiven)
            continue;
        if (withValue.contains(name)) {
            // the value is the next argument unless given after "="
            if (!valueGiven)
                ++index;
            continue;
        }
        return argument;
    }
    return {};
}

QString dataDirFor(const QString& documents)
{
    if (documents.isEmpty())
        return {};
    return withTrailingSeparator(documents) + kDataFolderName + localSeparator();
}

QString programDataDir()
{
    const QString configured = qEnvironmentVariable("ZOFTP_DATA_DIR");
    if (configured.isEmpty())
        return dataDirFor(documentsFolder());
    // The configured path is cleaned, which normalises ".." parts and a trailing separator. It
    // then gets native separators and exactly one trailing separator.
    return withTrailingSeparator(QDir::toNativeSeparators(QDir::cleanPath(configured)));
}

QString softwareFolderFor(const QString& dataDir)
{
    return dataDir + kSoftwareFolderName + localSeparator();
}

int screenDumpImageHeight(int width)
{
    // Integer division rounds down: width 800 gives 450, and width 100 gives 56.
    return width * 9 / 16;
}

} // namespace zo
