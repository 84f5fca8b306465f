/*
 * Collects the run-time versions of Qt, libcurl and libzip, and formats them with the program's
 * own version as the About box text.
 */
#include "core/window/Versions.h"

#include "core/window/ProductNames.h"

#include <curl/curl.h>
#include <zip.h>

namespace zo {

LibraryVersions libraryVersions()
{
    const curl_version_info_data* curl = curl_version_info(CURLVERSION_NOW);
    // A missing curl record or version string becomes an empty text instead of a null pointer
    // read.
    return {QString::fromLatin1(qVersion()),
            curl && curl->version ? QString::fromLatin1(curl->version) : QString(),
            QString::fromLatin1(zip_libzip_version())};
}

QString aboutText(const QString& programVersion, const LibraryVersions& versions)
{
    return QStringLiteral("%1\nVersion %2\n\nQt %3\nlibcurl %4\nlibzip %5")
        .arg(kProductName, programVersion, versions.qt, versions.curl, versions.libzip);
}

} // namespace zo
