/*
 * Runs a queue of jobs on one thread, which opens the connection, uses it and closes it. post()
 * and stop() change the queue and the stop flag under `m_mutex`, and the loop sleeps on `m_wake`
 * until either gives it something to do. Jobs run with the lock released, so their callbacks may
 * post again.
 */
#include "data/database/internal/connection_worker.h"

#include "data/database/database_errors.h"
#include "data/database/internal/sqlite_connection.h"
#include "data/database/session.h"

namespace tavrolo::database::internal {

ConnectionWorker::ConnectionWorker(bool isWriter, Opener opener)
    : m_isWriter(isWriter)
{
    m_thread =
        std::thread([this, opener = std::move(opener)]() mutable { loop(std::move(opener)); });
}

ConnectionWorker::~ConnectionWorker()
{
    stop();
}

void ConnectionWorker::post(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_stopping) {
            m_jobs.push_back(std::move(job));
            m_wake.notify_one();
            return;
        }
    }
    // After stop() the job fails on the caller's thread, and `finished` still runs, so whoever
    // counts on it is not left waiting.
    runJob(job,
           nullptr,
           std::make_exception_ptr(
               DatabaseStateError(QStringLiteral("The database connection is closed"))));
}

void ConnectionWorker::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_wake.notify_one();
    }
    // A second stop() finds nothing to join. It must not be called from a job, as a thread cannot
    // join itself.
    if (m_thread.joinable())
        m_thread.join();
}

void ConnectionWorker::runJob(Job &job, Session *session, const std::exception_ptr &openError)
{
    if (!session) {
        if (job.fail)
            job.fail(openError);
    } else {
        try {
            job.run(*session);
        } catch (...) {
            if (job.fail)
                job.fail(std::current_exception());
        }
    }
    if (job.finished)
        job.finished();
}

void ConnectionWorker::loop(Opener opener)
{
    std::unique_ptr<SqliteConnection> connection;
    std::exception_ptr openError;
    try {
        connection = opener();
    } catch (...) {
        openError = std::current_exception();
    }
    // Frees what the opener captured, which would otherwise live as long as the thread.
    opener = nullptr;
    std::unique_ptr<Session> session;
    if (connection)
        session = std::make_unique<Session>(*connection, m_isWriter);
    while (true) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // An empty queue here means a stop was asked for; jobs queued before it have all been
            // run.
            if (m_jobs.empty())
                break;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        runJob(job, session.get(), openError);
    }
    // The handle is closed on the thread that used it.
    session.reset();
    connection.reset();
}

} // namespace tavrolo::database::internal
