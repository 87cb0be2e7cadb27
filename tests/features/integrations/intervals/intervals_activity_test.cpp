/*
 * Follows an activity from the service's JSON to a training session. IntervalsActivity reads the
 * fields strictly, the stream parser turns parallel lists into series keyed by time, and the
 * conversion combines both into a session with one subsession and one lap. The two readers differ
 * in how they fail: a wrongly typed activity field throws, while a broken stream is logged and
 * what was read before it is kept. Several expected values are derived from others, such as the
 * end time, pace, strides and altitude extremes, so much of the testing is about which source
 * wins.
 */
#include "features/integrations/intervals/intervals_activity.h"

#include "features/integrations/intervals/intervals_activity_parser.h"
#include "features/training/model/training_session.h"
#include "support/log_capture.h"
#include "support/scoped_time.h"

#include <gtest/gtest.h>

namespace tavrolo::intervals {
namespace {

using common::DateTime;

// Malformed text throws in the parser itself, so the inputs in these tests are valid JSON even
// where their content is wrong.
IntervalsObject json(const char *text)
{
    return IntervalsObject::parse(text);
}

IntervalsActivity activityOf(const char *text)
{
    return IntervalsActivity::fromJson(json(text));
}

TEST(IntervalsActivity, ReadsServiceKeysWithFallbacksAndDerivedEnd)
{
    // Both fallbacks are triggered by a null under the first spelling, not by a missing key:
    // start_date gives way to startDateUtc, and average_speed to averageSpeed.
    const IntervalsActivity activity = activityOf(R"({
        "id": "i42", "type": "Ride", "start_date": null,
        "startDateUtc": "2024-05-01T06:00:00Z", "start_date_local": "2024-05-01T08:00:00",
        "elapsed_time": 3600, "average_speed": null, "averageSpeed": 3.2, "distance": 12000,
        "average_heartrate": 142, "commute": false, "tags": ["race", "A"],
        "device_name": "Garmin Edge 540", "power_meter": "4iiii Precision"})");
    EXPECT_EQ(activity.id, QStringLiteral("i42"));
    EXPECT_EQ(activity.startDateUtc, DateTime::utc(2024, 5, 1, 6));
    EXPECT_EQ(activity.startDateLocal, DateTime::local(2024, 5, 1, 8));
    // No end is given, so it is derived: 06:00 UTC plus 3600 seconds is 07:00 UTC.
    EXPECT_EQ(activity.endDateUtc, DateTime::utc(2024, 5, 1, 7));
    EXPECT_EQ(activity.averageSpeed, 3.2);
    EXPECT_EQ(activity.distance, 12000.0);
    EXPECT_EQ(activity.averageHeartrate, 142);
    // A false is a value of its own and must stay distinct from an absent field, as with the
    // absent maxSpeed below.
    EXPECT_EQ(activity.commute, false);
    EXPECT_EQ(activity.tags, QStringList({QStringLiteral("race"), QStringLiteral("A")}));
    EXPECT_EQ(activity.deviceName, QStringLiteral("Garmin Edge 540"));
    EXPECT_FALSE(activity.maxSpeed.has_value());

