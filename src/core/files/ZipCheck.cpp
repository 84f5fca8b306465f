#include "core/files/ZipCheck.h"

#include "core/files/ZipHandles.h"
#include "core/window/ShownText.h"

#include <QFile>
#include <memory>
#include <zip.h>

namespace zo {
namespace {

constexpr qint64 kChunkSize = 256 * 1024;
// how much of a file's beginning tells an HTML page
constexpr qint64 kSniffSize = 512;

const QString kEmpty = QStringLiteral("an empty file, not a zip archive");
const QString kHtml = QStringLiteral("an HTML page, not a zip archive");
const QString kNoZip = QStringLiteral("not a zip archive");
// %1 libzip's words
const QString kCutShort = QStringLiteral("a zip archive cut short or damaged (%1)");
const QString kUnopened = QStringLiteral("it does not open as a zip archive (%1)");
// %1 the bytes
const QString kTooMuch = QStringLiteral("its entries unpack to more than %1 bytes");
// %1 the entry, %2 libzip's words
const QString kEntryUnread = QStringLiteral("its entry %1 cannot be read (%2)");
const QString kEntryBroken = QStringLiteral("its entry %1 does not read whole (%2)");
const QString kCancelled = QStringLiteral("the check was cancelled");

using zip::Archive;
using zip::Entry;

// Why a file that libzip would not open is no archive, in the likeliest words.
QString whyUnopened(const QString& path, int code)
{
    QFile file(path);
    QByteArray start;
    if (file.open(QIODevice::ReadOnly))
        start = file.read(kSniffSize);
    if (file.size() == 0)
        return kEmpty;
    const QByteArray text = start.trimmed().toLower();
    if (text.startsWith('<') && text.contains("html"))
        return kHtml;
    // a local header at the start: an archive whose directory at the end is missing or bad
    if (start.startsWith("PK\x03\x04"))
        return kCutShort.arg(zip::errorText(code));
    if (code == ZIP_ER_NOZIP)
        return kNoZip;
    return kUnopened.arg(zip::errorText(code));
}

// The sum of what the entries claim to unpack to, saturating at the limit.
qint64 claimedSize(zip_t* archive, zip_int64_t count, qint64 limit)
{
    qint64 total = 0;
    for (zip_int64_t index = 0; index < count && total <= limit; ++index) {
        zip_stat_t stat;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
            (stat.valid & ZIP_STAT_SIZE))
            total += static_cast<qint64>(
                std::min(stat.size, static_cast<zip_uint64_t>(limit - total + 1)));
    }
    return total;
}

// Reads one entry to its end, which is where libzip compares the checksum.
QString readEntry(zip_t* archive, zip_uint64_t index, qint64& read, qint64 limit,
                  const std::atomic_bool* cancel)
{
    const char* const raw = zip_get_name(archive, index, 0);
    const QString name = shownSafely(QString::fromUtf8(raw ? raw : ""));
    const Entry entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        return kEntryUnread.arg(name, QString::fromUtf8(zip_strerror(archive)));
    QByteArray chunk(kChunkSize, Qt::Uninitialized);
    for (;;) {
        if (cancel && cancel->load())
            return kCancelled;
        const zip_int64_t got = zip_fread(entry.get(), chunk.data(), kChunkSize);
        if (got < 0)
            return kEntryBroken.arg(name, QString::fromUtf8(zip_file_strerror(entry.get())));
        if (got == 0)
            return {};
        read += got;
        if (read > limit)
            return kTooMuch.arg(limit);
    }
}

} // namespace

QString checkZipArchive(const QString& path, qint64 readLimit, const std::atomic_bool* cancel)
{
    if (QFile(path).size() == 0)
        return kEmpty;
    int openError = 0;
    const Archive archive(
        zip_open(zip::nativePath(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
    if (!archive)
        return whyUnopened(path, openError);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // an archive that says it unpacks to too much is refused before anything is read
    if (claimedSize(archive.get(), count, readLimit) > readLimit)
        return kTooMuch.arg(readLimit);
    qint64 read = 0;
    for (zip_int64_t index = 0; index < count; ++index) {
        const QString problem =
            readEntry(archive.get(), static_cast<zip_uint64_t>(index), read, readLimit, cancel);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

} // namespace zo
