/*
 * Paints a list of labelled bars in a single widget and shows a detail pill over the hovered row.
 * Mouse moves, presses and leaving all end in one setter, which schedules a repaint when the
 * hovered index changes. Painting recomputes the geometry from the current width, while the height
 * stays the one given at construction. Colours are read from the theme at each paint.
 */
#include "screens/common_components/query_widgets/bar_list/tavrolo_bar_row_list.h"

#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tavrolo::query_widgets {

namespace {

bool isDark()
{
    return kit::ThemeService::current().brightness() == kit::Brightness::Dark;
}

QFont styleFont(int weight, double pixelSize = 11.0)
{
    kit::TextStyle style;
    style.pixelSize = pixelSize;
    style.weight = weight;
    return style.font();
}

/// The label wrapped into at most two lines, its font shrunk until it fits the column.
void drawLabel(QPainter &painter, const QRectF &box, const QString &text, int weight)
{
    double size = 11.0;
    QFont font = styleFont(weight, size);
    // Measures against an almost unlimited height so that wrapping alone decides the line count.
    // At a line height of 14 the limit is 31.8 px, which admits two lines but not three. The width
    // test catches a single word too long to wrap.
    const auto fits = [&](const QFont &candidate) {
        const QFontMetricsF metrics(candidate);
        const QRectF needed = metrics.boundingRect(
            QRectF(0, 0, box.width(), 1e6), Qt::TextWordWrap | Qt::AlignLeft, text);
        return needed.height() <= std::min(box.height(), metrics.height() * 1.1 * 2 + 1)
               && needed.width() <= box.width() + 0.5;
    };
    // Shrinks from 11 px in steps of 0.5; at 7 px the label is drawn whether it fits or not.
    while (size > 7.0 && !fits(font)) {
        size -= 0.5;
        font = styleFont(weight, size);
    }
    painter.setFont(font);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
}

} // namespace

