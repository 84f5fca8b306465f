#pragma once

#include <QString>

// The texts of the window's own commands (the error log, help, settings), in one place.
namespace zo::texts {

inline const QString kSaveLogCaption = QStringLiteral("Save the FTP Error Log");
// %1 the date and time.
inline const QString kSavedLogName = QStringLiteral("FTP Error Log %1.txt");
inline const QString kTextFilesFilter = QStringLiteral("Text files (*.txt);;All files (*)");

// %1 the settings file, %2 the copy kept of it.
inline const QString kSettingsUnreadable =
    QStringLiteral("The settings in %1 could not be read. The window starts with the values it "
                   "could read and saves sound settings when it closes; the file as it was is "
                   "kept as %2.");
// %1 the bytes kept, %2 the file's size.
inline const QString kSettingsKeptInPart =
    QStringLiteral(" The copy holds its first %1 bytes of %2.");
// %1 the settings file, %2 why no copy could be made.
inline const QString kSettingsUnreadableNoCopy =
    QStringLiteral("The settings in %1 could not be read, and no copy of them could be kept "
                   "beside them: %2. The window starts with the values it could read.");

} // namespace zo::texts
