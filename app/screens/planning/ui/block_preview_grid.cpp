/*
 * Draws a training block as a small calendar and answers which day lies under the mouse. The
 * painter, the hit test and the height calculation derive the cell edge from the width through
 * cellSize, so a change to the geometry must reach all three. Setting new layout data replaces
 * what they read, then asks for a new measurement and a repaint. The legend is wrapped by one
 * helper for both measuring and painting, so its reserved height matches its lines.
 */
#include "screens/planning/ui/block_preview_grid.h"

#include "ui_kit/kit/flow_positions.h"
#include "ui_kit/kit/theme_service.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace tavrolo::planning {
namespace {

// Pixel sizes shared by the measuring, painting and hit-test code. From top to bottom come the
// heading, the weekday labels, the week rows and the legend.
constexpr double headingHeight = 26;
constexpr double weekdayHeight = 20;
constexpr double gap = 4;
constexpr double maxCell = 40;
constexpr double legendLine = 22;
constexpr double legendSwatch = 12;
constexpr int legendGap = 14;

// Column 0 is Monday, so a row's seven slots must be filled Monday first.
const std::array<const char *, 7> weekdayLabels{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// Works on a copy, so the widget's own font stays as it was.
QFont sized(QFont font, int pixels, bool bold)
{
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

/// Where each legend entry starts, its swatch, label and trailing gap wrapped into lines of the
/// width.
std::vector<QPointF> legendCorners(const std::vector<BlockLegendEntry> &legend,
                                   const QFontMetrics &metrics,
                                   double width)
{
    std::vector<QSizeF> sizes;
    sizes.reserve(legend.size());
    // A label 40 pixels wide takes 12 + 6 + 40 + 14 = 72 pixels of its line.
    for (const BlockLegendEntry &entry : legend)
        sizes.emplace_back(legendSwatch + 6 + metrics.horizontalAdvance(entry.label) + legendGap,
                           legendLine);
    return kit::flowPositions(sizes, width, 0, 0);
}

} // namespace

BlockPreviewGrid::BlockPreviewGrid(QWidget *parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMouseTracking(true);
}

void BlockPreviewGrid::setLayoutData(BlockGridLayout layout)
{
    m_layout = std::move(layout);
    // The number of weeks and the legend both affect the height, so the parent layout has to ask
    // for it again.
    updateGeometry();
    update();
}

double BlockPreviewGrid::cellSize(int width) const
{
    // At 200 pixels a cell is (200 - 24) / 7, about 25.1. From 304 pixels up it stays at 40, and
    // below 80 it stays at 8, so the grid is then wider than the widget.
    return std::clamp((width - 6 * gap) / 7.0, 8.0, maxCell);
}

int BlockPreviewGrid::legendHeight(int width) const
{
    // The 12 pixel font must be the one paintEvent uses for the legend, or labels would wrap at
    // other places than measured here.
    const auto corners =
        legendCorners(m_layout.legend, QFontMetrics(sized(font(), 12, false)), width);
    // An empty legend keeps its one line.
    const double lastTop = corners.empty() ? 0 : corners.back().y();
    return static_cast<int>(lastTop + legendLine);
}

int BlockPreviewGrid::heightForWidth(int width) const
{
    const double cell = cellSize(width);
    const double rows = static_cast<double>(m_layout.rows.size());
    // Five weeks of 40 pixel cells give 26 + 20 + 5 * 44 + 4 = 270, and the legend's height is
    // added to that.
    return static_cast<int>(headingHeight + weekdayHeight + rows * (cell + gap) + gap)
           + legendHeight(width);
}

QSize BlockPreviewGrid::sizeHint() const
{
    const int width = static_cast<int>(7 * maxCell + 6 * gap);
    return {width, heightForWidth(width)};
}

const BlockGridCell *BlockPreviewGrid::cellAt(QPoint point) const
{
    const double cell = cellSize(width());
    const double top = headingHeight + weekdayHeight;
    // Checked before dividing, because the cast rounds towards zero: a point 10 pixels above the
    // first row would otherwise count as row 0.
    if (point.y() < top || point.x() < 0)
        return nullptr;
    // A step is a cell plus its gap, so the gap belongs to the cell before it: with 40 pixel
    // cells, x = 42 still gives column 0.
    const int row = static_cast<int>((point.y() - top) / (cell + gap));
    const int column = static_cast<int>(point.x() / (cell + gap));
    if (row < 0 || row >= static_cast<int>(m_layout.rows.size()) || column > 6)
        return nullptr;
    const auto &found =
        m_layout.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    // Points into m_layout, so it must not be kept past the next setLayoutData.
    return found ? &*found : nullptr;
}

bool BlockPreviewGrid::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // Over an empty slot or outside the grid, a tooltip still showing from another day is
        // taken away.
        if (const BlockGridCell *cell = cellAt(help->pos()))
            QToolTip::showText(help->globalPos(), cell->tooltip, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void BlockPreviewGrid::paintEvent(QPaintEvent *)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const QColor ink = tokens.app.scheme.onSurface;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double cell = cellSize(width());

    painter.setFont(sized(font(), 15, true));
    painter.setPen(ink);
    painter.drawText(
        QRectF(0, 0, width(), headingHeight), Qt::AlignLeft | Qt::AlignVCenter, m_layout.heading);

    painter.setFont(sized(font(), 11, false));
    QColor muted = ink;
    muted.setAlphaF(0.7);
    painter.setPen(muted);
    for (int column = 0; column < 7; ++column)
        painter.drawText(QRectF(column * (cell + gap), headingHeight, cell, weekdayHeight),
                         Qt::AlignCenter,
                         QString::fromLatin1(weekdayLabels[static_cast<std::size_t>(column)]));

    painter.setFont(sized(font(), 12, false));
    double y = headingHeight + weekdayHeight;
    for (const auto &week : m_layout.rows) {
        for (int column = 0; column < 7; ++column) {
            // An empty slot is left blank but keeps its column, so later days stay under their
            // weekday.
            const auto &day = week[static_cast<std::size_t>(column)];
            if (!day)
                continue;
            const QRectF box(column * (cell + gap), y, cell, cell);
            painter.setPen(Qt::NoPen);
            painter.setBrush(day->fill);
            painter.drawRoundedRect(box, 6, 6);
            // Dark digits on the light template colours; the rest fill follows the theme.
            QColor number = day->isRestDay ? ink : QColor(0x21, 0x21, 0x21);
            if (day->isRestDay)
                number.setAlphaF(0.4);
            painter.setPen(number);
            painter.drawText(box, Qt::AlignCenter, QString::number(day->date.day()));
        }
        y += cell + gap;
    }

    // The same extra gap that heightForWidth adds after the last week.
    y += gap;
    const QFontMetrics metrics(painter.font());
    const auto corners = legendCorners(m_layout.legend, metrics, width());
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const BlockLegendEntry &entry = m_layout.legend[i];
        const double x = corners[i].x();
        const double top = y + corners[i].y();
        const double textWidth = metrics.horizontalAdvance(entry.label);
        painter.setPen(Qt::NoPen);
        painter.setBrush(entry.color);
        // The swatch is centred in its line, (22 - 12) / 2 = 5 pixels below the top.
        painter.drawRoundedRect(
            QRectF(x, top + (legendLine - legendSwatch) / 2, legendSwatch, legendSwatch), 3, 3);
        painter.setPen(ink);
        painter.drawText(QRectF(x + legendSwatch + 6, top, textWidth + 2, legendLine),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         entry.label);
    }
}

} // namespace tavrolo::planning
