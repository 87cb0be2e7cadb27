/*
 * Creates time ranges and converts them to and from JSON, text and hashes. Start, end and type can
 * each be absent, and the writers keep that visible as null. Reading is lenient: once the input is
 * known to be a map, fromMap replaces dates it cannot read with ones counted from the current time
 * and reports no further failure.
 */
#include "tavrolo_ui_library/widget_spec/tavrolo_time_range.h"

#include "tavrolo_ui_library/widget_spec/internal/date_reading.h"
#include "tavrolo_ui_library/widget_spec/internal/field_reader.h"
#include "tavrolo_ui_library/widget_spec/internal/json_values.h"

#include <chrono>

namespace tavrolo::widget_spec {

namespace {

using common::DateTime;
using Selection = TavroloTimeRangeQuickSelection;

// 30 days of 86,400 seconds each.
constexpr std::chrono::seconds thirtyDays{2'592'000};

// A range without a type counts as custom too, which is what gives it a start in fromMap.
bool readsAsCustom(std::optional<Selection> type)
{
    return !type || *type == Selection::Custom || *type == Selection::CustomDynamicFromCurrentDate;
}

Json dateJson(const std::optional<DateTime> &date)
{
    return date ? Json(date->millisecondsSinceEpoch()) : Json(nullptr);
}

QString dateText(const std::optional<DateTime> &date)
{
    return date ? date->toString() : QStringLiteral("null");
}

} // namespace

TavroloTimeRange TavroloTimeRange::defaultTimeRange()
{
    // Read once, so that start and end lie exactly thirty days apart.
    const DateTime now = DateTime::now();
    return {now.subtract(thirtyDays), now, Selection::CustomDynamicFromCurrentDate};
}

TavroloTimeRange TavroloTimeRange::fromDateTimeRange(const DateTimeRange &range)
{
    return {range.start, range.end, Selection::Custom};
}

ReadResult<TavroloTimeRange> TavroloTimeRange::fromMap(const Json &map)
{
    if (!map.is_object())
        return common::Failure{internal::notAMapError(map)};
    const DateTime now = DateTime::now();
    const DateTime thirtyDaysAgo = now.subtract(thirtyDays);
    internal::FieldReader fields(map);

    TavroloTimeRange range;
    const Json *type = fields.find("type");
    // A missing type and an unreadable one differ: the first becomes CustomDynamicFromCurrentDate,
    // the second leaves the range without a type.
    range.type = type == nullptr ? std::optional(Selection::CustomDynamicFromCurrentDate)
                                 : attemptToParseEnum<Selection>(*type);
    // An unreadable start becomes thirty days ago for every type, but a missing one does so only
    // for ranges that read as custom; others keep the default start.
    if (const Json *start = fields.find("start"))
        range.start = internal::readTimeRangeDate(*start).value_or(thirtyDaysAgo);
    else if (readsAsCustom(range.type))
        range.start = thirtyDaysAgo;
    // A missing end has no such fallback and keeps the default of a new range.
    if (const Json *end = fields.find("end"))
        range.end = internal::readTimeRangeDate(*end).value_or(now);
    return range;
}

Json TavroloTimeRange::toMap() const
{
    Json map = Json::object();
    map["start"] = dateJson(start);
    map["end"] = dateJson(end);
    map["type"] = type ? Json(std::string(enumName(*type))) : Json(nullptr);
    return map;
}

QString TavroloTimeRange::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

QString TavroloTimeRange::toString() const
{
    // The three texts go in with a single arg call, so a percent sign within one of them is not
    // taken for a place marker.
    return QStringLiteral("TavroloTimeRange(start: %1, end: %2, type: %3)")
        .arg(dateText(start), dateText(end), type ? enumTextForm(*type) : QStringLiteral("null"));
}

std::size_t qHash(const TavroloTimeRange &range, std::size_t seed)
{
    using internal::hashCombine;
    auto dateHash = [](const std::optional<DateTime> &date) {
        // Absent dates share one fixed value, so ranges that lack the same date still hash alike.
        return date ? common::qHash(*date) : std::size_t(0x5eed);
    };
    seed = hashCombine(seed, dateHash(range.start));
    seed = hashCombine(seed, dateHash(range.end));
    // Adding 1 keeps the enumerator with value 0 apart from an absent type, which counts as 0.
    return hashCombine(seed, range.type ? std::size_t(*range.type) + 1 : 0);
}

} // namespace tavrolo::widget_spec
