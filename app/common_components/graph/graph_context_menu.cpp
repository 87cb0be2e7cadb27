#include "common_components/graph/graph_context_menu.h"

#include "common_components/display_blocks/date_menu.h"
#include "common_components/graph/graph_menu_resolution.h"

namespace tavrolo::graph {

namespace {

TrainingSessionMenuItems &sessionMenuItems()
{
    static TrainingSessionMenuItems items;
    return items;
}

} // namespace

void installTrainingSessionMenuItems(TrainingSessionMenuItems items)
{
    sessionMenuItems() = std::move(items);
}

QCoro::Task<std::vector<kit::TavroloMenuItem>> graphContextMenuItems(
    chart_core::GraphContextMenuData data, widget_spec::XAxisType xAxisType, QWidget *context)
{
    const GraphMenuResolution resolution =
        resolveGraphMenuFromData(data.rows, xAxisType, data.xValue);
    switch (resolution.kind) {
    case GraphMenuKind::TrainingSession:
        if (sessionMenuItems())
            co_return sessionMenuItems()(context, *resolution.row);
        co_return {};
    case GraphMenuKind::DateMenu:
        co_return co_await display_blocks::getTavroloContextMenuItemsDefault(*resolution.date,
                                                                             context);
    case GraphMenuKind::None:
        break;
    }
    co_return {};
}

} // namespace tavrolo::graph
