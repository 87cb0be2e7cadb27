/*
 * Paints a legend as a table and keeps one bare child widget per row that only marks where the row
 * stands. setSeries flattens the series into entries, then rebuilds the markers. Painting asks
 * layoutRichLegend for columns and row counts at the current width, while the markers and the size
 * hint ask for a layout without a width. placeRows and paintEvent step down by the same metrics,
 * so a change to the vertical spacing has to be made in both.
 */
#include "ui_kit/charts/rich_legend_widget.h"

#include "core/widget_spec/attempt_to_parse_enum.h"
#include "ui_kit/charts/legend_glyph_painter.h"
#include "ui_kit/charts/legend_style.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tavrolo::charts {

using chart_core::LegendStatistic;
using RichMetrics = chart_core::RichLegendMetrics;

namespace {

// Only a starting width for layouts. The horizontal policy is Expanding, while the Fixed vertical
// policy makes the hinted height binding.
constexpr int defaultLegendWidth = 300;

// Leaves its font and pen set on the painter, so whatever is drawn afterwards has to set its own.
void drawRightAligned(QPainter &painter,
                      const QRectF &box,
                      const QString &text,
                      const kit::TextStyle &style)
{
    painter.setFont(style.font());
    painter.setPen(style.color);
    // Measured from the painter after setFont, so the text is shortened with the same font that
    // draws it.
    const QFontMetricsF metrics(painter.font());
    painter.drawText(box,
                     Qt::AlignRight | Qt::AlignVCenter,
                     metrics.elidedText(text, Qt::ElideRight, box.width()));
}

// Counts columns back from the right edge, so the last one ends exactly at the width. With width
// 300 and three columns of 50, column 0 starts at 150 and column 2 at 250. The column must not
// exceed the layout's column count, because the subtraction is unsigned and would wrap.
QRectF columnBox(const chart_core::RichLegendLayout &layout,
                 std::size_t column,
                 double width,
                 double top,
                 double height)
{
    const double left =
        width - layout.columnWidth * static_cast<double>(layout.columns.size() - column);
    return {left, top, layout.columnWidth, height};
}

} // namespace

RichLegendWidget::RichLegendWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("graph-rich-legend"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RichLegendWidget::setSeries(const std::vector<chart_core::TavroloVariableWithData> &series,
                                 widget_spec::GraphLegendStyle style,
                                 std::optional<int> maxRows)
{
    m_entries = chart_core::flattenLegendSeries(series);
    m_style = style;
    m_maxRows = maxRows;
    // Reads the entries, the style and the row limit, so all three must be stored before this
    // call.
    rebuildRows();
    // The hinted height follows the number of rows, so the parent layout has to ask for it again.
    updateGeometry();
    update();
}

chart_core::RichLegendLayout RichLegendWidget::legendLayout() const
{
    return chart_core::layoutRichLegend(
        static_cast<int>(m_entries.size()), static_cast<double>(width()), m_maxRows);
}

// The entry is an index into the flattened entries, not into the series passed to setSeries. An
// index out of range throws, and so does a negative one, which turns into a huge unsigned value.
QString RichLegendWidget::statisticText(int entry, LegendStatistic statistic) const
{
    const auto &one = m_entries.at(static_cast<std::size_t>(entry));
    return chart_core::legendValueText(one.variable.metric,
                                       chart_core::legendStatisticValue(one, statistic));
}

QSize RichLegendWidget::sizeHint() const
{
    if (m_entries.empty())
        return {0, 0};
    // Laid out without a width, so the hint does not depend on the size the widget has at the
    // moment. The height is rounded up to keep a fractional last row from being cut.
    const auto layout =
        chart_core::layoutRichLegend(static_cast<int>(m_entries.size()), std::nullopt, m_maxRows);
    return {defaultLegendWidth, static_cast<int>(std::ceil(layout.height()))};
}

// Replaces all row markers. The old ones are deleted at once and the list cleared, so placeRows
// never meets a deleted widget.
void RichLegendWidget::rebuildRows()
{
    qDeleteAll(m_rows);
    m_rows.clear();
    const auto layout =
        chart_core::layoutRichLegend(static_cast<int>(m_entries.size()), std::nullopt, m_maxRows);
    // The name's length is passed along with its data, so the conversion does not rely on a
    // terminating zero.
    const QString style =
        QString::fromLatin1(widget_spec::enumName(m_style).data(),
                            static_cast<qsizetype>(widget_spec::enumName(m_style).size()));
    for (int i = 0; i < layout.shownRows; ++i) {
        auto *row = new QWidget(this);
        row->setObjectName(QStringLiteral("legend-item-%1-%2").arg(style).arg(i));
        // Lets mouse events through to the legend beneath, which also paints the row's content.
        row->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_rows.push_back(row);
    }
    // Appended last, so placeRows puts it in the slot right below the shown entries, where
    // paintEvent writes the count.
    if (layout.hiddenRows > 0) {
        auto *more = new QWidget(this);
        more->setObjectName(QStringLiteral("legend-more"));
        more->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_rows.push_back(more);
    }
    placeRows();
    // Children added to a parent that is already visible stay hidden until they are shown.
    for (QWidget *row : m_rows)
        row->show();
}

void RichLegendWidget::placeRows()
{
    // Row i starts at the top padding plus the header height plus i row heights, as in paintEvent.
    // The geometry is rounded to whole pixels, so a marker can differ from the painted row by a
    // fraction of a pixel.
    double top = RichMetrics::topPadding + RichMetrics::headerHeight;
    for (QWidget *row : m_rows) {
        row->setGeometry(QRectF(0, top, width(), RichMetrics::rowHeight).toRect());
        top += RichMetrics::rowHeight;
    }
}

void RichLegendWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The number of markers was settled without a width, so a resize only has to move and stretch
    // them.
    placeRows();
}