    // A doubled "Z" is the same instant; no end and no elapsed time give no end.
    const IntervalsActivity doubled =
        activityOf(R"({"id": "x", "start_date": "2024-05-01T06:00:00ZZ", "tags": null})");
    EXPECT_EQ(doubled.startDateUtc, DateTime::utc(2024, 5, 1, 6));
    EXPECT_FALSE(doubled.endDateUtc.has_value());
    // A null list counts as absent, not as an empty list.
    EXPECT_FALSE(doubled.tags.has_value());
}

TEST(IntervalsActivity, MissingStartIsNowWithAWarningNamingTheId)
{
    // Fixes the current time while it is in scope, so the substitute start can be compared
    // exactly. It has to exist before the activity is read.
    tavrolo::testing::ScopedNow now(DateTime::utc(2024, 6, 1, 12));
    tavrolo::testing::LogCapture log;
    const IntervalsActivity activity = activityOf(R"({"id": "i7"})");
    // Comparing microseconds checks the instant alone, whichever zone the substitute start
    // carries.
    EXPECT_EQ(activity.startDateUtc.microsecondsSinceEpoch(),
              DateTime::utc(2024, 6, 1, 12).microsecondsSinceEpoch());
    // The substitute start alone gives no end: without an elapsed time there is nothing to add to
    // it.
    EXPECT_FALSE(activity.endDateUtc.has_value());
    EXPECT_TRUE(log.messages(logging::LogLevel::Warning)
                    .filter(QStringLiteral(" activity i7 missing start date field"))
                    .size()
                == 1)
        << log.messages().join(u'\n').toStdString();
}

TEST(IntervalsActivity, ValuesBreakingTheirTypeRuleAreErrors)
{
    // Values are not converted between types: a number is no id, the text "60" is no duration, 1
    // is no boolean, and 1e3 is refused because JSON parsing makes it a floating-point number
    // although it is whole. One wrong element spoils the whole tag list. An unreadable start date
    // is an error too, whereas a missing one is replaced by the current time.
    for (const char *text : {
             R"({"id": 42})",
             R"({"id": "a", "average_heartrate": 142.5})",
             R"({"id": "a", "elapsed_time": 1e3})",
             R"({"id": "a", "elapsed_time": "60"})",
             R"({"id": "a", "distance": "10"})",
             R"({"id": "a", "trainer": 1})",
             R"({"id": "a", "tags": "race"})",
             R"({"id": "a", "tags": ["race", 3]})",
             R"({"id": "a", "start_date": "yesterday"})",
         }) {
        EXPECT_THROW(activityOf(text), IntervalsActivityError) << text;
    }
}

TEST(IntervalsActivity, ItsOwnJsonReadsBackEqual)
{
    // Mixes set and unset fields of different types, so the round trip covers values as well as
    // absences.
    const IntervalsActivity activity = activityOf(R"({
        "id": "i42", "type": "Run", "start_date": "2024-05-01T06:00:00Z",
        "start_date_local": "2024-05-01T08:00:00", "end_date": "2024-05-01T07:00:00Z",
        "name": "Tempo", "elapsed_time": 3600, "distance": 10000.5, "max_heartrate": 180,
        "indoor": true, "tags": ["a"], "device_name": "Coros", "external_id": "X1",
        "created_date": "2024-05-01T07:05:00Z"})");
    const IntervalsObject written = activity.toJson();
    // Keys keep the order in which they were written. In a sorted object, device_name would come
    // before id.
    EXPECT_EQ(written.begin().key(), "id");
    // The written form mixes two spellings, device_name but startDateUtc. Reading it back works
    // because the reader accepts both, so a fallback key cannot be dropped without breaking stored
    // data in this form.
    EXPECT_TRUE(written.contains("device_name"));
    EXPECT_TRUE(written.contains("startDateUtc"));
    // Unset fields are written as null and must come back as unset for the final comparison to
    // hold.
    EXPECT_TRUE(written["maxSpeed"].is_null());
    EXPECT_EQ(written["startDateUtc"].get<std::string>().back(), 'Z');
    EXPECT_EQ(IntervalsActivity::fromJson(written), activity);
}

TEST(IntervalsActivityType, MapsKnownKeysAndLowerCasesTheRest)
{
    // The lookup trims and ignores case, so " Ride " and "RIDE" both give cycling. The fallback
    // only lower-cases the original text: " Kayaking " is a known key and becomes water_sports,
    // while " Canoeing " is not and comes out as " canoeing " with its spaces. An e-bike ride is
    // not counted as cycling. A null or absent type gives "workout".
    const std::vector<std::pair<std::optional<QString>, QString>> cases{
        {QStringLiteral(" Ride "), QStringLiteral("cycling")},
        {QStringLiteral("RIDE"), QStringLiteral("cycling")},
        {QStringLiteral("VirtualRide"), QStringLiteral("cycling")},
        {QStringLiteral("EBikeRide"), QStringLiteral("ebikeride")},
        {QStringLiteral("TrailRun"), QStringLiteral("running")},
        {QStringLiteral("OpenWaterSwim"), QStringLiteral("swimming")},
        {QStringLiteral("WeightTraining"), QStringLiteral("weighttraining")},
        {QStringLiteral(" Kayaking "), QStringLiteral("water_sports")},
        {QStringLiteral(" Canoeing "), QStringLiteral(" canoeing ")},
        {QStringLiteral("tennis"), QStringLiteral("team_sports")},
        {QStringLiteral("Workout"), QStringLiteral("workout")},
        {QString(), QStringLiteral("workout")},
        {std::nullopt, QStringLiteral("workout")},
    };
    for (const auto &[type, sport] : cases)
        EXPECT_EQ(mapIntervalsActivityType(type), sport) << type.value_or("<none>").toStdString();
}

// The local start shared by the stream and conversion tests; sample times are counted from it.
const DateTime kEight = DateTime::local(2024, 5, 1, 8);

