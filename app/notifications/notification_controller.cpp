/*
 * Holds the list of notifications and, for those without actions, a timer on the clock that
 * removes them. Showing appends the item first and then starts its timer, whose handle is kept
 * under the item's id. Expiry and manual dismissal share one removal path, so a handle is dropped
 * together with its notification.
 */
#include "notifications/notification_controller.h"

#include "runtime/clock.h"
#include "runtime/service_registry.h"

#include <QPointer>

#include <algorithm>

namespace tavrolo::notifications {

NotificationController::NotificationController(std::shared_ptr<runtime::Clock> clock)
    : m_clock(clock ? std::move(clock) : runtime::Clock::shared())
{}

NotificationController::~NotificationController()
{
    // The clock is shared and may outlive the controller, so timers still pending are cancelled
    // here.
    for (const auto &[id, handle] : m_removals)
        m_clock->cancelTimer(handle);
}

std::shared_ptr<NotificationController> NotificationController::to()
{
    return runtime::ServiceRegistry::instance().find<NotificationController>();
}

QString NotificationController::nextId()
{
    // The time alone repeats within one millisecond; the counter keeps every id unique.
    return QString::number(m_clock->now().toMSecsSinceEpoch()) + QLatin1Char('-')
           + QString::number(++m_counter);
}

void NotificationController::show(const QString &message,
                                  const QString &title,
                                  NotificationType type,
                                  std::optional<std::vector<NotificationAction>> actions)
{
    const QString id = nextId();
    // Presence counts, not content: an empty list of actions also prevents the timer.
    const bool staysUntilDismissed = actions.has_value();
    m_notifications.update([&](std::vector<NotificationItem> &items) {
        items.push_back({id, title, message, type, std::move(actions)});
    });
    if (staysUntilDismissed)
        return;
    const QPointer<NotificationController> self(this);
    m_removals[id] = m_clock->startTimer(autoDismissDelay, [self, id] {
        if (!self)
            return;
        // This timer has already fired, so its handle is forgotten first; dismiss() would
        // otherwise cancel it.
        self->m_removals.erase(id);
        self->dismiss(id);
    });
}

void NotificationController::dismiss(const QString &id)
{
    if (const auto removal = m_removals.find(id); removal != m_removals.end()) {
        // A card closed after 2 s still has 3 s on its timer, which must not fire for an id that
        // is gone.
        m_clock->cancelTimer(removal->second);
        m_removals.erase(removal);
    }
    const auto &items = m_notifications.value();
    // An id that is no longer listed, as after a second press on the same close button, leaves the
    // list untouched.
    if (std::none_of(items.begin(), items.end(), [&](const auto &item) { return item.id == id; }))
        return;
    m_notifications.update([&](std::vector<NotificationItem> &list) {
        std::erase_if(list, [&](const NotificationItem &item) { return item.id == id; });
    });
}

void NotificationController::dismissAll()
{
    for (const auto &[id, handle] : m_removals)
        m_clock->cancelTimer(handle);
    m_removals.clear();
    if (m_notifications.value().empty())
        return;
    m_notifications.update([](std::vector<NotificationItem> &list) { list.clear(); });
}

} // namespace tavrolo::notifications
