#pragma once

#include <QString>

#include <vector>

namespace tavrolo::training_details_view {

enum class SessionAction {
    tagOptions,
    trim,
    saveAsRoute,
    viewRoute,
    aiAnalysis,
    askAi,
    moreActions
};

/// The action buttons of the details page: the desktop icon row from 850 px, else the ask-AI
/// button and "More actions".
[[nodiscard]] std::vector<SessionAction>
sessionActions(double pageWidth, bool routeMatched, bool hasGpsData);

[[nodiscard]] QString sessionActionTooltip(SessionAction action);

} // namespace tavrolo::training_details_view
