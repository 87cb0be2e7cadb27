/*
 * Keeps the stored ranks of a section's efforts in step with its rows, deletes sections and builds
 * the plan listing. A saved effort is written first and its whole section is then ranked again in
 * the same session, so ranks are worked out from all rows, not adjusted one by one. The bodies
 * start no transaction themselves and rely on the caller's.
 */
#include "data/database/route_storage.h"

#include "data/database/session.h"

#include <algorithm>

namespace tavrolo::database {

void RankSectionEfforts::operator()(Session &session) const
{
    // The id breaks ties, so equal durations get the same order on each run.
    std::vector<SectionEffort> efforts = session.selectRows<SectionEfforts>(
        {.where = equals(&SectionEffort::sectionId, sectionId),
         .orderBy = {orderBy(&SectionEffort::durationSeconds), orderBy(&SectionEffort::id)}});
    // SQLite sorts NULL first; an effort of unknown duration must not become the best.
    const auto unranked =
        std::stable_partition(efforts.begin(), efforts.end(), [](const SectionEffort &effort) {
            return effort.durationSeconds.has_value();
        });
    std::int64_t position = 0;
    for (auto it = efforts.begin(); it != efforts.end(); ++it) {
        const bool ranked = it < unranked;
        // Durations 300, 310, 320, 330 and NULL give ranks 1, 2, 3, none and none; only 300 is the
        // best.
        const std::optional<std::int64_t> rank = ranked && position < rankedSectionEffortCount
                                                     ? std::optional(position + 1)
                                                     : std::nullopt;
        const SectionEffort standing = it->copyWith(ranked && position == 0, Value(rank));
        if (ranked)
            ++position;
        if (!(standing == *it))
            session.replace(standing);
    }
}

void SaveSectionEffort::operator()(Session &session) const
{
    SectionEffort stored = effort;
    const std::optional<SectionEffort> existing = session.selectFirst<SectionEfforts>(
        {.where = allOf({equals(&SectionEffort::sectionId, effort.sectionId),
                         equals(&SectionEffort::sessionId, effort.sessionId)})});
    if (existing)
        stored.id = existing->id;
    session.upsert(SectionEffortsCompanion::wholeRow(stored));
    // Must follow the write to count the new duration; it also corrects any rank that came in with
    // `effort`.
    RankSectionEfforts{effort.sectionId}(session);
}

bool DeleteRouteSection::operator()(Session &session) const
{
    session.deleteWhere<SectionEfforts>(equals(&SectionEffort::sectionId, sectionId));
    return session.deleteWhere<RouteSections>(equals(&RouteSection::id, sectionId)) > 0;
}

Query routePlanListing(const std::optional<QString> &routeId)
{
    return {.where = routeId ? equals(&RoutePlanEntity::routeId, *routeId) : Where{},
            .orderBy = {orderBy(&RoutePlanEntity::startDate, SortOrder::Descending),
                        orderBy(&RoutePlanEntity::id)}};
}

} // namespace tavrolo::database
