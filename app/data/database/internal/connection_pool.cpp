/*
 * Routes writes to one writer thread, reads to whichever reader is free, and version checks to a
 * worker of their own. The writer sets up the schema first and passes the outcome to the readers
 * through a shared future. `m_mutex` guards the free list, the waiting queue and the closed flag.
 * A read that finds no free reader waits until a finishing job hands its reader on.
 */
#include "data/database/internal/connection_pool.h"

#include "data/database/database_errors.h"
#include "data/database/internal/sqlite_connection.h"
#include "data/database/session.h"

namespace tavrolo::database::internal {

ConnectionPool::ConnectionPool(const QString &path, const ConnectionSetup &setup)
{
    auto ready = std::make_shared<std::promise<std::exception_ptr>>();
    m_writerReady = ready->get_future().share();
    // The opener runs on the worker's thread, perhaps after this constructor has returned, so
    // `path` and `setup` are copied. The promise is held by a shared pointer because std::function
    // needs a copyable callable.
    m_writer = std::make_unique<ConnectionWorker>(true, [path, setup, ready] {
        try {
            auto connection = SqliteConnection::open(path);
            setup.applySettings(*connection);
            Session session(*connection, true);
            setup.setUpSchema(session);
            ready->set_value(nullptr);
            return connection;
        } catch (...) {
            ready->set_value(std::current_exception());
            throw;
        }
    });
    // Readers open only after the writer has finished the schema set-up.
    m_readerOpener = [path, setup, writerReady = m_writerReady] {
        // A failed schema set-up becomes each reader's own opening error, so reads fail with the
        // writer's exception.
        if (const std::exception_ptr &error = writerReady.get())
            std::rethrow_exception(error);
        auto connection = SqliteConnection::open(path, SqliteConnection::Access::ReadOnly);
        setup.applySettings(*connection);
        return connection;
    };
    for (int i = 0; i < readerCount; ++i) {
        m_readers[static_cast<std::size_t>(i)] =
            std::make_unique<ConnectionWorker>(false, m_readerOpener);
        m_freeReaders.push_back(i);
    }
}

ConnectionPool::~ConnectionPool()
{
    close();
}

void ConnectionPool::write(Job job)
{
    m_writer->post(std::move(job));
}

void ConnectionPool::read(Job job)
{
    int reader = -1;
    {
        std::lock_guard lock(m_mutex);
        if (!m_closed && m_freeReaders.empty()) {
            m_waiting.push_back(std::move(job));
            return;
        }
        if (!m_closed) {
            // Readers leave at the front and return at the back. With 0, 1, 2, 3 free, two reads
            // take 0 and 1; once 0 ends, the list is 2, 3, 0 and the next read takes 2.
            reader = m_freeReaders.front();
            m_freeReaders.pop_front();
        }
    }
    if (reader < 0) {
        job.fail(std::make_exception_ptr(
            DatabaseStateError(QStringLiteral("The database connection is closed"))));
        return;
    }
    dispatch(reader, std::move(job));
}

void ConnectionPool::readVersion(Job job)
{
    ConnectionWorker *worker = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (!m_closed) {
            if (!m_versionReader)
                m_versionReader = std::make_unique<ConnectionWorker>(false, m_readerOpener);
            // The pointer stays valid after the lock is released, because close() stops this
            // worker without deleting it.
            worker = m_versionReader.get();
        }
    }
    if (!worker) {
        job.fail(std::make_exception_ptr(
            DatabaseStateError(QStringLiteral("The database connection is closed"))));
        return;
    }
    worker->post(std::move(job));
}

void ConnectionPool::dispatch(int reader, Job job)
{
    auto previous = std::move(job.finished);
    // Waiting jobs are queued unwrapped, so each job gets this wrapper once. The caller's own
    // callback runs before the reader is handed on.
    job.finished = [this, reader, previous = std::move(previous)] {
        if (previous)
            previous();
        readerFinished(reader);
    };
    m_readers[static_cast<std::size_t>(reader)]->post(std::move(job));
}

void ConnectionPool::readerFinished(int reader)
{
    Job next;
    {
        std::lock_guard lock(m_mutex);
        if (m_closed || m_waiting.empty()) {
            m_freeReaders.push_back(reader);
            return;
        }
        next = std::move(m_waiting.front());
        m_waiting.pop_front();
    }
    dispatch(reader, std::move(next));
}

void ConnectionPool::close()
{
    std::deque<Job> waiting;
    {
        // The lock must be released before the workers are stopped: stop() joins threads whose
        // last jobs still call readerFinished(), which takes the same lock.
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return;
        m_closed = true;
        waiting.swap(m_waiting);
    }
    for (Job &job : waiting) {
        job.fail(std::make_exception_ptr(
            DatabaseStateError(QStringLiteral("The database connection is closed"))));
        if (job.finished)
            job.finished();
    }
    // The readers' handles are read-only, and the last handle to close moves the write-ahead
    // log into the file and deletes it only when it may write: the writer's closes last.
    for (auto &reader : m_readers)
        reader->stop();
    // Made only under the lock, which `m_closed` now keeps from making it.
    if (m_versionReader)
        m_versionReader->stop();
    m_writer->stop();
}

} // namespace tavrolo::database::internal
