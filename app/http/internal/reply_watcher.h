#pragma once

#include "http/http_error_kind.h"
#include "runtime/runtime_fwd.h"

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace tavrolo::http::internal {

/// The kind of a reply's own network error: an aborted reply is cancelled, a refused TLS
/// handshake a bad certificate, anything else a connection error.
[[nodiscard]] HttpErrorKind transportErrorKind(QNetworkReply::NetworkError error);

struct ReplyLimits
{
    std::chrono::milliseconds connect;
    std::chrono::milliseconds send;
    std::chrono::milliseconds receive;
    qint64 maxBytes;
};

/// Aborts a reply that stays silent too long in its phase (connecting, sending, receiving)
/// or whose body grows beyond the limit, and remembers why.
class ReplyWatcher final : public QObject
{
    Q_OBJECT

public:
    ReplyWatcher(QNetworkReply *reply,
                 std::shared_ptr<runtime::Clock> clock,
                 ReplyLimits limits,
                 bool hasBody);
    ~ReplyWatcher() override;

    [[nodiscard]] std::optional<HttpErrorKind> abortKind() const { return m_abortKind; }

    [[nodiscard]] const QString &abortMessage() const { return m_abortMessage; }

private:
    enum class Phase { Connecting, Sending, Receiving };

    void arm(Phase phase);
    void abortFor(HttpErrorKind kind, const QString &message);

    QPointer<QNetworkReply> m_reply;
    std::shared_ptr<runtime::Clock> m_clock;
    ReplyLimits m_limits;
    bool m_hasBody;
    bool m_isEncrypted;
    int m_timer = 0;
    std::optional<HttpErrorKind> m_abortKind;
    QString m_abortMessage;
};

} // namespace tavrolo::http::internal
