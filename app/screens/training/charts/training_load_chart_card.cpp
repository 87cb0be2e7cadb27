/*
 * Lays out and paints a card with a title, a bar-and-line plot, a date row and a child legend, and
 * follows the pointer over the plot. layout() computes the rectangles afresh from the current
 * width, inputs, fonts and legend; painting, hit testing and sizing go through it, so they agree
 * without cached geometry. New points and theme changes run through rebuildLegend(), which
 * replaces the legend before measuring because the height depends on it. Pointer moves change just
 * the hovered index and ask for a repaint. With fewer than two points a short message replaces
 * everything.
 */
#include "screens/training/charts/training_load_chart_card.h"

#include "common/date_format.h"
#include "l10n/l10n.h"
#include "screens/training/charts/chip_legend.h"
#include "screens/training/charts/training_load_chart_painter.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tavrolo::training_charts {

namespace {

constexpr QRgb materialBlue = 0xFF2196F3;
constexpr QRgb materialPurple = 0xFF9C27B0;
constexpr double titleGap = 0.0;
constexpr double dateGap = 2.0;
constexpr double cardLegendGap = 6.0;

bool isDarkCard()
{
    return kit::ThemeService::current().brightness() == kit::Brightness::Dark;
}

// A colour given in the inputs is used as it is; pastel mixing and opacity scaling apply to the
// fallbacks alone. The theme is read on each call, so painting picks up a theme switch by itself,
// whereas the legend is handed its colours when it is built.
TrainingLoadChartColors resolvedColors(const TrainingLoadChartCardInputs &inputs)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    const bool dark = isDarkCard();
    const auto pastel = [&](QRgb base) {
        return pastelAccent(QColor::fromRgba(base), scheme.surface, scheme.onSurface, dark);
    };
    return {.load = inputs.loadColor.value_or(pastel(materialBlue)),
            .shortTerm = inputs.shortTermColor.value_or(scheme.onSurfaceVariant),
            .longTerm = inputs.longTermColor.value_or(
                kit::withOpacityScaled(pastel(materialPurple), dark ? 0.85 : 0.9)),
            .baseline = scheme.outlineVariant,
            .ringFill =
                inputs.embedded ? scheme.surface : kit::withOpacityScaled(scheme.onSurface, 0.05),
            .hoverLine = scheme.outline};
}

// The margins are in the order left, top, right, bottom. Embedded wins over compact: a compact
// embedded card still gets 2, 4, 2, 0, while a compact one with its own frame gets 8, 8, 8, 6.
QMarginsF padding(const TrainingLoadChartCardInputs &inputs)
{
    if (inputs.embedded) {
        return {2, 4, 2, 0};
    }
    const double side = inputs.compact ? 8 : 10;
    return {side, side, side, 6};
}

const kit::TextStyle &labelStyle()
{
    return kit::ThemeService::current().app.text.labelSmall;
}

double lineHeight(const kit::TextStyle &style)
{
    return std::ceil(QFontMetricsF(style.font()).height());
}

common::DateFormat rowDateFormat()
{
    const auto active = l10n::L10n::active();
    return common::DateFormat(u"MMMd", active ? std::optional(active->language()) : std::nullopt);
}

} // namespace

// One pass of measurements in card coordinates. While the message shows, the rectangles stay empty
// and just the height is set; the legend rectangle is also empty when there is no legend widget.
struct TrainingLoadChartCard::Layout
{
    QRectF title;
    QRectF plot;
    QRectF dates;
    QRectF legend;
    double height = 0.0;
};

TrainingLoadChartCard::TrainingLoadChartCard(TrainingLoadChartCardInputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("trainingLoadChartCard"));
    // Without tracking, Qt sends move events only while a button is held, and a plain hover would
    // show nothing.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    rebuildLegend();
    // The legend's colours date from its construction, so a theme change has to build it again.
    // Passing `this` as the context drops the connection when the card is destroyed.
    if (const auto theme = kit::ThemeService::registered()) {
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] { rebuildLegend(); });
    }
}

