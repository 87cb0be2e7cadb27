#pragma once

#include "data/database/database_fwd.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace tavrolo::database::internal {

class SqliteConnection;

/// One unit of work for a worker. `run` executes on the worker's thread and may throw;
/// `fail` receives what it threw, or the worker's opening error; `finished` runs after either.
struct Job
{
    std::function<void(Session &)> run;
    std::function<void(std::exception_ptr)> fail;
    std::function<void()> finished;
};

/// A thread that owns one SQLite connection and runs its jobs in order.
class ConnectionWorker final
{
public:
    /// Opens the connection on the worker's thread; a throw is kept as the opening error.
    using Opener = std::function<std::unique_ptr<SqliteConnection>()>;

    ConnectionWorker(bool isWriter, Opener opener);
    ~ConnectionWorker();
    ConnectionWorker(const ConnectionWorker &) = delete;
    ConnectionWorker &operator=(const ConnectionWorker &) = delete;

    void post(Job job);
    /// Runs the queued jobs, closes the connection and ends the thread.
    void stop();

private:
    void loop(Opener opener);
    void runJob(Job &job, Session *session, const std::exception_ptr &openError);

    bool m_isWriter;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace tavrolo::database::internal
