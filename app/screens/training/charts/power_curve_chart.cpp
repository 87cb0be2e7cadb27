/*
 * Stacks a hover plot, a row of duration labels and a legend into the power curve chart. The
 * constructor first prepares the series and their value range; without a range it stops at zero
 * size and creates no children. Otherwise one axis width, measured from the tick labels, goes to
 * the plot, the pointer mapping and the label row, so that their x positions agree. The plot's
 * callbacks read the prepared series and inputs from this widget each time they run.
 */
#include "screens/training/charts/power_curve_chart.h"

#include "screens/training/charts/hover_line_chart_area.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace tavrolo::training_charts {

namespace {

constexpr int durationRowHeight = 16;
constexpr int curveLegendGap = 6;

kit::TextStyle axisTextStyle()
{
    const auto &theme = kit::ThemeService::current();
    return theme.app.text.labelSmall.withSize(10).withColor(theme.app.scheme.onSurfaceVariant);
}

/// The duration labels under the plot, placed for the row's width.
class DurationRow final : public QWidget
{
public:
    DurationRow(double axisWidth, QWidget *parent)
        : QWidget(parent)
        , m_axisWidth(axisWidth)
    {
        setObjectName(QStringLiteral("powerCurveDurations"));
        setFixedHeight(durationRowHeight);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        const kit::TextStyle style = axisTextStyle();
        const QFont font = style.font();
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(style.color);
        // Worked out afresh at every paint, so the choice and places of the labels follow the
        // row's current width.
        for (const auto &label : powerCurveDurationLabels(width(), m_axisWidth)) {
            const double textWidth = kit::tabularTextWidth(metrics, label.text);
            // The text is centred in a 34 px slot: 20 px of text in a slot starting at 100 is
            // drawn at 107, or at 114 when aligned right.
            double x = label.left + (34.0 - textWidth) / 2.0;
            if (label.alignment == Qt::AlignLeft) {
                x = label.left;
            } else if (label.alignment == Qt::AlignRight) {
                x = label.left + 34.0 - textWidth;
            }
            kit::drawTabularText(painter, QPointF(x, metrics.ascent()), label.text);
        }
    }

private:
    double m_axisWidth;
};

/// 36 px hold the labels of a small axis font; the canvas font may need more.
double axisWidthFor(const PowerCurveYRange &range, PowerCurveUnits units)
{
    const QFontMetricsF metrics(charts::ChartCanvas::labelFont());
    double widest = 0.0;
    for (const double value :
         chart_core::chartTickValues(range.minY, range.maxY, range.step, false, false)) {
        // Measures the text from powerCurveAxisLabel, which the plot's axis also prints, so the
        // width follows the unit's number of decimals.
        widest =
            std::max(widest, kit::tabularTextWidth(metrics, powerCurveAxisLabel(value, units)));
    }
    // A widest label of 41.2 px is rounded up to 42 and gets 8 px of room, 50 in all; narrow
    // labels fall back to the standard width.
    return std::max(powerCurveAxisWidth, std::ceil(widest) + 8.0);
}

} // namespace

// The initialisers build on one another: the prepared series and units() read m_inputs, and the
// range reads the prepared series. Members are initialised in the order they are declared, so that
// order must stay.
PowerCurveChart::PowerCurveChart(PowerCurveChartInputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_prepared(preparePowerCurveSeries(m_inputs.series))
    , m_range(powerCurveYRange(m_prepared, units()))
{
    setObjectName(QStringLiteral("powerCurveChart"));
    // The area and legend pointers stay null on this path, so callers of chartArea() and legend()
    // must expect that.
    if (!m_range) {
        setFixedSize(0, 0);
        return;
    }
    if (m_inputs.height) {
        setFixedHeight(static_cast<int>(std::lround(*m_inputs.height)));
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const double axisWidth = axisWidthFor(*m_range, units());
    // The callbacks capture this widget and dereference the range, which holds because they are
    // only created once a range exists and it is not changed afterwards.
    m_area = new HoverLineChartArea(
        {.buildData =
             [this, axisWidth](QSizeF) {
                 return powerCurveCanvasData(
                     m_prepared, units(), *m_range, hoverChartGridColor(), axisWidth);
             },
         .tooltip =
             [this](std::optional<double> x) { return powerCurveTooltip(m_prepared, units(), x); },
         .fallbackX = [axisWidth](QPointF at,
                                  QSizeF size) { return powerCurveDomainX(at, size, axisWidth); }},
        this);
    std::vector<double> xs;
    for (const std::int64_t seconds : training::powerCurveDurations) {
        // Uses the same base-10 logarithm of seconds as the curve's points, so 60 s lies at about
        // 1.78.
        xs.push_back(std::log10(static_cast<double>(seconds)));
    }
    m_area->setXValues(std::move(xs));
    // The stretch gives the plot the height that the label row, gap and legend leave over.
    column->addWidget(m_area, 1);
    column->addWidget(new DurationRow(axisWidth, this));
    column->addSpacing(curveLegendGap);
    m_legend = new ChipLegend(legendChips(), {.spacing = 12, .runSpacing = 4, .gap = 4}, this);
    column->addWidget(m_legend);
}

PowerCurveUnits PowerCurveChart::units() const
{
    return {.perKg = m_inputs.perKg, .weightKg = m_inputs.weightKg};
}

std::vector<LegendChip> PowerCurveChart::legendChips() const
{
    std::vector<LegendChip> chips;
    for (const auto &series : m_prepared) {
        chips.push_back({.glyph = chart_core::LegendGlyph::SmoothLine,
                         .color = QColor::fromRgba(series.color.argb),
                         .label = series.label});
    }
    // The last chip stands for no curve; it has no mark and shows the unit in the axis text style.
    chips.push_back({.mark = ChipMark::None, .label = units().unit(), .axisText = true});
    return chips;
}

QSize PowerCurveChart::sizeHint() const
{
    if (!m_range) {
        return {0, 0};
    }
    return {480, static_cast<int>(std::lround(m_inputs.height.value_or(340.0)))};
}

} // namespace tavrolo::training_charts
