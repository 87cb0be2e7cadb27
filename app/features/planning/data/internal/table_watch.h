#pragma once

#include "data/database/table_watch.h"
#include "data/database/tavrolo_database.h"
#include "runtime/tasks.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace tavrolo::planning::internal {

/// A read that runs at once and again after every committed write to one of its tables, for
/// as long as the watch lives. Unlike `database::watchRead`, whose newest read alone
/// publishes, loads run one after another, one per write, and each publishes in that order.
/// A failed load is told with its message and ends nothing: the next write loads again.
template<typename T>
class TableWatch final : public QObject
{
public:
    using Load = std::function<QCoro::Task<T>()>;
    using Listener = std::function<void(T)>;
    using ErrorListener = std::function<void(QString)>;

    TableWatch(std::shared_ptr<database::TavroloDatabase> database,
               QStringList tables,
               Load load,
               Listener onValue,
               ErrorListener onError)
        : m_database(std::move(database))
        , m_changes(*m_database, std::move(tables))
        , m_load(std::move(load))
        , m_onValue(std::move(onValue))
        , m_onError(std::move(onError))
    {}

    void start()
    {
        connect(&m_changes, &database::TableWatch::changed, this, [this] { requestLoad(); });
        m_changes.start();
    }

private:
    void requestLoad()
    {
        ++m_pending;
        if (m_running)
            return;
        m_running = true;
        runtime::fireAndForget(drain(this), QStringLiteral("planning table watch"));
    }

    static QCoro::Task<void> drain(TableWatch *watch)
    {
        const QPointer<TableWatch> self(watch);
        while (self && self->m_pending > 0) {
            --self->m_pending;
            const Load load = self->m_load;
            T value;
            try {
                auto task = load();
                value = co_await std::move(task);
            } catch (...) {
                const QString message = runtime::errorMessage();
                if (!self)
                    co_return;
                if (self->m_onError)
                    self->m_onError(message);
                continue;
            }
            if (!self)
                co_return;
            if (self->m_onValue)
                self->m_onValue(std::move(value));
        }
        if (self)
            self->m_running = false;
    }

    std::shared_ptr<database::TavroloDatabase> m_database;
    database::TableWatch m_changes;
    Load m_load;
    Listener m_onValue;
    ErrorListener m_onError;
    int m_pending = 0;
    bool m_running = false;
};

} // namespace tavrolo::planning::internal
