/*
 * Pure decisions for the home page: plain values go in, an answer comes out, and no widget or
 * stored state is touched.
 */
#include "screens/home/page/home_page_rules.h"

#include "common/ui_util.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace tavrolo::home {

DashboardArea dashboardAreaFor(bool isMobile, const std::optional<dashboard::Dashboard> &dashboard)
{
    // The phone test comes first, so a phone gets its list even while no dashboard is selected.
    if (isMobile)
        return DashboardArea::PhoneList;
    if (!dashboard)
        return DashboardArea::Spinner;
    return dashboard->layoutType == dashboard::DashboardLayoutType::Lane ? DashboardArea::Lanes
                                                                         : DashboardArea::Grid;
}

bool showsDockedComposer(bool isMobile, AiComposerPosition position, int widgetCount)
{
    return !isMobile && position == AiComposerPosition::Bottom && widgetCount > 0;
}

double dashboardBottomInset(bool dockedShown, bool copyChatOpen, double measured)
{
    return dockedShown && !copyChatOpen ? measured : 0.0;
}

bool takesMeasuredHeight(double stored, double reported)
{
    // The bound is inclusive: from a stored 120.0, a reported 120.4 is ignored and 120.5 is taken,
    // in either direction.
    return std::abs(reported - stored) >= 0.5;
}

std::pair<int, int> dockedComposerTarget(const std::optional<dashboard::Dashboard> &dashboard)
{
    // The empty check also keeps min_element from returning end(), which is dereferenced below.
    if (!dashboard || dashboard->layoutType != dashboard::DashboardLayoutType::Lane
        || dashboard->widgets.empty())
        return {0, 0};
    const auto first = std::min_element(
        dashboard->widgets.begin(), dashboard->widgets.end(), [](const auto &a, const auto &b) {
            const auto &l = a.layout();
            const auto &r = b.layout();
            // Compared left to right, so (0, 2, 5) comes before (1, 0, 0); on a full tie the
            // earlier widget in the list wins.
            return std::tie(l.x, l.y, l.z) < std::tie(r.x, r.y, r.z);
        });
    return {first->layout().x, first->layout().y};
}

AiComposerPosition positionAfterAttach(AiComposerPosition position)
{
    return position == AiComposerPosition::Bottom ? AiComposerPosition::SideSplit : position;
}

QString creatorKey(int lane, int section)
{
    return QStringLiteral("lane_%1_section_%2").arg(lane).arg(section);
}

} // namespace tavrolo::home
