#pragma once

#include "common/date_time.h"
#include "common/local_calendar.h"
#include "features/sleep/sleep_sample_map.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace tavrolo::sleep::internal {

using Json = nlohmann::ordered_json;

[[nodiscard]] inline std::string keyText(const QString &key)
{
    return key.toStdString();
}

/// The whole number that `count` digits from `from` write; -1 where one of them is no digit.
[[nodiscard]] int digitsAt(QStringView text, qsizetype from, int count);

/// The value under a key of an object; null for an absent key, a null value or a non-object.
[[nodiscard]] const Json *findValue(const Json &object, const std::string &key);

/// "2024-03-05T22:00:00.000" (and "123" more digits for microseconds, "Z" for UTC) as the
/// calendar gives its fields.
[[nodiscard]] QString isoSampleKey(common::LocalCalendar &calendar,
                                   std::int64_t microseconds,
                                   bool utc,
                                   std::int64_t *wallMicroseconds = nullptr);

/// An ISO 8601 date-time text, read fast in the form isoSampleKey writes and by
/// common::DateTime::tryParse otherwise.
[[nodiscard]] std::optional<common::DateTime> parseIsoSampleKey(common::LocalCalendar &calendar,
                                                                QStringView text);

/// A sample map as a JSON object keyed by ISO 8601 text; each value by `valueOf`.
template<typename T, typename ValueOf>
[[nodiscard]] Json sampleMapJson(const SampleMap<T> &samples, ValueOf valueOf)
{
    Json object = Json::object();
    auto &entries = object.get_ref<Json::object_t &>();
    entries.reserve(samples.size());
    common::LocalCalendar calendar;
    std::optional<std::int64_t> latestWall;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        std::int64_t wall = 0;
        std::string key =
            isoSampleKey(calendar, samples.timeUsAt(i), samples.isUtc(), &wall).toStdString();
        // Only a wall time at or before one already written can repeat a text (the hour a
        // clock is turned back): then the later sample replaces the earlier, as in a map.
        if (latestWall && wall <= *latestWall) {
            object[key] = valueOf(samples.valueAt(i));
            continue;
        }
        latestWall = wall;
        entries.emplace_back(std::move(key), valueOf(samples.valueAt(i)));
    }
    return object;
}

/// The text form of any value: a text as it is, other values as their JSON text.
[[nodiscard]] QString jsonTextForm(const Json &value);

} // namespace tavrolo::sleep::internal