void TrainingLoadChartCard::setPoints(std::vector<TrainingLoadChartPoint> points)
{
    m_inputs.points = std::move(points);
    // Crossing the two-point limit in either direction adds or removes the legend and changes the
    // height, so a repaint alone would not be enough.
    rebuildLegend();
}

void TrainingLoadChartCard::rebuildLegend()
{
    // The pointer is cleared at once because layout() below tests it, and in message or compact
    // mode no new legend takes its place. On the first call it is null, and deleting null does
    // nothing.
    delete m_legend;
    m_legend = nullptr;
    if (!showsMessage() && !m_inputs.compact) {
        const auto colors = resolvedColors(m_inputs);
        using chart_core::LegendGlyph;
        m_legend = new ChipLegend(
            {{.glyph = LegendGlyph::Bar, .color = colors.load, .label = m_inputs.loadLabel},
             {.glyph = LegendGlyph::SmoothLine,
              .color = colors.shortTerm,
              .label = m_inputs.shortTermLabel},
             {.glyph = LegendGlyph::SmoothLine,
              .color = colors.longTerm,
              .label = m_inputs.longTermLabel}},
            {.spacing = 12, .runSpacing = 6, .gap = 6},
            this);
        m_legend->show();
    }
    const Layout shape = layout();
    if (m_legend) {
        m_legend->setGeometry(shape.legend.toAlignedRect());
    }
    setFixedHeight(static_cast<int>(std::ceil(shape.height)));
    updateGeometry();
    update();
}

TrainingLoadChartCard::Layout TrainingLoadChartCard::layout() const
{
    Layout shape;
    if (showsMessage()) {
        shape.height = lineHeight(kit::ThemeService::current().app.text.bodySmall) + 16;
        return shape;
    }
    const QMarginsF pad = padding(m_inputs);
    const double inner = std::max(0.0, width() - pad.left() - pad.right());
    const double text = lineHeight(labelStyle());
    // y runs down the card as the parts are stacked. With 15 px text, a plot of 120, the full
    // framed margins and a 15 px legend, the title starts at 10, the plot at 25, the dates at 147
    // and the legend at 168, and the height is 183 + 6 = 189.
    double y = pad.top();
    shape.title = QRectF(pad.left(), y, inner, text);
    y += text + titleGap;
    shape.plot = QRectF(pad.left(), y, inner, m_inputs.height);
    y += m_inputs.height + dateGap;
    shape.dates = QRectF(pad.left(), y, inner, text);
    y += text;
    if (m_legend) {
        y += cardLegendGap;
        const double legendHeight = m_legend->heightForWidth(static_cast<int>(inner));
        shape.legend = QRectF(pad.left(), y, inner, legendHeight);
        y += legendHeight;
    }
    shape.height = y + pad.bottom();
    return shape;
}

QRectF TrainingLoadChartCard::plotArea() const
{
    return layout().plot;
}

std::vector<int> TrainingLoadChartCard::dateLabelIndices() const
{
    if (showsMessage()) {
        return {};
    }
    return trainingLoadDateLabelIndices(static_cast<int>(m_inputs.points.size()),
                                        layout().dates.width());
}

std::optional<QRectF> TrainingLoadChartCard::tooltipRect() const
{
    const QRectF area = plotArea();
    const auto plot = trainingLoadPlot(m_inputs.points, area.size());
    // The hovered index outlives setPoints(), so after a change from 30 days to 10 an index of 20
    // yields no box until the pointer moves.
    if (!m_hoverIndex || *m_hoverIndex >= plot.count || plot.w <= 0.0 || showsMessage()) {
        return std::nullopt;
    }
    const double rowHeight = lineHeight(labelStyle());
    // Top padding, date row, gap, three value rows with two gaps between them, bottom padding: 15
    // px rows give 8 + 15 + 6 + 45 + 4 + 8 = 86. paintTooltip() steps through the same numbers, so
    // a change must be made in both places.
    const double height = 8 + rowHeight + 6 + 3 * rowHeight + 2 * 2 + 8;
    return QRectF(area.left() + plot.tooltipLeft(*m_hoverIndex, area.width()),
                  area.top() + 6,
                  trainingLoadTooltipWidth,
                  height);
}

