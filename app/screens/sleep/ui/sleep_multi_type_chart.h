#pragma once

#include "features/sleep/sleep.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace tavrolo::charts {
class SleepMultiTypeGraphBody;
}

namespace tavrolo::sleep_ui {

class SleepChartsController;

/// One night's sample series (heart rate, HRV, breathing) over time: the summary of each
/// series' maximum, average and minimum above the lines, chips to hide and show the series when
/// several are asked for, and the hover linked to the night's other charts under the chart id.
class SleepMultiTypeChart final : public QWidget
{
    Q_OBJECT

public:
    SleepMultiTypeChart(sleep::Sleep night,
                        QString chartId,
                        std::shared_ptr<SleepChartsController> controller,
                        QStringList variables,
                        QWidget *parent = nullptr);
    ~SleepMultiTypeChart() override;

    /// Shows another night; the hidden variables stay hidden.
    void setNight(sleep::Sleep night);

    [[nodiscard]] const QStringList &hiddenVariables() const { return m_hidden; }

    [[nodiscard]] charts::SleepMultiTypeGraphBody &body() const { return *m_body; }

    /// The region whose entry and exit make the chart the active one.
    [[nodiscard]] QWidget &pointerRegion() const { return *m_region; }

private:
    void rebuild();
    void toggle(const QString &key, bool selected);

    sleep::Sleep m_night;
    QString m_chartId;
    std::shared_ptr<SleepChartsController> m_controller;
    QStringList m_variables;
    QStringList m_hidden;
    QVBoxLayout *m_column;
    QWidget *m_top;
    QWidget *m_region;
    charts::SleepMultiTypeGraphBody *m_body;
    QLabel *m_empty;
};

} // namespace tavrolo::sleep_ui
