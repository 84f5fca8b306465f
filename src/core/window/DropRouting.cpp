/*
 * Decides what a file dropped on a page does, judged only by its name's extension: a ".zip" on the
 * software update page is copied as a release, any file with an extension on the test patterns
 * page becomes a pattern, everything else is skipped.
 */
#include "core/window/DropRouting.h"

#include "core/files/LocalPaths.h"

namespace zo {

QString dropExtension(const QString& path)
{
    const qsizetype nameStart =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(localSeparator())) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the last separator belongs to a folder: "a.b/c" gives dot 1, nameStart 4, so no
    // extension.
    if (dot < nameStart)
        return {};
    return path.mid(dot).toLower();
}

DropAction routeDrop(DropPage page, const QString& path)
{
    const QString extension = dropExtension(path);
    if (extension.isEmpty())
        return DropAction::Skip;
    switch (page) {
    case DropPage::SoftwareUpdate:
        return extension == QStringLiteral(".zip") ? DropAction::CopyRelease : DropAction::Skip;
    case DropPage::TestPatterns:
        return DropAction::TakeTestPattern;
    case DropPage::Other:
        break;
    }
    return DropAction::Skip;
}

} // namespace zo
