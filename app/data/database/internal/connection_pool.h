#pragma once

#include "data/database/internal/connection_worker.h"

#include <QString>

#include <array>
#include <deque>
#include <future>
#include <memory>
#include <mutex>

struct sqlite3;

namespace tavrolo::database::internal {

/// What each connection runs when it opens.
struct ConnectionSetup
{
    /// The connection settings, run on every connection.
    std::function<void(SqliteConnection &)> applySettings;
    /// The schema set-up, run once on the writer before any reader opens.
    std::function<void(Session &)> setUpSchema;
};

/// One writer and four readers on one file. Reads go to the reader free the longest; when
/// all four are busy they wait first in, first out. A fifth read-only connection, opened on
/// its first use, only tells the file's data version: it runs nothing else, so every commit
/// of any other connection changes what it reads.
class ConnectionPool final
{
public:
    static constexpr int readerCount = 4;

    ConnectionPool(const QString &path, const ConnectionSetup &setup);
    ~ConnectionPool();
    ConnectionPool(const ConnectionPool &) = delete;
    ConnectionPool &operator=(const ConnectionPool &) = delete;

    void write(Job job);
    void read(Job job);
    /// Runs `job` on the data-version connection.
    void readVersion(Job job);
    /// Lets running and queued work end, fails reads still waiting, closes every handle.
    void close();

private:
    void dispatch(int reader, Job job);
    void readerFinished(int reader);

    std::shared_future<std::exception_ptr> m_writerReady;
    ConnectionWorker::Opener m_readerOpener;
    std::unique_ptr<ConnectionWorker> m_writer;
    std::array<std::unique_ptr<ConnectionWorker>, readerCount> m_readers;
    std::unique_ptr<ConnectionWorker> m_versionReader;

    std::mutex m_mutex;
    std::deque<int> m_freeReaders;
    std::deque<Job> m_waiting;
    bool m_closed = false;
};

} // namespace tavrolo::database::internal
