#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/table.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrolo::database {

struct SectionEfforts;

/// One pass of a training session through a route section, with its standing among all
/// efforts on the section.
struct SectionEffort
{
    using Definition = SectionEfforts;

    QString id;
    QString sectionId;
    /// A plain value: deleting the session leaves it.
    QString sessionId;
    std::optional<common::DateTime> startTime;
    std::optional<common::DateTime> endTime;
    /// The ranking key: fewer is better.
    std::optional<std::int64_t> durationSeconds;
    std::optional<double> paceAverage;
    std::optional<double> speedAverage;
    std::optional<std::int64_t> hrAverage;
    std::optional<std::int64_t> hrMax;
    std::optional<double> powerAverage;
    std::optional<double> cadenceAverage;
    bool isPersonalBest = false;
    /// 1 to 3 for the three fastest efforts of the section.
    std::optional<std::int64_t> prRank;
    common::DateTime createdAt;

    /// The same effort with a new standing: `isPersonalBest` always replaced, `prRank` only
    /// when present (present with none clears it).
    [[nodiscard]] SectionEffort copyWith(bool newIsPersonalBest,
                                         Value<std::optional<std::int64_t>> newPrRank) const
    {
        SectionEffort copy = *this;
        copy.isPersonalBest = newIsPersonalBest;
        if (newPrRank.isPresent())
            copy.prRank = newPrRank.get();
        return copy;
    }
};

/// The `section_efforts` table. Written by insert-or-update on `id`, ranked by whole-row
/// replaces (RankSectionEfforts).
struct SectionEfforts
{
    using Row = SectionEffort;
    static constexpr const char *tableName = "section_efforts";
    static constexpr const char *rowClassName = "SectionEffort";
    static constexpr const char *companionClassName = "SectionEffortsCompanion";

    static constexpr auto columns = std::tuple{
        column(&SectionEffort::id, "id", "id"),
        column(&SectionEffort::sectionId,
               "section_id",
               "sectionId",
               {.constraints = "REFERENCES route_sections (id)"}),
        column(&SectionEffort::sessionId, "session_id", "sessionId"),
        column(&SectionEffort::startTime, "start_time", "startTime"),
        column(&SectionEffort::endTime, "end_time", "endTime"),
        column(&SectionEffort::durationSeconds, "duration_seconds", "durationSeconds"),
        column(&SectionEffort::paceAverage, "pace_average", "paceAverage"),
        column(&SectionEffort::speedAverage, "speed_average", "speedAverage"),
        column(&SectionEffort::hrAverage, "hr_average", "hrAverage"),
        column(&SectionEffort::hrMax, "hr_max", "hrMax"),
        column(&SectionEffort::powerAverage, "power_average", "powerAverage"),
        column(&SectionEffort::cadenceAverage, "cadence_average", "cadenceAverage"),
        column(&SectionEffort::isPersonalBest,
               "is_personal_best",
               "isPersonalBest",
               {.defaultValue = ColumnDefault::of(false)}),
        column(&SectionEffort::prRank, "pr_rank", "prRank"),
        column(&SectionEffort::createdAt, "created_at", "createdAt"),
    };
    static constexpr Key primaryKey{{"id"}};
};

using SectionEffortsTable = Table<SectionEfforts>;
using SectionEffortsCompanion = Companion<SectionEfforts>;

} // namespace tavrolo::database
