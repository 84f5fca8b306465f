#include "core/engine/TWebCopy.h"

#include "core/engine/CurlTransfer.h"
#include "core/engine/WorkerWait.h"

#include <QPointer>
#include <QScopeGuard>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace zo {

TWebCopyItem& TWebCopyItems::Add()
{
    m_items.push_back(std::make_unique<TWebCopyItem>());
    return *m_items.back();
}

TWebCopy::TWebCopy(QObject* parent) : QObject(parent) {}

TWebCopy::~TWebCopy()
{
    // A handler may destroy this object while Execute() waits in its nested event loop. The
    // worker reads m_cancel, uses the session and posts the batch's events to this object:
    // cancel its batch and join its thread here, before any member goes. Execute() then finds
    // its object gone when its loop returns and touches nothing more.
    stopWorker();
}

void TWebCopy::CancelCopy()
{
    m_cancel = true;
}

void TWebCopy::Shutdown()
{
    m_shutDown = true;
    m_cancel = true;
}

namespace {

ItemJob jobFor(const TWebCopyItem& item)
{
    ItemJob job;
    job.protocol = item.Protocol;
    job.url = item.URL;
    job.targetDir = item.TargetDir;
    job.targetFilename = item.TargetFilename;
    job.host = item.FTPHost;
    job.user = item.FTPUserID;
    job.password = item.FTPPassword;
    job.port = item.FTPPort;
    job.replaceSafely = item.ReplaceSafely;
    job.sizeLimit = item.SizeLimit;
    job.listedSize = item.ListedSize;
    job.timeLimitMs = item.TimeLimitMs;
    job.mustBeZip = item.MustBeZip;
    job.brief = item.Brief;
    job.sizeCheckedLater = item.SizeCheckedLater;
    return job;
}

} // namespace

// What the worker and the caller's thread share while a batch runs.
struct TWebCopy::BatchRun
{
    std::mutex mutex;
    std::condition_variable changed;
    // items whose end the caller's thread has handled
    int handled = 0;
    // set on the caller's thread: the batch has ended there, later events of it are dropped
    bool stopped = false;

    void stop()
    {
        {
            std::lock_guard lock(mutex);
            stopped = true;
        }
        changed.notify_all();
    }
};

// The worker side of a batch: one thread and one transfer session (one libcurl handle, hence
// one reused connection) for the whole batch.
class TransferWorker
{
public:
    std::shared_ptr<TWebCopy::BatchRun> run = std::make_shared<TWebCopy::BatchRun>();
    std::unique_ptr<CurlTransfer> session;
    // declared last, so it is joined before the session and the run it uses go
    WorkerThread thread;
};

void TWebCopy::stopWorker()
{
    if (!m_worker)
        return;
    m_cancel = true;
    // a worker that waits for the end of its item to be handled goes on, and stops
    m_worker->run->stop();
    m_worker.reset();
}

namespace {

struct PlannedItem
{
    int index = 0;
    ItemJob job;
    bool endsBatchOnFailure = false;
};

} // namespace

