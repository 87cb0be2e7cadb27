#pragma once

#include <QCoreApplication>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::authentication {

/// Ends a listener's deliveries when cancelled or destroyed.
class StreamSubscription final
{
public:
    StreamSubscription() = default;

    explicit StreamSubscription(std::shared_ptr<QObject> context)
        : m_context(std::move(context))
    {}

    void cancel() { m_context.reset(); }

    [[nodiscard]] bool isActive() const { return m_context != nullptr; }

private:
    std::shared_ptr<QObject> m_context;
};

/// A stream with any number of listeners. Values are delivered on a later turn of the event
/// loop, in the order added. A replaying stream first gives a new listener its latest value.
template<typename T>
class BroadcastStream final
{
public:
    using Listener = std::function<void(const T &)>;

    explicit BroadcastStream(bool replaysLatest)
        : m_replaysLatest(replaysLatest)
    {}

    void add(const T &value)
    {
        if (m_replaysLatest)
            m_latest = value;
        std::erase_if(m_listeners, [](const Entry &entry) { return entry.context.expired(); });
        for (const Entry &entry : m_listeners)
            deliver(entry, value);
    }

    [[nodiscard]] StreamSubscription listen(Listener listener)
    {
        auto context = std::make_shared<QObject>();
        Entry entry{context, std::move(listener)};
        if (m_replaysLatest && m_latest)
            deliver(entry, *m_latest);
        m_listeners.push_back(std::move(entry));
        return StreamSubscription(std::move(context));
    }

    [[nodiscard]] const std::optional<T> &latest() const { return m_latest; }

private:
    struct Entry
    {
        std::weak_ptr<QObject> context;
        Listener listener;
    };

    static void deliver(const Entry &entry, const T &value)
    {
        const auto context = entry.context.lock();
        if (!context)
            return;
        // Queued on the listener's own context: a cancelled subscription receives nothing more.
        QMetaObject::invokeMethod(
            context.get(),
            [listener = entry.listener, value]() { listener(value); },
            Qt::QueuedConnection);
    }

    bool m_replaysLatest;
    std::optional<T> m_latest;
    std::vector<Entry> m_listeners;
};

} // namespace tavrolo::authentication