// The key of a sample: the element at index n of a stream belongs to the start plus n seconds.
DateTime at(int seconds)
{
    return kEight.add(std::chrono::seconds(seconds));
}

TEST(IntervalsStreams, ReadsEachKindAtItsSecond)
{
    // Each entry has a flaw to step over: nulls, a fraction, a text among numbers, two streams for
    // the same quantity, and coordinate lists of unequal content.
    const IntervalsStreams streams = parseIntervalsStreams(json(R"([
        {"type": "heartrate", "data": [120, null, 122.6]},
        {"type": "time", "data": [0, 1, 2]},
        {"type": "velocity_smooth", "data": [3.0, 3.1]},
        {"type": "speed", "data": [null, 4.0]},
        {"type": "watts", "data": [200]},
        {"type": "altitude", "data": [100, "x", 90]},
        {"type": "latlng", "data": [60.1, 60.2, 60.3], "data2": [24.1, null]},
        {"type": "latlng", "data": [1, 2], "data2": [3, 4]}
    ])"),
                                                           kEight);
    EXPECT_EQ(streams.hrSamples.size(), 2U);
    EXPECT_EQ(streams.hrSamples.value(at(0)), 120);
    // 122.6 becomes 122: heart rates are cut to whole numbers, not rounded, which would give 123.
    EXPECT_EQ(streams.hrSamples.value(at(2)), 122);
    // A null leaves a gap at its second and does not shift the values after it, so 122 stays at
    // second 2.
    EXPECT_FALSE(streams.hrSamples.value(at(1)).has_value());
    // The later stream of the same map wins where both have a value.
    EXPECT_EQ(streams.speedSamples.value(at(0)), 3.0);
    // At second 1 the later 4.0 replaces 3.1, while at second 0 the later null does not erase 3.0.
    EXPECT_EQ(streams.speedSamples.value(at(1)), 4.0);
    EXPECT_TRUE(streams.powerSamples.isEmpty());
    // The text "x" is skipped like a null, leaving the values at seconds 0 and 2; it does not stop
    // the stream.
    EXPECT_EQ(streams.altitudeSamples.size(), 2U);
    // The first latlng stream only, up to the shorter list, both values present.
    EXPECT_EQ(streams.positionSamples.size(), 1U);
    EXPECT_EQ(streams.positionSamples.value(at(0)), (training::Coordinate{60.1, 24.1}));
}

TEST(IntervalsStreams, AcceptsBothShapesAndSurvivesBrokenAnswers)
{
    // The list may also come inside an object under "stream". No time stream is given here, so the
    // index alone sets the second; of three and two values, two pairs remain.
    const IntervalsStreams wrapped = parseIntervalsStreams(
        json(R"({"stream": [{"type": "latlng", "data": [60, 61, 62], "data2": [24, 25]}]})"),
        kEight);
    EXPECT_EQ(wrapped.positionSamples.size(), 2U);

    tavrolo::testing::LogCapture log;
    // A bare number is neither of the accepted shapes. The result is empty series and a warning
    // that names the JSON type, not an exception.
    const IntervalsStreams odd = parseIntervalsStreams(json("12"), kEight);
    EXPECT_TRUE(odd.hrSamples.isEmpty() && odd.positionSamples.isEmpty()
                && odd.altitudeSamples.isEmpty());
    EXPECT_TRUE(log.messages(logging::LogLevel::Warning)
                    .contains(QStringLiteral("Unexpected streams response format: number")));

    // A broken stream stops the parse but keeps what was read before it.
    const IntervalsStreams broken = parseIntervalsStreams(
        json(R"([{"type": "cadence", "data": [80]}, {"type": 5, "data": [1]}])"), kEight);
    EXPECT_EQ(broken.cadenceSamples.size(), 1U);
    EXPECT_TRUE(log.messages(logging::LogLevel::Error)
                    .contains(QStringLiteral("Error parsing Intervals streams")));
}

