#pragma once

#include <QString>

namespace zo {

// What an archive may make of itself when it is extracted. Generous for any release of the
// instrument's software, far below what fills a disk.
inline constexpr qint64 kMaxExtractedSize = qint64(4) << 30;
// Deflate packs a stream of one repeated byte about 1000 times; real files, a few times.
inline constexpr int kMaxCompressionRatio = 500;
// Entries smaller than this are not held to the ratio: however well they pack, they are small.
inline constexpr qint64 kRatioCheckedFrom = qint64(1) << 20;

// An entry that names a folder ("docs/"): nothing to write, since files are written flat.
bool isFolderEntry(const QString& entryName);

// Why an entry cannot be written into the extraction folder under its bare name: it climbs out
// of the folder (".."), is an absolute path, or its bare name is no file name on every
// platform. Empty when it can.
QString entryNameProblem(const QString& entryName);

// The bare name an entry is written under: what follows its last folder separator.
QString entryBaseName(const QString& entryName);

// Why an entry's declared sizes are refused (it unpacks to more than maxRatio times its packed
// size); empty when they are not.
QString entrySizeProblem(quint64 size, quint64 packedSize, int maxRatio);

} // namespace zo
