/*
 * Converts route plans to and from their map form and expands a plan into its days. Reading goes
 * through small helpers that differ in strictness: text of the wrong type throws, while unusable
 * numbers come back as nothing and the caller decides between a default and an error. The text
 * forms build on toMap, so its keys must stay in step with those fromMap reads.
 */
#include "features/routes/route_plan.h"

#include "common/json_member.h"

#include <array>
#include <cmath>
#include <utility>

namespace tavrolo::routes {

namespace {

// The single table for both directions of the name conversion. Its first entry is also the name
// given for a focus value that is not listed.
constexpr std::array<std::pair<RoutePlanFocus, const char *>, 3> focusNames{{
    {RoutePlanFocus::Exploration, "exploration"},
    {RoutePlanFocus::Endurance, "endurance"},
    {RoutePlanFocus::Practice, "practice"},
}};

QString planText(const nlohmann::ordered_json &map, const char *key)
{
    const auto *it = common::presentJsonMember(map, key);
    if (!it)
        return {};
    if (!it->is_string())
        throw RoutePlanFormatError(std::string("Route plan \"") + key + "\" must be text");
    return QString::fromStdString(it->get<std::string>());
}

std::optional<std::int64_t> planNumber(const nlohmann::ordered_json &map, const char *key)
{
    const auto *it = common::jsonMember(map, key);
    // Does not throw, so that fromMap can insist on a start date while counts and timestamps fall
    // back.
    if (!it || !it->is_number())
        return std::nullopt;
    // Drops the fraction toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    if (it->is_number_float())
        return static_cast<std::int64_t>(std::trunc(it->get<double>()));
    return it->get<std::int64_t>();
}

int planCount(const nlohmann::ordered_json &map, const char *key, int fallback)
{
    return static_cast<int>(planNumber(map, key).value_or(fallback));
}

common::DateTime
planTime(const nlohmann::ordered_json &map, const char *key, const common::DateTime &fallback)
{
    const auto millis = planNumber(map, key);
    return millis ? common::DateTime::fromMillisecondsSinceEpoch(*millis) : fallback;
}

} // namespace

QString routePlanFocusName(RoutePlanFocus focus)
{
    for (const auto &[value, name] : focusNames) {
        if (value == focus)
            return QString::fromLatin1(name);
    }
    return QString::fromLatin1(focusNames.front().second);
}

RoutePlanFocus routePlanFocusFromName(const QString &name)
{
    for (const auto &[value, text] : focusNames) {
        if (name == QLatin1String(text))
            return value;
    }
    return RoutePlanFocus::Exploration;
}

RoutePlan RoutePlan::fromMap(const nlohmann::ordered_json &map)
{
    if (!map.is_object())
        throw RoutePlanFormatError("A route plan must be a map");
    // Checked before the other fields, as the start date is the one number without a default.
    const auto start = planNumber(map, "startDate");
    if (!start)
        throw RoutePlanFormatError("Route plan \"startDate\" must be a number");
    // Read once, so a map lacking both timestamps gets equal values for them.
    const common::DateTime now = common::DateTime::now();
    RoutePlan plan;
    plan.id = planText(map, "id");
    plan.routeId = planText(map, "routeId");
    plan.routeName = planText(map, "routeName");
    plan.title = planText(map, "title");
    plan.startDate = common::DateTime::fromMillisecondsSinceEpoch(*start);
    // Zero and negative counts are kept as given; generateRoutePlanDays deals with them.
    plan.durationDays = planCount(map, "durationDays", 1);
    plan.sessionsPerDay = planCount(map, "sessionsPerDay", 1);
    plan.restDayEvery = planCount(map, "restDayEvery", 0);
    // Missing text arrives as an empty name, which reads as exploration like any unknown one.
    plan.focus = routePlanFocusFromName(planText(map, "focus"));
    plan.createdAt = planTime(map, "createdAt", now);
    plan.updatedAt = planTime(map, "updatedAt", now);
    return plan;
}

nlohmann::ordered_json RoutePlan::toMap() const
{
    // ordered_json keeps the members in this order, so the text from toJson follows it too.
    return {
        {"id", id.toStdString()},
        {"routeId", routeId.toStdString()},
        {"routeName", routeName.toStdString()},
        {"title", title.toStdString()},
        {"startDate", startDate.millisecondsSinceEpoch()},
        {"durationDays", durationDays},
        {"sessionsPerDay", sessionsPerDay},
        {"restDayEvery", restDayEvery},
        {"focus", routePlanFocusName(focus).toStdString()},
        {"createdAt", createdAt.millisecondsSinceEpoch()},
        {"updatedAt", updatedAt.millisecondsSinceEpoch()},
    };
}

QString RoutePlan::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

// An empty optional keeps the current value. The update time does not change by itself; a caller
// that wants it moved passes it.
RoutePlan RoutePlan::copyWith(std::optional<QString> newId,
                              std::optional<common::DateTime> newStartDate,
                              std::optional<common::DateTime> newCreatedAt,
                              std::optional<common::DateTime> newUpdatedAt) const
{
    RoutePlan copy = *this;
    if (newId)
        copy.id = std::move(*newId);
    if (newStartDate)
        copy.startDate = *newStartDate;
    if (newCreatedAt)
        copy.createdAt = *newCreatedAt;
    if (newUpdatedAt)
        copy.updatedAt = *newUpdatedAt;
    return copy;
}

QString RoutePlan::toString() const
{
    return QStringLiteral("RoutePlan(") + toJson() + QLatin1Char(')');
}

std::vector<RoutePlanDay> generateRoutePlanDays(const RoutePlan &plan)
{
    std::vector<RoutePlanDay> days;
    // Returning here also keeps a negative count from turning into a huge unsigned size in
    // reserve.
    if (plan.durationDays <= 0)
        return days;
    days.reserve(static_cast<std::size_t>(plan.durationDays));
    // Converted to local time first, because the same instant can fall on different dates in UTC
    // and locally.
    const common::DateTime day0 = plan.startDate.toLocal().startOfDay();
    for (int i = 0; i < plan.durationDays; ++i) {
        // The first test guards the modulo against zero. With restDayEvery 3 over seven days, i =
        // 2 and i = 5 match, so days 3 and 6 rest; with 1, every day does.
        const bool isRest = plan.restDayEvery >= 1 && (i + 1) % plan.restDayEvery == 0;
        // Each date is counted from day0 and not from the previous entry, so no shift can build
        // up.
        days.push_back({day0.addCalendarDays(i), isRest, isRest ? 0 : plan.sessionsPerDay});
    }
    return days;
}

} // namespace tavrolo::routes
