/*
 * Wraps a line chart for a selected window, or paints a short text in its place. The constructor
 * decides once which of the two it is, setting either m_message or m_chart, and the resize and
 * paint handlers act on whichever is set.
 */
#include "screens/training/charts/training_mini_graph.h"

#include "screens/training/charts/session_chart_palettes.h"
#include "screens/training/charts/training_metric_line_chart.h"
#include "ui_kit/kit/theme_service.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrolo::training_charts {

TrainingMiniGraph::TrainingMiniGraph(
    std::shared_ptr<const ChartRows> rows,
    const QStringList &variables,
    const common::DateTime &selectionStart,
    const QHash<QString, widget_spec::YAxisSide> &axisSides,
    std::function<void(const common::DateTime &)> onCurrentTimeChanged,
    QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TrainingMiniGraph"));
    // Rows are checked before variables, so when both are missing the text speaks of the data. A
    // null pointer counts as no rows.
    if (!rows || rows->empty()) {
        m_message = QStringLiteral("No data in selection");
        return;
    }
    if (variables.isEmpty()) {
        m_message = QStringLiteral("No variables selected");
        return;
    }
    // The rows are moved only here, after the checks that still read them. The chart is a child of
    // this widget and gets its size from resizeEvent().
    m_chart = new TrainingMetricLineChart({.rows = std::move(rows),
                                           .series = {.variables = variables,
                                                      .variableAxisSides = axisSides,
                                                      .colorForVariable = variableColor},
                                           .startTime = selectionStart,
                                           .formatTooltipValue = formatTooltipValue,
                                           .showLegend = false,
                                           .onCurrentTimeChanged = std::move(onCurrentTimeChanged)},
                                          this);
}

void TrainingMiniGraph::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_chart) {
        m_chart->setGeometry(rect());
    }
}

void TrainingMiniGraph::paintEvent(QPaintEvent *)
{
    // An empty message means the chart exists and covers the whole widget.
    if (m_message.isEmpty()) {
        return;
    }
    const auto &theme = kit::ThemeService::current().app;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = theme.text.bodySmall.font();
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    // Leaves 8 pixels at each side of the text and 4 above and below: a text of 100 by 14 gets a
    // box of 116 by 22.
    QRectF box(QPointF(), QSizeF(metrics.horizontalAdvance(m_message) + 16, metrics.height() + 8));
    box.moveCenter(QRectF(rect()).center());
    QPainterPath path;
    path.addRoundedRect(box, 4, 4);
    painter.fillPath(path, theme.scheme.surface);
    painter.setPen(theme.scheme.onSurface);
    painter.drawText(box, Qt::AlignCenter, m_message);
}

} // namespace tavrolo::training_charts
