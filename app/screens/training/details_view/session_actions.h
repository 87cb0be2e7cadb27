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

/// Which of the page's actions have the services they need.
struct SessionActionServices
{
    /// The session tag service: "Tag options" (and "Tags" under "More actions").
    bool tags = false;
    /// The assistant with its analysis panel: "AI analysis" and "Ask AI".
    bool ai = false;
};

/// The action buttons of the details page: the desktop icon row from 850 px, else the ask-AI
/// button and "More actions"; an action whose service is absent is left out.
[[nodiscard]] std::vector<SessionAction> sessionActions(double pageWidth,
                                                        bool routeMatched,
                                                        bool hasGpsData,
                                                        SessionActionServices services);

/// The button's tooltip; Finnish where the page has a Finnish text for it. The English text
/// also names the button.
[[nodiscard]] QString sessionActionTooltip(SessionAction action, bool finnish = false);

} // namespace tavrolo::training_details_view
