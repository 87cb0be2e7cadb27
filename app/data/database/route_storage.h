#pragma once

#include "data/database/query.h"
#include "data/database/route_plans_table.h"
#include "data/database/route_sections_table.h"
#include "data/database/section_efforts_table.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrolo::database {

class Session;

/// How many of a section's fastest efforts carry a rank.
inline constexpr std::int64_t rankedSectionEffortCount = 3;

/// Transaction body: ranks all efforts of one section by `durationSeconds`, fastest first:
/// the first is the personal best, the first three get ranks 1 to 3, the rest neither. An
/// effort without a duration cannot be compared and gets neither. Rows whose standing does
/// not change are not written.
struct RankSectionEfforts
{
    QString sectionId;

    void operator()(Session &session) const;
};

/// Transaction body: stores an effort (every column) and ranks its section again. A section
/// holds at most one effort per session, so an effort of a session already stored on the
/// section takes over that row's id.
struct SaveSectionEffort
{
    SectionEffort effort;

    void operator()(Session &session) const;
};

/// Transaction body: deletes a section and its efforts (their foreign key would refuse the
/// section's delete otherwise). Returns whether the section existed.
struct DeleteRouteSection
{
    QString sectionId;

    bool operator()(Session &session) const;
};

/// All route plans, or those of one route: latest start date first, then by id.
[[nodiscard]] Query routePlanListing(const std::optional<QString> &routeId = std::nullopt);

} // namespace tavrolo::database
