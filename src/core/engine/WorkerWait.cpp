/*
 * Runs a job on a worker thread while a local event loop turns on the caller's thread. When the
 * job ends, a queued call through the context object marks it finished and quits the loop.
 */
#include "core/engine/WorkerWait.h"

#include <QEventLoop>

namespace zo {

void prepareWorkerThreads()
{
#ifdef Q_OS_WIN
    qputenv("QT_ENABLE_REGEXP_JIT", "0");
#endif
}

bool runAndWait(QObject* context, WorkerThread& thread, std::function<void()> job)
{
    QEventLoop loop;
    auto finished = std::make_shared<bool>(false);
    // If exec() has already returned, for example because the application is quitting, the pointer
    // is null by the time the end arrives, and quit() is skipped.
    QPointer<QEventLoop> waiting(&loop);
    thread.start([context = QPointer<QObject>(context), job = std::move(job), finished, waiting] {
        job();
        QMetaObject::invokeMethod(
            context,
            [finished, waiting] {
                *finished = true;
                if (waiting)
                    waiting->quit();
            },
            Qt::QueuedConnection);
    });
    // exec() also returns when the application quits, before the job has finished
    loop.exec();
    return *finished;
}

} // namespace zo
