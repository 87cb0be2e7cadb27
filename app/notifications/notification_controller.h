#pragma once

#include "notifications/notification_item.h"
#include "runtime/runtime_fwd.h"
#include "runtime/rx.h"

#include <QObject>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::notifications {

/// The floating notifications on screen, oldest first. A notification without actions is
/// removed 5 s after it was shown; one with actions stays until it is dismissed.
class NotificationController final : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds autoDismissDelay{5000};

    /// Null clock: the shared one.
    explicit NotificationController(std::shared_ptr<runtime::Clock> clock = nullptr);
    ~NotificationController() override;

    /// The controller registered in the service registry; throws when none is.
    [[nodiscard]] static std::shared_ptr<NotificationController> to();

    void show(const QString &message,
              const QString &title,
              NotificationType type,
              std::optional<std::vector<NotificationAction>> actions = std::nullopt);
    /// Removes the notification with the id; an id not shown changes nothing.
    void dismiss(const QString &id);
    void dismissAll();

    [[nodiscard]] const std::vector<NotificationItem> &items() const
    {
        return m_notifications.value();
    }

    /// Changes with every show and removal.
    [[nodiscard]] runtime::RxNotifier &notifications() { return m_notifications; }

private:
    [[nodiscard]] QString nextId();

    std::shared_ptr<runtime::Clock> m_clock;
    runtime::Rx<std::vector<NotificationItem>> m_notifications;
    // Pending removals by notification id, cancelled when the controller goes first.
    std::map<QString, int> m_removals;
    quint64 m_counter = 0;
};

} // namespace tavrolo::notifications
