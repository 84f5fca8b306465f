#include "core/files/TZipBuilder.h"

#include "core/engine/WorkerWait.h"
#include "core/files/ArchiveRules.h"
#include "core/files/LocalPaths.h"
#include "core/files/SafeFile.h"
#include "core/files/ZipHandles.h"
#include "core/window/ShownText.h"

#include <QFile>
#include <QPointer>
#include <memory>
#include <zip.h>

namespace zo {
namespace {

constexpr qint64 kChunkSize = 256 * 1024;
constexpr int kFinishedPercent = 101;
constexpr unsigned kUnixFileTypeMask = 0170000;
constexpr unsigned kUnixSymbolicLink = 0120000;

using zip::Archive;
using zip::Entry;

bool isSymbolicLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    return system == ZIP_OPSYS_UNIX &&
           ((attributes >> 16) & kUnixFileTypeMask) == kUnixSymbolicLink;
}

// An entry that will be written, as the archive's directory declares it.
struct PlannedEntry
{
    zip_uint64_t index = 0;
    QString name;     // as stored, for messages
    QString baseName; // what it is written under
    quint64 size = 0;
};

struct Extraction
{
    QString fileName;
    QString folder;
    bool createFolder = true;
    qint64 maxSize = kMaxExtractedSize;
    int maxRatio = kMaxCompressionRatio;
    const std::atomic_bool* cancel = nullptr;
    std::function<void(qint64, int)> progress;

    int written = 0;
    QStringList writtenPaths;
    QStringList errors;

    void run();
    // Checks every entry against the rules before anything is written.
    bool survey(zip_t* archive, QList<PlannedEntry>& planned, qint64& total);
    bool refuseEntry(const QString& name, const QString& problem);
    bool writeEntry(zip_t* archive, const PlannedEntry& planned, const QString& target,
                    qint64& done, qint64 total);
    // A failed extraction takes back what it wrote: part of an archive is of no use.
    void removeWritten();
};

void Extraction::run()
{
    int openError = 0;
    const Archive archive(
        zip_open(zip::nativePath(fileName).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
    if (!archive) {
        errors << QStringLiteral("Cannot open the archive %1: %2")
                      .arg(fileName, zip::errorText(openError));
        return;
    }
    QList<PlannedEntry> planned;
    qint64 total = 0;
    if (!survey(archive.get(), planned, total))
        return;
    progress(total, 0);
    if (createFolder)
        createFolderPath(folder);
    const QString target = withTrailingSeparator(folder);

    qint64 done = 0;
    for (const PlannedEntry& entry : planned) {
        if (cancel->load())
            return;
        if (!writeEntry(archive.get(), entry, target + entry.baseName, done, total)) {
            if (!cancel->load())
                removeWritten();
            return;
        }
        ++written;
    }
}

bool Extraction::survey(zip_t* archive, QList<PlannedEntry>& planned, qint64& total)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t position = 0; position < count; ++position) {
        const auto index = static_cast<zip_uint64_t>(position);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
            errors << QStringLiteral("The archive %1 is damaged: %2")
                          .arg(fileName, QString::fromUtf8(zip_strerror(archive)));
            return false;
        }
        const QString name = QString::fromUtf8(stat.name);
        // folders are not made: every file lands flat in the folder
        if (isFolderEntry(name) && !isSymbolicLink(archive, index))
            continue;
        if (isSymbolicLink(archive, index))
            return refuseEntry(name, QStringLiteral("is a symbolic link"));
        if (const QString problem = entryNameProblem(name); !problem.isEmpty())
            return refuseEntry(name, problem);
        if (!(stat.valid & ZIP_STAT_SIZE))
            return refuseEntry(name, QStringLiteral("does not give its size"));
        const quint64 packed = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
        if (const QString problem = entrySizeProblem(stat.size, packed, maxRatio);
            !problem.isEmpty())
            return refuseEntry(name, problem);
        if (stat.size > static_cast<quint64>(maxSize - total)) {
            errors << QStringLiteral("Refused the archive %1: its files unpack to more than the "
                                     "%2 bytes accepted")
                          .arg(fileName)
                          .arg(maxSize);
            return false;
        }
        total += static_cast<qint64>(stat.size);
        planned << PlannedEntry{index, name, entryBaseName(name), stat.size};
    }
    return true;
}

