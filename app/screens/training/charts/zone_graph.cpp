/*
 * Hosts the bar list for a session's zones and replaces it whenever the theme changes, because the
 * bar colour is baked into the rows.
 */
#include "screens/training/charts/zone_graph.h"

#include "screens/common_components/query_widgets/bar_list/tavrolo_bar_row_list.h"
#include "ui_kit/kit/theme_service.h"

#include <QVBoxLayout>

namespace tavrolo::training_charts {

ZoneGraph::ZoneGraph(ZoneGraphData data, QWidget *parent)
    : QWidget(parent)
    , m_data(std::move(data))
{
    setObjectName(QStringLiteral("zoneGraph"));
    setFixedHeight(graphHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The layout must exist by now, as rebuild adds the list to it.
    rebuild();
    if (const auto theme = kit::ThemeService::registered()) {
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] { rebuild(); });
    }
}

QSize ZoneGraph::sizeHint() const
{
    return {320, graphHeight};
}

void ZoneGraph::rebuild()
{
    // The pointer is cleared straight after the delete, so barList never returns a destroyed list
    // when the method leaves early for want of zones.
    delete m_list;
    m_list = nullptr;
    if (m_data.zones.empty()) {
        return;
    }
    const bool dark = kit::ThemeService::current().brightness() == kit::Brightness::Dark;
    m_list = new query_widgets::TavroloBarRowList(
        zoneGraphRows(m_data, dark), graphHeight, /*reverse=*/true, this);
    layout()->addWidget(m_list);
}

} // namespace tavrolo::training_charts
