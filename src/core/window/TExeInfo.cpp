/*
 * Reads the running program's file version from its Windows version resource. It falls back to the
 * built-in ZOFTP_FILE_VERSION when not on Windows or when the resource gives nothing. FileVersion
 * finds the program's path, fileVersionOf loads the whole version resource into a buffer, and
 * resourceString looks up FileVersion under the resource's first language and code page.
 */
#include "core/window/TExeInfo.h"

#ifdef Q_OS_WIN
#include <QByteArray>
#include <windows.h>
#endif

namespace zo {
namespace {

#ifdef Q_OS_WIN
QString runningProgram()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // GetModuleFileNameW truncates a path that does not fit and returns the buffer size. A
        // length equal to the size therefore doubles the buffer and tries again.
        if (length < path.size())
            return QString::fromWCharArray(path.data(), static_cast<qsizetype>(length));
        path.resize(path.size() * 2);
    }
}

// One string of the resource's first language, e.g. "FileVersion".
QString resourceString(const QByteArray& resource, const wchar_t* name)
{
    void* value = nullptr;
    UINT size = 0;
    // Each translation entry is two WORDs, so fewer bytes mean there is no usable language.
    if (!VerQueryValueW(resource.constData(), L"\\VarFileInfo\\Translation", &value, &size) ||
        size < 2 * sizeof(WORD))
        return {};
    const auto* language = static_cast<const WORD*>(value);
    // The language and code page become the eight uppercase hex digits of the string block's name:
    // 0x0409 and 0x04b0 give 040904B0.
    const QString block = QStringLiteral("%1%2")
                              .arg(language[0], 4, 16, QLatin1Char('0'))
                              .arg(language[1], 4, 16, QLatin1Char('0'))
                              .toUpper();
    const QString path = QStringLiteral("\\StringFileInfo\\") + block + QLatin1Char('\\') +
                         QString::fromWCharArray(name);
    if (!VerQueryValueW(resource.constData(), reinterpret_cast<const wchar_t*>(path.utf16()),
                        &value, &size) ||
        size == 0)
        return {};
    return QString::fromWCharArray(static_cast<const wchar_t*>(value));
}
#endif

} // namespace

QString TExeInfo::FileVersion() const
{
#ifdef Q_OS_WIN
    const QString fromResource = fileVersionOf(runningProgram());
    if (!fromResource.isEmpty())
        return fromResource;
#endif
    return QStringLiteral(ZOFTP_FILE_VERSION);
}

QString TExeInfo::fileVersionOf([[maybe_unused]] const QString& program)
{
#ifdef Q_OS_WIN
    const auto* path = reinterpret_cast<const wchar_t*>(program.utf16());
    const DWORD size = GetFileVersionInfoSizeW(path, nullptr);
    if (size == 0)
        return {};
    // The buffer must stay alive while resourceString reads it, because VerQueryValueW returns
    // pointers into it.
    QByteArray resource(static_cast<qsizetype>(size), '\0');
    if (!GetFileVersionInfoW(path, 0, size, resource.data()))
        return {};
    return resourceString(resource, L"FileVersion");
#else
    return {};
#endif
}

} // namespace zo
