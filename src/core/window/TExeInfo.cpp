#include "core/window/TExeInfo.h"

namespace zo {

QString TExeInfo::FileVersion() const
{
    return QStringLiteral(ZOFTP_FILE_VERSION);
}

} // namespace zo
