/*
 * Builds FIT files in memory, hands their bytes to parseFit and compares the resulting training
 * model, or the typed error, with the values written. Most tests start from garminFile, add laps,
 * records and sessions to it, and read the outcome through parsed, which turns an error or an
 * empty result into an exception. Tests about errors and about files that hold no activity call
 * parseFit directly, because they have to tell those two outcomes apart. Times are offsets in
 * milliseconds from one fixed UTC instant, so expected ids, which often contain a start time, can
 * be computed from the same constants. No state passes from one test to another: every file is
 * built anew.
 */
#include "features/training/fit_parser/fit_parser.h"

#include "features/training/fit_parser/fit_message_mappers.h"
#include "fit/messages/lap_message.h"
#include "fit_activity_builder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::fit_parser {
namespace {

using common::DateTime;
using namespace testing;

// 2024-05-01 10:00:00 UTC.
constexpr std::int64_t kTen = 1714557600000;
// Offsets are in milliseconds, while the specs' elapsedSeconds fields are in seconds; mixing the
// two shifts a lap or session by a factor of 1000.
constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMinute = 60 * kSecond;

// The second argument marks the time as UTC, which keeps the expected values independent of the
// time zone of the machine running the tests.
DateTime utc(std::int64_t millis)
{
    return DateTime::fromMillisecondsSinceEpoch(millis, true);
}

// Unwraps both layers of the result: parseFit can fail with an error, or succeed with an empty
// optional when the file is no activity. The session is returned by value, since the result that
// holds it ends with this function.
training::TrainingSession parsed(const FitTestFile &file, const ParseFitOptions &options = {})
{
    const auto result = parseFit(file.bytes(), options);
    // Thrown so that the test stops here and is reported as failed.
    if (!result) {
        throw std::runtime_error(result.error().message.toStdString());
    }
    if (!result->has_value()) {
        throw std::runtime_error("no session");
    }
    return **result;
}

// The creation time lies one minute before kTen, so a session id taken from it cannot be confused
// with one taken from the start time. Tests that need a file with no creation time must call
// fileId themselves.
FitTestFile garminFile()
{
    FitTestFile file;
    file.fileId(kActivityFile, kGarmin, 3906, kTen - kMinute);
    return file;
}

// One run of two five-minute laps, 10:00 to 10:10, with a record every minute.
FitTestFile twoLapRun()
{
    FitTestFile file = garminFile();
    // Both ends are included, which gives eleven records: heart rate climbs from 120 to 130 and
    // altitude from 100 to 110. Each minute therefore has its own value, and a record that lands
    // in the wrong lap changes the sums below. Minute 3 stands still to exercise the pace of a
    // zero speed.
    for (int minute = 0; minute <= 10; ++minute) {
        addRecord(file,
                  {.millis = kTen + minute * kMinute,
                   .heartRate = 120 + static_cast<std::uint64_t>(minute),
                   .speed = minute == 3 ? 0.0 : 2.5,
                   .altitude = 100.0 + minute,
                   .latitude = 60.0,
                   .longitude = 24.5});
    }
    addLap(file,
           {.startMillis = kTen,
            .elapsedSeconds = 300.9,
            .sport = 1,
            .calories = 40,
            .avgSpeed = 2.5});
    // The average speed of zero is deliberate input for the check that such a lap has a pace of 0
    // and not the result of a division by zero.
    addLap(file,
           {.startMillis = kTen + 5 * kMinute,
            .elapsedSeconds = 300,
            .sport = 1,
            .calories = 45,
            .avgSpeed = 0.0});
    // Several figures differ from what the laps and records would give: 90 calories against 40 +
    // 45 = 85, and a speed of 2.4 against the first lap's 2.5. The assertions can thus tell that
    // the session message's own figures are used.
    addSession(file,
               {.startMillis = kTen,
                .elapsedSeconds = 600,
                .sport = 1,
                .profileName = "Trail Run",
                .calories = 90,
                .avgHeartRate = 125,
                .avgSpeed = 2.4,
                .distance = 1500,
                .trainingLoadPeak = 55.5});
    return file;
}

// Follows one file through all three levels of the model: session, sub-session and laps with their
// samples.
TEST(FitParserTest, SingleSportFileGivesSessionSubSessionAndLaps)
{
    const auto session = parsed(twoLapRun());
    // The id is the file's creation time in milliseconds, not the start of the run, which is a
    // minute later.
    EXPECT_EQ(session.id(), QString::number(kTen - kMinute));
    EXPECT_EQ(session.type(), QStringLiteral("running"));
    EXPECT_EQ(session.integration(), QStringLiteral("garmin"));
    ASSERT_TRUE(session.device().has_value());
    EXPECT_EQ(session.device()->product(), QStringLiteral("GarminProduct.fenix7"));
    EXPECT_EQ(session.startTime(), utc(kTen));
    EXPECT_EQ(session.endTime(), utc(kTen + 10 * kMinute));
    EXPECT_EQ(session.duration(), std::chrono::minutes(10));
    EXPECT_EQ(session.date(), DateTime::local(2024, 5, 1));
    EXPECT_EQ(session.caloriesTotal(), 90);
    EXPECT_EQ(session.totalDistance(), 1500.0);
    EXPECT_EQ(session.hrAverage(), 125);
    // Pace is seconds per kilometre, so a speed of 2.4 m/s gives 1000 / 2.4, about 416.7.
    EXPECT_DOUBLE_EQ(session.paceAverage(), 1000.0 / 2.4);
    EXPECT_DOUBLE_EQ(*session.exerciseLoad(), 55.5);

    ASSERT_EQ(session.sessions().size(), 1U);
    const auto &subSession = session.sessions().front();
    // A sub-session's id joins its sport and its start in milliseconds; a lap's id, checked
    // further down, is its start alone.
    EXPECT_EQ(subSession.id(), QStringLiteral("running_%1").arg(kTen));
    EXPECT_EQ(subSession.type(), QStringLiteral("running"));
    ASSERT_EQ(subSession.laps().size(), 2U);
    const auto &first = subSession.laps()[0];
    const auto &second = subSession.laps()[1];
    EXPECT_EQ(first.id(), QString::number(kTen));
    EXPECT_EQ(first.subSessionId(), subSession.id());
    // total_elapsed_time 300.9 s is cut to whole seconds.
    EXPECT_EQ(first.duration(), std::chrono::seconds(300));
    // A lap's sport number is replaced by its sub-session's sport for classification.
    EXPECT_EQ(first.type(), QStringLiteral("running"));
    // The record at 10:05 ends the first lap; the second takes 10:06 to 10:10.
    EXPECT_EQ(first.hrSamples().size(), 6U);
    EXPECT_EQ(second.hrSamples().size(), 5U);
    EXPECT_EQ(first.hrSamples().value(utc(kTen + 5 * kMinute)), 125);
    EXPECT_EQ(second.hrSamples().value(utc(kTen + 5 * kMinute)), std::nullopt);
    EXPECT_EQ(second.hrSamples().value(utc(kTen + 10 * kMinute)), 130);
    EXPECT_EQ(first.positionSamples().size(), 6U);
    EXPECT_NEAR(first.positionSamples().valueAt(0).latitude, 60.0, 1e-6);
    // Speed 0 gives a speed sample but no pace sample.
    EXPECT_EQ(first.speedSamples().size(), 6U);
    // Of the six records from 10:00 to 10:05, the one at 10:03 has speed 0 and drops out here,
    // leaving five.
    EXPECT_EQ(first.paceSamples().size(), 5U);
    // The moving records all have 2.5 m/s, hence 1000 / 2.5 = 400 for the fastest pace, and the
    // same for the average.
    EXPECT_DOUBLE_EQ(first.paceMin(), 400.0);
    EXPECT_DOUBLE_EQ(first.paceAverage(), 400.0);
    EXPECT_EQ(second.paceAverage(), 0.0);
    // The mean of 100, 101, 102, 103, 104 and 105; the record at 10:06, with 106, must not take
    // part.
    EXPECT_DOUBLE_EQ(first.altitudeAverage(), 102.5);
    EXPECT_DOUBLE_EQ(first.altitudeMax(), 105.0);
    EXPECT_DOUBLE_EQ(first.altitudeMin(), 100.0);
    // The sub-session's extremes reach across its laps: 110 comes from the second lap's last
    // record, 100 from the first lap's first.
    EXPECT_DOUBLE_EQ(subSession.altitudeMax(), 110.0);
    EXPECT_DOUBLE_EQ(subSession.altitudeMin(), 100.0);
}

// Covers the choice between competing fields, the conversion of units and two records with the
// same time. The file has no lap message, so the lap read below is the one the parser makes for
// the session.
TEST(FitParserTest, RecordValuesBecomeSamplesInModelUnits)
{
    FitTestFile file = garminFile();
    addRecord(file,
              {.millis = kTen + kSecond,
               .speed = 2.0,
               .enhancedSpeed = 3.0,
               .altitude = 10.0,
               .enhancedAltitude = 12.4,
               .latitude = 60.0,
               .power = 250,
               .stepLengthMillimetres = 1250.0,
               .leftTorquePercent = 80});
    addRecord(file,
              {.millis = kTen + 2 * kSecond,
               .speed = 4.0,
               .altitude = 11.0,
               .latitude = 60.1,
               .longitude = 24.9});
    // Shares its timestamp with the record before it. Its speed of 5.0 replaces 4.0 instead of
    // adding a third sample, while the position from the earlier record stays.
    addRecord(file, {.millis = kTen + 2 * kSecond, .speed = 5.0});
    addSession(file, {.startMillis = kTen, .elapsedSeconds = 10, .sport = 2});
    const auto lap = parsed(file).sessions().front().laps().front();
    const auto at = [](int seconds) { return utc(kTen + seconds * kSecond); };
    // The enhanced speed, 3.0, wins over the plain 2.0 of the same record; the altitude below does
    // likewise, with 12.4 over 10.0.
    EXPECT_EQ(lap.speedSamples().value(at(1)), 3.0);
    EXPECT_EQ(lap.speedSamples().value(at(2)), 5.0);
    EXPECT_EQ(lap.speedSamples().size(), 2U);
    EXPECT_NEAR(*lap.altitudeSamples().value(at(1)), 12.4, 1e-9);
    // Computed from the speed that replaced the earlier one: 1000 / 5 = 200, where 4.0 would have
    // given 250.
    EXPECT_EQ(lap.paceSamples().value(at(2)), 200.0);
    EXPECT_EQ(lap.powerSamples().value(at(1)), 250.0);
    // The step length is written in millimetres and kept in metres: 1250 becomes 1.25.
    EXPECT_DOUBLE_EQ(*lap.runningStrideLengthSamples().value(at(1)), 1.25);
    EXPECT_DOUBLE_EQ(*lap.leftTorqueEffectivenessSamples().value(at(1)), 80.0);
    // A latitude without a longitude adds no position.
    EXPECT_EQ(lap.positionSamples().size(), 1U);
    EXPECT_TRUE(lap.positionSamples().timeAt(0).isUtc());
}

// The single lap takes over the sub-session's id, sport, calories and average speed, and collects
// all records, including those outside the session's span.
TEST(FitParserTest, FileWithoutLapsGetsOneLapOverItsFirstSubSession)
{
    FitTestFile file = garminFile();
    addSession(file,
               {.startMillis = kTen,
                .elapsedSeconds = 60,
                .sport = 1,
                .profileName = "Run",
                .calories = 12,
                .avgSpeed = 3.0});
    // The session runs from 0 to 60 seconds, so -5 and 90 lie outside it. They are still expected
    // in the lap: five samples here and the one without a timestamp make the six asserted below.
    for (int second : {-5, 0, 30, 60, 90}) {
        addRecord(file, {.millis = kTen + second * kSecond, .heartRate = 100});
    }
    // A record without a timestamp counts as the epoch and falls to the first lap.
    addRecord(file, {.heartRate = 90});
    const auto session = parsed(file);
    const auto &laps = session.sessions().front().laps();
    ASSERT_EQ(laps.size(), 1U);
    EXPECT_EQ(laps.front().id(), QStringLiteral("running_%1").arg(kTen));
    EXPECT_EQ(laps.front().type(), QStringLiteral("running"));
    EXPECT_EQ(laps.front().caloriesTotal(), 12);
    EXPECT_EQ(laps.front().hrSamples().size(), 6U);
    EXPECT_EQ(laps.front().hrSamples().value(utc(0)), 90);
    EXPECT_DOUBLE_EQ(laps.front().paceAverage(), 1000.0 / 3.0);
}

// A closing lap is expected when a Polar session ends 3 seconds after its last lap, but not at 2
// seconds. For Garmin even a gap of 30 seconds adds none, so the manufacturer matters as well as
// the gap.
TEST(FitParserTest, PolarClosingLapCoversTheTimeAfterTheLastLap)
{
    struct Case
    {
        const char *name;
        std::uint64_t manufacturer;
        // Seconds from the end of the file's one lap to the end of its session.
        int gapSeconds;
        std::size_t laps;
    };

    const std::vector<Case> cases = {
        {"polar 3 s", kPolar, 3, 2}, {"polar 2 s", kPolar, 2, 1}, {"garmin 30 s", kGarmin, 30, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FitTestFile file;
        file.fileId(kActivityFile, c.manufacturer, 1, kTen);
        addLap(file, {.startMillis = kTen, .elapsedSeconds = 60});
        addSession(file, {.startMillis = kTen, .elapsedSeconds = 60.0 + c.gapSeconds, .sport = 1});
        const auto session = parsed(file);
        const auto &laps = session.sessions().front().laps();
        ASSERT_EQ(laps.size(), c.laps);
        if (c.laps == 2) {
            // The added lap starts where the written one ends, at 10:01, takes its id from that
            // start and lasts exactly the gap, here 3 seconds.
            EXPECT_EQ(laps[1].id(), QString::number(kTen + kMinute));
            EXPECT_EQ(laps[1].startTime(), utc(kTen + kMinute));
            EXPECT_EQ(laps[1].endTime(), utc(kTen + kMinute + c.gapSeconds * kSecond));
            EXPECT_EQ(laps[1].duration(), std::chrono::seconds(c.gapSeconds));
        }
    }
}

// Pins both sides of the limit: a lap ending 64 seconds into a 60-second session belongs to it,
// one ending at 65 seconds does not.
TEST(FitParserTest, LapsBelongToSubSessionsTheyEndWithinFourSecondsOf)
{
    for (const auto &[overrun, belongs] : {std::pair{4, true}, std::pair{5, false}}) {
        SCOPED_TRACE(overrun);
        FitTestFile file = garminFile();
        addLap(file, {.startMillis = kTen, .elapsedSeconds = 60.0 + overrun});
        addSession(file, {.startMillis = kTen, .elapsedSeconds = 60, .sport = 1});
        // When the lap is turned away the sub-session has no laps at all; the parser does not put
        // a lap of its own in its place, as it does for a file without lap messages.
        EXPECT_EQ(parsed(file).sessions().front().laps().size(), belongs ? 1U : 0U);
    }
}

// A one-minute ride followed directly by a one-minute run, with one lap and one record each. Power
// is written just for the ride and speed just for the run, so an average or maximum over the whole
// file shows whether missing values are skipped or counted as zero.
FitTestFile twoSportFile()
{
    FitTestFile file = garminFile();
    addLap(file, {.startMillis = kTen, .elapsedSeconds = 60, .sport = 2});
    addLap(file, {.startMillis = kTen + kMinute, .elapsedSeconds = 60, .sport = 1});
    addRecord(file, {.millis = kTen + 10 * kSecond, .heartRate = 150, .power = 200});
    addRecord(file, {.millis = kTen + 70 * kSecond, .heartRate = 151, .speed = 4.0});
    addSession(file,
               {.startMillis = kTen,
                .elapsedSeconds = 60,
                .sport = 2,
                .profileName = "Bike",
                .calories = 30,
                .distance = 500,
                .trainingLoadPeak = 10});
    addSession(file,
               {.startMillis = kTen + kMinute,
                .elapsedSeconds = 60,
                .sport = 1,
                .profileName = "Run",
                .calories = 25,
                .distance = 250,
                .trainingLoadPeak = 5});
    return file;
}

// With more than one session in the file, calories, distance and load are sums of the session
// messages, while heart rate, power and speed come from the samples.
TEST(FitParserTest, MultisportFileTotalsItsSessionsAndSamples)
{
    const auto session = parsed(twoSportFile());
    EXPECT_EQ(session.type(), QStringLiteral("multisport"));
    ASSERT_EQ(session.sessions().size(), 2U);
    EXPECT_EQ(session.caloriesTotal(), 55);
    EXPECT_EQ(session.totalDistance(), 750.0);
    // The mean of 150 and 151 is 150.5, cut to a whole number.
    EXPECT_EQ(session.hrAverage(), 150);
    EXPECT_EQ(session.hrMax(), 151);
    // One record carries power, and the run's record without it does not pull the average down to
    // 100.
    EXPECT_EQ(session.powerAverage(), 200.0);
    EXPECT_EQ(session.speedMax(), 4.0);
    EXPECT_DOUBLE_EQ(*session.exerciseLoad(), 15.0);
    EXPECT_EQ(session.endTime(), utc(kTen + 2 * kMinute));
    // Each lap is named after the sport of the sub-session it belongs to.
    EXPECT_EQ(session.sessions()[0].laps().front().type(), QStringLiteral("cycling"));
    EXPECT_EQ(session.sessions()[1].laps().front().type(), QStringLiteral("running"));
    // Building and parsing the same file again must give the same id, so the id may not depend on
    // chance or on the time of the import.
    EXPECT_EQ(parsed(twoSportFile()).id(), session.id());
}

// The integration passed in the options takes precedence over the manufacturer in the file, which
// still says Garmin here.
TEST(FitParserTest, LoadValuesCountOnlyForGarmin)
{
    const auto session = parsed(twoSportFile(), {.integration = QStringLiteral("polar")});
    EXPECT_EQ(session.integration(), QStringLiteral("polar"));
    // The load is present with the value zero, not absent: an empty optional would not compare
    // equal to 0.0. The same file read as Garmin gives 10 + 5 = 15.
    EXPECT_EQ(session.exerciseLoad(), 0.0);
    // An id handed in by the caller replaces the one derived from the file's creation time.
    const auto renamed = parsed(twoSportFile(), {.idFromIntegration = QStringLiteral("archive")});
    EXPECT_EQ(renamed.id(), QStringLiteral("archive"));
}

// Zero calories in a session message count as missing for the sub-session, which takes 7 + 8 = 15
// from its laps. The session above it keeps the 0 of the message, so the two levels differ on
// purpose in these assertions.
TEST(FitParserTest, MissingSessionCaloriesComeFromTheLaps)
{
    FitTestFile file = garminFile();
    addLap(file, {.startMillis = kTen, .elapsedSeconds = 60, .calories = 7});
    addLap(file, {.startMillis = kTen + kMinute, .elapsedSeconds = 60, .calories = 8});
    addSession(file, {.startMillis = kTen, .elapsedSeconds = 120, .sport = 1, .calories = 0});
    const auto session = parsed(file);
    EXPECT_EQ(session.sessions().front().caloriesTotal(), 15);
    EXPECT_EQ(session.caloriesTotal(), 0);
}

// A profile name alone does not name the sport: "Run" is ignored when the sport field is absent.
// The id begins with a capital letter although the type is in lower case, so code that compares
// the two must allow for that.
TEST(FitParserTest, SessionWithoutSportIsUnknown)
{
    FitTestFile file = garminFile();
    addSession(file, {.startMillis = kTen, .elapsedSeconds = 60, .profileName = "Run"});
    const auto session = parsed(file);
    EXPECT_EQ(session.sessions().front().type(), QStringLiteral("unknown"));
    EXPECT_TRUE(session.sessions().front().id().startsWith(QStringLiteral("Unknown_")));
    EXPECT_EQ(session.type(), QStringLiteral("unknown"));
}

// One sport, one name: the sport field names the session whatever the device's profile was
// called; only a generic or unknown sport takes the profile's name.
TEST(FitParserTest, ASessionIsNamedAfterItsSportAndAGenericOneAfterItsProfile)
{
    struct Case
    {
        // An empty value leaves the sport unset, which differs from a number the parser has no
        // name for: with 250 the profile's name is used, without any sport the type is "unknown".
        std::optional<std::uint64_t> sport;
        const char *profileName;
        const char *type;
    };

    const Case cases[] = {
        {1, "Run", "running"},
        {1, "Trail Run", "running"},
        {1, nullptr, "running"},
        {2, "Road Bike", "cycling"},
        {2, nullptr, "cycling"},
        {0, "Yoga", "yoga"},
        {0, nullptr, "generic"},
        {250, "Padel", "padel"},
        {std::nullopt, "Run", "unknown"},
    };
    for (const Case &c : cases) {
        // 999 appears in the trace for a case without a sport and is never written to the file; a
        // null profile name must be replaced as well, since a std::string cannot be built from a
        // null pointer.
        SCOPED_TRACE(std::string(c.profileName ? c.profileName : "-") + " "
                     + std::to_string(c.sport.value_or(999)));
        FitTestFile file = garminFile();
        SessionSpec spec{.startMillis = kTen, .elapsedSeconds = 60};
        spec.sport = c.sport;
        if (c.profileName)
            spec.profileName = c.profileName;
        addSession(file, spec);
        EXPECT_EQ(parsed(file).sessions().front().type(), QString::fromLatin1(c.type));
        // With a single sub-session the whole session takes that sub-session's type; "multisport"
        // needs several.
        EXPECT_EQ(parsed(file).type(), QString::fromLatin1(c.type));
    }
}

// Calls the mapper without parseFit around it. At this stage the lap's type is still the sport
// number as text, "2"; parseFit later replaces it with the name of the sub-session's sport.
TEST(FitParserTest, LapMapperKeepsTheSportNumber)
{
    FitTestFile file = garminFile();
    addLap(file, {.startMillis = kTen, .elapsedSeconds = 60, .sport = 2, .trigger = 7});
    const auto decoded = fit::FitFile::fromBytes(file.bytes());
    ASSERT_TRUE(decoded.isSuccess());
    // The lap was the last message added, so it is the last record of the decoded file; adding
    // anything after it would break this lookup.
    const auto message = fit::LapMessage::from(*decoded->records().back().dataMessage());
    ASSERT_TRUE(message.has_value());
    const auto lap = fromLapMessage(*message);
    ASSERT_TRUE(lap.isSuccess());
    EXPECT_EQ(lap->type(), QStringLiteral("2"));
    EXPECT_EQ(lap->triggerMethod(), QStringLiteral("7"));
}

// These files are readable but hold no activity, so the parser reports success with an empty
// optional. A caller can thus skip them without treating them as damaged.
TEST(FitParserTest, FilesThatAreNotActivitiesGiveNone)
{
    struct Case
    {
        const char *name;
        FitTestFile file;
    };

    FitTestFile course;
    // The course holds a complete session, so it is the file type alone that keeps it from being
    // imported.
    course.fileId(6, kGarmin, 1, kTen);
    addSession(course, {.startMillis = kTen, .elapsedSeconds = 60, .sport = 1});
    FitTestFile workout;
    workout.fileId(5, kGarmin, 1, kTen);
    workout.message(26, {{8, String, 0, "Intervals"}});
    // A session without any file_id message is not imported either, even though the session itself
    // is complete.
    FitTestFile noFileId;
    addSession(noFileId, {.startMillis = kTen, .elapsedSeconds = 60, .sport = 1});
    // monitoring_b (32) with a monitoring message (55): a day of steps, no activity.
    FitTestFile monitoring;
    monitoring.fileId(32, kGarmin, 1, kTen);
    monitoring.message(55, {{253, Uint32, fitSeconds(kTen)}, {3, Uint32, 1200}});
    // The file type is optional; a file_id alone holds nothing to import.
    FitTestFile untypedFileIdOnly;
    untypedFileIdOnly.message(0, {{1, Uint16, 255}, {4, Uint32, fitSeconds(kTen)}});
    const std::vector<Case> cases = {{"course", course},
                                     {"planned workout", workout},
                                     {"monitoring", monitoring},
                                     {"no file id", noFileId},
                                     {"file_id without type alone", untypedFileIdOnly}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = parseFit(c.file.bytes());
        // Must come before the next check, because the optional can be read only from a successful
        // result.
        ASSERT_TRUE(result.isSuccess());
        EXPECT_FALSE(result->has_value());
    }
}

// Each input fails with a kind that callers can branch on: Decode for bytes that cannot be read,
// NoSession for an activity lacking its session message, and MissingValue for a session whose
// start or length cannot be determined.
TEST(FitParserTest, BrokenFilesGiveTypedErrors)
{
    struct Case
    {
        const char *name;
        fit::Bytes bytes;
        FitParseErrorKind kind;
    };

    FitTestFile noSession = garminFile();
    addRecord(noSession, {.millis = kTen, .heartRate = 100});
    // Neither a start_time, a record time nor a creation time to start from.
    FitTestFile noStart;
    // Written without a creation time, unlike garminFile, because the parser would otherwise fall
    // back on it and find a start.
    noStart.fileId(kActivityFile, kGarmin, 3906);
    addRecord(noStart, {.heartRate = 100});
    addSession(noStart, {.elapsedSeconds = 60, .sport = 1, .withStartTime = false});
    FitTestFile noElapsed = garminFile();
    addSession(noElapsed, {.startMillis = kTen, .elapsedSeconds = std::nullopt, .sport = 1});
    // Without a type a file holding records is read as an activity.
    FitTestFile untypedNoSession;
    // The counterpart of the file_id alone in the test above: one added record turns "nothing to
    // import" into an activity that lacks its session.
    untypedNoSession.message(0, {{1, Uint16, 255}, {4, Uint32, fitSeconds(kTen)}});
    addRecord(untypedNoSession, {.millis = kTen, .heartRate = 100});
    // Fields written wider than the profile's, with values no recording can have.
    FitTestFile hugeStart;
    // Again no creation time, so that the unusable start has nothing to fall back on and counts as
    // missing.
    hugeStart.fileId(kActivityFile, kGarmin, 3906);
    hugeStart.message(18, {{2, Uint64, 0x7FFFFFFFFFFFFFFFULL}, {7, Uint32, 60000}, {5, Enum, 1}});
    FitTestFile hugeElapsed = garminFile();
    // The start is valid here, which leaves the elapsed time as the one value that can cause the
    // error.
    hugeElapsed.message(18, {{2, Uint32, fitSeconds(kTen)}, {7, Uint64, 0x7FFFFFFFFFFFFFFFULL}});
    // Cut inside its header (a file cut after whole messages keeps them; see the damaged-file
    // tests).
    fit::Bytes truncated = twoLapRun().bytes();
    truncated.resize(8);

    const std::vector<Case> cases = {
        {"empty", {}, FitParseErrorKind::Decode},
        {"not fit", {'h', 'e', 'l', 'l', 'o'}, FitParseErrorKind::Decode},
        {"truncated", truncated, FitParseErrorKind::Decode},
        {"activity without session", noSession.bytes(), FitParseErrorKind::NoSession},
        {"session without start", noStart.bytes(), FitParseErrorKind::MissingValue},
        {"session without elapsed time", noElapsed.bytes(), FitParseErrorKind::MissingValue},
        {"untyped file without session", untypedNoSession.bytes(), FitParseErrorKind::NoSession},
        {"start beyond any date", hugeStart.bytes(), FitParseErrorKind::MissingValue},
        {"elapsed time beyond any recording", hugeElapsed.bytes(), FitParseErrorKind::MissingValue},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = parseFit(c.bytes);
        ASSERT_FALSE(result.isSuccess());
        EXPECT_EQ(result.error().kind, c.kind);
        EXPECT_FALSE(result.error().message.isEmpty());
    }
}

// Small files can ask for a huge amount of copying when laps or sessions overlap. The parser must
// refuse them with an error of their own kind.
TEST(FitParserTest, StackedLapsOrSessionsGiveATypedError)
{
    // 2,000 nested laps over 1,000 records: two million samples to copy.
    FitTestFile nestedLaps = garminFile();
    for (int i = 0; i < 2000; ++i) {
        // Lap i starts i seconds in and ends at 8000 - i seconds, so each lies inside the one
        // before it. The innermost, i = 1999, still runs from 1999 to 6001 seconds and encloses
        // all the records, which are stamped from 3000 to 3999 seconds.
        addLap(nestedLaps, {.startMillis = kTen + i * kSecond, .elapsedSeconds = 8000.0 - 2 * i});
    }
    for (int i = 0; i < 1000; ++i) {
        addRecord(nestedLaps, {.millis = kTen + (3000 + i) * kSecond, .heartRate = 100});
    }
    addSession(nestedLaps, {.startMillis = kTen, .elapsedSeconds = 8000, .sport = 1});
    // 300 identical sessions each taking the same 40 laps.
    FitTestFile stackedSessions = garminFile();
    // Forty one-minute laps fill the 2400 seconds of each session exactly. Shared among 300
    // sessions they make 12,000 laps, and since this file has no records, the number of laps alone
    // has to trigger the error.
    for (int i = 0; i < 40; ++i) {
        addLap(stackedSessions, {.startMillis = kTen + i * kMinute, .elapsedSeconds = 60});
    }
    for (int i = 0; i < 300; ++i) {
        addSession(stackedSessions, {.startMillis = kTen, .elapsedSeconds = 2400, .sport = 1});
    }
    for (const FitTestFile *file : {&nestedLaps, &stackedSessions}) {
        const auto result = parseFit(file->bytes());
        ASSERT_FALSE(result.isSuccess());
        EXPECT_EQ(result.error().kind, FitParseErrorKind::TooManyOverlappingLaps);
    }
}

} // namespace
} // namespace tavrolo::fit_parser
