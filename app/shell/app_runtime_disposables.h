#pragma once

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace tavrolo::shell {

/// The ordered disposal callbacks of the current run: the start-up fills the list, the soft
/// restart runs and empties it. GUI thread only.
class AppRuntimeDisposables final
{
public:
    using Disposer = std::function<QCoro::Task<void>()>;

    static AppRuntimeDisposables &instance();

    void add(Disposer disposer);
    /// Appends a synchronous callback.
    void addSync(std::function<void()> callback);

    /// Runs every callback once, in the order added, each awaited. A failing callback is
    /// logged and the next one still runs. Callbacks added meanwhile belong to the next run.
    QCoro::Task<void> disposeAll();

    /// Forgets every callback without running it.
    void clear() { m_disposers.clear(); }

    [[nodiscard]] int size() const { return static_cast<int>(m_disposers.size()); }

private:
    std::vector<Disposer> m_disposers;
};

} // namespace tavrolo::shell
