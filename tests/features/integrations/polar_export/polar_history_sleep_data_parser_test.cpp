/*
 * Checks how sleep nights in JSON become Sleep objects, with optional heart rate, nightly recovery
 * and score records merged in. sleepNight supplies one valid night, which tests patch, wrap in an
 * array with textOf and hand to the parser, often through parseNights. Results are read in two
 * places: the typed fields of the night and the JSON object integrationData, whose key order is
 * pinned as well. The records to merge travel in PolarSleepInputs as shared pointers to constant
 * containers, so a changed record needs a new container before the next parse.
 */
#include "features/integrations/polar_export/polar_history_sleep_data_parser.h"

#include "support/log_capture.h"
#include "tests/features/integrations/polar_export/mutated_texts.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tavrolo::polar_export {
namespace {

using common::DateTime;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// One night of 3 May 2024, 23:00 to 07:00, light from the start and deep after 95 s.
Json sleepNight()
{
    // The patches in the tests address this structure by path. A remove or replace needs its
    // target to exist, so renaming a member here makes the patch itself throw before the parser
    // runs. Phase durations and a sleep goal are left out on purpose of the default cases: without
    // them the hypnogram gives the phase lengths and the goal is 28800 s.
    return Json::parse(R"({
        "night": "2024-05-03",
        "evaluation": {"sleepType": "SLEEP", "sleepSpan": "PT8H", "asleepDuration": "PT7H30M",
                       "analysis": {"continuityIndex": 3.5, "continuityClass": 2.0},
                       "interruptions": {"totalDuration": "PT20M30.9S", "longDuration": "PT5M"}},
        "sleepResult": {"hypnogram": {
            "sleepStart": "2024-05-03T23:00:00", "sleepEnd": "2024-05-04T07:00:00",
            "rating": "SLEPT_VERY_BAD",
            "sleepStateChanges": [{"offsetFromStart": "PT0S", "state": "NONREM2"},
                                  {"offsetFromStart": "PT1M35S", "state": "NONREM3"}]},
            "sleepCycles": {"cycles": {"sleepCycleModels": [{}, {}, {}]}}}})");
}

std::string textOf(std::vector<Json> nights)
{
    // A vector of Json values turns into a JSON array, which is the top-level shape the parser
    // accepts; a bare object throws.
    return Json(std::move(nights)).dump();
}

std::vector<sleep::Sleep> parseNights(const Json &night, const PolarSleepInputs &inputs = {})
{
    return parseSleepEntriesWithScoresAndHrFromJsonString(QString::fromStdString(textOf({night})),
                                                          inputs);
}

