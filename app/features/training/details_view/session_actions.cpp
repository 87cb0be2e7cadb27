/*
 * Decides which action buttons a page offers, from its width and the session's route state, and
 * names each one for its tooltip.
 */
#include "features/training/details_view/session_actions.h"

#include "common/ui_util.h"

namespace tavrolo::training_details_view {

std::vector<SessionAction> sessionActions(double pageWidth, bool routeMatched, bool hasGpsData)
{
    // The mobile list returns before the route flags are looked at, so they have no effect on it.
    if (common::isMobileSize(pageWidth)) {
        return {SessionAction::askAi, SessionAction::moreActions};
    }
    std::vector<SessionAction> out{SessionAction::tagOptions, SessionAction::trim};
    // A matched route wins over GPS data, so viewing and saving a route are never offered
    // together. With neither, the list is tag options, trim and AI analysis.
    if (routeMatched) {
        out.push_back(SessionAction::viewRoute);
    } else if (hasGpsData) {
        out.push_back(SessionAction::saveAsRoute);
    }
    out.push_back(SessionAction::aiAnalysis);
    return out;
}

QString sessionActionTooltip(SessionAction action)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a newly added action; until it has a case, its tooltip is empty.
    switch (action) {
    case SessionAction::tagOptions:
        return QStringLiteral("Tag options");
    case SessionAction::trim:
        return QStringLiteral("Trim session");
    case SessionAction::saveAsRoute:
        return QStringLiteral("Save as My Route");
    case SessionAction::viewRoute:
        return QStringLiteral("View My Route");
    case SessionAction::aiAnalysis:
        return QStringLiteral("AI analysis");
    case SessionAction::askAi:
        return QStringLiteral("Ask AI");
    case SessionAction::moreActions:
        return QStringLiteral("More actions");
    }
    return {};
}

} // namespace tavrolo::training_details_view
