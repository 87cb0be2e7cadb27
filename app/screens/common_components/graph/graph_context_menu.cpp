#include "screens/common_components/graph/graph_context_menu.h"

#include "screens/common_components/display_blocks/date_menu.h"
#include "screens/common_components/graph/graph_menu_resolution.h"

namespace tavrolo::graph {

namespace {

using OwnedItems = std::vector<std::pair<QString, TrainingSessionMenuItems>>;

OwnedItems &sessionMenuItems()
{
    static OwnedItems items;
    return items;
}

QCoro::Task<std::vector<kit::TavroloMenuItem>> sessionMenu(QWidget *context, widget_spec::Json row)
{
    // A copy: an owner may install or remove its entries while another's are read.
    const OwnedItems owners = sessionMenuItems();
    std::vector<kit::TavroloMenuItem> menu;
    for (const auto &[owner, items] : owners) {
        auto reading = items(context, row);
        for (kit::TavroloMenuItem &item : co_await std::move(reading))
            menu.push_back(std::move(item));
    }
    co_return menu;
}

} // namespace

void installTrainingSessionMenuItems(const QString &owner, TrainingSessionMenuItems items)
{
    if (!items) {
        removeTrainingSessionMenuItems(owner);
        return;
    }
    OwnedItems &owned = sessionMenuItems();
    for (auto &[key, installed] : owned) {
        if (key == owner) {
            installed = std::move(items);
            return;
        }
    }
    owned.emplace_back(owner, std::move(items));
}

void removeTrainingSessionMenuItems(const QString &owner)
{
    std::erase_if(sessionMenuItems(), [&owner](const auto &entry) { return entry.first == owner; });
}

QCoro::Task<std::vector<kit::TavroloMenuItem>> graphContextMenuItems(
    chart_core::GraphContextMenuData data, widget_spec::XAxisType xAxisType, QWidget *context)
{
    const GraphMenuResolution resolution =
        resolveGraphMenuFromData(data.rows, xAxisType, data.xValue);
    switch (resolution.kind) {
    case GraphMenuKind::TrainingSession:
        co_return co_await sessionMenu(context, *resolution.row);
    case GraphMenuKind::DateMenu:
        co_return co_await display_blocks::getTavroloContextMenuItemsDefault(*resolution.date,
                                                                             context);
    case GraphMenuKind::None:
        break;
    }
    co_return {};
}

} // namespace tavrolo::graph
