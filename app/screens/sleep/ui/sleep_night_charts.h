#pragma once

#include "features/sleep/sleep.h"
#include "screens/sleep/ui/sleep_chart_shaping.h"

#include <QWidget>

#include <memory>

namespace tavrolo::charts {
class SleepHypnogramGraphView;
}

namespace tavrolo::sleep_ui {

class SleepChartsController;

/// The night's stages minute by minute, linked to the night's other charts under its id.
class SleepHypnogramChart final : public QWidget
{
    Q_OBJECT

public:
    SleepHypnogramChart(sleep::Sleep night,
                        QString chartId,
                        std::shared_ptr<SleepChartsController> controller,
                        QWidget *parent = nullptr);

    /// Shows another night under the same id.
    void setNight(sleep::Sleep night);

    [[nodiscard]] const QString &chartId() const { return m_chartId; }

    [[nodiscard]] charts::SleepHypnogramGraphView &view() const { return *m_view; }

    [[nodiscard]] QSize sizeHint() const override;

private:
    QString m_chartId;
    std::shared_ptr<SleepChartsController> m_controller;
    charts::SleepHypnogramGraphView *m_view;
};

/// The minimum, maximum and average of the night's heart rate, HRV and breathing rate, one row
/// per metric the night has; without any row it takes no room.
class SleepMetricStatisticsTable final : public QWidget
{
    Q_OBJECT

public:
    explicit SleepMetricStatisticsTable(const sleep::Sleep &night, QWidget *parent = nullptr);

    void setNight(const sleep::Sleep &night);

    [[nodiscard]] const std::vector<SleepStatisticRow> &rows() const { return m_rows; }

    /// The text of a cell: row 0 is the header, column 0 the metric name.
    [[nodiscard]] QString cellText(int row, int column) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    std::vector<SleepStatisticRow> m_rows;
    bool m_hiddenForNoRows = false;
};

} // namespace tavrolo::sleep_ui
