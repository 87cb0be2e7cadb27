/*
 * Builds, reads, writes and hashes time ranges in their stored form, without resolving quick
 * selections to dates. Reading separates an absent date, which stays absent, from an unreadable
 * one, which is replaced. Only a value that is not a JSON object makes it fail.
 */
#include "core/widget_spec/tavrolo_time_range.h"

#include "core/widget_spec/internal/date_reading.h"
#include "core/widget_spec/internal/field_reader.h"
#include "core/widget_spec/internal/json_values.h"

#include <chrono>

namespace tavrolo::widget_spec {

namespace {

using common::DateTime;
using Selection = TavroloTimeRangeQuickSelection;

// 30 days of 86,400 seconds: elapsed time, not calendar days.
constexpr std::chrono::seconds thirtyDays{2'592'000};

Json rangeDateJson(const std::optional<DateTime> &date)
{
    return date ? Json(date->millisecondsSinceEpoch()) : Json(nullptr);
}

QString rangeDateText(const std::optional<DateTime> &date)
{
    return date ? date->toString() : QStringLiteral("null");
}

} // namespace

TavroloTimeRange TavroloTimeRange::defaultTimeRange()
{
    // The clock is read once, so start and end lie exactly 30 days apart.
    const DateTime now = DateTime::now();
    return {now.subtract(thirtyDays), now, Selection::CustomDynamicFromCurrentDate};
}

TavroloTimeRange TavroloTimeRange::fromDateTimeRange(const DateTimeRange &range)
{
    // Custom makes resolution use these stored dates rather than compute new ones.
    return {range.start, range.end, Selection::Custom};
}

ReadResult<TavroloTimeRange> TavroloTimeRange::fromMap(const Json &map)
{
    if (!map.is_object())
        return common::Failure{internal::notAMapError(map)};
    const DateTime now = DateTime::now();
    internal::FieldReader fields(map);

    // An absent or null value stays absent, so a range written without a start or type reads
    // back as written; resolution supplies the last 30 days at the moment it is asked.
    const auto given = [&fields](const char *key) -> const Json * {
        const Json *value = fields.find(key);
        return value == nullptr || value->is_null() ? nullptr : value;
    };
    TavroloTimeRange range;
    if (const Json *type = given("type"))
        range.type = attemptToParseEnum<Selection>(*type);
    // An unreadable start becomes a fixed moment 30 days before this read, and no longer moves
    // with the time of resolution as an absent one does.
    if (const Json *start = given("start"))
        range.start = internal::readTimeRangeDate(*start).value_or(now.subtract(thirtyDays));
    if (const Json *end = given("end"))
        range.end = internal::readTimeRangeDate(*end).value_or(now);
    return range;
}

Json TavroloTimeRange::toMap() const
{
    Json map = Json::object();
    map["start"] = rangeDateJson(start);
    map["end"] = rangeDateJson(end);
    // Absent parts are written as null, which fromMap takes as absent again.
    map["type"] = type ? Json(std::string(enumName(*type))) : Json(nullptr);
    return map;
}

QString TavroloTimeRange::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

QString TavroloTimeRange::toString() const
{
    return QStringLiteral("TavroloTimeRange(start: %1, end: %2, type: %3)")
        .arg(rangeDateText(start),
             rangeDateText(end),
             type ? enumTextForm(*type) : QStringLiteral("null"));
}

std::size_t qHash(const TavroloTimeRange &range, std::size_t seed)
{
    using internal::hashCombine;
    auto dateHash = [](const std::optional<DateTime> &date) {
        return date ? common::qHash(*date) : std::size_t(0x5eed);
    };
    seed = hashCombine(seed, dateHash(range.start));
    seed = hashCombine(seed, dateHash(range.end));
    // Adding 1 keeps the first kind, whose enum value is 0, apart from an absent type.
    return hashCombine(seed, range.type ? std::size_t(*range.type) + 1 : 0);
}

} // namespace tavrolo::widget_spec
