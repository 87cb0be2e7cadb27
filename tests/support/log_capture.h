/*
 * Swaps the application's logger for one that stores events in memory, and resets the log manager
 * when the capture ends. The logger and the capture share one Output, whose mutex guards the list
 * while the readers copy texts out of it. Since the log manager is a single shared instance,
 * captures are meant to be used one at a time.
 */
#pragma once

#include "logging/log_manager.h"

#include <QStringList>

#include <memory>
#include <mutex>
#include <vector>

namespace tavrolo::testing {

/// Collects every log event, debug included, for the life of a test.
class LogCapture final
{
public:
    LogCapture()
        : m_output(std::make_shared<Output>())
    {
        logging::LogManager::instance().useLogger(
            std::make_unique<logging::Logger>(logging::LogLevel::All, m_output));
    }

    ~LogCapture() { logging::LogManager::instance().reset(); }

    // A copy's destructor would reset the log manager while the first capture is still in use.
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    [[nodiscard]] const std::vector<logging::LogEvent> &events() const { return m_output->events; }

    /// The messages, optionally only those of one level.
    [[nodiscard]] QStringList messages() const
    {
        QStringList result;
        // The lock works in a const method because constness of the shared pointer does not extend
        // to the Output it points to.
        const std::lock_guard lock(m_output->mutex);
        for (const auto &event : m_output->events)
            result << event.message;
        return result;
    }

    [[nodiscard]] QStringList messages(logging::LogLevel level) const
    {
        QStringList result;
        const std::lock_guard lock(m_output->mutex);
        for (const auto &event : m_output->events) {
            // Matches exactly this level, not the more severe ones as well.
            if (event.level == level)
                result << event.message;
        }
        return result;
    }

    /// The error texts logged beside the messages, one per line.
    [[nodiscard]] QString errors() const
    {
        QStringList result;
        const std::lock_guard lock(m_output->mutex);
        for (const auto &event : m_output->events) {
            // Events without an error text are skipped, so the lines do not pair up by position
            // with messages().
            if (event.error)
                result << *event.error;
        }
        return result.join(u'\n');
    }

    // Drops the events so far; the logger stays installed and goes on collecting.
    void clear()
    {
        const std::lock_guard lock(m_output->mutex);
        m_output->events.clear();
    }

private:
    struct Output final : logging::LogOutput
    {
        // Work on the worker pool logs too.
        void output(const logging::LogEvent &event) override
        {
            const std::lock_guard lock(mutex);
            events.push_back(event);
        }

        std::mutex mutex;
        std::vector<logging::LogEvent> events;
    };

    std::shared_ptr<Output> m_output;
};

} // namespace tavrolo::testing
