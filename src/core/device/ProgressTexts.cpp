/*
 * Builds the two status-bar texts shown when a transfer item starts: an operation line made of a
 * per-protocol word and a "File n of m" counter, and a file name taken from the item by protocol.
 * Names come from helpers that keep what follows the last separator.
 */
#include "core/device/ProgressTexts.h"

#include "core/device/TransferTexts.h"
#include "core/engine/TWebCopy.h"

namespace zo {
namespace {

QString afterLast(const QString& text, QChar separator)
{
    // With no separator, lastIndexOf gives -1, so mid(0) returns the whole text; "a/b/c.txt" gives
    // "c.txt".
    return text.mid(text.lastIndexOf(separator) + 1);
}

QString fileNameOfLocalPath(const QString& path)
{
    // Whichever separator comes later wins, so "C:\dir/sub\f.bin" gives "f.bin".
    return path.mid(
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1);
}

} // namespace

FileStartTexts fileStartTexts(const TWebCopyItem& item, int index, int count)
{
    QString word;
    FileStartTexts texts;
    switch (item.Protocol) {
    case wpHttp:
        word = texts::kWordHttp;
        texts.file = afterLast(item.URL, QLatin1Char('/'));
        break;
    case wpFtp:
        word = texts::kWordDownload;
        texts.file = item.TargetFilename;
        break;
    case wpFtpUpload:
        word = texts::kWordUpload;
        texts.file = fileNameOfLocalPath(item.URL);
        break;
    case wpFtpDelete:
        word = texts::kWordDelete;
        texts.file = item.URL;
        texts.showsProgress = false;
        break;
    case wpFtpRename:
        word = texts::kWordRename;
        texts.file = item.URL;
        texts.showsProgress = false;
        break;
    case wpFtpList:
        texts.operation = texts::kDirectory;
        texts.file = item.URL;
        // A listing returns early: its operation is plain "Directory", with no counter.
        return texts;
    default:
        break;
    }
    // The index is zero-based: index 0 of 3 with "Download" gives "Download File 1 of 3: ". For an
    // unlisted protocol the word stays empty, so the text begins with a space.
    texts.operation = texts::kFileCounter.arg(word).arg(index + 1).arg(count);
    return texts;
}

} // namespace zo
