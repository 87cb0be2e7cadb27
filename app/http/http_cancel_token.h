#pragma once

#include <QObject>

namespace tavrolo::http {

/// Cancels the requests it was given to; a request sent after the cancel fails at once.
class HttpCancelToken final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void cancel()
    {
        if (m_cancelled)
            return;
        m_cancelled = true;
        emit cancelled();
    }

    [[nodiscard]] bool isCancelled() const { return m_cancelled; }

signals:
    void cancelled();

private:
    bool m_cancelled = false;
};

} // namespace tavrolo::http
