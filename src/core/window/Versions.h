#pragma once

#include <QString>

namespace zo {

// The versions of the libraries the program runs on, as loaded at run time (a DLL or shared
// library may be newer than the one the program was built with).
struct LibraryVersions
{
    QString qt;
    QString curl;
    QString libzip;
};
LibraryVersions libraryVersions();

// The About box's text: the program's name and version, then each library's.
QString aboutText(const QString& programVersion, const LibraryVersions& versions);

} // namespace zo
