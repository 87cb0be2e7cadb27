#pragma once

#include "screens/training/charts/zone_graph_rows.h"

#include <QWidget>

namespace tavrolo::query_widgets {
class TavroloBarRowList;
}

namespace tavrolo::training_charts {

/// A session's time in each zone as horizontal bars, the highest zone on top; hovering a bar
/// shows the zone's full label with its time and share.
class ZoneGraph final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int graphHeight = 160;

    explicit ZoneGraph(ZoneGraphData data, QWidget *parent = nullptr);

    /// The bars, none when there are no zones.
    [[nodiscard]] query_widgets::TavroloBarRowList *barList() const { return m_list; }

    [[nodiscard]] QSize sizeHint() const override;

private:
    void rebuild();

    ZoneGraphData m_data;
    query_widgets::TavroloBarRowList *m_list = nullptr;
};

} // namespace tavrolo::training_charts
