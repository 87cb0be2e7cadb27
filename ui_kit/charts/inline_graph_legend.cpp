/*
 * Draws a legend on one row, left to right, by moving a left edge past each glyph, name and gap.
 * setSeries flattens the series into entries, and their number picks the form: nothing for none,
 * name and average for one, a row of items with a count of the hidden ones for several. The
 * measuring in sizeHint and fittingItems uses the same fonts and gaps as the painting, so a change
 * to one has to be made in the other.
 */
#include "ui_kit/charts/inline_graph_legend.h"

#include "ui_kit/chart_core/chart_legend.h"
#include "ui_kit/charts/legend_glyph_painter.h"
#include "ui_kit/charts/legend_style.h"
#include "ui_kit/kit/painting.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tavrolo::charts {

using InlineMetrics = chart_core::InlineLegendMetrics;

namespace {

QString hiddenIndicator(int hidden)
{
    return QStringLiteral("+%1").arg(hidden);
}

// Centres the text's ascent and descent in the row: the top is (height - ascent - descent) / 2 and
// the baseline lies one ascent below. In a row 20 high, an ascent of 12 and a descent of 4 put it
// at 14.
double baselineIn(const QFontMetricsF &metrics)
{
    return (InlineMetrics::height + metrics.ascent() - metrics.descent()) / 2;
}

void paintGlyph(QPainter &painter, double left, const widget_spec::TavroloVariable &variable)
{
    // The glyph painter draws into a box at the origin, so the origin is moved here and put back
    // for the text that follows.
    painter.save();
    painter.translate(left, (InlineMetrics::height - InlineMetrics::glyphHeight) / 2);
    LegendGlyphPainter(chart_core::legendGlyphFor(variable.type), legendSeriesColor(variable.color))
        .paint(painter, {InlineMetrics::glyphWidth, InlineMetrics::glyphHeight});
    painter.restore();
}

// Draws the name elided into the width from left; returns where it ends.
double paintName(QPainter &painter, double left, double width, const QString &name)
{
    const QFontMetricsF metrics(painter.font());
    const QString shown = metrics.elidedText(name, Qt::ElideRight, std::max(0.0, width));
    painter.drawText(QPointF(left, baselineIn(metrics)), shown);
    // The advance of the elided text is returned, not the width allowed, so what comes next
    // follows a short name closely.
    return left + metrics.horizontalAdvance(shown);
}

} // namespace

