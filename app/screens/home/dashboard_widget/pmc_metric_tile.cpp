/*
 * Paints a tile by hand from data fixed at construction. The width decides the layout on every
 * paint: isNarrow selects the short label and moves the badge from a pill beside the value to a
 * line below it. Painting runs from top to bottom, and the room for the value depends on the
 * pill's width, so the badge is measured before the value is drawn.
 */
#include "screens/home/dashboard_widget/pmc_metric_tile.h"

#include "screens/home/dashboard_widget/performance_panels.h"
#include "screens/home/dashboard_widget/pmc_presentation.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tavrolo::home {

namespace {

constexpr int labelSize = 11;
constexpr int badgeSize = 11;

int valueSize(bool compact)
{
    return compact ? 15 : 21;
}

int padding(bool compact)
{
    return compact ? 5 : 9;
}

} // namespace

PmcMetricTile::PmcMetricTile(PmcMetricTileData data, QWidget *parent)
    : QWidget(parent)
    , m_data(std::move(data))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(m_data.compact ? 50 : 62);
}

bool PmcMetricTile::isNarrow() const
{
    // A tile exactly at the threshold still uses the wide layout.
    return width() < pmcNarrowTileWidth;
}

QString PmcMetricTile::shownLabel() const
{
    return isNarrow() ? shortTileLabel(m_data.label) : m_data.label;
}

QSize PmcMetricTile::sizeHint() const
{
    return {180, m_data.compact ? 50 : 62};
}

QSize PmcMetricTile::minimumSizeHint() const
{
    // The small minimum width lets a layout shrink the tile well into its narrow form; the height
    // stays the fixed one.
    return {40, m_data.compact ? 50 : 62};
}

void PmcMetricTile::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto &scheme = kit::ThemeService::current().app.scheme;
    // The half-pixel inset centres the 1 px outline on the pixels and keeps it inside the widget;
    // otherwise its outer half would be clipped.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(kit::withOpacityScaled(scheme.onSurface, 0.08), 1.0));
    painter.setBrush(kit::withOpacityScaled(scheme.onSurface, 0.04));
    painter.drawRoundedRect(box, 10, 10);

    const bool narrow = isNarrow();
    const double pad = padding(m_data.compact);
    const double inner = std::max(0.0, width() - 2 * pad);

    QFont label = kit::interFont(labelSize);
    painter.setFont(label);
    painter.setPen(performanceSecondaryText());
    const QFontMetricsF labelMetrics(label);
    painter.drawText(QPointF(pad, pad + labelMetrics.ascent()),
                     labelMetrics.elidedText(shownLabel(), Qt::ElideRight, inner));
    double y = pad + labelMetrics.height() + (m_data.compact ? 1 : 2);

    const QColor badgeColor = m_data.badgeColor.value_or(m_data.valueColor);
    const QFont badgeFont = kit::interFont(badgeSize, 600);
    const QFontMetricsF badgeMetrics(badgeFont);
    // The extra 14 px leave 7 px on each side of the badge text. The width stays 0 without a badge
    // or in the narrow form, so the value then gets the full inner width.
    const double pillWidth =
        m_data.badge && !narrow ? badgeMetrics.horizontalAdvance(*m_data.badge) + 14.0 : 0.0;

    // The value scales down to the room left beside the pill.
    QFont value = kit::interFont(valueSize(m_data.compact), 700);
    const double room = std::max(1.0, inner - (pillWidth > 0 ? pillWidth + 6 : 0));
    QFontMetricsF valueMetrics(value);
    const double wide = kit::tabularTextWidth(valueMetrics, m_data.value);
    if (wide > room) {
        // Scales in proportion to the room: a 21 px value that is 90 px wide with 60 px of room
        // becomes 14 px. The size never goes below 8 px.
        value.setPixelSize(std::max(8, static_cast<int>(valueSize(m_data.compact) * room / wide)));
        // Font metrics do not follow later changes to the font, so they are taken again for the
        // new size; the pill's position depends on them.
        valueMetrics = QFontMetricsF(value);
    }
    painter.setFont(value);
    painter.setPen(m_data.valueColor);
    // Uses the ascent of the unscaled font, so a shrunken value sits on the same baseline as the
    // full-size values in tiles of the same kind.
    const double baseline =
        y + QFontMetricsF(kit::interFont(valueSize(m_data.compact), 700)).ascent();
    kit::drawTabularText(painter, QPointF(pad, baseline), m_data.value);

    if (!m_data.badge) {
        return;
    }
    painter.setFont(badgeFont);
    if (narrow) {
        painter.setPen(badgeColor);
        painter.drawText(QPointF(pad, baseline + 2 + badgeMetrics.ascent()),
                         badgeMetrics.elidedText(*m_data.badge, Qt::ElideRight, inner));
        return;
    }
    // Measured with the final font, so the pill follows the value as drawn, 6 px after its end.
    const double valueWidth = kit::tabularTextWidth(valueMetrics, m_data.value);
    const double pillHeight = badgeMetrics.height() + 4;
    // The pill's vertical centre lies 1 px above the middle of the value's ascent.
    const QRectF pill(pad + valueWidth + 6,
                      baseline - valueMetrics.ascent() / 2 - pillHeight / 2 - 1,
                      pillWidth,
                      pillHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kit::withOpacityScaled(badgeColor, 0.12));
    painter.drawRoundedRect(pill, pillHeight / 2, pillHeight / 2);
    painter.setPen(badgeColor);
    painter.drawText(pill, Qt::AlignCenter, *m_data.badge);
}

} // namespace tavrolo::home
