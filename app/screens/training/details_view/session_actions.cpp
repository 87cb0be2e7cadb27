/*
 * Decides which action buttons the page offers at a given width and what their tooltips say. The
 * order of the push_back calls is the order of the returned list.
 */
#include "screens/training/details_view/session_actions.h"

#include "common/ui_util.h"

namespace tavrolo::training_details_view {

std::vector<SessionAction>
sessionActions(double pageWidth, bool routeMatched, bool hasGpsData, SessionActionServices services)
{
    std::vector<SessionAction> out;
    // The narrow layout ignores tags, route match and GPS data, and returns one or two actions.
    if (common::isMobileSize(pageWidth)) {
        if (services.ai) {
            out.push_back(SessionAction::askAi);
        }
        // Always there: it holds the trim.
        out.push_back(SessionAction::moreActions);
        return out;
    }
    if (services.tags) {
        out.push_back(SessionAction::tagOptions);
    }
    out.push_back(SessionAction::trim);
    // A matched route wins over GPS data, so saving is offered only for an unmatched session that
    // has GPS. With neither, the list has no route action.
    if (routeMatched) {
        out.push_back(SessionAction::viewRoute);
    } else if (hasGpsData) {
        out.push_back(SessionAction::saveAsRoute);
    }
    if (services.ai) {
        out.push_back(SessionAction::aiAnalysis);
    }
    return out;
}

QString sessionActionTooltip(SessionAction action, bool finnish)
{
    // Without a default label, compilers can warn when a new action lacks a case.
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
        return finnish ? QStringLiteral("AI-analyysi") : QStringLiteral("AI analysis");
    case SessionAction::askAi:
        return QStringLiteral("Ask AI");
    case SessionAction::moreActions:
        return finnish ? QStringLiteral("Lisää toimintoja") : QStringLiteral("More actions");
    }
    return {};
}

} // namespace tavrolo::training_details_view
