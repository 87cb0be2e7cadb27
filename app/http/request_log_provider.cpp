/*
 * Holds the request records in a deque, oldest at the front, and emits changed after each addition
 * or replacement.
 */
#include "http/request_log_provider.h"

namespace tavrolo::http {

void RequestLogProvider::addLog(HttpRequestLog log)
{
    m_logs.push_back(std::move(log));
    // The check comes first because the sizes are unsigned: 1001 records drop 1, but 999 minus
    // 1000 would wrap around.
    if (m_logs.size() > capacity)
        m_logs.erase(m_logs.begin(),
                     m_logs.begin() + static_cast<std::ptrdiff_t>(m_logs.size() - capacity));
    emit changed();
}

void RequestLogProvider::updateLog(const QString &id, HttpRequestLog log)
{
    auto it = std::find_if(m_logs.begin(), m_logs.end(), [&id](const HttpRequestLog &entry) {
        return entry.id == id;
    });
    // The record may have been dropped since the caller found it.
    if (it == m_logs.end())
        return;
    *it = std::move(log);
    emit changed();
}

std::optional<HttpRequestLog> RequestLogProvider::find(const QString &id) const
{
    for (const HttpRequestLog &entry : logs()) {
        if (entry.id == id)
            return entry;
    }
    return std::nullopt;
}

} // namespace tavrolo::http
