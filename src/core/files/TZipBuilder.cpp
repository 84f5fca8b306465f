#include "core/files/TZipBuilder.h"

#include "core/engine/WorkerWait.h"
#include "core/files/ArchiveRules.h"
#include "core/files/LocalPaths.h"
#include "core/files/SafeFile.h"
#include "core/files/ZipHandles.h"
#include "core/window/ShownText.h"

#include <QFile>
#include <QHash>
#include <QPointer>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <zip.h>

namespace zo {
namespace {

constexpr qint64 kChunkSize = 256 * 1024;
constexpr int kFinishedPercent = 101;
constexpr unsigned kUnixFileTypeMask = 0170000;
constexpr unsigned kUnixSymbolicLink = 0120000;
// Archives that unpack to less are written by one thread: a second would not pay for itself.
constexpr qint64 kSharedFromSize = 1024 * 1024;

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

using Share = QList<PlannedEntry>;

quint64 sizeOf(const Share& share)
{
    quint64 size = 0;
    for (const PlannedEntry& entry : share)
        size += entry.size;
    return size;
}

// The entries divided between the threads that unpack them, each share in the archive's order
// and about as large as the others. Entries written under one name stay in one share, so the
// last of them in the archive is the one kept, as when one thread writes them all.
QList<Share> sharesOf(const QList<PlannedEntry>& planned, qint64 total)
{
    const int threads = static_cast<int>(std::min(2U, std::thread::hardware_concurrency()));
    if (threads < 2 || total < kSharedFromSize)
        return {planned};
    QList<Share> groups;
    QHash<QString, qsizetype> groupOf;
    for (const PlannedEntry& entry : planned) {
        const auto found = groupOf.constFind(entry.baseName);
        if (found != groupOf.cend()) {
            groups[*found] << entry;
            continue;
        }
        groupOf.insert(entry.baseName, groups.size());
        groups << Share{entry};
    }
    if (groups.size() < 2)
        return {planned};
    std::stable_sort(groups.begin(), groups.end(), [](const Share& one, const Share& other) {
        return sizeOf(one) > sizeOf(other);
    });
    QList<Share> shares(threads);
    QList<quint64> sizes(threads, 0);
    for (const Share& group : std::as_const(groups)) {
        const auto lightest = std::min_element(sizes.begin(), sizes.end()) - sizes.begin();
        shares[lightest] << group;
        sizes[lightest] += sizeOf(group);
    }
    for (Share& share : shares) {
        std::sort(share.begin(), share.end(),
                  [](const PlannedEntry& one, const PlannedEntry& other) {
                      return one.index < other.index;
                  });
    }
    return shares;
}

// One archive unpacked into a folder, on two threads when it is large: inflating takes most
// of the time, and each thread reads the archive through a handle of its own.
struct Extraction
{
    QString fileName;
    QString folder;
    bool createFolder = true;
    qint64 maxSize = kMaxExtractedSize;
    int maxRatio = kMaxCompressionRatio;
    const std::atomic_bool* cancel = nullptr;
    std::function<void(qint64, int)> progress;

    std::atomic_int written{0};
    // set by the first share that fails: the others stop at their next piece
    std::atomic_bool failed{false};
    // guards what follows, and keeps the progress reports in order
    std::mutex mutex;
    qint64 done = 0;
    QStringList writtenPaths;
    QStringList errors;

    void run();
    // Checks every entry against the rules before anything is written.
    bool survey(zip_t* archive, QList<PlannedEntry>& planned, qint64& total);
    bool refuseEntry(const QString& name, const QString& problem);
    QString refusal(const QString& name, const QString& problem) const;
    // Writes a share of the entries, with the archive's handle given or one of its own.
    void writeShare(zip_t* archive, const Share& share, const QString& target, qint64 total);
    bool writeEntry(zip_t* archive, const PlannedEntry& planned, const QString& target,
                    qint64 total);
    bool stopping() const { return cancel->load() || failed.load(); }
    // The first failure is the one told; the others only follow from it.
    void fail(const QString& error);
    void addDone(qint64 bytes, qint64 total);
    void noteWritten(const QString& path);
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

