/*
 * Builds the menu for a click on a chart. The click is first resolved to a training session row, a
 * date or nothing; a session gathers the entries of the installed owners one after another, in
 * their order, and a date gets the default day menu. The owners live in a slot of the service
 * registry, changed by the install and remove functions and copied before any of them is awaited.
 */
#include "screens/common_components/graph/graph_context_menu.h"

#include "runtime/owned_slots.h"
#include "screens/common_components/display_blocks/date_menu.h"
#include "screens/common_components/graph/graph_menu_resolution.h"

#include <QPointer>
#include <QWidget>

namespace tavrolo::graph {

namespace {

using OwnedItems = std::vector<std::pair<QString, TrainingSessionMenuItems>>;

// row and owners are taken by value, so they live in the coroutine's frame and outlast its
// suspensions.
QCoro::Task<std::vector<kit::TavroloMenuItem>>
sessionMenu(QWidget *contextWidget, widget_spec::Json row, OwnedItems owners)
{
    // The chart may go while an owner's entries are read: the next owner is given none.
    const QPointer<QWidget> context(contextWidget);
    std::vector<kit::TavroloMenuItem> menu;
    for (const auto &[owner, items] : owners) {
        // The named task lives until the end of this round; a temporary in the loop's range
        // expression could be gone before its entries are moved out.
        auto reading = items(context.data(), row);
        for (kit::TavroloMenuItem &item : co_await std::move(reading))
            menu.push_back(std::move(item));
    }
    co_return menu;
}

/// A copy of the registry's owners: an owner may install or remove its entries while another's
/// are read.
OwnedItems installedOwners(runtime::ServiceRegistry &registry)
{
    return runtime::ownedSlotsOrEmpty<TrainingSessionMenuOwners>(registry).owners;
}

} // namespace

void installTrainingSessionMenuItems(runtime::ServiceRegistry &registry,
                                     const QString &owner,
                                     TrainingSessionMenuItems items)
{
    // Calling an empty std::function throws, so none is ever stored and sessionMenu can call each
    // entry unchecked.
    if (!items) {
        removeTrainingSessionMenuItems(registry, owner);
        return;
    }
    OwnedItems &owned = runtime::ownedSlots<TrainingSessionMenuOwners>(registry).owners;
    for (auto &[key, installed] : owned) {
        if (key == owner) {
            // Installing again under the same key keeps the owner's place in the menu.
            installed = std::move(items);
            return;
        }
    }
    owned.emplace_back(owner, std::move(items));
}

void removeTrainingSessionMenuItems(runtime::ServiceRegistry &registry, const QString &owner)
{
    std::erase_if(runtime::ownedSlots<TrainingSessionMenuOwners>(registry).owners,
                  [&owner](const auto &entry) { return entry.first == owner; });
}

QCoro::Task<std::vector<kit::TavroloMenuItem>>
graphContextMenuItems(chart_core::GraphContextMenuData data,
                      widget_spec::XAxisType xAxisType,
                      QWidget *context,
                      runtime::ServiceRegistry &registry)
{
    // The kind tells which member may be dereferenced: row for a training session, date for the
    // date menu.
    const GraphMenuResolution resolution =
        resolveGraphMenuFromData(data.rows, xAxisType, data.xValue);
    switch (resolution.kind) {
    case GraphMenuKind::TrainingSession:
        co_return co_await sessionMenu(context, *resolution.row, installedOwners(registry));
    case GraphMenuKind::DateMenu:
        co_return co_await display_blocks::getTavroloContextMenuItemsDefault(
            *resolution.date, context, registry);
    case GraphMenuKind::None:
        break;
    }
    co_return {};
}

} // namespace tavrolo::graph
