#pragma once

#include "http/http_types.h"
#include "http/internal/reply_watcher.h"

#include <QNetworkReply>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavrolo::http::internal {

/// A reply in flight with its watcher. Destroying it stops an unfinished transfer.
struct PendingReply
{
    PendingReply(QNetworkReply *networkReply,
                 std::unique_ptr<ReplyWatcher> replyWatcher,
                 HttpRequest sentRequest);
    ~PendingReply();
    PendingReply(const PendingReply &) = delete;
    PendingReply &operator=(const PendingReply &) = delete;

    /// The failure of a reply that finished without an answer, or broke off.
    [[nodiscard]] HttpError transportError() const;

    QPointer<QNetworkReply> reply;
    std::unique_ptr<ReplyWatcher> watcher;
    HttpRequest request;
};

/// Resumes once the reply has news: its head, more bytes, its end or its deletion (at once
/// when it has already finished).
QCoro::Task<void> replyActivity(QPointer<QNetworkReply> reply);

} // namespace tavrolo::http::internal
