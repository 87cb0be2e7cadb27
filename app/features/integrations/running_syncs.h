#pragma once

#include <QObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace tavrolo::http {
class HttpCancelToken;
}

namespace tavrolo::integrations {

/// The provider syncs running now, each with its cancel token, so that a restart can stop them
/// and wait for them before the stores close.
class RunningSyncs final : public QObject
{
    Q_OBJECT

public:
    /// Held by a run for as long as it runs; releasing it ends the run's entry.
    class Run
    {
    public:
        Run(std::weak_ptr<RunningSyncs> owner, std::shared_ptr<http::HttpCancelToken> token);
        ~Run();
        Run(const Run &) = delete;
        Run &operator=(const Run &) = delete;

        [[nodiscard]] const std::shared_ptr<http::HttpCancelToken> &token() const
        {
            return m_token;
        }

    private:
        std::weak_ptr<RunningSyncs> m_owner;
        std::shared_ptr<http::HttpCancelToken> m_token;
    };

    /// Made shared: the runs keep a weak link back.
    [[nodiscard]] static std::shared_ptr<RunningSyncs> create();

    /// A run with a new token; a token of a run begun after cancelAll() is cancelled at once.
    [[nodiscard]] std::unique_ptr<Run> begin();

    [[nodiscard]] int runningCount() const { return static_cast<int>(m_tokens.size()); }

    /// Cancels every running sync and completes once none runs.
    QCoro::Task<void> cancelAllAndWait();

signals:
    void runEnded();

private:
    RunningSyncs() = default;
    void end(const std::shared_ptr<http::HttpCancelToken> &token);

    std::weak_ptr<RunningSyncs> m_self;
    std::vector<std::shared_ptr<http::HttpCancelToken>> m_tokens;
    bool m_stopping = false;
};

} // namespace tavrolo::integrations
