#pragma once

#include "core/window/ProductNames.h"

#include <QString>
#include <QStringList>

namespace zo {

inline const QString kSoftwareFolderName = QStringLiteral("Software");
// What the software folder field shows until a data folder is known.
inline const QString kSoftwareFolderUnknown = QStringLiteral("C:\\");

// The product name, " - " and the file version.
QString titleWithVersion(const QString& caption, const QString& version);

// True only when the first argument (after the program name) is exactly "-M".
bool isManufacturingMode(const QStringList& arguments);

// The first argument of the window program (after the program name) that is an option it does
// not know, or empty when there is none. It knows "-M", "--help" and "--version", and the
// options every Qt program takes ("-platform offscreen", "-style=fusion", "--reverse", ...);
// any other argument, such as the path of a file dropped on the program's icon, is no option,
// and neither is anything after "--".
QString unknownWindowOption(const QStringList& arguments);

// The per-user data folder below the Documents folder, ending with a separator; empty when
// there is no Documents folder.
QString dataDirFor(const QString& documents);

// The program's data folder, ending with a separator: ZOFTP_DATA_DIR when it names a folder
// (test rigs and portable set-ups keep everything there), otherwise the CorvaneZoFtp folder
// below the Documents folder; empty when neither is known.
QString programDataDir();

// The software folder below the data folder, ending with a separator.
QString softwareFolderFor(const QString& dataDir);

// The screen dump image keeps a 16:9 shape: its height from its width.
int screenDumpImageHeight(int width);

} // namespace zo
