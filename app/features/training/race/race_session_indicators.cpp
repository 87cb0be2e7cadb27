/*
 * Turns table rows, held as JSON objects with varying column names, into race markers keyed by row
 * id. The ids of sessions linked to stored races are collected first; a row found among them gets
 * the saved marker, and other rows go through detection. Detection reads distance, duration and
 * heart rates by the ending of the column name, then hands them to detectRaceFromSession. A row
 * whose values cannot be read is left without a marker and does not stop the others.
 */
#include "features/training/race/race_session_indicators.h"

#include "features/training/race/race_auto_detect.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <string_view>

namespace tavrolo::race {

namespace {

using Json = nlohmann::ordered_json;

/// The key of a row's id column: for training rows the first key containing "training.id"
/// (any case), else the first containing "id"; "id" when none does.
std::string idKeyOf(const Json &row)
{
    // Matching may use a lower-cased copy, but the key is returned in its original spelling
    // because rowIdOf looks the column up with it.
    const auto firstKeyContaining = [&row](std::string_view part,
                                           bool lowerCase) -> std::optional<std::string> {
        for (const auto &[key, value] : row.items()) {
            std::string candidate = key;
            if (lowerCase) {
                for (auto &c : candidate) {
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                }
            }
            if (candidate.find(part) != std::string::npos) {
                return key;
            }
        }
        return std::nullopt;
    };
    const auto domain = row.find("domainType");
    if (domain != row.end() && domain->is_string() && domain->get<std::string>() == "training") {
        if (auto key = firstKeyContaining("training.id", true)) {
            return *key;
        }
    }
    // This search is case-sensitive and accepts "id" anywhere in a key, so column order decides
    // when several keys contain it.
    return firstKeyContaining("id", false).value_or("id");
}

std::optional<QString> rowIdOf(const Json &row)
{
    // The lookup can still miss, because idKeyOf falls back to "id" even when the row has no such
    // key.
    const auto it = row.find(idKeyOf(row));
    if (it == row.end()) {
        return std::nullopt;
    }
    QString id;
    if (it->is_string()) {
        id = QString::fromStdString(it->get<std::string>());
    } else if (it->is_number_integer()) {
        // Integer ids become decimal text, so 42 can match a linked session id of "42". Values of
        // other types leave the id empty and the row is skipped.
        id = QString::number(it->get<std::int64_t>());
    }
    if (id.isEmpty()) {
        return std::nullopt;
    }
    return id;
}

bool endsWith(std::string_view key, std::string_view name)
{
    // Comparing endings lets a prefixed column such as "training.hr_max" match "hr_max". The size
    // test comes first because the subtraction would wrap around for a shorter key.
    return key.size() >= name.size() && key.substr(key.size() - name.size()) == name;
}

/// A finite number: integers as they are, reals unchanged.
std::optional<double> realOf(const Json &value)
{
    if (value.is_number_integer()) {
        return static_cast<double>(value.get<std::int64_t>());
    }
    if (value.is_number_float() && std::isfinite(value.get<double>())) {
        return value.get<double>();
    }
    return std::nullopt;
}

/// A whole number; a real is rounded.
std::optional<std::int64_t> integerOf(const Json &value)
{
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    const auto real = realOf(value);
    // The limit keeps llround within the 64-bit range. A real of 151.5 becomes 152.
    if (!real || std::abs(*real) > 9e15) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(std::llround(*real));
}

/// The first key, in row order, that ends with `name` and holds a value `read` accepts.
template<typename Read>
auto firstValue(const Json &row, std::string_view name, Read read) -> decltype(read(row))
{
    // The ordered JSON type keeps keys in insertion order, which makes "first" the column order. A
    // matching key with an unusable value, such as null, does not end the search.
    for (const auto &[key, value] : row.items()) {
        if (!endsWith(key, name)) {
            continue;
        }
        if (auto result = read(value)) {
            return result;
        }
    }
    return std::nullopt;
}

/// Rows carry a duration either as "duration_seconds" or as a whole-second "duration".
std::optional<std::int64_t> durationSecondsOf(const Json &row)
{
    if (auto seconds = firstValue(row, "duration_seconds", integerOf)) {
        return seconds;
    }
    // A real number under "duration" is not accepted here, unlike under "duration_seconds", where
    // it is rounded.
    return firstValue(row, "duration", [](const Json &value) -> std::optional<std::int64_t> {
        if (value.is_number_integer()) {
            return value.get<std::int64_t>();
        }
        return std::nullopt;
    });
}

std::optional<RaceDetectionResult> detectFromRow(const Json &row, std::int64_t defaultMaxHeartRate)
{
    // The specific name is tried first because "distance" matches any key with that ending. If
    // "lap_distance" of 400 stood before "total_distance" of 10000, the general search alone would
    // return 400.
    auto distance = firstValue(row, "total_distance", realOf);
    if (!distance) {
        distance = firstValue(row, "distance", realOf);
    }
    const auto seconds = durationSecondsOf(row);
    if (!distance || !seconds || !(*distance > 0) || *seconds <= 0) {
        return std::nullopt;
    }
    const auto average = firstValue(row, "hr_average", integerOf);
    const auto rowMax = firstValue(row, "hr_max", integerOf);
    // A row maximum of zero or less counts as unknown and gives way to the default, so an average
    // of 172 with a default of 190 is judged at 0.905.
    const std::int64_t maxHeartRate = rowMax && *rowMax >= 1 ? *rowMax : defaultMaxHeartRate;
    // Durations beyond any session are refused rather than overflowing.
    if (*seconds > std::int64_t{1} << 40) {
        return std::nullopt;
    }
    // The duration is converted to microseconds here; 2^40 seconds make about 1.1e18 of them,
    // which fits the 9.2e18 limit of a 64-bit integer.
    return detectRaceFromSession(average ? std::optional<double>(static_cast<double>(*average))
                                         : std::nullopt,
                                 std::chrono::seconds(*seconds),
                                 static_cast<double>(maxHeartRate),
                                 *distance);
}

} // namespace

std::map<QString, RaceRowIndicator>
buildRaceRowIndicators(const std::function<QString(const QString &)> &detectedLabelFor,
                       const QString &savedLabel,
                       std::int64_t defaultMaxHeartRate,
                       std::span<const RaceResult> races,
                       std::span<const Json> rows)
{
    std::set<QString> linkedSessions;
    for (const auto &race : races) {
        if (race.linkedSessionId) {
            linkedSessions.insert(*race.linkedSessionId);
        }
    }
    std::map<QString, RaceRowIndicator> indicators;
    for (const auto &row : rows) {
        if (!row.is_object()) {
            continue;
        }
        const auto id = rowIdOf(row);
        if (!id) {
            continue;
        }
        if (linkedSessions.contains(*id)) {
            // A saved race takes precedence: the row is not run through detection, whatever its
            // values. When two rows share an id, the later marker replaces the earlier one.
            indicators.insert_or_assign(
                *id, RaceRowIndicator{raceIconCodePoint, savedLabel, savedRaceColor, false});
            continue;
        }
        if (const auto detected = detectFromRow(row, defaultMaxHeartRate)) {
            indicators.insert_or_assign(
                *id,
                RaceRowIndicator{raceIconCodePoint,
                                 detectedLabelFor(detected->distance.labelText()),
                                 std::nullopt,
                                 true});
        }
    }
    return indicators;
}

} // namespace tavrolo::race
