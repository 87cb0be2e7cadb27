#pragma once

#include "core/widget_spec/graph_enums.h"
#include "screens/training/charts/chart_rows.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>

namespace tavrolo::training_charts {

/// The snapshot card's preview of the selected window: a line chart without legend, or a short
/// text when the window has no rows or no variable is shown.
class TrainingMiniGraph final : public QWidget
{
    Q_OBJECT

public:
    TrainingMiniGraph(std::shared_ptr<const ChartRows> rows,
                      const QStringList &variables,
                      const common::DateTime &selectionStart,
                      const QHash<QString, widget_spec::YAxisSide> &axisSides,
                      std::function<void(const common::DateTime &)> onCurrentTimeChanged,
                      QWidget *parent = nullptr);

    /// The text shown instead of a chart, empty when the chart is shown.
    [[nodiscard]] QString message() const { return m_message; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_message;
    QWidget *m_chart = nullptr;
};

} // namespace tavrolo::training_charts