QSize TrainingLoadChartCard::sizeHint() const
{
    return {360, static_cast<int>(std::ceil(layout().height))};
}

void TrainingLoadChartCard::hoverAt(double plotX)
{
    const QRectF area = plotArea();
    const auto index =
        trainingLoadPlot(m_inputs.points, area.size()).hoverIndexAt(plotX, area.width());
    // Moves that stay nearest to the same day change nothing and cost no repaint.
    if (index != m_hoverIndex) {
        m_hoverIndex = index;
        update();
    }
}

void TrainingLoadChartCard::clearHover()
{
    if (m_hoverIndex) {
        m_hoverIndex.reset();
        update();
    }
}

void TrainingLoadChartCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const Layout shape = layout();
    if (m_legend) {
        m_legend->setGeometry(shape.legend.toAlignedRect());
    }
    // Setting the height here can trigger another resize event. It settles because layout()
    // depends on the width and not on the height, so the second pass arrives at the same value.
    setFixedHeight(static_cast<int>(std::ceil(shape.height)));
}

void TrainingLoadChartCard::mouseMoveEvent(QMouseEvent *event)
{
    const QRectF area = plotArea();
    // Positions over the title or the dates clear the hover instead of snapping to the nearest
    // day. hoverAt() then gets an x counted from the plot's left edge, not the card's.
    if (showsMessage() || !area.contains(event->position())) {
        clearHover();
        return;
    }
    hoverAt(event->position().x() - area.left());
}

void TrainingLoadChartCard::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    clearHover();
}

void TrainingLoadChartCard::paintFrame(QPainter &painter) const
{
    if (m_inputs.embedded) {
        return;
    }
    const QColor onSurface = kit::ThemeService::current().app.scheme.onSurface;
    QPainterPath frame;
    // A 1 px stroke is centred on its path, so the half-pixel inset keeps it inside the widget and
    // on whole pixels along the sides; without it the outer half would be clipped.
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(frame, kit::withOpacityScaled(onSurface, 0.05));
    painter.strokePath(frame, QPen(kit::withOpacityScaled(onSurface, 0.1), 1.0));
}

void TrainingLoadChartCard::paintDates(QPainter &painter, const QRectF &row) const
{
    const auto indices =
        trainingLoadDateLabelIndices(static_cast<int>(m_inputs.points.size()), row.width());
    const common::DateFormat format = rowDateFormat();
    const QFontMetricsF metrics(labelStyle().font());
    // The gap between labels depends on all the widths together, so the texts are measured first
    // and drawn in a second loop.
    std::vector<QString> texts;
    std::vector<double> widths;
    for (const int index : indices) {
        texts.push_back(format.format(m_inputs.points[static_cast<std::size_t>(index)].date));
        widths.push_back(kit::tabularTextWidth(metrics, texts.back()));
    }
    const auto lefts = spreadLabelLefts(widths, row.width());
    painter.setFont(labelStyle().font());
    painter.setPen(kit::ThemeService::current().app.scheme.onSurfaceVariant);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        kit::drawTabularText(
            painter, QPointF(row.left() + lefts[i], row.top() + metrics.ascent()), texts[i]);
    }
}

