#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::notifications {

/// The kind of a notification: it chooses the card's icon and accent colour.
enum class NotificationType { Info, Success, Warning, Error, Update };

struct NotificationAction
{
    QString label;
    /// Runs alone: an action that should close its card dismisses it itself.
    std::function<void()> onPressed;
};

struct NotificationItem
{
    QString id;
    QString title;
    QString message;
    NotificationType type = NotificationType::Info;
    /// Present (even empty): the notification stays until something dismisses it.
    std::optional<std::vector<NotificationAction>> actions;
};

} // namespace tavrolo::notifications
