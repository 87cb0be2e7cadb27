#pragma once

#include "common/date_time.h"
#include "common/enum_names.h"

#include <QString>

#include <array>
#include <optional>
#include <set>
#include <vector>

namespace tavrolo::routes {
struct RoutePlan;
}

// A training block turned into days and the days into import drafts; pure and synchronous.
namespace tavrolo::planning {

/// Which days of a block train (weekdays 1 = Monday … 7 = Sunday, day numbers from 1).
enum class BlockSchedulePattern { everyDay, everyOtherDay, weekdaysOnly, weekendsOnly, custom };

namespace detail {
inline constexpr std::array<common::EnumName<BlockSchedulePattern>, 5> blockPatternEntries{{
    {BlockSchedulePattern::everyDay, "everyDay"},
    {BlockSchedulePattern::everyOtherDay, "everyOtherDay"},
    {BlockSchedulePattern::weekdaysOnly, "weekdaysOnly"},
    {BlockSchedulePattern::weekendsOnly, "weekendsOnly"},
    {BlockSchedulePattern::custom, "custom"},
}};
} // namespace detail

inline constexpr common::EnumNames<BlockSchedulePattern> blockSchedulePatternNames{
    "BlockSchedulePattern", detail::blockPatternEntries};

/// A few templates put on a recurring schedule; built by the block dialog, never stored.
struct TrainingBlock
{
    QString title{};
    /// Only its local calendar date counts.
    common::DateTime startDate{};
    int weeks = 0;
    int sessionsPerDay = 1;
    /// Every N-th day by day number rests; 0 or less: none.
    int restEveryNDays = 0;
    BlockSchedulePattern schedulePattern = BlockSchedulePattern::everyDay;
    /// Weekdays of the custom pattern.
    std::set<int> customWeekdays{};
    /// Template ids in cycle order.
    std::vector<QString> templateIds{};
    /// True: rest days get nothing; false: they continue the template cycle.
    bool keepRestDays = true;
};

struct TrainingBlockDay
{
    common::DateTime date{};
    bool isRestDay = false;
    int sessionCount = 0;
    std::optional<QString> templateId{};

    bool operator==(const TrainingBlockDay &) const = default;
};

struct TrainingBlockImportDraft
{
    common::DateTime date{};
    int sessionCount = 0;
    std::optional<QString> templateId{};

    bool operator==(const TrainingBlockImportDraft &) const = default;
};

struct RoutePlanImportDraft
{
    common::DateTime date{};
    int sessionCount = 0;

    bool operator==(const RoutePlanImportDraft &) const = default;
};

/// One day per calendar day of the block at local midnight, in date order; empty for no weeks.
[[nodiscard]] std::vector<TrainingBlockDay> generateTrainingBlockDays(const TrainingBlock &block);

/// One draft per generated day, in the same order.
[[nodiscard]] std::vector<TrainingBlockImportDraft>
buildTrainingBlockImportDrafts(const TrainingBlock &block);

/// One draft per day of the plan when it starts on `startDate`.
[[nodiscard]] std::vector<RoutePlanImportDraft> buildRoutePlanImportDrafts(
    const common::DateTime &startDate, bool keepRestDays, const routes::RoutePlan &plan);

} // namespace tavrolo::planning
