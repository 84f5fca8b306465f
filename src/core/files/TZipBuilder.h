#pragma once

#include "core/files/ArchiveRules.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>

namespace zo {

// Extracts zip archives. Every file of the archive is written straight into ExtrBaseDir by its
// bare name (the archive's folders are not made), replacing a file of that name; the folder is
// created when missing. Before anything is written every entry is checked: an archive with an
// entry that cannot be written here under its name (one that climbs out of the folder, is an
// absolute path, a symbolic link, or whose name no Windows or POSIX file may have), one that
// would unpack to more than MaxExtractedSize bytes, or with an entry that unpacks to more than
// MaxCompressionRatio times its packed size, is refused whole. Folder entries are not files and
// are passed over. Extraction runs on a worker thread while Extract() keeps the caller's event
// loop turning.
class TZipBuilder : public QObject
{
    Q_OBJECT

public:
    enum ExtrOption
    {
        ExtrDirNames = 0x01,
        ExtrOverWrite = 0x02,
        ExtrFreshen = 0x04,
        ExtrUpdate = 0x08,
        ExtrForceDirs = 0x10,
    };

    explicit TZipBuilder(QObject* parent = nullptr);
    ~TZipBuilder() override;

    QString FileName;
    QString ExtrBaseDir;
    int ExtrOptions = ExtrOverWrite | ExtrFreshen | ExtrUpdate | ExtrForceDirs;
    qint64 MaxExtractedSize = kMaxExtractedSize;
    int MaxCompressionRatio = kMaxCompressionRatio;

    // Extracts every entry; returns the number of files written. Failures (a missing, corrupt or
    // refused archive, an entry larger than it declares, a folder that cannot be made or
    // written) go to the error reporter, take back the files this extraction wrote, and it
    // returns normally.
    int Extract();
    // Stops a running extraction within the file it is writing, which is discarded; the files
    // written before it stay.
    void Cancel();
    bool isExtracting() const { return m_extracting; }
    // Whether the last Extract() reported a failure.
    bool extractFailed() const { return m_failed; }

    // Where failures are told; the window shows an error box, the command line writes stderr.
    using ErrorReporter = std::function<void(const QString&)>;
    void setErrorReporter(ErrorReporter reporter) { m_reportError = std::move(reporter); }

Q_SIGNALS:
    // PerCent runs from 0 to 100 while extracting, then 101 once with TotalSize 0.
    void OnTotalProgress(qint64 TotalSize, int PerCent);

private:
    ErrorReporter m_reportError;
    std::atomic_bool m_cancel{false};
    bool m_extracting = false;
    bool m_failed = false;
};

} // namespace zo
