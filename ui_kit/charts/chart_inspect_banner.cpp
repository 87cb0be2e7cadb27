/*
 * Keeps a clickable badge in its parent's top right corner for as long as the inspect controller
 * is active. One placement step sets visibility, size and position together, and it runs at
 * construction, on each change signal of the controller, on a new right inset and on each resize
 * of the parent. Size and drawing share the same paddings and text style, so they have to change
 * together. A click only talks to the two controllers; the badge goes away through the change
 * signal.
 */
#include "ui_kit/charts/chart_inspect_banner.h"

#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/chart_core/chart_inspect_controller.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/theme_service.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tavrolo::charts {

namespace {

constexpr double bannerMargin = 6.0;
constexpr double bannerPadX = 8.0;
constexpr double bannerPadY = 4.0;
constexpr double bannerIconSize = 14.0;
constexpr double bannerIconGap = 4.0;
constexpr kit::Icon bannerIcon{0xE1B2};

kit::TextStyle bannerTextStyle()
{
    const auto &app = kit::ThemeService::current().app;
    return app.text.labelMedium.withWeight(600).withColor(app.scheme.primary);
}

} // namespace

ChartInspectBanner::ChartInspectBanner(chart_core::ChartInspectController &inspect,
                                       chart_core::ChartHoverController &hover,
                                       QString label,
                                       QWidget *parent)
    : QWidget(parent)
    , m_inspect(inspect)
    , m_hover(hover)
    , m_label(std::move(label))
{
    setObjectName(QStringLiteral("chartInspectBanner"));
    setCursor(Qt::PointingHandCursor);
    connect(
        &inspect, &chart_core::ChartInspectController::changed, this, &ChartInspectBanner::follow);
    // The layout does not manage the banner, so it watches its parent's resizes itself to stay in
    // the corner.
    if (parent)
        parent->installEventFilter(this);
    follow();
}

void ChartInspectBanner::setRightInset(double inset)
{
    m_rightInset = inset;
    follow();
}

// Adds up what paintEvent lays out in a row: padding, label, gap, icon, padding. A label 50.3 wide
// gives 16 + 50.3 + 4 + 14 = 84.3, rounded up to 85 so the text is not cut.
QSize ChartInspectBanner::sizeHint() const
{
    const QFontMetricsF metrics(bannerTextStyle().font());
    const double width =
        2 * bannerPadX + metrics.horizontalAdvance(m_label) + bannerIconGap + bannerIconSize;
    const double height = 2 * bannerPadY + std::max(metrics.height(), bannerIconSize);
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void ChartInspectBanner::follow()
{
    setVisible(m_inspect.isActive());
    if (!parentWidget())
        return;
    const QSize size = sizeHint();
    resize(size);
    // With a parent 400 wide, an inset of 10 and a banner 85 wide, the left edge lands at 400 - 16
    // - 85 = 299.
    move(parentWidget()->width() - static_cast<int>(m_rightInset + bannerMargin) - size.width(),
         static_cast<int>(bannerMargin));
    raise();
}

void ChartInspectBanner::paintEvent(QPaintEvent *)
{
    const QColor primary = kit::ThemeService::current().app.scheme.primary;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // Half a pixel inwards on each side keeps the whole 1 pixel border inside the widget.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    QColor fill = primary;
    fill.setAlphaF(0.12F);
    QColor border = primary;
    border.setAlphaF(0.4F);
    painter.fillPath(box, fill);
    painter.strokePath(box, QPen(border, 1));
    const kit::TextStyle style = bannerTextStyle();
    const QRectF inner = QRectF(rect()).adjusted(bannerPadX, bannerPadY, -bannerPadX, -bannerPadY);
    painter.setFont(style.font());
    painter.setPen(style.color);
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, m_label);
    kit::paintIcon(painter,
                   bannerIcon,
                   {inner.right() - bannerIconSize, inner.top(), bannerIconSize, inner.height()},
                   bannerIconSize,
                   primary);
}

void ChartInspectBanner::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged off the banner before release leaves the mode on.
    if (!rect().contains(event->position().toPoint()))
        return;
    // The selection click of touch platforms is a no-op here.
    m_inspect.deactivate();
    m_hover.hide();
}

bool ChartInspectBanner::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed and goes on to the parent as usual.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        follow();
    return QWidget::eventFilter(watched, event);
}

} // namespace tavrolo::charts
