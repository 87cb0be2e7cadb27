#pragma once

#include "data/database/table_updates.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace tavrolo::database {

class TavroloDatabase;

/// Tells when the rows of some tables may have changed: `changed` once when started and again
/// after every committed write that touches one of the tables. GUI thread only.
class TableWatch final : public QObject
{
    Q_OBJECT

public:
    TableWatch(TavroloDatabase &database, QStringList tables, QObject *parent = nullptr);

    /// Emits `changed` now and from then on after every matching commit.
    void start();

    [[nodiscard]] const QStringList &tables() const { return m_tables; }

signals:
    void changed();

private:
    QPointer<TavroloDatabase> m_database;
    QStringList m_tables;
    bool m_started = false;
};

namespace detail {
template<typename T>
struct WatchedReadState
{
    std::function<QCoro::Task<T>()> read;
    std::function<void(T)> onValue;
    std::function<void(std::exception_ptr)> onError;
    std::uint64_t generation = 0;
    bool ended = false;
};

template<typename T>
QCoro::Task<void> runWatchedRead(std::shared_ptr<WatchedReadState<T>> state,
                                 std::uint64_t generation)
{
    std::exception_ptr failure;
    try {
        auto task = state->read();
        T value = co_await std::move(task);
        // Only the newest read publishes, and only while the handle is held.
        if (!state->ended && generation == state->generation)
            state->onValue(std::move(value));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!state->ended && generation == state->generation && state->onError)
        state->onError(failure);
}

/// Holds the watch; dropping it ends the deliveries, also of reads still running.
template<typename T>
struct WatchedReadHandle
{
    std::shared_ptr<WatchedReadState<T>> state;
    std::unique_ptr<TableWatch> watch;

    ~WatchedReadHandle() { state->ended = true; }
};
} // namespace detail

/// Runs `read` at once and again after every committed write to one of `tables`; each result
/// reaches `onValue` unless a newer read has started since, each error `onError`. Everything
/// runs on the GUI thread. Deliveries stop when the returned handle is dropped.
template<typename T>
[[nodiscard]] std::shared_ptr<void> watchRead(TavroloDatabase &database,
                                              QStringList tables,
                                              std::function<QCoro::Task<T>()> read,
                                              std::function<void(T)> onValue,
                                              std::function<void(std::exception_ptr)> onError = {})
{
    auto handle = std::make_shared<detail::WatchedReadHandle<T>>();
    handle->state = std::make_shared<detail::WatchedReadState<T>>();
    handle->state->read = std::move(read);
    handle->state->onValue = std::move(onValue);
    handle->state->onError = std::move(onError);
    handle->watch = std::make_unique<TableWatch>(database, std::move(tables));
    QObject::connect(handle->watch.get(),
                     &TableWatch::changed,
                     handle->watch.get(),
                     [weak = std::weak_ptr(handle->state)] {
                         const auto state = weak.lock();
                         if (!state || state->ended)
                             return;
                         // The task runs on by itself; it holds the state it needs.
                         (void)detail::runWatchedRead(state, ++state->generation);
                     });
    handle->watch->start();
    return handle;
}

} // namespace tavrolo::database