void TWebCopy::Execute()
{
    if (m_executing || m_shutDown)
        return;
    m_executing = true;
    m_cancel = false;
    for (int index = 0; index < Items.Count(); ++index)
        Items[index].FailureCause.clear();

    m_worker = std::make_unique<TransferWorker>();
    CurlTransfer::Settings settings;
    settings.agent = Agent;
    settings.passive = FTPPassive;
    settings.connectTimeoutMs = m_connectTimeoutMs;
    settings.stallTimeoutMs = m_stallTimeoutMs;
    settings.requestTimeoutMs = m_requestTimeoutMs;
    settings.cancel = &m_cancel;
    settings.reportError = [this](int code, const QString& text) {
        QMetaObject::invokeMethod(
            this, [this, code, text] { Q_EMIT OnErrorInfo(code, text); }, Qt::QueuedConnection);
    };
    m_worker->session = std::make_unique<CurlTransfer>(settings);

    const std::shared_ptr<BatchRun> run = m_worker->run;
    std::vector<PlannedItem> plan;
    int ordinal = 0;
    for (int index = 0; index < Items.Count(); ++index) {
        if (!Items[index].Active)
            continue;
        ++ordinal;
        PlannedItem item{index, jobFor(Items[index]), Items[index].EndsBatchOnFailure};
        // progress arrives as often as blocks move; the window needs only the latest figure
        item.job.progress = latestOnThreadOf<quint64, quint64>(
            this, [self = QPointer<TWebCopy>(this), run, ordinal](quint64 size, quint64 total) {
                if (self && !run->stopped)
                    Q_EMIT self->OnCopyProgress(ordinal, size, total);
            });
        plan.push_back(std::move(item));
    }

    // The worker runs the whole batch; each item's start and end reach this thread as events,
    // in order. Before it begins the next item it waits until this thread has handled the end
    // of the last one: a cancel, or an error report that ends the batch (an instrument that
    // cannot be reached), then stops the batch before anything more happens on the instrument.
    CurlTransfer* session = m_worker->session.get();
    const auto runBatch = [this, session, run, plan = std::move(plan)]() mutable {
        for (size_t position = 0; position < plan.size() && !m_cancel; ++position) {
            const int index = plan[position].index;
            QMetaObject::invokeMethod(
                this,
                [this, run, index] {
                    // an item that begins after a cancel is not announced: it ends at once
                    if (!run->stopped && !m_cancel)
                        Q_EMIT OnFileStart(index);
                },
                Qt::QueuedConnection);
            ItemOutcome outcome = session->run(plan[position].job);
            const bool endsBatch = !outcome.ok && plan[position].endsBatchOnFailure;
            QMetaObject::invokeMethod(
                this,
                [this, run, index, outcome = std::move(outcome)] {
                    finishItem(*run, index, outcome);
                },
                Qt::QueuedConnection);
            std::unique_lock lock(run->mutex);
            run->changed.wait(
                lock, [&] { return run->stopped || run->handled > static_cast<int>(position); });
            if (run->stopped || endsBatch)
                break;
        }
        // closing the connection says goodbye to the server: not on the caller's thread
        session->close();
    };
    // The worker's end is handed to an object of this frame, not to this object: so the nested
    // loop also returns when a handler destroyed this object meanwhile (its destructor has
    // stopped the worker by then).
    QObject batchEnd;
    const QPointer<TWebCopy> self(this);
    // a handler's exception that passes through the nested loop ends the batch on its way out
    auto onException = qScopeGuard([self] {
        if (self)
            self->abandonBatch();
    });
    const bool finished = runAndWait(&batchEnd, m_worker->thread, runBatch);
    onException.dismiss();
    if (!self)
        return;
    if (!finished) {
        // the application is closing: stop the transfer and wait for the worker to let go
        m_cancel = true;
        run->stop();
        m_worker->thread.join();
    }
    run->stop();
    m_worker.reset();
    m_executing = false;
}

void TWebCopy::abandonBatch()
{
    m_cancel = true;
    if (m_worker) {
        m_worker->run->stop();
        m_worker.reset();
    }
    m_executing = false;
}

void TWebCopy::finishItem(BatchRun& run, int index, const ItemOutcome& outcome)
{
    if (run.stopped)
        return;
    // The worker waits until this item's end is taken. A handler that throws stops the batch
    // on the way out, so the worker never waits for good.
    auto stopOnException = qScopeGuard([&run] { run.stop(); });
    Items[index].FileDetails = outcome.details;
    Items[index].FolderMissing = outcome.folderMissing;
    // a rename happens whole or not at all: what it did stands, cancel or not
    Items[index].Success = outcome.ok && (!m_cancel || Items[index].Protocol == wpFtpRename);
    if (!outcome.ok)
        Items[index].FailureCause = outcome.cause;
    if (outcome.deleteRefused && !m_cancel) {
        const QPointer<TWebCopy> self(this);
        Q_EMIT OnRemovedFileFailed(index);
        // its handler may have destroyed this object
        if (!self)
            return;
    }
    if (m_cancel) {
        // what the worker may already have begun is not reported
        return;
    }
    Q_EMIT OnFileDone(index);
    stopOnException.dismiss();
    {
        std::lock_guard lock(run.mutex);
        ++run.handled;
    }
    run.changed.notify_all();
}

} // namespace zo