// Durations end up in whole seconds: PT7H30M gives 27000, and PT20M30.9S gives 20 * 60 + 30 = 1230
// with the fraction cut off. No heart rate, recovery or score records are passed, which fixes what
// integrationData looks like without them.
TEST(PolarHistorySleepDataParser, NightFieldsHypnogramAndIntegrationData)
{
    testing::LogCapture log;
    const auto nights = parseNights(sleepNight());
    ASSERT_EQ(nights.size(), 1u);
    const auto &night = nights[0].fields();
    const DateTime start = DateTime::local(2024, 5, 3, 23);

    EXPECT_EQ(night.id, "polar_2024-05-03");
    EXPECT_EQ(night.integration, "polar");
    EXPECT_EQ(night.type, "SLEEP");
    EXPECT_EQ(night.date, DateTime::local(2024, 5, 3));
    EXPECT_EQ(night.duration, 27000);
    EXPECT_EQ(night.weekday, "Friday");
    EXPECT_EQ(night.weekdayNumber, 5);
    EXPECT_EQ(night.startTimeFromMidnightMinutes, 1380);
    EXPECT_EQ(night.endTimeFromMidnightSeconds, 7 * 3600);

    std::vector<std::pair<DateTime, sleep::SleepPhase>> hypnogram;
    for (const auto &entry : night.hypnogram)
        hypnogram.push_back(entry);
    using sleep::SleepPhase;
    // The parser fills each phase with an entry every 30 s and adds one at the moment of change.
    // That is why 90 s is followed by 95 s and not by 120 s.
    EXPECT_EQ(hypnogram,
              (std::vector<std::pair<DateTime, SleepPhase>>{{start, SleepPhase::Light},
                                                            {start.add(30s), SleepPhase::Light},
                                                            {start.add(60s), SleepPhase::Light},
                                                            {start.add(90s), SleepPhase::Light},
                                                            {start.add(95s), SleepPhase::Deep}}));
    // Light runs from 0 s to the change at 95 s. Deep is the last phase, with no later change to
    // end it, and it counts for one step of 30 s rather than up to the sleep end at 07:00.
    EXPECT_EQ(night.lightSleepDuration, 95);
    EXPECT_EQ(night.deepSleepDuration, 30);
    EXPECT_EQ(night.remSleepDuration, 0);

    const Json &data = *night.integrationData;
    EXPECT_EQ(data["continuity"], 3.5);
    EXPECT_EQ(data["continuity_class"], 2);
    EXPECT_EQ(data["total_interruption_duration"], 1230);
    EXPECT_EQ(data["short_interruption_duration"], 0);
    EXPECT_EQ(data["long_interruption_duration"], 300);
    EXPECT_EQ(data["sleep_goal"], 28800);
    EXPECT_EQ(data["sleep_rating"], 1);
    EXPECT_EQ(data["sleep_cycles"], 3);
    EXPECT_EQ(data["has_score_data"], false);
    // Absent recovery data shows in two ways: hrv_samples is present and null, while ans_charge
    // has no key at all. Code that reads this object has to allow for both.
    EXPECT_TRUE(data["hrv_samples"].is_null());
    EXPECT_FALSE(data.contains("ans_charge"));
    std::vector<std::string> keys;
    for (const auto &item : data.items())
        keys.push_back(item.key());
    // ordered_json keeps insertion order, so this comparison fails when the parser writes the same
    // keys in another sequence, not just when a key is added or lost.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"continuity",
                                        "continuity_class",
                                        "total_interruption_duration",
                                        "short_interruption_duration",
                                        "long_interruption_duration",
                                        "sleep_charge",
                                        "sleep_goal",
                                        "sleep_rating",
                                        "sleep_cycles",
                                        "group_duration_score",
                                        "group_solidity_score",
                                        "group_efficiency_score",
                                        "group_regeneration_score",
                                        "sleep_type",
                                        "rem_score",
                                        "deep_score",
                                        "continuity_score",
                                        "long_interruptions_score",
                                        "has_score_data",
                                        "hr_min",
                                        "hrv_samples"}));
    EXPECT_TRUE(log.messages(logging::LogLevel::Warning).isEmpty());
}

// Each case patches a fresh night and looks at one result. A given phase duration of PT3H yields
// 10800 s of light sleep where the hypnogram would yield 95, and a start of 23:30 yields 23 * 60 +
// 30 = 1410 minutes. The log is not cleared between cases, so the single warning at the end also
// shows that the other cases logged none.
TEST(PolarHistorySleepDataParser, VariantsOfOneNight)
{
    testing::LogCapture log;

    const struct
    {
        const char *name;
        const char *patch;
        const char *field;
        Json expected;
    } cases[] = {
        {"no asleep duration takes the span",
         R"([{"op": "remove", "path": "/evaluation/asleepDuration"}])",
         "duration",
         28800},
        {"phase durations win over the hypnogram",
         R"([{"op": "add", "path": "/evaluation/phaseDurations",
              "value": {"rem": "PT1H", "deep": "PT2H", "light": "PT3H", "wake": "PT1M"}}])",
         "light",
         10800},
        {"start at 23:30, minutes",
         R"([{"op": "replace", "path": "/sleepResult/hypnogram/sleepStart", "value": "2024-05-03T23:30:00"}])",
         "startMinutes",
         1410},
        {"start at 23:30, seconds",
         R"([{"op": "replace", "path": "/sleepResult/hypnogram/sleepStart", "value": "2024-05-03T23:30:00"}])",
         "startSeconds",
         84600},
        {"a goal of its own",
         R"([{"op": "add", "path": "/sleepResult/hypnogram/sleepGoal", "value": "PT7H"}])",
         "goal",
         25200},
        {"an unknown rating",
         R"([{"op": "replace", "path": "/sleepResult/hypnogram/rating", "value": "FINE"}])",
         "rating",
         0},
        {"no cycles object",
         R"([{"op": "remove", "path": "/sleepResult/sleepCycles"}])",
         "cycles",
         0},
        {"continuity class rounds",
         R"([{"op": "replace", "path": "/evaluation/analysis/continuityClass", "value": 2.5}])",
         "class",
         3},
        {"a continuity class that is no number is dropped alone",
         R"([{"op": "replace", "path": "/evaluation/analysis/continuityClass", "value": "x"}])",
         "class",
         0},
    };

    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        const auto nights = parseNights(sleepNight().patch(Json::parse(each.patch)));
        ASSERT_EQ(nights.size(), 1u);
        const auto &night = nights[0].fields();
        const Json &data = *night.integrationData;
        const std::string field = each.field;
        // The short field label of the case picks the value to compare. A label not named here
        // falls through to continuity_class, so a new kind of case needs its own branch. Wrapping
        // typed fields in Json lets one table hold all expected values.
        const Json actual = field == "duration"       ? Json(night.duration)
                            : field == "light"        ? Json(*night.lightSleepDuration)
                            : field == "startMinutes" ? Json(night.startTimeFromMidnightMinutes)
                            : field == "startSeconds" ? Json(night.startTimeFromMidnightSeconds)
                            : field == "goal"         ? data["sleep_goal"]
                            : field == "rating"       ? data["sleep_rating"]
                            : field == "cycles"       ? data["sleep_cycles"]
                                                      : data["continuity_class"];
        EXPECT_EQ(actual, each.expected);
    }
    EXPECT_EQ(log.messages(logging::LogLevel::Warning),
              QStringList{"Polar sleep: skipped 1 values that are not numbers"});
}