void TrainingLoadChartCard::paintTooltip(QPainter &painter, const QRectF &box, int index) const
{
    const auto &theme = kit::ThemeService::current();
    const auto &scheme = theme.app.scheme;
    const TrainingLoadChartPoint &point = m_inputs.points[static_cast<std::size_t>(index)];
    QPainterPath card;
    card.addRoundedRect(box, 8, 8);
    // One soft shadow below the card.
    painter.fillPath(card.translated(0, 6), QColor(0, 0, 0, 13));
    painter.fillPath(card.translated(0, 3), QColor(0, 0, 0, 13));
    painter.fillPath(card, kit::withOpacityScaled(scheme.surface, 0.96));
    painter.strokePath(card, QPen(kit::withOpacityScaled(scheme.onSurface, 0.12), 1.0));

    const QRectF content = box.adjusted(10, 8, -10, -8);
    const QFont font = labelStyle().font();
    const QFontMetricsF metrics(font);
    const double rowHeight = std::ceil(metrics.height());
    painter.setFont(font);
    painter.setPen(scheme.onSurfaceVariant);
    const QString date = metrics.elidedText(
        common::DateFormat(u"EEE d MMM").format(point.date), Qt::ElideRight, content.width());
    kit::drawTabularText(painter, QPointF(content.left(), content.top() + metrics.ascent()), date);

    const auto colors = resolvedColors(m_inputs);

    const struct
    {
        QColor color;
        const QString &label;
        double value;
    } rows[] = {{colors.load, m_inputs.loadLabel, point.load},
                {colors.shortTerm, m_inputs.shortTermLabel, point.shortTerm},
                {colors.longTerm, m_inputs.longTermLabel, point.longTerm}};

    QFont bold = labelStyle().withWeight(700).font();
    const QFontMetricsF boldMetrics(bold);
    double y = content.top() + rowHeight + 6;
    for (const auto &row : rows) {
        const QString value = QString::number(std::llround(row.value));
        const double valueWidth = kit::tabularTextWidth(boldMetrics, value);
        const double middle = y + rowHeight / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(row.color);
        painter.drawEllipse(QRectF(content.left(), middle - 4, 8, 8));
        const double labelLeft = content.left() + 8 + 6;
        // The label gets what the dot, the value and the gaps leave: in a 148 px wide content box
        // a 20 px value leaves 148 − 20 − 8 − 14 = 106 px. The value is drawn whole and a long
        // label is elided; a negative rest counts as 0.
        const double labelWidth = content.right() - valueWidth - 8 - labelLeft;
        painter.setFont(font);
        painter.setPen(scheme.onSurfaceVariant);
        painter.drawText(QPointF(labelLeft, y + metrics.ascent()),
                         metrics.elidedText(row.label, Qt::ElideRight, std::max(0.0, labelWidth)));
        painter.setFont(bold);
        painter.setPen(scheme.onSurface);
        kit::drawTabularText(
            painter, QPointF(content.right() - valueWidth, y + boldMetrics.ascent()), value);
        y += rowHeight + 2;
    }
}

void TrainingLoadChartCard::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (showsMessage()) {
        const kit::TextStyle &style = kit::ThemeService::current().app.text.bodySmall;
        painter.setFont(style.font());
        painter.setPen(style.color);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("No training load data"));
        return;
    }
    paintFrame(painter);
    const Layout shape = layout();
    const auto &scheme = kit::ThemeService::current().app.scheme;
    painter.setFont(labelStyle().font());
    painter.setPen(labelStyle().color.isValid() ? labelStyle().color : scheme.onSurface);
    const QFontMetricsF metrics(labelStyle().font());
    painter.drawText(QPointF(shape.title.left(), shape.title.top() + metrics.ascent()),
                     metrics.elidedText(m_inputs.title, Qt::ElideRight, shape.title.width()));
    const auto plot = trainingLoadPlot(m_inputs.points, shape.plot.size());
    painter.save();
    // paintTrainingLoadChart() works in coordinates that start at the plot area's corner. The
    // restore afterwards puts the dates and the tooltip back in card coordinates.
    painter.translate(shape.plot.topLeft());
    paintTrainingLoadChart(painter, plot, m_inputs.points, resolvedColors(m_inputs), m_hoverIndex);
    painter.restore();
    paintDates(painter, shape.dates);
    // A box exists only while the hovered index is set and in range, which makes the dereference
    // valid. Drawn last, the tooltip covers the plot, and the dates if it reaches them.
    if (const auto box = tooltipRect()) {
        paintTooltip(painter, *box, *m_hoverIndex);
    }
}

} // namespace tavrolo::training_charts
