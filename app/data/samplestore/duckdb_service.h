#pragma once

#include <QMutex>
#include <QString>
#include <qcoro/qcorotask.h>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class QThreadPool;
template<typename T>
class QFuture;

namespace tavrolo::samplestore {

class Connection;
class JobLog;

/// The sample store as its writers and readers see it. Every operation is one job on the
/// store's own thread; its task resumes on the caller's (GUI) thread.
class AbstractDuckDbService
{
public:
    virtual ~AbstractDuckDbService() = default;

    /// The store file in the application folder; creates the folder when missing.
    virtual QCoro::Task<QString> getDatabasePath() = 0;
    /// Opens, configures and migrates the store. A store that is already open stays as it is,
    /// so concurrent first callers share one opening.
    virtual QCoro::Task<void> initialize() = 0;
    [[nodiscard]] virtual bool isInitialized() const = 0;
    /// Merges the staged rows, writes the store's log into its file and releases the connection
    /// and the database; never fails (rows a failed merge left stay staged, a log a failed
    /// checkpoint left is replayed at the next opening).
    virtual QCoro::Task<void> close() = 0;

    /// The side file of staged training rows that the last opening found damaged and set aside
    /// (renamed beside itself, nothing deleted) before it opened without it; none when it
    /// opened whole.
    [[nodiscard]] virtual std::optional<QString> setAsideStagedRowsFile() const
    {
        return std::nullopt;
    }

    /// What a job reads or writes. Saved training rows may wait staged (see
    /// staged_training_samples.h); a job on any table has them merged into "training_samples"
    /// first, so it sees every save before it. A job that touches no training samples need not
    /// wait for that, and the training samples writer itself works on the staged rows, opening
    /// its own transactions (a transaction job of that scope gets none from the service).
    enum class JobScope { AnyTable, OtherThanTrainingSamples, TrainingSamplesStaging };

    /// Runs body(Connection &) on the store's thread, outside any transaction.
    template<typename Body>
    auto executeWithConnection(Body body, JobScope scope = JobScope::AnyTable)
        -> QCoro::Task<std::invoke_result_t<Body &, Connection &>>
    {
        return runTyped(std::move(body), JobKind::Plain, scope);
    }

    /// Runs body(Connection &) between "BEGIN TRANSACTION" and "COMMIT"; on failure the
    /// transaction is rolled back and the error rethrown to the caller.
    template<typename Body>
    auto executeInTransaction(Body body, JobScope scope = JobScope::AnyTable)
        -> QCoro::Task<std::invoke_result_t<Body &, Connection &>>
    {
        return runTyped(std::move(body), JobKind::Transaction, scope);
    }

    /// Called on the caller's thread after each committed transaction, so that results
    /// derived from the stored samples can be dropped. Replaces every earlier listener.
    void setCommittedWriteListener(std::function<void()> listener)
    {
        m_committedWriteListeners.clear();
        addCommittedWriteListener(std::move(listener));
    }

    /// One more listener, called after those set before it.
    void addCommittedWriteListener(std::function<void()> listener)
    {
        if (listener)
            m_committedWriteListeners.push_back(std::move(listener));
    }

protected:
    enum class JobKind { Plain, Transaction };
    using Job = std::function<void(Connection &)>;

    /// Queues a job on the store's thread; rethrows what the job threw.
    virtual QCoro::Task<void> submit(Job job, JobKind kind) = 0;

    /// submit for a job of the given scope; a store that stages nothing ignores the scope.
    virtual QCoro::Task<void> submitScoped(Job job, JobKind kind, JobScope /*scope*/)
    {
        return submit(std::move(job), kind);
    }

private:
    void afterJob(JobKind kind) const
    {
        if (kind != JobKind::Transaction)
            return;
        for (const auto &listener : m_committedWriteListeners)
            listener();
    }

    template<typename Body, typename Result>
    static Job wrapJob(std::shared_ptr<Body> body, std::shared_ptr<std::optional<Result>> result)
    {
        return [body = std::move(body), result = std::move(result)](Connection &connection) {
            result->emplace((*body)(connection));
        };
    }

    template<typename Body>
    static Job wrapVoidJob(std::shared_ptr<Body> body)
    {
        return [body = std::move(body)](Connection &connection) { (*body)(connection); };
    }

    // The job is built outside the coroutine body (see DuckDBService::startOnExecutor).
    template<typename Body>
    auto runTyped(Body body, JobKind kind, JobScope scope)
        -> QCoro::Task<std::invoke_result_t<Body &, Connection &>>
    {
        using Result = std::invoke_result_t<Body &, Connection &>;
        auto shared = std::make_shared<Body>(std::move(body));
        if constexpr (std::is_void_v<Result>) {
            co_await submitScoped(wrapVoidJob(std::move(shared)), kind, scope);
            afterJob(kind);
        } else {
            auto result = std::make_shared<std::optional<Result>>();
            co_await submitScoped(wrapJob(std::move(shared), result), kind, scope);
            afterJob(kind);
            co_return std::move(**result);
        }
    }

    std::vector<std::function<void()>> m_committedWriteListeners;
};

/// The DuckDB file "tavrolo-duckdb.duckdb": one database handle and one connection, owned
/// by a dedicated single-thread executor, so jobs (and whole transactions) run one after
/// another in submission order and no statement runs inside another caller's transaction.
class DuckDBService final : public AbstractDuckDbService
{
public:
    DuckDBService();
    ~DuckDBService() override;
    DuckDBService(const DuckDBService &) = delete;
    DuckDBService &operator=(const DuckDBService &) = delete;

    QCoro::Task<QString> getDatabasePath() override;
    QCoro::Task<void> initialize() override;
    [[nodiscard]] bool isInitialized() const override;
    QCoro::Task<void> close() override;
    [[nodiscard]] std::optional<QString> setAsideStagedRowsFile() const override;

protected:
    QCoro::Task<void> submit(Job job, JobKind kind) override;
    QCoro::Task<void> submitScoped(Job job, JobKind kind, JobScope scope) override;

private:
    struct Handles;

    // Jobs are built by plain functions: lambdas inside coroutines that capture coroutine
    // state are miscompiled by g++ 12.
    QFuture<std::exception_ptr> startOnExecutor(std::function<void(JobLog &)> fn,
                                                std::shared_ptr<JobLog> log);
    /// Runs fn on the store's thread, then replays its log lines here and rethrows its error.
    QCoro::Task<void> runOnExecutor(std::function<void(JobLog &)> fn);

    void openOnExecutor(const QString &path, JobLog &log);
    void openStagedRows(const QString &path, Connection &connection, JobLog &log);
    void runJobOnExecutor(const Job &job, JobKind kind, JobScope scope, JobLog &log);
    void closeOnExecutor(JobLog &log);
    Connection &ensureConnection(JobLog &log);
    void closeHandles();

    std::unique_ptr<Handles> m_handles; // touched only on the executor thread
    std::unique_ptr<QThreadPool> m_executor;
    std::atomic<bool> m_initialized = false;
    // Written on the executor while it opens; read once the opening's task has resumed.
    mutable QMutex m_setAsideMutex;
    std::optional<QString> m_setAsideStagedRows;
};

} // namespace tavrolo::samplestore
