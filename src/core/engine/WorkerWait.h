#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <type_traits>

namespace zo {

// Call first in main(), before any regular expression is used. On Windows, Qt's regular
// expressions keep a compiled-code stack per thread in a thread_local whose destructor the
// MinGW runtime calls after that thread's storage is freed: a worker thread that matched one
// would crash as it ends. Matched without compiled code, they keep none.
void prepareWorkerThreads();

// A plain thread for the one job of a batch or an extraction, joined when it goes (or sooner,
// with join()). It needs no event loop of its own: what it reports goes to the caller's.
class WorkerThread
{
public:
    WorkerThread() = default;
    ~WorkerThread() { join(); }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    void start(std::function<void()> job) { m_thread = std::thread(std::move(job)); }
    // Waits until the job has ended.
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
};

// Runs a job on the worker thread while the calling thread's event loop keeps turning, so the
// window stays responsive and handlers run nested meanwhile. Returns false when the loop was
// told to quit (the application is closing) before the job finished.
bool runAndWait(QObject* context, WorkerThread& thread, std::function<void()> job);

// Hands the latest of a stream of values from a worker thread to a handler on the context's
// thread. At most one delivery waits in the queue: a busy receiver gets the newest figure, not
// a backlog.
template <typename... Values>
std::function<void(Values...)>
latestOnThreadOf(QObject* context, std::type_identity_t<std::function<void(Values...)>> deliver)
{
    struct Shared
    {
        std::mutex mutex;
        std::tuple<Values...> latest;
        std::atomic_bool pending{false};
    };
    auto shared = std::make_shared<Shared>();
    QPointer<QObject> receiver(context);
    return [shared, receiver, deliver](Values... values) {
        {
            std::lock_guard lock(shared->mutex);
            shared->latest = std::make_tuple(values...);
        }
        if (shared->pending.exchange(true))
            return;
        QMetaObject::invokeMethod(
            receiver,
            [shared, deliver] {
                shared->pending = false;
                std::tuple<Values...> latest;
                {
                    std::lock_guard lock(shared->mutex);
                    latest = shared->latest;
                }
                std::apply(deliver, latest);
            },
            Qt::QueuedConnection);
    };
}

} // namespace zo
