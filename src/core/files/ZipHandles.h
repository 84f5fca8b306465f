#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>
#include <zip.h>

// What the zip component and the archive check share of libzip: owners for its handles, the
// path form it opens, its error words. Only core/files includes this.
namespace zo::zip {

struct ArchiveCloser
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser
{
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

// libzip takes UTF-8 paths on Windows and the local encoding elsewhere.
inline QByteArray nativePath(const QString& path)
{
#ifdef Q_OS_WIN
    return path.toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

inline QString errorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

} // namespace zo::zip
