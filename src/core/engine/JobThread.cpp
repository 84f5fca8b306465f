/*
 * Runs posted jobs one at a time on one thread. A mutex and a condition variable guard the queue
 * and both flags, and each change wakes all waiters, so waitIdle and run share one signal.
 */
#include "core/engine/JobThread.h"

namespace zo {

JobThread::JobThread() : m_thread([this] { run(); }) {}

JobThread::~JobThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void JobThread::post(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_changed.notify_all();
}

void JobThread::waitIdle()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_jobs.empty() && !m_running; });
}

void JobThread::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        // Stopping ends the loop only once the queue is empty.
        if (m_jobs.empty())
            return;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running = true;
        // The lock is released while the job runs, so post can queue more meanwhile.
        lock.unlock();
        job();
        lock.lock();
        m_running = false;
        m_changed.notify_all();
    }
}

} // namespace zo
