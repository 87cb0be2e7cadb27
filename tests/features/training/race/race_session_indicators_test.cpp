/*
 * Tests how rows of session data are marked as having a saved race result or looking like a race.
 * buildRaceRowIndicators gets the stored results and JSON rows and returns a map from session id
 * to indicator, in which rows without a mark are absent. The link to a stored result is decided
 * before distance, duration and heart rate count. The first test tries single rows with different
 * key forms and values, the second several rows together.
 */
#include "features/training/race/race_session_indicators.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

namespace tavrolo::race {
namespace {

using Json = nlohmann::ordered_json;

// Passed to the tested function as its label callback and also used to build the expected values,
// so both sides get the same wording.
QString detectedLabel(const QString &label)
{
    return QStringLiteral("Possible ") + label + QStringLiteral(" race, tap session to add");
}

const RaceRowIndicator saved{
    raceIconCodePoint, QStringLiteral("Race result saved"), 0xFFFFA000, false};

// Differs from `saved` in more than the text: the third value is empty and the final flag is true.
RaceRowIndicator detected(const char *label)
{
    return {raceIconCodePoint, detectedLabel(QString::fromLatin1(label)), std::nullopt, true};
}

struct RowCase
{
    const char *name;
    Json row;
    // Empty when the row must be missing from the map.
    std::optional<RaceRowIndicator> expected;
};

TEST(RaceSessionIndicatorsTest, RowsAreMarkedSavedOrDetected)
{
    RaceResult linked;
    linked.id = QStringLiteral("race-1");
    linked.linkedSessionId = QStringLiteral("s-linked");
    // This result has no linked session, so it must mark no row, including the rows below with a
    // missing or empty id.
    RaceResult unlinked;
    unlinked.id = QStringLiteral("race-2");
    const std::vector<RaceResult> races{linked, unlinked};

    // Keys count by their last part, with or without a prefix. Under `duration_seconds` a real
    // number such as 1200.4 is read, but under `duration` only an integer is: 5400 gives a half
    // marathon and 5400.5 gives nothing. With the default maximum of 190, an average of 172 is
    // 90.5 % and passes, while 150 is 79 % and fails. A row maximum of 0 must lead to that
    // default, because skipping the heart rate check would report a 10K.
    const RowCase cases[] = {
        {"linked session looking like a race is saved",
         {{"domainType", "training"},
          {"training.id", "s-linked"},
          {"training.total_distance", 10000.0},
          {"training.duration_seconds", 2400}},
         saved},
        {"linked session with no numbers is saved", {{"id", "s-linked"}}, saved},
        {"prefixed distance and duration seconds",
         {{"domainType", "training"},
          {"training.id", "s1"},
          {"training.total_distance", 10200.0},
          {"training.duration_seconds", 2700},
          {"training.hr_average", 172},
          {"training.hr_max", 185}},
         detected("10K")},
        {"average too low for the row's maximum",
         {{"id", "s1"},
          {"total_distance", 10200.0},
          {"duration_seconds", 2700},
          {"hr_average", 150},
          {"hr_max", 185}},
         std::nullopt},
        {"maximum from the default when the row has none",
         {{"id", "s1"},
          {"total_distance", 10200.0},
          {"duration_seconds", 2700},
          {"hr_average", 172}},
         detected("10K")},
        {"row maximum of 0 falls back to the default",
         {{"id", "s1"},
          {"total_distance", 10200.0},
          {"duration_seconds", 2700},
          {"hr_average", 150},
          {"hr_max", 0}},
         std::nullopt},
        {"distance under a plain distance key",
         {{"id", "s1"}, {"distance", 5000}, {"duration_seconds", 1200.4}},
         detected("5K")},
        {"duration as whole seconds under duration",
         {{"id", "s1"}, {"training.total_distance", 21100.0}, {"training.duration", 5400}},
         detected("Half")},
        {"a real duration under duration is not read",
         {{"id", "s1"}, {"total_distance", 21100.0}, {"duration", 5400.5}},
         std::nullopt},
        {"text distance is passed over for a later number",
         {{"id", "s1"},
          {"a.total_distance", "far"},
          {"b.total_distance", 5000.0},
          {"duration_seconds", 1200}},
         detected("5K")},
        {"no duration", {{"id", "s1"}, {"total_distance", 10000.0}}, std::nullopt},
        {"zero distance",
         {{"id", "s1"}, {"total_distance", 0.0}, {"duration_seconds", 1}},
         std::nullopt},
        {"distance not a race",
         {{"id", "s1"}, {"total_distance", 7000.0}, {"duration_seconds", 2000}},
         std::nullopt},
        {"no id", {{"total_distance", 10000.0}, {"duration_seconds", 2400}}, std::nullopt},
        {"empty id",
         {{"id", ""}, {"total_distance", 10000.0}, {"duration_seconds", 2400}},
         std::nullopt},
        {"not an object", Json::array({1, 2}), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Json> rows{c.row};
        const auto indicators = buildRaceRowIndicators(
            detectedLabel, QStringLiteral("Race result saved"), 190, races, rows);
        if (!c.expected) {
            EXPECT_TRUE(indicators.empty());
            // The map is empty for this case, so reading its first entry below would be invalid.
            continue;
        }
        ASSERT_EQ(indicators.size(), 1U);
        EXPECT_EQ(indicators.begin()->second, *c.expected);
    }
}

TEST(RaceSessionIndicatorsTest, EveryRowKeyedByItsId)
{
    // The link alone is enough; this result has no id, distance or time of its own set.
    RaceResult linked;
    linked.linkedSessionId = QStringLiteral("b");
    const std::vector<RaceResult> races{linked};
    // The rows use a longer prefix than above. Row "a" has a race distance, "b" has only its link,
    // and "c" has 3000 m, which is not a race distance.
    const std::vector<Json> rows{
        {{"domainType", "training"},
         {"garmin.training.id", "a"},
         {"garmin.training.total_distance", 5000.0},
         {"garmin.training.duration_seconds", 1200}},
        {{"domainType", "training"}, {"garmin.training.id", "b"}},
        {{"domainType", "training"},
         {"garmin.training.id", "c"},
         {"garmin.training.total_distance", 3000.0},
         {"garmin.training.duration_seconds", 1200}},
    };
    const auto indicators = buildRaceRowIndicators(
        detectedLabel, QStringLiteral("Race result saved"), 190, races, rows);
    // Comparing whole maps also shows that "c" has no entry at all, rather than an empty one.
    const std::map<QString, RaceRowIndicator> expected{{QStringLiteral("a"), detected("5K")},
                                                       {QStringLiteral("b"), saved}};
    EXPECT_EQ(indicators, expected);
}

} // namespace
} // namespace tavrolo::race
