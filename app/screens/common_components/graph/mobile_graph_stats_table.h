#pragma once

#include "screens/common_components/graph/graph_stats_rows.h"

#include <QWidget>

class QGridLayout;
class QScrollArea;

namespace tavrolo::graph {

/// The compact table under a dashboard chart: per series (or child of a composite series) a
/// swatch, the name and the minimum, average and maximum; the first two rows until expanded.
class MobileGraphStatsTable final : public QWidget
{
    Q_OBJECT

public:
    explicit MobileGraphStatsTable(QWidget *parent = nullptr);

    /// New series of the same table keep the expanded state.
    void setSeriesData(std::vector<chart_core::TavroloVariableWithData> seriesData);

    [[nodiscard]] bool isExpanded() const { return m_expanded; }

    void setExpanded(bool expanded);

    [[nodiscard]] const std::vector<GraphStatsRow> &rows() const { return m_rows; }

    /// The cell texts of the shown data rows (name, min, avg, max).
    [[nodiscard]] std::vector<std::array<QString, 4>> shownTexts() const;

    /// The toggle's text; empty when there are at most two rows.
    [[nodiscard]] QString toggleText() const;

private:
    void rebuild();
    void addRow(int at, QWidget *first, const std::array<QString, 3> &texts, bool header);

    std::vector<GraphStatsRow> m_rows;
    bool m_expanded = false;
    QGridLayout *m_grid;
    QWidget *m_toggle = nullptr;
};

/// The chart and, when statistics are shown, a divider and the table below it in a scroll view
/// of at most 40 % of the height (360 in all when the height is not bounded).
class MobileGraphStatsFrame final : public QWidget
{
    Q_OBJECT

public:
    /// Takes ownership of the chart.
    explicit MobileGraphStatsFrame(QWidget *chart, QWidget *parent = nullptr);

    void setSeriesData(std::vector<chart_core::TavroloVariableWithData> seriesData,
                       bool showStatistics);

    [[nodiscard]] MobileGraphStatsTable &table() const { return *m_table; }

    [[nodiscard]] QWidget &tableView() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    QWidget *m_chart;
    QScrollArea *m_scroll;
    MobileGraphStatsTable *m_table;
    bool m_showStatistics = false;
};

} // namespace tavrolo::graph
