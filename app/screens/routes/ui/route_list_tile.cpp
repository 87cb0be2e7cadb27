/*
 * Paints a saved route as one list row and tells its two tap targets apart. Painting, tooltips and
 * mouse releases all take their rectangles from routeTileLayout with the current size, so what is
 * drawn and what reacts stay in step. The selected look is a value between 0 and 1 that the
 * animation drives, and each step of it only asks for a repaint.
 */
#include "screens/routes/ui/route_list_tile.h"

#include "screens/routes/ui/my_routes_rules.h"
#include "screens/routes/ui/route_ui_parts.h"
#include "screens/routes/ui/tavrolo_text_styles.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVariantAnimation>

namespace tavrolo::routes {

namespace {

constexpr int selectionMs = 140;
constexpr double insetX = 10.0;
constexpr double insetY = 6.0;
constexpr double padding = 10.0;
constexpr double iconBox = 40.0;
constexpr double trailingBox = 24.0;

// Text too wide for the box ends in an ellipsis. The width is held at zero or more before eliding,
// as a narrow row can leave no room for text.
void drawLine(QPainter &painter,
              const QFont &font,
              const QColor &color,
              const QRectF &box,
              const QString &text)
{
    painter.setFont(font);
    painter.setPen(color);
    const QString shown =
        QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max(0.0, box.width()));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

} // namespace

// A 320 by 76 row gives a card at (10, 6) of 300 by 64, an icon from x 20 to 60, a trailing box
// from 276 to 300 and text from 72 to 268.
RouteTileLayout routeTileLayout(double width, double height)
{
    RouteTileLayout layout;
    layout.card = QRectF(insetX, insetY, std::max(0.0, width - 2 * insetX), height - 2 * insetY);
    const QRectF content = layout.card.adjusted(padding, padding, -padding, -padding);
    layout.icon = QRectF(content.left(), content.center().y() - iconBox / 2, iconBox, iconBox);
    layout.trailing = QRectF(content.right() - trailingBox,
                             content.center().y() - trailingBox / 2,
                             trailingBox,
                             trailingBox);
    // Keeps 12 pixels to the icon and 8 to the trailing box. In a row too narrow for both, the
    // width becomes zero instead of negative.
    layout.text = QRectF(layout.icon.right() + 12,
                         content.top(),
                         std::max(0.0, layout.trailing.left() - 8 - (layout.icon.right() + 12)),
                         content.height());
    return layout;
}

// The information line is built from m_route because the parameter has already been moved from.
// That depends on m_route being declared before m_information, since members are initialised in
// declaration order.
RouteListTile::RouteListTile(database::SavedRoute route,
                             int runCount,
                             bool isSelected,
                             std::function<void()> onTap,
                             std::function<void()> onOpen,
                             QWidget *parent)
    : QWidget(parent)
    , m_route(std::move(route))
    , m_information(routeInformationLine(m_route))
    , m_runs(routeRunLine(runCount))
    , m_selected(isSelected)
    , m_onTap(std::move(onTap))
    , m_onOpen(std::move(onOpen))
{
    setObjectName(QStringLiteral("routeTile-") + m_route.id);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(static_cast<bool>(m_onOpen));
    // The run line is set only in the constructor, so the height picked here holds for the row's
    // whole life.
    setFixedHeight(static_cast<int>(m_runs.isEmpty() ? routeTileHeight : routeTileHeightWithRuns));
}

QSize RouteListTile::sizeHint() const
{
    return {320, height()};
}

void RouteListTile::setDividerAbove(bool divider)
{
    m_dividerAbove = divider;
    update();
}

// How far the row is towards the selected look, from 0 to 1. Without a running animation it
// follows m_selected, which also covers rows that have never animated.
double RouteListTile::selection() const
{
    if (m_selection && m_selection->state() == QAbstractAnimation::Running)
        return m_selection->currentValue().toDouble();
    return m_selected ? 1.0 : 0.0;
}

void RouteListTile::setSelected(bool selected)
{
    // A repeated call with the same value must not restart a running transition.
    if (m_selected == selected)
        return;
    // Has to be read before m_selected changes, because an idle row takes its value from that
    // flag. A change in mid-transition starts from the current tint, say 0.6, and so does not
    // jump.
    const double from = selection();
    m_selected = selected;
    // Made on the first change only: most rows of a long list never animate.
    if (!m_selection) {
        m_selection = new QVariantAnimation(this);
        m_selection->setDuration(selectionMs);
        m_selection->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_selection, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }
    // Starting an animation that is already running does nothing, so it is stopped first.
    m_selection->stop();
    m_selection->setStartValue(from);
    m_selection->setEndValue(selected ? 1.0 : 0.0);
    m_selection->start();
}

bool RouteListTile::event(QEvent *event)
{
    // Only the trailing box has a tooltip, and only when the row can be opened. Moving elsewhere
    // in the row hides it again.
    if (event->type() == QEvent::ToolTip && m_onOpen) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (routeTileLayout(width(), height()).trailing.contains(help->pos()))
            QToolTip::showText(help->globalPos(), QStringLiteral("Open"), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void RouteListTile::paintEvent(QPaintEvent * /*event*/)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const auto &scheme = tokens.app.scheme;
    const auto &text = tokens.app.text;
    const RouteTileLayout layout = routeTileLayout(width(), height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_dividerAbove)
        painter.fillRect(QRectF(16, 0, width() - 32, 1),
                         kit::withOpacityScaled(scheme.outlineVariant, 0.4));
    // Fill and outline both scale with t, so they fade together: halfway, the fill factor is 0.275
    // and the outline factor 0.425. At 0 no card is drawn.
    if (const double t = selection(); t > 0.0) {
        const QColor container =
            scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary;
        painter.setPen(QPen(kit::withOpacityScaled(scheme.outlineVariant, 0.85 * t), 1.0));
        painter.setBrush(kit::withOpacityScaled(container, 0.55 * t));
        // The half-pixel inset keeps the one-pixel outline inside the card.
        painter.drawRoundedRect(layout.card.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(kit::withOpacityScaled(scheme.primary, 0.12));
    painter.drawRoundedRect(layout.icon, 8, 8);
    painter.setFont(kit::iconFont(20));
    painter.setPen(scheme.primary);
    painter.drawText(layout.icon, Qt::AlignCenter, routeSportIcon(m_route.sportType).text());

    QFont nameFont = text.bodyMedium.font();
    nameFont.setWeight(QFont::DemiBold);
    const QFont dataFont = TavroloTextStyles::data(tokens);
    const double nameHeight = QFontMetricsF(nameFont).height();
    const double dataHeight = QFontMetricsF(dataFont).height();
    // Includes the 2 pixel gap above the run line, which is taken off again when that line is
    // drawn.
    const double runsHeight =
        m_runs.isEmpty() ? 0.0 : 2 + QFontMetricsF(text.bodySmall.font()).height();
    // Centres the lines as one block. With line heights of 17, 15 and 14 in a 92 pixel row, the
    // block is 50 high around y 46 and starts at 21.
    double y = layout.text.center().y() - (nameHeight + 2 + dataHeight + runsHeight) / 2;
    drawLine(painter,
             nameFont,
             text.bodyMedium.color,
             {layout.text.left(), y, layout.text.width(), nameHeight},
             m_route.name);
    y += nameHeight + 2;
    drawLine(painter,
             dataFont,
             text.bodySmall.color,
             {layout.text.left(), y, layout.text.width(), dataHeight},
             m_information);
    if (!m_runs.isEmpty()) {
        y += dataHeight + 2;
        drawLine(painter,
                 text.bodySmall.font(),
                 kit::withOpacityScaled(text.bodySmall.color, 0.6),
                 {layout.text.left(), y, layout.text.width(), runsHeight - 2},
                 m_runs);
    }
    painter.setFont(kit::iconFont(16));
    painter.setPen(kit::withOpacityScaled(text.bodySmall.color, m_onOpen ? 0.6 : 0.5));
    painter.drawText(layout.trailing, Qt::AlignCenter, kit::icons::chevronRight.text());
}

void RouteListTile::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    // The release must still be inside the row, so dragging off it before letting go cancels the
    // tap.
    if (event->button() == Qt::LeftButton && rect().contains(at.toPoint())) {
        // The trailing box wins over the row when there is an open handler. Without one, a tap
        // there selects like any other.
        if (m_onOpen && routeTileLayout(width(), height()).trailing.contains(at))
            m_onOpen();
        else if (m_onTap)
            m_onTap();
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace tavrolo::routes