InlineGraphLegend::InlineGraphLegend(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("graph-inline-legend"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void InlineGraphLegend::setSeries(const std::vector<chart_core::TavroloVariableWithData> &series,
                                  bool valueOnly)
{
    m_entries = chart_core::flattenLegendSeries(series);
    m_valueOnly = valueOnly;
    // The size hint depends on the entries and on valueOnly, so the parent layout has to ask for
    // it again.
    updateGeometry();
    update();
}

// Empty unless there is exactly one entry, as an average is shown for a lone series only.
QString InlineGraphLegend::valueText() const
{
    if (m_entries.size() != 1)
        return {};
    return QStringLiteral("avg ") + chart_core::legendAverageText(m_entries.front());
}

// Measures each full name and leaves the choice to fitInlineLegendItems. The callback gives the
// width of the "+k" text for a given number of hidden items, since that text grows with its
// digits.
int InlineGraphLegend::fittingItems(std::optional<double> width) const
{
    const LegendLook look = LegendLook::current();
    const QFontMetricsF names(look.name.font());
    const QFontMetricsF values(look.faint.font());
    std::vector<double> widths;
    for (const auto &entry : m_entries)
        widths.push_back(names.horizontalAdvance(chart_core::legendDisplayName(entry.variable)));
    return chart_core::fitInlineLegendItems(
        widths,
        [&values](int hidden) { return kit::tabularTextWidth(values, hiddenIndicator(hidden)); },
        width);
}

int InlineGraphLegend::shownItems() const
{
    return fittingItems(static_cast<double>(width()));
}

QSize InlineGraphLegend::sizeHint() const
{
    if (m_entries.empty())
        return {0, 0};
    const LegendLook look = LegendLook::current();
    const QFontMetricsF names(look.name.font());
    double width = 0.0;
    if (m_entries.size() == 1) {
        if (!m_valueOnly)
            width += InlineMetrics::glyphWidth + InlineMetrics::glyphGap
                     + names.horizontalAdvance(chart_core::legendDisplayName(m_entries[0].variable))
                     + InlineMetrics::nameGap;
        width += kit::tabularTextWidth(QFontMetricsF(look.faint.font()), valueText());
    } else {
        // The item gap stands between items only, so three entries count three glyphs and names
        // but two gaps.
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            width +=
                (i > 0 ? InlineMetrics::itemGap : 0.0) + InlineMetrics::glyphWidth
                + InlineMetrics::glyphGap
                + names.horizontalAdvance(chart_core::legendDisplayName(m_entries[i].variable));
    }
    // Rounded up with one pixel to spare, so that a row given its hinted width does not elide for
    // want of a fraction: 120.3 becomes 122.
    return {static_cast<int>(std::ceil(width)) + 1, static_cast<int>(InlineMetrics::height)};
}

void InlineGraphLegend::paintEvent(QPaintEvent * /*event*/)
{
    if (m_entries.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (m_entries.size() == 1)
        paintSingle(painter);
    else
        paintSeveral(painter);
}

void InlineGraphLegend::paintSingle(QPainter &painter) const
{
    const LegendLook look = LegendLook::current();
    const QFontMetricsF values(look.faint.font());
    const QString value = valueText();
    const double valueWidth = kit::tabularTextWidth(values, value);
    double left = 0.0;
    if (!m_valueOnly) {
        paintGlyph(painter, left, m_entries[0].variable);
        left += InlineMetrics::glyphWidth + InlineMetrics::glyphGap;
        painter.setFont(look.name.font());
        painter.setPen(look.name.color);
        // The average's width is taken off before the name is drawn, so in a narrow row the name
        // is shortened first and the figures stay whole as long as they can.
        left = paintName(painter,
                         left,
                         width() - left - InlineMetrics::nameGap - valueWidth,
                         chart_core::legendDisplayName(m_entries[0].variable))
               + InlineMetrics::nameGap;
    }
    painter.setFont(look.faint.font());
    painter.setPen(look.faint.color);
    painter.save();
    // The value is not elided; where even it does not fit, the clip cuts it at the right edge.
    painter.setClipRect(QRectF(left, 0, std::max(0.0, width() - left), InlineMetrics::height));
    kit::drawTabularText(painter, QPointF(left, baselineIn(values)), value);
    painter.restore();
}

void InlineGraphLegend::paintSeveral(QPainter &painter) const
{
    const LegendLook look = LegendLook::current();
    const int shown = shownItems();
    const auto hidden = static_cast<int>(m_entries.size()) - shown;
    const QFontMetricsF values(look.faint.font());
    // Room for "+k" and the gap before it is held back from the names only when something is
    // hidden. With five entries and three shown, the names stop short of the space for "+2".
    const double indicatorRoom =
        hidden > 0 ? kit::tabularTextWidth(values, hiddenIndicator(hidden)) + InlineMetrics::itemGap
                   : 0.0;
    double left = 0.0;
    painter.setFont(look.name.font());
    painter.setPen(look.name.color);
    for (int i = 0; i < shown; ++i) {
        const auto &variable = m_entries[static_cast<std::size_t>(i)].variable;
        if (i > 0)
            left += InlineMetrics::itemGap;
        paintGlyph(painter, left, variable);
        left += InlineMetrics::glyphWidth + InlineMetrics::glyphGap;
        left = paintName(
            painter, left, width() - left - indicatorRoom, chart_core::legendDisplayName(variable));
    }
    if (hidden == 0)
        return;
    // When no item fits, "+k" stands alone at the left edge without a gap.
    if (shown > 0)
        left += InlineMetrics::itemGap;
    painter.setFont(look.faint.font());
    painter.setPen(look.faint.color);
    kit::drawTabularText(painter, QPointF(left, baselineIn(values)), hiddenIndicator(hidden));
}

} // namespace tavrolo::charts
