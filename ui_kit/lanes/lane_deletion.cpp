/*
 * Works out what deleting a lane or section involves, without deleting anything: the caller gets
 * the question to ask and either the ids to remove or a placeholder to forget.
 */
#include "ui_kit/lanes/lane_deletion.h"

namespace tavrolo::lanes {

namespace {

// Collects the matching ids in list order; when nothing matches, there is only a placeholder to
// forget.
template<typename Holds>
LaneDeletion removing(const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets, Holds holds)
{
    LaneDeletion deletion;
    for (const auto &widget : widgets) {
        if (holds(widget.layout()))
            deletion.widgetIds.push_back(widget.id());
    }
    deletion.forgetsPlaceholder = deletion.widgetIds.empty();
    return deletion;
}

} // namespace

LaneDeletion planLaneDeletion(const DashboardLaneRenderable &lane,
                              const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets)
{
    LaneDeletion deletion = removing(widgets, [&lane](const widget_spec::WidgetLayout &layout) {
        return layout.x == lane.laneIndex;
    });
    // Asking depends on the sections shown, not on the ids found: a lane with 2 sections and no
    // widgets still asks, yet only its placeholder is forgotten.
    deletion.asksFirst = !lane.sections.empty();
    deletion.title = QStringLiteral("Delete Lane?");
    deletion.message = QStringLiteral("Are you sure you want to delete this lane? This will also "
                                      "remove all %1 sections and their widgets.")
                           .arg(lane.sections.size());
    return deletion;
}

LaneDeletion planSectionDeletion(const DashboardSection &section,
                                 const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets)
{
    LaneDeletion deletion = removing(widgets, [&section](const widget_spec::WidgetLayout &layout) {
        // Both coordinates must match, since section indexes repeat from lane to lane.
        return layout.x == section.laneIndex && layout.y == section.index;
    });
    deletion.asksFirst = !section.widgets.empty();
    deletion.title = QStringLiteral("Delete Section?");
    deletion.message = QStringLiteral("Are you sure you want to delete this section? This will "
                                      "also remove all %1 widgets.")
                           .arg(section.widgets.size());
    return deletion;
}

} // namespace tavrolo::lanes