void RichLegendWidget::paintEvent(QPaintEvent * /*event*/)
{
    // Without entries the column titles are left out too, which fits the zero size hint.
    if (m_entries.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const LegendLook look = LegendLook::current();
    // Computed once per paint and handed to each row, so the titles and the values share the same
    // columns.
    const auto layout = legendLayout();
    const double w = width();
    double top = RichMetrics::topPadding;
    for (std::size_t c = 0; c < layout.columns.size(); ++c)
        drawRightAligned(painter,
                         columnBox(layout, c, w, top, RichMetrics::headerHeight),
                         chart_core::legendStatisticTitle(layout.columns[c]),
                         look.faintStatistic);
    top += RichMetrics::headerHeight;
    for (int i = 0; i < layout.shownRows; ++i, top += RichMetrics::rowHeight)
        paintEntryRow(painter, layout, i, top);
    // The loop has left top just below the last shown row. With 3 hidden rows this slot reads "+3
    // more".
    if (layout.hiddenRows > 0) {
        painter.setFont(look.faint.font());
        painter.setPen(look.faint.color);
        painter.drawText(
            QRectF(
                RichMetrics::moreIndent, top, w - RichMetrics::moreIndent, RichMetrics::rowHeight),
            Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("+%1 more").arg(layout.hiddenRows));
    }
}

// The index is not checked here. It must stay below the entry count, which paintEvent expects from
// the layout's shownRows.
void RichLegendWidget::paintEntryRow(QPainter &painter,
                                     const chart_core::RichLegendLayout &layout,
                                     int index,
                                     double top) const
{
    const LegendLook look = LegendLook::current();
    const auto &entry = m_entries[static_cast<std::size_t>(index)];
    const double w = width();
    // The shift applies to the glyph alone. Without the restore, the name and the values below
    // would be moved down as well.
    painter.save();
    // Centres the glyph in the row: a row of 20 and a glyph of 10 would give an offset of 5.
    painter.translate(0, top + (RichMetrics::rowHeight - RichMetrics::glyphHeight) / 2);
    LegendGlyphPainter(chart_core::legendGlyphFor(entry.variable.type),
                       legendSeriesColor(entry.variable.color))
        .paint(painter, {RichMetrics::glyphWidth, RichMetrics::glyphHeight});
    painter.restore();
    const double nameLeft = RichMetrics::glyphWidth + RichMetrics::glyphGap;
    // The left edge of column 0, so a long name is shortened before it reaches the statistics.
    const double nameRight = w - layout.columnWidth * static_cast<double>(layout.columns.size());
    painter.setFont(look.name.font());
    painter.setPen(look.name.color);
    // When the columns take up the whole width, the name gets an empty box rather than one of
    // negative width.
    const QRectF nameBox(
        nameLeft, top, std::max(0.0, nameRight - nameLeft), RichMetrics::rowHeight);
    painter.drawText(nameBox,
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(painter.font())
                         .elidedText(chart_core::legendDisplayName(entry.variable),
                                     Qt::ElideRight,
                                     nameBox.width()));
    for (std::size_t c = 0; c < layout.columns.size(); ++c)
        drawRightAligned(painter,
                         columnBox(layout, c, w, top, RichMetrics::rowHeight),
                         statisticText(index, layout.columns[c]),
                         look.statistic);
}

} // namespace tavrolo::charts
