#pragma once

#include <QString>
#include <QtGlobal>
#include <atomic>

namespace zo {

// The most a check reads of an archive's unpacked entries: an archive whose entries unpack to
// more is refused rather than read on and on (a zip bomb).
inline constexpr qint64 kZipCheckReadLimit = qint64(4) * 1024 * 1024 * 1024;

// Whether a file is a zip archive whose entries read whole: it opens as an archive (its
// directory consistent with its entries), and every entry reads to its end with the checksum
// it claims. Reads at most readLimit unpacked bytes in all; stops early when cancel is set.
// Empty when the archive is sound; otherwise why it is not, as the user reads it ("an HTML
// page, not a zip archive", "its entry fpga/top.bin does not read whole: CRC error").
QString checkZipArchive(const QString& path, qint64 readLimit = kZipCheckReadLimit,
                        const std::atomic_bool* cancel = nullptr);

} // namespace zo
