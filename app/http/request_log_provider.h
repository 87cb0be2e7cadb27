#pragma once

#include "http/http_request_log.h"

#include <QObject>

#include <deque>
#include <ranges>

namespace tavrolo::http {

/// The in-memory log of the most recent requests of the backend client. Nothing is written
/// to disk. GUI thread only.
class RequestLogProvider final : public QObject
{
    Q_OBJECT

public:
    static constexpr std::size_t capacity = 1000;

    using QObject::QObject;

    /// Appends and drops the oldest records beyond the capacity.
    void addLog(HttpRequestLog log);
    /// Replaces the oldest record with the id; does nothing (and notifies nobody) without one.
    void updateLog(const QString &id, HttpRequestLog log);

    /// Newest first; a view, not a copy.
    [[nodiscard]] auto logs() const { return std::views::reverse(m_logs); }

    [[nodiscard]] std::size_t size() const { return m_logs.size(); }

    /// The record with the id, searched newest first.
    [[nodiscard]] std::optional<HttpRequestLog> find(const QString &id) const;

signals:
    void changed();

private:
    std::deque<HttpRequestLog> m_logs;
};

} // namespace tavrolo::http