// The rows are put in display order once, here, so every index used later is a display position
// and needs no reversing.
TavroloBarRowList::TavroloBarRowList(std::vector<TavroloBarRow> rows,
                                     double height,
                                     bool reverse,
                                     QWidget *parent)
    : QWidget(parent)
    , m_rows(barRowsInDisplayOrder(std::move(rows), reverse))
    , m_height(height)
{
    // Without tracking, Qt sends move events only while a button is held, and plain hovering would
    // show nothing.
    setMouseTracking(true);
    // The widget takes whole pixels while the rows use the exact height: 100.5 gives a 101 px
    // widget whose last half pixel belongs to no row.
    setFixedHeight(static_cast<int>(std::ceil(height)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TavroloBarRowList::sizeHint() const
{
    return {320, static_cast<int>(std::ceil(m_height))};
}

// Returning early on an unchanged index saves a repaint for each mouse move within the same row.
void TavroloBarRowList::setHovered(std::optional<int> index)
{
    if (m_hovered == index)
        return;
    m_hovered = index;
    update();
}

void TavroloBarRowList::mouseMoveEvent(QMouseEvent *event)
{
    setHovered(barRowAt(event->position().y(), m_height, static_cast<int>(m_rows.size())));
}

// A mouse has usually hovered the row already, so a press there hides the pill until the next
// move. A tap without a preceding move shows it. Presses outside the rows change nothing.
void TavroloBarRowList::mousePressEvent(QMouseEvent *event)
{
    const auto tapped = barRowAt(event->position().y(), m_height, static_cast<int>(m_rows.size()));
    if (tapped)
        setHovered(hoveredAfterTap(m_hovered, *tapped));
}

// No move event follows once the pointer is outside, so the hover has to be cleared here.
void TavroloBarRowList::leaveEvent(QEvent *)
{
    setHovered(std::nullopt);
}

void TavroloBarRowList::paintEvent(QPaintEvent *)
{
    if (m_rows.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
        paintRow(painter, i);
    // Drawn after all the rows, as the pill may reach over its neighbours and would otherwise be
    // painted over.
    if (m_hovered && *m_hovered < static_cast<int>(m_rows.size()))
        paintPill(painter, *m_hovered);
}

// Layers go from back to front: hover tint, track, fill, then the texts. The order matters because
// the tint and the track are translucent and the fill has to cover the track.
void TavroloBarRowList::paintRow(QPainter &painter, int index)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const TavroloBarRow &row = m_rows[static_cast<std::size_t>(index)];
    const int count = static_cast<int>(m_rows.size());
    const BarRowGeometry geometry = barRowGeometry(width(), m_height, count, index, row.fraction);
    const bool hovered = m_hovered == index;
    const bool dark = isDark();
    painter.setPen(Qt::NoPen);
    if (hovered) {
        painter.setBrush(dark ? kit::withOpacity(Qt::white, 0.05)
                              : kit::withOpacity(Qt::black, 0.04));
        painter.drawRoundedRect(geometry.row, 6, 6);
    }
    painter.setBrush(dark ? kit::withOpacity(Qt::white, 0.06) : kit::withOpacity(Qt::black, 0.05));
    painter.drawRoundedRect(geometry.track, 4, 4);
    if (geometry.fill.width() > 0.0) {
        // Hovered and highlighted bars are fully opaque, the others slightly faded.
        painter.setBrush(kit::withOpacity(row.color, hovered || row.highlight ? 1.0 : 0.85));
        painter.drawRoundedRect(geometry.fill, 4, 4);
    }

    const QColor text = tokens.app.scheme.onSurface;
    painter.setPen(text);
    drawLabel(painter, geometry.label, row.label, row.highlight ? 700 : 500);

    const QFont valueFont = styleFont(row.highlight ? 700 : 400);
    const QFontMetricsF valueMetrics(valueFont);
    // The gap is part of the suffix, so it is measured and placed with it.
    QString suffix = row.valueSuffix ? QStringLiteral("  ") + *row.valueSuffix : QString();
    const double suffixWidth = valueMetrics.horizontalAdvance(suffix);
    // The suffix keeps its full width and the value gives way: in an 80 px column a 30 px suffix
    // leaves 50 px before the value is elided. A suffix wider than the column leaves the value no
    // room.
    const double valueRoom = std::max(0.0, geometry.value.width() - suffixWidth);
    const QString value = valueMetrics.elidedText(row.value, Qt::ElideRight, valueRoom);
    const double valueWidth = valueMetrics.horizontalAdvance(value);
    const double right = geometry.value.right();
    painter.setFont(valueFont);
    // Value and suffix are drawn separately because their colours differ. Each starts at a
    // computed left edge so that the pair ends at the column's right edge; the extra pixel keeps
    // rounding from clipping the last glyph.
    painter.drawText(QRectF(right - suffixWidth - valueWidth,
                            geometry.value.top(),
                            valueWidth + 1,
                            geometry.value.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     value);
    if (!suffix.isEmpty()) {
        painter.setPen(kit::withOpacity(text, 0.6));
        painter.drawText(QRectF(right - suffixWidth,
                                geometry.value.top(),
                                suffixWidth + 1,
                                geometry.value.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         suffix);
    }
}

// Sizes the pill to its widest line, centres it on the row's track and draws shadow, body and
// texts in that order. It needs a valid index, which paintEvent checks beforehand.
void TavroloBarRowList::paintPill(QPainter &painter, int index)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const TavroloBarRow &row = m_rows[static_cast<std::size_t>(index)];
    const BarRowGeometry geometry =
        barRowGeometry(width(), m_height, static_cast<int>(m_rows.size()), index, row.fraction);
    const QFont titleFont = styleFont(600);
    const QFont detailFont = styleFont(400);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF detailMetrics(detailFont);
    const QStringList detailLines = row.hoverDetail ? row.hoverDetail->split(u'\n') : QStringList();
    // Text may use the track width less 16 px, so a 212 px track allows 196. The floor of 80 keeps
    // 64 px for text even when the track has shrunk to nothing.
    const double maxWidth = std::max(80.0, geometry.track.width());
    double contentWidth = titleMetrics.horizontalAdvance(row.hoverTitle);
    for (const QString &line : detailLines)
        contentWidth = std::max(contentWidth, detailMetrics.horizontalAdvance(line));
    contentWidth = std::min(contentWidth, maxWidth - 16.0);
    const double height =
        8.0 + titleMetrics.height() + detailLines.size() * detailMetrics.height() + 8.0;
    const double pillWidth = contentWidth + 20.0;
    double left = geometry.track.center().x() - pillWidth / 2.0;
    // Keeps the pill within the widget's sides. The inner max stops the upper bound from falling
    // below zero, which std::clamp does not allow; a pill wider than the widget starts at its left
    // edge.
    left = std::clamp(left, 0.0, std::max(0.0, width() - pillWidth));
    const QRectF pill(left, geometry.track.center().y() - height / 2.0, pillWidth, height);
    const bool dark = isDark();
    painter.setPen(Qt::NoPen);
    // Imitates a soft shadow with three stacked translucent shapes, the largest and faintest
    // first. They are shifted down by 2 px, so ring 3 reaches 1 px above the pill and 5 px below
    // it.
    for (int ring = 3; ring >= 1; --ring) {
        painter.setBrush(kit::withOpacity(Qt::black, (dark ? 0.12 : 0.05) / ring));
        painter.drawRoundedRect(
            pill.adjusted(-ring, -ring + 2, ring, ring + 2), 8 + ring, 8 + ring);
    }
    // An invalid card colour falls back to the scheme's surface, so the pill is still filled and
    // hides the row beneath.
    painter.setBrush(tokens.app.card.background.isValid() ? tokens.app.card.background
                                                          : tokens.app.scheme.surface);
    painter.setPen(QPen(tokens.app.scheme.outlineVariant, 0.6));
    painter.drawRoundedRect(pill, 8, 8);
    const QColor text = tokens.app.scheme.onSurface;
    painter.setPen(text);
    painter.setFont(titleFont);
    // Starts below the 8 px top padding and moves down by each line's height, matching the sum
    // used for the pill's height.
    double y = pill.top() + 8.0;
    painter.drawText(QRectF(pill.left() + 10, y, contentWidth, titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(row.hoverTitle, Qt::ElideRight, contentWidth));
    y += titleMetrics.height();
    painter.setFont(detailFont);
    painter.setPen(kit::withOpacity(text, 0.8));
    for (const QString &line : detailLines) {
        painter.drawText(QRectF(pill.left() + 10, y, contentWidth, detailMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         line);
        y += detailMetrics.height();
    }
}

} // namespace tavrolo::query_widgets