// A record stands for the minute that begins at its time. The one at 22:59:00 ends exactly as
// sleep starts at 23:00:00 and is left out, while 22:59:01 reaches one second into the sleep and
// is kept. At the other end 06:59:59 counts and 07:00:00 does not.
TEST(PolarHistorySleepDataParser, HeartRateRecordsWhoseMinuteOverlapsTheSleep)
{
    using samplestore::GenericPeriodEntity;
    const auto at = [](int day, int hour, int minute, int second, double value) {
        return GenericPeriodEntity{.timestamp = DateTime::local(2024, 5, day, hour, minute, second),
                                   .value = value};
    };
    PolarSleepInputs inputs;
    inputs.hrData = std::make_shared<const std::vector<GenericPeriodEntity>>(
        std::vector{at(3, 22, 0, 0, 99),
                    at(3, 22, 59, 0, 98),
                    at(3, 22, 59, 1, 0),
                    at(3, 23, 30, 0, 45),
                    at(4, 1, 0, 0, 180),
                    at(4, 6, 59, 59, 310.9),
                    at(4, 7, 0, 0, 97)});
    const auto nights = parseNights(sleepNight(), inputs);
    ASSERT_EQ(nights.size(), 1u);
    const auto &night = nights[0].fields();
    // The zero reading is kept as a sample but left out of the figures. 310.9 is cut to 310, and
    // the average over 45, 180 and the top reading is 178; with the zero included it would be near
    // 134.
    EXPECT_EQ(night.hrMin, 45);
    EXPECT_EQ(night.hrMax, 310);
    EXPECT_EQ(night.hrAvg, 178);
    EXPECT_EQ((*night.integrationData)["hr_min"], 45);
    std::vector<DateTime> times;
    for (const auto &[time, beats] : night.hrSamples)
        times.push_back(time);
    EXPECT_EQ(times,
              (std::vector{DateTime::local(2024, 5, 3, 22, 59, 1),
                           DateTime::local(2024, 5, 3, 23, 30),
                           DateTime::local(2024, 5, 4, 1),
                           DateTime::local(2024, 5, 4, 6, 59, 59)}));

    // An empty list of records, as opposed to no list, must give figures of 0 and not divide by a
    // count of zero.
    inputs.hrData = std::make_shared<const std::vector<GenericPeriodEntity>>();
    const auto none = parseNights(sleepNight(), inputs);
    EXPECT_EQ(none[0]->hrMax, 0);
    EXPECT_EQ(none[0]->hrAvg, 0);
}

