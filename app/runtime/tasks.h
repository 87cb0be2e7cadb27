#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <vector>

namespace tavrolo::runtime {

/// The runtime type name and text of an exception.
struct ErrorDescription
{
    QString type;
    QString message;
};

[[nodiscard]] ErrorDescription describeError(const std::exception_ptr &error);

/// The message of an error for a log line or a failure value; "unknown error" when it has none.
/// Without an argument, the error being handled.
[[nodiscard]] QString errorMessage(const std::exception_ptr &error = std::current_exception());

using UncaughtErrorHandler = std::function<void(const ErrorDescription &, const QString &context)>;

/// Installs the one handler of errors that nothing else caught (tasks started with
/// fireAndForget, exceptions escaping event handlers). Without one they go to qWarning.
void setUncaughtErrorHandler(UncaughtErrorHandler handler);

/// Hands an error that nothing else caught to the handler; never throws.
void reportUncaughtError(const std::exception_ptr &error, const QString &context = {});

namespace detail {
QCoro::Task<void> runDetached(QCoro::Task<void> task, QString label);

template<typename T>
QCoro::Task<void> discardResult(QCoro::Task<T> task)
{
    co_await std::move(task);
}
} // namespace detail

/// Lets a task run to its end without awaiting it; an exception it throws is reported as
/// uncaught, with label as its context.
inline void fireAndForget(QCoro::Task<void> task, const QString &label = {})
{
    detail::runDetached(std::move(task), label);
}

template<typename T>
void fireAndForget(QCoro::Task<T> task, const QString &label = {})
{
    detail::runDetached(detail::discardResult(std::move(task)), label);
}

/// The results of tasks that already run, in their order. Every task is awaited before the first
/// failure is passed on, so none is left running unattended.
template<typename T>
QCoro::Task<std::vector<T>> awaitEvery(std::vector<QCoro::Task<T>> tasks)
{
    std::vector<T> results;
    results.reserve(tasks.size());
    std::exception_ptr failure;
    for (QCoro::Task<T> &task : tasks) {
        try {
            results.push_back(co_await std::move(task));
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return results;
}

} // namespace tavrolo::runtime
