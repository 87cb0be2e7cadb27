/*
 * Expands a training block into one entry per calendar day and turns those days into import
 * drafts. generateTrainingBlockDays decides rest or training and hands out templates in a cycle
 * that only training days advance. The draft builder then leaves rest days empty or fills them by
 * continuing that cycle. Route plans get similar drafts, without templates, from the days their
 * own generator returns.
 */
#include "features/planning/training_block.h"

#include "features/routes/route_plan.h"

namespace tavrolo::planning {

namespace {

bool includedByPattern(const TrainingBlock &block, int dayNumber, int weekday)
{
    switch (block.schedulePattern) {
    case BlockSchedulePattern::everyDay:
        return true;
    case BlockSchedulePattern::everyOtherDay:
        // Odd day numbers train, so the first day of the block always passes, whatever its
        // weekday.
        return dayNumber % 2 == 1;
    case BlockSchedulePattern::weekdaysOnly:
        return weekday >= 1 && weekday <= 5;
    case BlockSchedulePattern::weekendsOnly:
        return weekday >= 6;
    case BlockSchedulePattern::custom:
        // An empty set of weekdays makes every day a rest day.
        return block.customWeekdays.contains(weekday);
    }
    return false;
}

} // namespace

std::vector<TrainingBlockDay> generateTrainingBlockDays(const TrainingBlock &block)
{
    std::vector<TrainingBlockDay> days;
    // Also keeps a negative count from becoming a huge size in reserve().
    if (block.weeks <= 0)
        return days;
    const common::DateTime start = block.startDate.toLocal().startOfDay();
    const int dayCount = 7 * block.weeks;
    days.reserve(std::size_t(dayCount));
    std::size_t trainingDaysSoFar = 0;
    for (int j = 0; j < dayCount; ++j) {
        // Calendar days, not 24-hour steps: a clock change must neither repeat nor skip a date.
        const common::DateTime date = start.addCalendarDays(j).startOfDay();
        const int dayNumber = j + 1;
        // The first test guards the modulo against zero. With 7, days 7 and 14 rest; with 1, every
        // day does.
        const bool restByInterval =
            block.restEveryNDays >= 1 && dayNumber % block.restEveryNDays == 0;
        const bool isRest = restByInterval || !includedByPattern(block, dayNumber, date.weekday());
        TrainingBlockDay day{.date = date, .isRestDay = isRest};
        if (!isRest) {
            // With templates A and B and training on days 1, 2 and 4, the days get A, B and A: the
            // rest on day 3 uses no turn. Without templates the day keeps its sessions but has no
            // id.
            if (!block.templateIds.empty())
                day.templateId = block.templateIds[trainingDaysSoFar % block.templateIds.size()];
            day.sessionCount = block.sessionsPerDay;
            ++trainingDaysSoFar;
        }
        days.push_back(std::move(day));
    }
    return days;
}

std::vector<TrainingBlockImportDraft> buildTrainingBlockImportDrafts(const TrainingBlock &block)
{
    const std::vector<TrainingBlockDay> days = generateTrainingBlockDays(block);
    std::vector<TrainingBlockImportDraft> drafts;
    drafts.reserve(days.size());
    if (block.keepRestDays) {
        for (const auto &day : days)
            drafts.push_back({day.date, day.isRestDay ? 0 : day.sessionCount, day.templateId});
        return drafts;
    }
    // Filled rest days continue the cycle where the training days left it.
    std::size_t counter = 0;
    // All training days are counted before any rest day is filled. With 3 templates and 5 training
    // days the counter is 5, so the first rest day gets index 2 and the next index 0, wherever
    // they lie in the block.
    for (const auto &day : days) {
        if (!day.isRestDay && day.templateId)
            ++counter;
    }
    for (const auto &day : days) {
        if (!day.isRestDay) {
            drafts.push_back({day.date, day.sessionCount, day.templateId});
            continue;
        }
        std::optional<QString> templateId;
        if (!block.templateIds.empty())
            templateId = block.templateIds[counter % block.templateIds.size()];
        ++counter;
        // With no templates to continue, a rest day stays at 0 sessions even when it is to be
        // filled.
        drafts.push_back({day.date, templateId ? block.sessionsPerDay : 0, templateId});
    }
    return drafts;
}

std::vector<RoutePlanImportDraft> buildRoutePlanImportDrafts(const common::DateTime &startDate,
                                                             bool keepRestDays,
                                                             const routes::RoutePlan &plan)
{
    // Works on a copy with the new start date; the caller's plan is left as it is.
    const routes::RoutePlan started = plan.copyWith(std::nullopt, startDate);
    std::vector<RoutePlanImportDraft> drafts;
    for (const auto &day : routes::generateRoutePlanDays(started)) {
        int count = day.sessionCount;
        // A rest day gets 0 sessions when kept and the plan's daily number when filled; training
        // days keep their generated count.
        if (day.isRestDay)
            count = keepRestDays ? 0 : plan.sessionsPerDay;
        drafts.push_back({day.date, count});
    }
    return drafts;
}

} // namespace tavrolo::planning