bool Extraction::refuseEntry(const QString& name, const QString& problem)
{
    errors << QStringLiteral("Refused the archive %1: its entry \"%2\" %3")
                  .arg(fileName, shownSafely(name), problem);
    return false;
}

bool Extraction::writeEntry(zip_t* archive, const PlannedEntry& planned, const QString& target,
                            qint64& done, qint64 total)
{
    const Entry entry(zip_fopen_index(archive, planned.index, 0));
    if (!entry) {
        errors << QStringLiteral("Cannot read %1 from the archive %2: %3")
                      .arg(shownSafely(planned.name), fileName,
                           QString::fromUtf8(zip_strerror(archive)));
        return false;
    }
    SafeFile file(target);
    if (!file.open()) {
        errors << QStringLiteral("Cannot write %1: %2").arg(target, file.errorString());
        return false;
    }
    QByteArray chunk(kChunkSize, Qt::Uninitialized);
    quint64 entryDone = 0;
    for (;;) {
        if (cancel->load()) {
            file.cancel();
            return false;
        }
        const zip_int64_t read = zip_fread(entry.get(), chunk.data(), kChunkSize);
        if (read < 0) {
            errors << QStringLiteral("The archive %1 is damaged: %2")
                          .arg(fileName, QString::fromUtf8(zip_file_strerror(entry.get())));
            file.cancel();
            return false;
        }
        if (read == 0)
            break;
        entryDone += static_cast<quint64>(read);
        // the checks were made on the declared size: an entry that brings more is stopped here
        if (entryDone > planned.size) {
            refuseEntry(
                planned.name,
                QStringLiteral("holds more than the %1 bytes it declares").arg(planned.size));
            file.cancel();
            return false;
        }
        if (!file.write(chunk.constData(), read)) {
            errors << QStringLiteral("Cannot write %1: %2").arg(target, file.errorString());
            file.cancel();
            return false;
        }
        done += read;
        progress(total,
                 total > 0 ? static_cast<int>(std::min<qint64>(done * 100 / total, 100)) : 100);
    }
    if (!file.commit()) {
        errors << QStringLiteral("Cannot write %1: %2").arg(target, file.errorString());
        return false;
    }
    if (!writtenPaths.contains(target))
        writtenPaths << target;
    return true;
}

void Extraction::removeWritten()
{
    for (const QString& path : std::as_const(writtenPaths))
        QFile::remove(path);
    writtenPaths.clear();
    written = 0;
}

} // namespace

TZipBuilder::TZipBuilder(QObject* parent) : QObject(parent) {}

TZipBuilder::~TZipBuilder() = default;

void TZipBuilder::Cancel()
{
    if (m_extracting)
        m_cancel = true;
}

int TZipBuilder::Extract()
{
    if (m_extracting)
        return 0;
    m_extracting = true;
    m_cancel = false;

    auto extraction = std::make_shared<Extraction>();
    extraction->fileName = FileName;
    extraction->folder = ExtrBaseDir;
    extraction->createFolder = (ExtrOptions & ExtrForceDirs) != 0;
    extraction->maxSize = MaxExtractedSize;
    extraction->maxRatio = MaxCompressionRatio;
    extraction->cancel = &m_cancel;

    // the window needs the latest share done, not every chunk's
    extraction->progress = latestOnThreadOf<qint64, int>(
        this, [self = QPointer<TZipBuilder>(this)](qint64 total, int percent) {
            if (self)
                Q_EMIT self->OnTotalProgress(total, percent);
        });

    {
        WorkerThread worker;
        if (!runAndWait(this, worker, [extraction] { extraction->run(); }))
            m_cancel = true; // the application is closing
    }

    m_failed = !extraction->errors.isEmpty();
    for (const QString& error : extraction->errors) {
        if (m_reportError)
            m_reportError(error);
    }
    m_extracting = false;
    Q_EMIT OnTotalProgress(0, kFinishedPercent);
    return extraction->written;
}

} // namespace zo
