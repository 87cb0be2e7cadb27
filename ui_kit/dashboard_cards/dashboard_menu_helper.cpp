/*
 * Builds the menu entries that dashboard cards share from one constant table. Each row holds an
 * entry's texts, glyph and flags, plus a pointer to the CommonMenuActions member it runs. The
 * builder walks the rows, leaves out those not meant for phones, and binds the others to copies of
 * their action and of the spec or its id.
 */
#include "ui_kit/dashboard_cards/dashboard_menu_helper.h"

namespace tavrolo::dashboard_cards {

namespace {

struct CommonEntry
{
    const char *id;
    const char *label;
    char16_t glyph;
    bool onPhones;
    bool destructive;
    SpecAction CommonMenuActions::*action; ///< none: the remove action, which takes the id
};

// Row order is menu order. A null member pointer selects the remove path in the builder, so a row
// for a new spec action must name its member.
constexpr CommonEntry commonEntries[] = {
    {"refresh", "Refresh widget", 0xE145, true, false, &CommonMenuActions::onRefresh},
    {"edit", "Edit widget", 0xE12F, true, false, &CommonMenuActions::onEdit},
    {"fullscreen", "Show fullscreen", 0xE112, true, false, &CommonMenuActions::onShowFullscreen},
    {"export", "Export widget", 0xE19E, true, false, &CommonMenuActions::onExport},
    {"copy", "Copy widget", 0xE09E, false, false, &CommonMenuActions::onCopy},
    {"copy-with-changes",
     "Copy widget with changes",
     0xE120,
     false,
     false,
     &CommonMenuActions::onCopyWithChanges},
    {"remove", "Remove widget", 0xE18D, true, true, nullptr},
};

} // namespace

std::vector<DashboardActionButtonMenuItem> DashboardMenuHelper::buildCommonItems(
    bool isMobile, const CommonMenuActions &actions, const widget_spec::TavroloWidgetSpecV2 &spec)
{
    std::vector<DashboardActionButtonMenuItem> items;
    for (const CommonEntry &entry : commonEntries) {
        if (isMobile && !entry.onPhones)
            continue;
        DashboardActionButtonMenuItem item{.id = QString::fromLatin1(entry.id),
                                           .label = QString::fromLatin1(entry.label),
                                           .icon = kit::Icon{entry.glyph},
                                           .isDestructive = entry.destructive};
        if (entry.action) {
            // The member pointer picks the callback the row names, so the edit row yields
            // actions.onEdit. Callback and spec are captured by value, so the item still works
            // once the arguments are gone.
            item.onTap = [action = actions.*entry.action, spec] {
                // An entry without a callback stays in the menu and does nothing when tapped;
                // calling an empty std::function would throw.
                if (action)
                    action(spec);
            };
        } else {
            item.onTap = [remove = actions.onRemove, id = spec.id()] {
                if (remove)
                    remove(id);
            };
        }
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace tavrolo::dashboard_cards