TEST(IntervalsConversion, BuildsOneSessionSubSessionAndLapWithDerivedValues)
{
    // Several values compete on purpose: the reported end lies three hours after the start but the
    // elapsed time is half an hour, and the altitude has a reported average and minimum but no
    // maximum.
    IntervalsActivity activity = activityOf(R"({
        "id": "i42", "type": "Ride", "start_date": "2024-05-01T06:00:00Z",
        "start_date_local": "2024-05-01T08:00:00", "end_date": "2024-05-01T09:00:00Z",
        "elapsed_time": 1800, "name": "Hills", "tags": ["race", "A"], "steps": 5001,
        "average_speed": 4.0, "max_speed": 10.0, "avg_elevation": 120, "min_elevation": 80,
        "calories": 612.9, "icu_training_load": 55.5, "perceived_exertion": 7,
        "device_name": "GARMIN Edge 540", "external_id": "E1",
        "power_meter": "4iiii Precision", "power_meter_serial": "PM9"})");
    // The samples are 100, 140 and 90, whose mean of 110 and minimum of 90 differ from the
    // reported values, so the checks below can tell the two sources apart.
    IntervalsStreams streams;
    training::RealSeries::Builder altitude;
    altitude.insert(at(0), 100.0);
    altitude.insert(at(1), 140.0);
    altitude.insert(at(2), 90.0);
    streams.altitudeSamples = std::move(altitude).build();

    // The streams are passed as a pointer because they are optional; the last part of this test
    // passes null.
    const training::TrainingSession session =
        parseIntervalsActivityToTrainingSession(activity, &streams);
    ASSERT_EQ(session.sessions().size(), 1U);
    const training::TrainingSubSession &sub = session.sessions().front();
    ASSERT_EQ(sub.laps().size(), 1U);
    const training::Lap &lap = sub.laps().front();
    // The ids are built from the activity's id, and each level refers to the one above it. The
    // service prefix is on the session id only, so the subsession and lap ids start with the bare
    // "i42".
    EXPECT_EQ(session.id(), QStringLiteral("intervals_i42"));
    EXPECT_EQ(session.integration(), QStringLiteral("intervals"));
    EXPECT_EQ(sub.id(), QStringLiteral("i42_subsession"));
    EXPECT_EQ(sub.sessionId(), QStringLiteral("intervals_i42"));
    EXPECT_EQ(lap.id(), QStringLiteral("i42_lap_1"));
    EXPECT_EQ(lap.subSessionId(), QStringLiteral("i42_subsession"));
    EXPECT_EQ(session.type(), QStringLiteral("cycling"));
    // A local start with an elapsed time wins over the reported end.
    EXPECT_EQ(session.startTime(), kEight);
    // 08:00 local plus 1800 seconds is 08:30.
    EXPECT_EQ(session.endTime(), at(1800));
    EXPECT_EQ(lap.duration(), std::chrono::seconds(1800));
    // Two steps make one stride: 5001 / 2 is 2500.5, rounded up to 2501.
    EXPECT_EQ(session.stridesTotal(), 2501);
    // Pace is seconds per kilometre from metres per second: 1000 / 4.0 = 250. The maximum is
    // filled in on the subsession, 1000 / 10.0 = 100, and stays 0 on the session.
    EXPECT_EQ(session.paceAverage(), 250.0);
    EXPECT_EQ(session.paceMax(), 0.0);
    EXPECT_EQ(sub.paceMax(), 100.0);
    EXPECT_EQ(session.distanceUnits(), QString());
    EXPECT_EQ(lap.distanceUnits(), QStringLiteral("km"));
    EXPECT_EQ(sub.durationUnits(), QStringLiteral("seconds"));
    // Calories are cut, 612.9 to 612, unlike the strides above, which are rounded.
    EXPECT_EQ(session.caloriesTotal(), 612);
    // The three levels share a base type for their summary fields, so the casts let one loop check
    // that the same values reach each of them.
    for (const common::PlainSessionSummary *summary :
         {&static_cast<const common::PlainSessionSummary &>(session.fields()),
          &static_cast<const common::PlainSessionSummary &>(sub.fields()),
          &static_cast<const common::PlainSessionSummary &>(lap.fields())}) {
        // Reported values win and the stream fills the gap: average 120 and minimum 80 come from
        // the activity, maximum 140 from the samples.
        EXPECT_EQ(summary->altitudeAverage, 120.0);
        EXPECT_EQ(summary->altitudeMax, 140.0);
        EXPECT_EQ(summary->altitudeMin, 80.0);
        EXPECT_EQ(summary->triggerMethod, QStringLiteral("intervals_icu"));
        // The notes hold the name and, on a second line, the tags joined with commas.
        EXPECT_EQ(summary->notes, QStringLiteral("Hills\nTags: race, A"));
    }
    EXPECT_EQ(session.exerciseLoad(), 55.5);
    EXPECT_EQ(session.userRpe(), QStringLiteral("7"));
    EXPECT_EQ(lap.altitudeSamples().size(), 3U);

    ASSERT_TRUE(session.device().has_value());
    // The maker is recognised in the device name regardless of case and written in its usual form,
    // while the product keeps the name as received.
    EXPECT_EQ(session.device()->manufacturer(), QStringLiteral("Garmin"));
    EXPECT_EQ(session.device()->product(), QStringLiteral("GARMIN Edge 540"));
    EXPECT_EQ(session.device()->deviceType(), QStringLiteral("bike_computer"));
    // The activity's external id ends up as the serial number of the recording device.
    EXPECT_EQ(session.device()->serialNumber(), QStringLiteral("E1"));
    ASSERT_TRUE(session.sessionDevices().has_value());
    ASSERT_EQ(session.sessionDevices()->size(), 1U);
    // The power meter is kept apart from the recording device, in a list of its own with a role,
    // and its serial number is stored both on the device and as the source serial.
    const training::SessionDevice &meter = session.sessionDevices()->front();
    EXPECT_EQ(meter.role(), training::SessionDeviceRole::PowerMeter);
    EXPECT_EQ(meter.device().manufacturer(), QStringLiteral("4iiii"));
    EXPECT_EQ(meter.device().deviceType(), QStringLiteral("power_meter"));
    EXPECT_EQ(meter.device().serialNumber(), QStringLiteral("PM9"));
    EXPECT_EQ(meter.sourceDeviceSerial(), QStringLiteral("PM9"));

    // The same activity is converted again with a different type and an empty power meter name;
    // its serial number is still set but does not produce a device by itself.
    activity.type = QStringLiteral("VirtualRide");
    activity.powerMeter = QString();
    const training::TrainingSession virtualRide =
        parseIntervalsActivityToTrainingSession(activity, nullptr);
    // The device name has not changed, so the activity type has a say in the device type:
    // bike_computer for Ride, watch for VirtualRide.
    EXPECT_EQ(virtualRide.device()->deviceType(), QStringLiteral("watch"));
    EXPECT_FALSE(virtualRide.sessionDevices().has_value());
    // Without streams the reported altitudes stay, the absent maximum 0.
    EXPECT_EQ(virtualRide.altitudeMax(), 0.0);
    EXPECT_TRUE(virtualRide.sessions().front().laps().front().altitudeSamples().isEmpty());
}

