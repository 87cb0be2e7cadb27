#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "ui_kit/lanes/lane_model.h"

#include <QString>

#include <vector>

namespace tavrolo::lanes {

/// What deleting a lane or a section does: ask first (title and text) unless it is empty, then
/// either forget the empty placeholder or remove every widget it holds, in stored order.
struct LaneDeletion
{
    bool asksFirst = false;
    QString title;
    QString message;
    bool forgetsPlaceholder = false;
    std::vector<QString> widgetIds;
};

[[nodiscard]] LaneDeletion
planLaneDeletion(const DashboardLaneRenderable &lane,
                 const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets);

[[nodiscard]] LaneDeletion
planSectionDeletion(const DashboardSection &section,
                    const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets);

} // namespace tavrolo::lanes
