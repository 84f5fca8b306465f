#pragma once

#include <QString>

// The texts of the window's own commands (the error log, help, settings), in one place.
namespace zo::texts {

inline const QString kSaveLogCaption = QStringLiteral("Save the FTP Error Log");
// %1 the date and time.
inline const QString kSavedLogName = QStringLiteral("FTP Error Log %1.txt");
inline const QString kTextFilesFilter = QStringLiteral("Text files (*.txt);;All files (*)");

// %1 the settings file, %2 the copy kept of it.
inline const QString kSettingsDamaged =
    QStringLiteral("The settings in %1 were damaged. The window uses the values that could be "
                   "read, and the file as it was is kept as %2.");
// %1 the settings file.
inline const QString kSettingsDamagedNoCopy =
    QStringLiteral("The settings in %1 are damaged, and no copy of them could be kept beside "
                   "them. The window uses the values that could be read, and will not save its "
                   "settings over that file.");
inline const QString kSettingsNotSaved =
    QStringLiteral("The settings were not saved: %1 is damaged and no copy of it could be kept.");

} // namespace zo::texts
