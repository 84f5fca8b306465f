/*
 * Turns the platform's folders into the native, cleaned texts the program shows, numbers the
 * calling thread the way the operating system does, and wraps the name check and folder creation
 * that callers use before writing files. Each function stands alone and keeps no state.
 */
#include "core/files/LocalPaths.h"

#include "core/files/LocalNames.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#elif defined(Q_OS_LINUX)
#include <sys/syscall.h>
#include <unistd.h>
#else
#include <pthread.h>
#endif

namespace zo {

QChar localSeparator()
{
    return QDir::separator();
}

QString withTrailingSeparator(const QString& folder)
{
    // A "/" counts as a separator too, so "C:/data/" comes back unchanged rather than as
    // "C:/data/\".
    if (folder.endsWith(localSeparator()) || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + localSeparator();
}

QString documentsFolder()
{
    const QString location = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty text tells the caller the platform names no Documents folder or that it is missing.
    if (location.isEmpty() || !QFileInfo(location).isDir())
        return {};
    return QDir::toNativeSeparators(QDir::cleanPath(location));
}

QString temporaryFolder()
{
    return QDir::toNativeSeparators(QDir::cleanPath(QDir::tempPath()));
}

quint64 currentThreadNumber()
{
#ifdef Q_OS_WIN
    return GetCurrentThreadId();
#elif defined(Q_OS_LINUX)
    // The kernel's own thread id, which is what system tools show, not the pthread handle.
    return static_cast<quint64>(syscall(SYS_gettid));
#else
    return reinterpret_cast<quintptr>(pthread_self());
#endif
}

bool isSafeLocalName(const QString& name)
{
    return localNameProblem(name) == LocalNameProblem::None;
}

bool createFolderPath(const QString& folder)
{
    // An empty text gives false without touching the file system.
    return !folder.isEmpty() && QDir().mkpath(folder);
}

} // namespace zo
