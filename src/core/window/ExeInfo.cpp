/*
 * Reports the program's file version as the compile-time ZOFTP_FILE_VERSION text.
 */
#include "core/window/ExeInfo.h"

namespace zo {

QString ExeInfo::FileVersion() const
{
    return QStringLiteral(ZOFTP_FILE_VERSION);
}

} // namespace zo
