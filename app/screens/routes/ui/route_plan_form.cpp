/*
 * Holds the values behind the route plan form and turns them into preview rows or a plan to store.
 * Both outputs start from previewPlan(), which gathers the current inputs; planToSave() then
 * replaces the fields that matter only for storage. The counts live in an array indexed by
 * RoutePlanCount, and steps are checked against the range table.
 */
#include "screens/routes/ui/route_plan_form.h"

#include "l10n/l10n.h"

#include <algorithm>

namespace tavrolo::routes {

// The title is declared before m_route and so is initialised first, while route.name still has its
// text.
RoutePlanForm::RoutePlanForm(database::SavedRoute route, common::DateTime now)
    : title(route.name + QStringLiteral(" plan"))
    , startDate(now)
    , m_route(std::move(route))
{}

// Stored counts are taken over without clamping. One above its maximum could only be stepped down.
RoutePlanForm::RoutePlanForm(database::SavedRoute route, RoutePlan plan)
    : title(plan.title)
    , startDate(plan.startDate)
    , focus(plan.focus)
    , m_route(std::move(route))
    , m_counts{plan.durationDays, plan.sessionsPerDay, plan.restDayEvery}
{
    // Moved in the body, after the initialisers have read the plan's fields.
    m_plan = std::move(plan);
}

// Every RoutePlanCount needs a row in the table, because the search result is dereferenced
// directly.
const RoutePlanCountRange &RoutePlanForm::rangeOf(RoutePlanCount count)
{
    return *std::find_if(
        routePlanCountRanges.begin(),
        routePlanCountRanges.end(),
        [count](const RoutePlanCountRange &range) { return range.count == count; });
}

int RoutePlanForm::value(RoutePlanCount count) const
{
    return m_counts[static_cast<std::size_t>(count)];
}

bool RoutePlanForm::canDecrease(RoutePlanCount count) const
{
    return value(count) > rangeOf(count).min;
}

bool RoutePlanForm::canIncrease(RoutePlanCount count) const
{
    return value(count) < rangeOf(count).max;
}

void RoutePlanForm::decrease(RoutePlanCount count)
{
    if (canDecrease(count))
        --m_counts[static_cast<std::size_t>(count)];
}

void RoutePlanForm::increase(RoutePlanCount count)
{
    if (canIncrease(count))
        ++m_counts[static_cast<std::size_t>(count)];
}

// The values are positional. The three counts are neighbouring ints, so swapping them would
// compile and silently change the schedule.
RoutePlan RoutePlanForm::previewPlan(const common::DateTime &now) const
{
    return RoutePlan{m_plan ? m_plan->id : QStringLiteral("preview"),
                     m_route.id,
                     m_route.name,
                     title,
                     startDate,
                     value(RoutePlanCount::DurationDays),
                     value(RoutePlanCount::SessionsPerDay),
                     value(RoutePlanCount::RestDayEvery),
                     focus,
                     now,
                     now};
}

std::vector<RoutePlanPreviewRow> RoutePlanForm::previewRows(const common::DateTime &now) const
{
    std::vector<RoutePlanPreviewRow> rows;
    int position = 0;
    for (const RoutePlanDay &day : generateRoutePlanDays(previewPlan(now))) {
        // Rest days take a number too, so the numbering has no gaps.
        rows.push_back({l10n::L10n::pick(u"Day %1: %2", u"Päivä %1: %2")
                            .arg(++position)
                            .arg(routePlanDateText(day.date)),
                        day.isRestDay ? l10n::L10n::pick(u"Rest day", u"Lepopäivä")
                                      : l10n::L10n::pick(u"%1 route sessions", u"%1 reittisessiota")
                                            .arg(day.sessionCount)});
    }
    return rows;
}

std::optional<RoutePlan> RoutePlanForm::planToSave(const common::DateTime &now) const
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    RoutePlan plan = previewPlan(now);
    // A new plan drops the placeholder id "preview" here. An edited one keeps its id and creation
    // time, while the last timestamp stays at now.
    plan.id = m_plan ? m_plan->id : QString();
    plan.title = trimmed;
    plan.createdAt = m_plan ? m_plan->createdAt : now;
    return plan;
}

QString routePlanDateText(const common::DateTime &date)
{
    return date.date().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace tavrolo::routes
