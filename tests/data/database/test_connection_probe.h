/*
 * Records the settings of new SQLite connections and lets a test hold and release selects running
 * on the database's threads. The test thread reads the counters and hands out permits while SQLite
 * calls the functions on other threads, so one mutex guards the shared state. Install has to run
 * on the thread that will later use the handle, with the writer's handle first, because the writer
 * is recognised by its thread id. The probe must outlive the handles, which keep a plain pointer
 * to it.
 */
#pragma once

// SQL functions that tests install on every connection through the database's connection
// hook: a gate that holds a select until released, and a check whether the statement runs
// on the writer (the first connection to open).
#include <QString>

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace tavrolo::database::testing {

class ConnectionProbe final
{
public:
    /// Installs the functions test_gate() and test_on_writer() on a new handle.
    void install(sqlite3 *handle)
    {
        {
            std::lock_guard lock(m_mutex);
            // Only the first call sets the writer; later handles leave it alone.
            if (!m_writerKnown) {
                m_writer = std::this_thread::get_id();
                m_writerKnown = true;
            }
            m_pragmas.push_back(readPragmas(handle));
        }
        // `this` comes back through sqlite3_user_data(). The last null is the destructor, so
        // SQLite does not own the probe.
        sqlite3_create_function_v2(
            handle, "test_gate", 0, SQLITE_UTF8, this, &gate, nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(
            handle, "test_on_writer", 0, SQLITE_UTF8, this, &onWriter, nullptr, nullptr, nullptr);
    }

    // Gates that have begun and not yet passed.
    [[nodiscard]] int running() const
    {
        std::lock_guard lock(m_mutex);
        return m_running;
    }

    // A running total that never goes down: after five gates of which one has passed, it is 5
    // while running() is 4.
    [[nodiscard]] int started() const
    {
        std::lock_guard lock(m_mutex);
        return m_started;
    }

    /// Lets `count` waiting (or future) gates pass.
    void release(int count)
    {
        std::lock_guard lock(m_mutex);
        // Permits add up and are kept when nobody waits, so a release may come before its gate.
        m_permits += count;
        // Wakes all waiters, but each checks the permits again, so one permit lets one through.
        m_changed.notify_all();
    }

    /// "journal_mode=wal synchronous=1 ... readonly=0" of every connection, in opening order.
    [[nodiscard]] std::vector<QString> pragmas() const
    {
        std::lock_guard lock(m_mutex);
        return m_pragmas;
    }

private:
    static QString readPragmas(sqlite3 *handle)
    {
        QStringList parts;
        for (const char *name : {"journal_mode",
                                 "synchronous",
                                 "foreign_keys",
                                 "mmap_size",
                                 "temp_store",
                                 "cache_size",
                                 "busy_timeout"}) {
            sqlite3_stmt *statement = nullptr;
            sqlite3_prepare_v2(handle,
                               QByteArray(QByteArray("PRAGMA ") + name).constData(),
                               -1,
                               &statement,
                               nullptr);
            if (sqlite3_step(statement) == SQLITE_ROW)
                parts << QString::fromLatin1(name) + u'='
                             + QString::fromUtf8(
                                 reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
            sqlite3_finalize(statement);
        }
        parts << QStringLiteral("readonly=%1").arg(sqlite3_db_readonly(handle, "main"));
        return parts.join(u' ');
    }

    static void gate(sqlite3_context *context, int, sqlite3_value **)
    {
        auto *self = static_cast<ConnectionProbe *>(sqlite3_user_data(context));
        // wait() gives up the mutex while blocked, so other gates and the counters stay reachable.
        std::unique_lock lock(self->m_mutex);
        ++self->m_started;
        ++self->m_running;
        self->m_changed.wait(lock, [self] { return self->m_permits > 0; });
        // The mutex is held again here, so two gates cannot take the same permit.
        --self->m_permits;
        --self->m_running;
        sqlite3_result_int(context, 1);
    }

    static void onWriter(sqlite3_context *context, int, sqlite3_value **)
    {
        auto *self = static_cast<ConnectionProbe *>(sqlite3_user_data(context));
        std::lock_guard lock(self->m_mutex);
        // Tells connections apart by thread, not by handle.
        sqlite3_result_int(context, std::this_thread::get_id() == self->m_writer ? 1 : 0);
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_running = 0;
    int m_started = 0;
    int m_permits = 0;
    bool m_writerKnown = false;
    std::thread::id m_writer;
    std::vector<QString> m_pragmas;
};

} // namespace tavrolo::database::testing
