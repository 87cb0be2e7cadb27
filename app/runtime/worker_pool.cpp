/*
 * Sets the pool's thread limit and ends it: shutdown() first turns new work away to run inline,
 * then waits for what still runs.
 */
#include "runtime/worker_pool.h"

namespace tavrolo::runtime {

WorkerPool::WorkerPool()
    : m_pool(std::make_unique<QThreadPool>())
{
    m_pool->setMaxThreadCount(workerCount);
}

WorkerPool::~WorkerPool()
{
    shutdown();
}

void WorkerPool::shutdown()
{
    if (!m_running)
        return;
    m_running = false;
    m_pool->waitForDone();
}

void WorkerPool::warnInline()
{
    qWarning("[WorkerPool] Worker pool is not running; running the work on the calling thread");
}

} // namespace tavrolo::runtime