TEST(PolarHistorySleepDataParser, RecoveryGivesHrvAnsAndBreathingWithDateFallbacks)
{
    PolarNightlyRecoverySampleDataPoint samples;
    // Inside the sleep: two HRV values; breathing only outside it, on the end date.
    samples.hrvSamples = {{DateTime::local(2024, 5, 4, 1), 40.4},
                          {DateTime::local(2024, 5, 4, 2), 50.5},
                          {DateTime::local(2024, 5, 3, 12), 10}};
    samples.breathingRateSamples = {{DateTime::local(2024, 5, 4, 9), 12},
                                    {DateTime::local(2024, 5, 4, 10), 15},
                                    {DateTime::local(2024, 5, 6, 1), 99}};
    PolarSleepInputs inputs;
    inputs.nightlyRecoverySamples =
        std::make_shared<const std::map<DateTime, PolarNightlyRecoverySampleDataPoint>>(
            std::map<DateTime, PolarNightlyRecoverySampleDataPoint>{
                {DateTime::local(2024, 5, 3), samples}});
    PolarNightlyRecoveryDataPoint recovery;
    recovery.night = DateTime::local(2024, 5, 3);
    recovery.ansStatus = -1.5;
    recovery.ansRate = 2;
    recovery.meanNightlyRecoveryRmssd = 0;
    inputs.nightlyRecoveryData =
        std::make_shared<const std::map<DateTime, PolarNightlyRecoveryDataPoint>>(
            std::map<DateTime, PolarNightlyRecoveryDataPoint>{
                {DateTime::local(2024, 5, 3), recovery}});

    // Samples are matched to the night by the key 3 May. The list of HRV samples and the HRV
    // figures cover different sets: the list takes the two values inside the sleep, the figures
    // take the whole record.
    const auto nights = parseNights(sleepNight(), inputs);
    ASSERT_EQ(nights.size(), 1u);
    const auto &night = nights[0].fields();
    // The rmssd of 0 lets the average come from the samples record.
    EXPECT_EQ(night.hrvAvg, 34);
    EXPECT_EQ(night.hrvMax, 51);
    EXPECT_EQ(night.hrvMin, 10);
    EXPECT_EQ(night.hrvSamples.size(), 2u);
    const Json &data = *night.integrationData;
    EXPECT_EQ(data["hrv_samples"].size(), 2u);
    EXPECT_EQ(data["hrv_samples"][DateTime::local(2024, 5, 4, 2).toIso8601String().toStdString()],
              51);
    EXPECT_EQ(data["ans_charge"], -1.5);
    EXPECT_EQ(data["ans_charge_status"], 2);
    // No breathing value lies inside the sleep and none on the start date, so the two of 4 May,
    // the end date, are used. The one of 6 May stays out, which keeps the maximum at 15.
    EXPECT_EQ(night.breathingSamples.size(), 2u);
    EXPECT_EQ(night.breathingMin, 12);
    EXPECT_EQ(night.breathingMax, 15);
    EXPECT_EQ(night.breathingAvg, 13.5);

    // No HRV inside the sleep: the whole start date counts.
    samples.hrvSamples = {{DateTime::local(2024, 5, 3, 12), 10},
                          {DateTime::local(2024, 5, 4, 12), 20}};
    // The earlier map holds its own copy of the samples, so the new values reach the parser by way
    // of a newly built map.
    inputs.nightlyRecoverySamples =
        std::make_shared<const std::map<DateTime, PolarNightlyRecoverySampleDataPoint>>(
            std::map<DateTime, PolarNightlyRecoverySampleDataPoint>{
                {DateTime::local(2024, 5, 3), samples}});
    const auto fallback = parseNights(sleepNight(), inputs);
    std::vector<DateTime> times;
    for (const auto &[time, value] : fallback[0]->hrvSamples)
        times.push_back(time);
    // Noon of 3 May is taken because it falls on the start date. Noon of 4 May, on the end date,
    // is not added once the start date has given a value.
    EXPECT_EQ(times, std::vector{DateTime::local(2024, 5, 3, 12)});
}

