/*
 * Lists the files directly in a pattern's folder whose names match its mask, after splitting the
 * pattern at its last separator. Hidden and system files are included, and folders never are.
 */
#include "core/files/LocalFiles.h"

#include "core/files/LocalPaths.h"
#include "core/listing/Wildcard.h"

#include <QDirIterator>
#include <QFileInfo>

namespace zo {

LocalPattern splitLocalPattern(const QString& pattern)
{
    // Takes whichever of '/' and localSeparator() comes later, so mixed separators still split at
    // the last one. With neither present, cut is -1 and the whole pattern becomes the mask.
    const qsizetype cut =
        std::max(pattern.lastIndexOf(QLatin1Char('/')), pattern.lastIndexOf(localSeparator()));
    if (cut < 0)
        return {QString(), pattern};
    return {pattern.left(cut + 1), pattern.mid(cut + 1)};
}

QStringList localFilesMatching(const QString& pattern)
{
    const LocalPattern parts = splitLocalPattern(pattern);
    QStringList names;
    if (parts.folder.isEmpty() || !QFileInfo(parts.folder).isDir())
        return names;
    QDirIterator entries(parts.folder,
                         QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        if (entry.isDir())
            continue;
        if (matchesMask(entry.fileName(), parts.mask))
            names << entry.fileName();
    }
    return names;
}

void ListLocalFiles(const QString& pattern, QStringList& names)
{
    names << localFilesMatching(pattern);
}

} // namespace zo
