/*
 * Keeps a process-wide list of menu item providers, one per owner, and picks the context menu for
 * a clicked chart point. The clicked data is first resolved to a kind: a training session collects
 * the items of the installed providers, a date gets the default date menu, and anything else gives
 * an empty menu.
 */
#include "common_components/graph/graph_context_menu.h"

#include "common_components/display_blocks/date_menu.h"
#include "common_components/graph/graph_menu_resolution.h"

namespace tavrolo::graph {

namespace {

using OwnedItems = std::vector<std::pair<QString, TrainingSessionMenuItems>>;

OwnedItems &sessionMenuItems()
{
    static OwnedItems items;
    return items;
}

// Items appear in the order in which the owners were first installed. A provider must not install
// or remove providers while it runs, because that would change the vector being iterated.
std::vector<kit::TavroloMenuItem> sessionMenu(QWidget *context, const widget_spec::Json &row)
{
    std::vector<kit::TavroloMenuItem> menu;
    for (const auto &[owner, items] : sessionMenuItems()) {
        for (kit::TavroloMenuItem &item : items(context, row))
            menu.push_back(std::move(item));
    }
    return menu;
}

} // namespace

void installTrainingSessionMenuItems(const QString &owner, TrainingSessionMenuItems items)
{
    if (!items) {
        removeTrainingSessionMenuItems(owner);
        return;
    }
    OwnedItems &owned = sessionMenuItems();
    // Installing again under a known owner swaps the provider in place, so the owner keeps its
    // position in the menu.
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
        co_return sessionMenu(context, *resolution.row);
    case GraphMenuKind::DateMenu:
        co_return co_await display_blocks::getTavroloContextMenuItemsDefault(*resolution.date,
                                                                             context);
    case GraphMenuKind::None:
        break;
    }
    co_return {};
}

} // namespace tavrolo::graph
