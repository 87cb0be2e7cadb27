/*
 * Keeps one process-wide list of teardown callbacks and runs them one after another; plain
 * functions are wrapped as coroutines so that both kinds share the list.
 */
#include "shell/app_runtime_disposables.h"

#include "logging/log_manager.h"
#include "shell/internal/error_text.h"

namespace tavrolo::shell {

namespace {
// Takes the callback by value, so that it lives in the coroutine's own frame.
QCoro::Task<void> runSync(std::function<void()> callback)
{
    callback();
    co_return;
}
} // namespace

AppRuntimeDisposables &AppRuntimeDisposables::instance()
{
    static AppRuntimeDisposables disposables;
    return disposables;
}

void AppRuntimeDisposables::add(Disposer disposer)
{
    m_disposers.push_back(std::move(disposer));
}

void AppRuntimeDisposables::addSync(std::function<void()> callback)
{
    m_disposers.emplace_back(std::bind_front(&runSync, std::move(callback)));
}

QCoro::Task<void> AppRuntimeDisposables::disposeAll()
{
    // Moved out first: a disposer that calls add meanwhile grows the emptied member, not the
    // vector being iterated, and each callable stays alive while its task is suspended.
    const std::vector<Disposer> disposers = std::exchange(m_disposers, {});
    for (const Disposer &disposer : disposers) {
        try {
            co_await disposer();
        } catch (...) {
            logging::getLogger().warning(QStringLiteral("Disposer failed during soft restart"),
                                         internal::currentErrorText());
        }
    }
}

} // namespace tavrolo::shell
