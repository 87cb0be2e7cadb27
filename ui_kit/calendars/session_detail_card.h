#pragma once

#include "ui_kit/calendars/basic_calendar_model.h"
#include "ui_kit/kit/tap_area.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace tavrolo::kit {
class OverlayHost;
}

namespace tavrolo::calendars {

/// A session in the day view: its title, the start time and duration in figures, and a divider.
/// The pointer tints it; over a planned session it also shows the session's hover card beside
/// it in the window's overlay, which lets the pointer through and follows the card.
class SessionDetailCard final : public kit::TapArea
{
    Q_OBJECT

public:
    SessionDetailCard(CalendarSession session,
                      SessionDetailLevel level,
                      std::function<void()> onTap,
                      QWidget *parent = nullptr);
    ~SessionDetailCard() override;

    [[nodiscard]] const CalendarSession &session() const { return m_session; }

    [[nodiscard]] bool isHovered() const { return m_hovered; }

    /// The primary colour's alpha of the background as painted now.
    [[nodiscard]] double tint() const { return m_tint; }

    /// The planned session's hover card while it is shown.
    [[nodiscard]] QWidget *hoverCard() const { return m_hoverCard; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHovered(bool hovered);
    void openHoverCard();
    void closeHoverCard();

    CalendarSession m_session;
    bool m_hovered = false;
    double m_tint = 0.0;
    double m_tintFrom = 0.0;
    QVariantAnimation *m_tintRun = nullptr;
    QPointer<QWidget> m_hoverCard;
    QPointer<kit::OverlayHost> m_host;
};

} // namespace tavrolo::calendars
