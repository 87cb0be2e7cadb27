#pragma once

#include "ui_kit/chart_core/activity_class_chart_data.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;

namespace tavrolo::charts {

class MinuteStripChart;

/// A day's activity classes minute by minute as short bars at the classes' levels, with the
/// class names on the left, times below and the card of the touched minute with the time
/// elapsed since the first. The hover stays at the last touched minute. Without points it
/// reads "No activity class data available".
class ActivityClassGraphView final : public QWidget
{
    Q_OBJECT

public:
    explicit ActivityClassGraphView(QWidget *parent = nullptr);

    void setPoints(std::vector<chart_core::ActivityClassDataPoint> points);

    /// None while the empty text is shown.
    [[nodiscard]] MinuteStripChart *chart() const { return m_chart; }

    [[nodiscard]] QString emptyText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_empty;
    QPointer<MinuteStripChart> m_chart{};
};

} // namespace tavrolo::charts