    const QList<Share> shares = sharesOf(planned, total);
    {
        std::vector<std::unique_ptr<WorkerThread>> others;
        for (qsizetype position = 1; position < shares.size(); ++position) {
            others.push_back(std::make_unique<WorkerThread>());
            others.back()->start([this, share = shares[position], target, total] {
                writeShare(nullptr, share, target, total);
            });
        }
        writeShare(archive.get(), shares.first(), target, total);
    } // the other shares are finished here
    if (failed.load() && !cancel->load())
        removeWritten();
}

void Extraction::writeShare(zip_t* archive, const Share& share, const QString& target, qint64 total)
{
    Archive own;
    if (!archive) {
        int openError = 0;
        own.reset(zip_open(zip::nativePath(fileName).constData(), ZIP_RDONLY, &openError));
        if (!own) {
            fail(QStringLiteral("Cannot open the archive %1: %2")
                     .arg(fileName, zip::errorText(openError)));
            return;
        }
        archive = own.get();
    }
    for (const PlannedEntry& entry : share) {
        if (stopping())
            return;
        if (!writeEntry(archive, entry, target + entry.baseName, total))
            return;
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

QString Extraction::refusal(const QString& name, const QString& problem) const
{
    return QStringLiteral("Refused the archive %1: its entry \"%2\" %3")
        .arg(fileName, shownSafely(name), problem);
}

bool Extraction::refuseEntry(const QString& name, const QString& problem)
{
    errors << refusal(name, problem);
    return false;
}

bool Extraction::writeEntry(zip_t* archive, const PlannedEntry& planned, const QString& target,
                            qint64 total)
{
    const Entry entry(zip_fopen_index(archive, planned.index, 0));
    if (!entry) {
        fail(QStringLiteral("Cannot read %1 from the archive %2: %3")
                 .arg(shownSafely(planned.name), fileName,
                      QString::fromUtf8(zip_strerror(archive))));
        return false;
    }
    SafeFile file(target);
    if (!file.open()) {
        fail(QStringLiteral("Cannot write %1: %2").arg(target, file.errorString()));
        return false;
    }
    QByteArray chunk(kChunkSize, Qt::Uninitialized);
    quint64 entryDone = 0;
    for (;;) {
        if (stopping()) {
            file.cancel();
            return false;
        }
        const zip_int64_t read = zip_fread(entry.get(), chunk.data(), kChunkSize);
        if (read < 0) {
            fail(QStringLiteral("The archive %1 is damaged: %2")
                     .arg(fileName, QString::fromUtf8(zip_file_strerror(entry.get()))));
            file.cancel();
            return false;
        }
        if (read == 0)
            break;
        entryDone += static_cast<quint64>(read);
        // the checks were made on the declared size: an entry that brings more is stopped here
        if (entryDone > planned.size) {
            fail(refusal(
                planned.name,
                QStringLiteral("holds more than the %1 bytes it declares").arg(planned.size)));
            file.cancel();
            return false;
        }
        if (!file.write(chunk.constData(), read)) {
            fail(QStringLiteral("Cannot write %1: %2").arg(target, file.errorString()));
            file.cancel();
            return false;
        }
        addDone(read, total);
    }
    if (!file.commit()) {
        fail(QStringLiteral("Cannot write %1: %2").arg(target, file.errorString()));
        return false;
    }
    noteWritten(target);
    return true;
}

void Extraction::fail(const QString& error)
{
    std::lock_guard lock(mutex);
    if (!failed.exchange(true))
        errors << error;
}

void Extraction::addDone(qint64 bytes, qint64 total)
{
    std::lock_guard lock(mutex);
    done += bytes;
    progress(total, total > 0 ? static_cast<int>(std::min<qint64>(done * 100 / total, 100)) : 100);
}

void Extraction::noteWritten(const QString& path)
{
    std::lock_guard lock(mutex);
    if (!writtenPaths.contains(path))
        writtenPaths << path;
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
    return extraction->written.load();
}

} // namespace zo
