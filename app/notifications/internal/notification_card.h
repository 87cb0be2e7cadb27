#pragma once

#include "notifications/notification_item.h"

#include <QWidget>

#include <functional>

namespace tavrolo::notifications::internal {

/// One notification as a card: icon, title and close button, the message, and a row of its
/// actions when it has any. Stateless: the stack builds new cards on every change.
class NotificationCard final : public QWidget
{
    Q_OBJECT

public:
    NotificationCard(const NotificationItem &item,
                     std::function<void()> onClose,
                     QWidget *parent = nullptr);

    /// The width the card would take without wrapping its texts.
    [[nodiscard]] int preferredWidth() const { return m_preferredWidth; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_preferredWidth = 0;
};

} // namespace tavrolo::notifications::internal