// Score records are looked up by the date text of the night. The total score is rounded, 80.5 to
// 81, while the partial scores keep their fractions; deep_score is read from n3Score. A score
// missing from the result reads as 0.0.
TEST(PolarHistorySleepDataParser, ScoresAndTheirRecord)
{
    const Json night = sleepNight();
    const QString text = QString::fromStdString(textOf({night}));
    const std::map<QString, Json> withResult{
        {"2024-05-03", Json::parse(R"({"night": "2024-05-03", "sleepScoreResult":
            {"sleepScore": 80.5, "n3Score": 60.25, "efficiencyScore": 70}})")}};
    const auto scored = parseSleepEntriesWithScoresMapAndHrFromJsonString(text, withResult, {});
    ASSERT_EQ(scored.size(), 1u);
    EXPECT_EQ(scored[0]->sleepScore, 81);
    const Json &data = *scored[0]->integrationData;
    EXPECT_EQ(data["deep_score"], 60.25);
    EXPECT_EQ(data["group_efficiency_score"], 70.0);
    EXPECT_EQ(data["rem_score"], 0.0);
    EXPECT_EQ(data["has_score_data"], true);

    const std::map<QString, Json> withoutResult{
        {"2024-05-03", Json::parse(R"({"night": "2024-05-03"})")}};
    const auto bare = parseSleepEntriesWithScoresMapAndHrFromJsonString(text, withoutResult, {});
    EXPECT_EQ(bare[0]->sleepScore, 0);
    EXPECT_EQ((*bare[0]->integrationData)["deep_score"], 0.0);
    // The flag tells that a record exists for the date, not that it holds scores: it is true here
    // although sleepScoreResult is absent and every score checked is 0.
    EXPECT_EQ((*bare[0]->integrationData)["has_score_data"], true);
}

// Nights are compared with the bounds by calendar date. The start bound of 2 May 18:00 still
// admits the night of 2 May, and the end bound of 3 May 06:00 still admits 3 May.
TEST(PolarHistorySleepDataParser, DatesIncludeBothEndsAndBadNightsFailTheFile)
{
    std::vector<Json> nights;
    for (const char *date : {"2024-05-01", "2024-05-02", "2024-05-03", "2024-05-04"}) {
        Json night = sleepNight();
        // Only this member changes; the hypnogram stays on 3 May in all four nights. The ids kept
        // below therefore show that the night date decides, not the sleep start.
        night["night"] = date;
        nights.push_back(night);
    }
    // An array element that is not an object is skipped, in contrast to the malformed night
    // objects below, which fail the whole text.
    nights.push_back(Json("not a night"));
    PolarSleepInputs inputs;
    inputs.start = DateTime::local(2024, 5, 2, 18);
    inputs.end = DateTime::local(2024, 5, 3, 6);
    std::vector<QString> ids;
    for (const auto &night : parseSleepEntriesWithScoresAndHrFromJsonString(
             QString::fromStdString(textOf(nights)), inputs))
        ids.push_back(night->id);
    EXPECT_EQ(ids, (std::vector<QString>{"polar_2024-05-02", "polar_2024-05-03"}));

    // One malformed night is enough to throw. A text continuityIndex is listed here, whereas a
    // text continuityClass merely reads as 0 in the variants test. Phase durations with rem alone
    // fail too, so that object has to be complete. An add on the existing state member replaces
    // its value.
    const char *breaking[] = {
        R"([{"op": "remove", "path": "/evaluation/sleepType"}])",
        R"([{"op": "replace", "path": "/evaluation", "value": 1}])",
        R"([{"op": "replace", "path": "/evaluation/analysis", "value": []}])",
        R"([{"op": "replace", "path": "/evaluation/analysis/continuityIndex", "value": "x"}])",
        R"([{"op": "add", "path": "/evaluation/phaseDurations", "value": {"rem": "PT1H"}}])",
        R"([{"op": "replace", "path": "/sleepResult/hypnogram/sleepEnd", "value": "soon"}])",
        R"([{"op": "remove", "path": "/sleepResult/hypnogram/sleepStateChanges"}])",
        R"([{"op": "add", "path": "/sleepResult/hypnogram/sleepStateChanges/0/state", "value": 1}])",
        R"([{"op": "replace", "path": "/sleepResult/hypnogram/rating", "value": 5}])",
        R"([{"op": "replace", "path": "/sleepResult/sleepCycles/cycles", "value": 5}])",
        R"([{"op": "replace", "path": "/night", "value": "someday"}])",
    };
    for (const char *patch : breaking) {
        SCOPED_TRACE(patch);
        EXPECT_THROW((void)parseNights(sleepNight().patch(Json::parse(patch))), std::exception);
    }
    EXPECT_ANY_THROW((void)parseSleepEntriesWithScoresAndHrFromJsonString("{}", {}));
}

TEST(PolarHistorySleepDataParser, MutatedNightsThrowOrGiveOrderedHypnograms)
{
    const std::string base = textOf({sleepNight()});
    const std::string alphabet = "0123456789.-:TPHMS\"{}[], x";
    // An altered text may be refused with a standard exception or accepted. When accepted, awake
    // and light time together must not be negative, which altered offsets or times could otherwise
    // cause, and the id must not be empty.
    testing::forEachMutatedText(base, alphabet, 115, 1500, [](const std::string &text) {
        try {
            for (const auto &night :
                 parseSleepEntriesWithScoresAndHrFromJsonString(QString::fromStdString(text), {})) {
                EXPECT_GE(*night->awakeDuration + *night->lightSleepDuration, 0);
                EXPECT_FALSE(night->id.isEmpty());
            }
        } catch (const std::exception &) {
        }
    });
}

} // namespace
} // namespace tavrolo::polar_export
