#pragma once

#include <QString>

namespace zo {

// The program's names, each in one place.
// The window's caption before the version is appended, and the title of its message boxes.
inline const QString kProductName = QStringLiteral("Corvane Zo FTP Client");
// Where the per-user settings live (on Windows the registry key Software\Corvane\FTPClient).
inline const QString kOrganisationName = QStringLiteral("Corvane");
inline const QString kApplicationName = QStringLiteral("FTPClient");
// The data folder below the Documents folder.
inline const QString kDataFolderName = QStringLiteral("CorvaneZoFtp");
// The start of the names of the program's work folders below the temporary folder.
inline const QString kWorkFolderPrefix = QStringLiteral("CorvaneFtp");

} // namespace zo
