#pragma once

#include "ui_kit/kit/menu/tavrolo_menubar.h"

#include <vector>

namespace tavrolo::training_charts {

class TrainingMultiSessionGraphProvider;

/// Below this toolbar width "More" stands in for the menubar.
inline constexpr int multiSessionMenubarMinWidth = 520;

/// "X-Axis", "Variables", "Layout" and "Options" for the provider as it stands; each action
/// commands the provider, which must outlive the entries.
[[nodiscard]] std::vector<kit::TavroloMenubarMenu>
multiSessionGraphMenus(TrainingMultiSessionGraphProvider &provider);

/// The popup of "More": the three menus as entries with icons, then "Show Averages" when there
/// is more than one session.
[[nodiscard]] std::vector<kit::TavroloMenuItem>
multiSessionOverflowEntries(TrainingMultiSessionGraphProvider &provider);

} // namespace tavrolo::training_charts
