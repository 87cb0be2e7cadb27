/*
 * Turns loosely typed JSON values into dates, giving no value rather than an error when one cannot
 * be used. Time ranges take integers, ISO text and dotted text; data rows take integers and ISO
 * text, have limits of their own and search several keys. Both paths share parseIsoDateTime, which
 * gets its year limits from the caller. Limits are tested before a date is built and, except for a
 * row's integers, again on the built date.
 */
#include "core/widget_spec/internal/date_reading.h"

#include "core/widget_spec/tavrolo_time_range.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <cstdlib>
#include <string_view>

namespace tavrolo::widget_spec::internal {

namespace {

using common::DateTime;

// The widest span a row date may take, in milliseconds either side of the epoch.
constexpr std::int64_t rowDateLimitMs = 8'640'000'000'000'000;
// Whole years inside the millisecond limit, which runs out partway through the ISO years -271,821
// and 275,760.
constexpr int rowDateMinYear = -271'820;
constexpr int rowDateMaxYear = 275'759;

// Field values beyond these can only land far outside the accepted years; refusing them early
// keeps the date arithmetic well inside its range.
constexpr int maxMonthMagnitude = 10'000;
constexpr int maxDayMagnitude = 1'000'000;

bool yearAccepted(const DateTime &date)
{
    return date.year() >= earliestTimeRangeYear && date.year() <= latestTimeRangeYear;
}

std::optional<DateTime> dateFromMilliseconds(const Json &value)
{
    // Bounds a day wider than the accepted years on both sides, whatever the zone.
    static const std::int64_t lowest =
        DateTime::utc(earliestTimeRangeYear - 1, 12, 31).millisecondsSinceEpoch();
    static const std::int64_t highest =
        DateTime::utc(latestTimeRangeYear + 1, 1, 2).millisecondsSinceEpoch();
    // Compared while still unsigned: 18446744073709551615 read as a signed 64-bit value would turn
    // into -1, just before the epoch, and could pass the test below.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(highest))
        return std::nullopt;
    const auto millis = value.get<std::int64_t>();
    if (millis < lowest || millis > highest)
        return std::nullopt;
    const DateTime date = DateTime::fromMillisecondsSinceEpoch(millis);
    // The bounds above are a day too wide on purpose, so the year of the built date has the last
    // word.
    return yearAccepted(date) ? std::optional(date) : std::nullopt;
}

// "31.12.2024": day, month and year.
std::optional<DateTime> dateFromDottedText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    std::array<int, 3> numbers{};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[std::size_t(i)] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const auto [day, month, year] = numbers;
    if (year < earliestTimeRangeYear || year > latestTimeRangeYear
        || std::abs(month) > maxMonthMagnitude || std::abs(day) > maxDayMagnitude)
        return std::nullopt;
    const DateTime date = DateTime::local(year, month, day);
    // A day or month past its end rolls over: 32.12.2024 becomes 1 January 2025, so the year is
    // tested again on the result.
    return yearAccepted(date) ? std::optional(date) : std::nullopt;
}

} // namespace

std::optional<DateTime> parseIsoDateTime(QStringView text, int minYear, int maxYear)
{
    static const QRegularExpression leadingYear(QStringLiteral(R"(^\s*([+-]?\d{4,6}))"));
    const auto match = leadingYear.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int year = match.capturedView(1).toInt();
    if (year < minYear || year > maxYear)
        return std::nullopt;
    auto date = DateTime::tryParse(text);
    // The year of the result must pass as well as the written one, so a date that parsing moves
    // into another year is refused.
    if (date && (date->year() < minYear || date->year() > maxYear))
        return std::nullopt;
    return date;
}

std::optional<DateTime> readTimeRangeDate(const Json &value)
{
    if (value.is_number_integer())
        return dateFromMilliseconds(value);
    if (!value.is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(value.get_ref<const std::string &>());
    if (auto iso = parseIsoDateTime(text, earliestTimeRangeYear, latestTimeRangeYear))
        return iso;
    // Dotted text such as 31.12.2024 gets this far because its two leading digits do not match the
    // four-digit year that ISO text must start with.
    return dateFromDottedText(text);
}

std::optional<DateTime> readRowDate(const Json &row)
{
    static constexpr std::array<std::string_view, 4> keys = {
        "date", "timestamp", "time", "datetime"};
    if (!row.is_object())
        return std::nullopt;
    // A key with an unusable value does not end the search: {"date": "soon", "time": 0} skips the
    // text and yields the epoch.
    for (const std::string_view key : keys) {
        const auto it = row.find(key);
        if (it == row.end())
            continue;
        if (it->is_string()) {
            const QString text = QString::fromStdString(it->get_ref<const std::string &>());
            if (auto date = parseIsoDateTime(text, rowDateMinYear, rowDateMaxYear))
                return date;
            continue;
        }
        // Unsigned values need this branch first, since is_number_integer holds for them too and a
        // huge one would wrap when read as signed.
        if (it->is_number_unsigned()) {
            if (it->get<std::uint64_t>() <= std::uint64_t(rowDateLimitMs))
                return DateTime::fromMillisecondsSinceEpoch(it->get<std::int64_t>());
            continue;
        }
        if (it->is_number_integer()) {
            const auto millis = it->get<std::int64_t>();
            if (millis >= -rowDateLimitMs && millis <= rowDateLimitMs)
                return DateTime::fromMillisecondsSinceEpoch(millis);
        }
    }
    return std::nullopt;
}

} // namespace tavrolo::widget_spec::internal