TEST(IntervalsConversion, EndFallsBackToTheReportedEndThenElapsedThenAnHour)
{
    struct Case
    {
        const char *json;
        DateTime end;
    };

    // Neither case has a local start, so the rule that elapsed time wins does not apply. In the
    // first, the reported 06:10 is used although 60 seconds would give 06:01; in the second
    // nothing is known and the end is one hour after the start.
    const std::vector<Case> cases{
        {R"({"id": "a", "start_date": "2024-05-01T06:00:00Z", "end_date": "2024-05-01T06:10:00Z", "elapsed_time": 60})",
         DateTime::utc(2024, 5, 1, 6, 10)},
        {R"({"id": "a", "start_date": "2024-05-01T06:00:00Z"})", DateTime::utc(2024, 5, 1, 7)},
    };
    for (const Case &c : cases) {
        const training::TrainingSession session =
            parseIntervalsActivityToTrainingSession(activityOf(c.json), nullptr);
        // Compares instants, so the zone in which the session expresses its end does not matter.
        EXPECT_EQ(session.endTime().microsecondsSinceEpoch(), c.end.microsecondsSinceEpoch())
            << c.json;
    }
}

TEST(IntervalsConversion, StrideLengthFromDistanceAndDuplicatesKeepTheFirst)
{
    const training::TrainingSession session = parseIntervalsActivityToTrainingSession(
        activityOf(
            R"({"id": "a", "start_date": "2024-05-01T06:00:00Z", "distance": 10, "steps": 20000})"),
        nullptr);
    // 20000 steps are 10000 strides.
    EXPECT_EQ(session.stridesTotal(), 10000);
    EXPECT_EQ(session.strideLengthAverage(), 1.0);

    // Activities are the same when their ids are, whatever else differs. The order of first
    // appearance is kept: a, b, a becomes a, b.
    const std::vector<IntervalsActivity> unique =
        deduplicateActivities({activityOf(R"({"id": "a", "name": "first"})"),
                               activityOf(R"({"id": "b"})"),
                               activityOf(R"({"id": "a", "name": "second"})")});
    ASSERT_EQ(unique.size(), 2U);
    EXPECT_EQ(unique[0].name, QStringLiteral("first"));
    EXPECT_EQ(unique[1].id, QStringLiteral("b"));
}

} // namespace
} // namespace tavrolo::intervals
