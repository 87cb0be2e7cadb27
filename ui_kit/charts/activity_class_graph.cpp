/*
 * Shows either a centred text or a strip chart, depending on whether the last points were empty.
 * Each setPoints drops the old chart and builds a new one, whose canvas and tooltip callbacks
 * share one immutable copy of the points. Both children fill the widget and follow its size.
 */
#include "ui_kit/charts/activity_class_graph.h"

#include "ui_kit/charts/minute_strip_chart.h"

#include <QLabel>

#include <memory>

namespace tavrolo::charts {

using chart_core::ActivityClassDataPoint;

ActivityClassGraphView::ActivityClassGraphView(QWidget *parent)
    : QWidget(parent)
    , m_empty(new QLabel(QStringLiteral("No activity class data available"), this))
{
    setObjectName(QStringLiteral("activityClassGraph"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setTextFormat(Qt::PlainText);
}

QString ActivityClassGraphView::emptyText() const
{
    // isVisibleTo asks only whether the label is hidden within this widget, so the answer is right
    // even before the widget itself is shown.
    return m_empty->isVisibleTo(this) ? m_empty->text() : QString();
}

void ActivityClassGraphView::setPoints(std::vector<ActivityClassDataPoint> points)
{
    // Deleting the chart also clears the QPointer, so chart() gives null when the new points are
    // empty.
    delete m_chart.data();
    m_empty->setVisible(points.empty());
    if (points.empty())
        return;
    // Read before the points are moved away below, and after the empty check, since front() needs
    // an element.
    const common::DateTime start = points.front().time;
    const auto shared =
        std::make_shared<const std::vector<ActivityClassDataPoint>>(std::move(points));
    MinuteStripContent content{.hideOnRelease = false};
    for (const ActivityClassDataPoint &point : *shared)
        content.times.push_back(static_cast<double>(point.time.millisecondsSinceEpoch()));
    content.canvasData = [shared](double width) {
        return chart_core::activityClassCanvasData(*shared, width);
    };
    content.tooltip = [shared, start](std::optional<int> index) {
        return chart_core::activityClassTooltip(*shared, start, index);
    };
    m_chart = new MinuteStripChart(std::move(content), this);
    m_chart->setObjectName(QStringLiteral("activityClassChart"));
    m_chart->setGeometry(rect());
    m_chart->show();
}

void ActivityClassGraphView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_empty->setGeometry(rect());
    if (m_chart)
        m_chart->setGeometry(rect());
}

} // namespace tavrolo::charts
