/*
 * Feeds parseTcx with small XML documents built from strings and with recorded fixtures, and
 * checks the session, the absence of one, or the typed error that comes back. trackpoint() pieces
 * go into lap(), laps go into document(), and parsed() turns the bytes into a session. Since
 * parsed() throws when there is no session, the tests that expect an error or none call parseTcx
 * directly. Tests with a table of cases put the running case into the failure message through
 * SCOPED_TRACE.
 */
#include "features/training/tcx/tcx_parser.h"

#include "support/file_io.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace tavrolo::tcx {
namespace {

using common::DateTime;

// One trackpoint to be written as XML. The time is inserted as it stands, so a test can pass a
// malformed one; the body is raw XML that follows the Time element, and left empty it gives a
// trackpoint with nothing but its time.
struct TrackpointSpec
{
    QString time;
    QString body{};
};

QString trackpoint(const TrackpointSpec &spec)
{
    return QStringLiteral("<Trackpoint><Time>%1</Time>%2</Trackpoint>").arg(spec.time, spec.body);
}

QString lap(const QString &start, const QString &totals, const QStringList &points)
{
    // Totals are raw XML placed before the single Track. An empty list of points still writes the
    // Track element, which is how the "empty track" defect is made.
    return QStringLiteral("<Lap StartTime=\"%1\">%2<Track>%3</Track></Lap>")
        .arg(start, totals, points.join(QString()));
}

QByteArray document(const QString &laps,
                    const QString &creator = QStringLiteral("<Name>Forerunner 410</Name>"),
                    const QString &author = QString())
{
    // The creator is only the content of the Creator element, but the author must bring its own
    // Author element, as it lands after Activities. The ns3 prefix is not declared here. The arg()
    // overload with several arguments fills all places in one pass, so a percent sign in the laps
    // is not taken for a place marker.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<TrainingCenterDatabase><Activities><Activity Sport=\"Running\">"
                          "<Id>x</Id>%1<Creator>%2</Creator></Activity></Activities>%3"
                          "</TrainingCenterDatabase>")
        .arg(laps, creator, author)
        .toUtf8();
}

// A lap with two trackpoints one minute apart, at 06:30 and 06:31 UTC. The body goes into the
// first one only, so a sample that the body describes is found at utc(6, 30).
QString oneLap(const QString &totals = QString(), const QString &pointBody = QString())
{
    return lap(QStringLiteral("2024-05-01T06:30:00Z"),
               totals,
               {trackpoint({QStringLiteral("2024-05-01T06:30:00Z"), pointBody}),
                trackpoint({QStringLiteral("2024-05-01T06:31:00Z")})});
}

training::TrainingSession parsed(const QByteArray &bytes, QStringList *warnings = nullptr)
{
    // The callback is passed in either case; without a list to collect into, the warnings are
    // dropped.
    const auto result = parseTcx(bytes, [warnings](const QString &warning) {
        if (warnings) {
            *warnings << warning;
        }
    });
    // Thrown so that the test stops here and is reported as failed.
    if (!result) {
        throw std::runtime_error(result.error().message.toStdString());
    }
    // A successful result can still hold no session, so this second check must come before the
    // double dereference below.
    if (!result->has_value()) {
        throw std::runtime_error("no session");
    }
    return **result;
}

// A time on 2024-05-01, the day used by nearly all the documents built in these tests.
DateTime utc(int hour, int minute, int second = 0)
{
    return DateTime::utc(2024, 5, 1, hour, minute, second);
}

TEST(TcxParserTest, LapsBecomeOneSubSessionWithSharedIds)
{
    const QString first = lap(
        QStringLiteral("2024-05-01T06:30:00Z"),
        QStringLiteral("<TotalTimeSeconds>3599.9</TotalTimeSeconds><DistanceMeters>1000.5"
                       "</DistanceMeters><MaximumSpeed>4.5</MaximumSpeed><Calories>50</Calories>"
                       "<AverageHeartRateBpm><Value>150</Value></AverageHeartRateBpm>"
                       "<MaximumHeartRateBpm><Value>170</Value></MaximumHeartRateBpm>"
                       "<TriggerMethod>Manual</TriggerMethod>"),
        {trackpoint({QStringLiteral("2024-05-01T06:30:00Z")}),
         trackpoint({QStringLiteral("2024-05-01T06:40:00Z")})});
    // This lap has no TotalTimeSeconds and starts five minutes after the first one's last
    // trackpoint, so the test also covers a missing lap time and a gap between laps.
    const QString second =
        lap(QStringLiteral("2024-05-01T06:45:00Z"),
            QStringLiteral("<DistanceMeters>500</DistanceMeters><MaximumSpeed>5.5</MaximumSpeed>"
                           "<Calories>20</Calories>"
                           "<AverageHeartRateBpm><Value>151</Value></AverageHeartRateBpm>"
                           "<MaximumHeartRateBpm><Value>165</Value></MaximumHeartRateBpm>"),
            {trackpoint({QStringLiteral("2024-05-01T06:50:00Z")})});
    const auto session = parsed(document(first + second));
    // The id is the start time in milliseconds since the epoch: 2024-05-01T06:30:00Z is
    // 1714545000000.
    EXPECT_EQ(session.id(), QStringLiteral("1714545000000"));
    EXPECT_EQ(session.type(), QStringLiteral("Running"));
    EXPECT_EQ(session.integration(), QStringLiteral("unknown"));
    EXPECT_EQ(session.date(), DateTime::local(2024, 5, 1));
    EXPECT_EQ(session.startTime(), utc(6, 30));
    EXPECT_EQ(session.endTime(), utc(6, 50));
    // The duration runs from the first lap's start to the last trackpoint, 06:30 to 06:50, pause
    // included. It is not the sum of the lap times, which would be 3599 seconds.
    EXPECT_EQ(session.duration(), std::chrono::minutes(20));
    // Calories and distances are summed over the laps: 50 + 20 and 1000.5 + 500.
    EXPECT_EQ(session.caloriesTotal(), 70);
    EXPECT_EQ(session.totalDistance(), 1500.5);
    // The laps have averages of 150 and 151; the session is expected to give 150, not the 151 that
    // rounding their mean of 150.5 up would give. The maxima below are the largest over the laps,
    // with the heart rate taken from the first lap and the speed from the second.
    EXPECT_EQ(session.hrAverage(), 150);
    EXPECT_EQ(session.hrMax(), 170);
    EXPECT_EQ(session.speedMax(), 5.5);
    ASSERT_EQ(session.sessions().size(), 1U);
    const auto &subSession = session.sessions().front();
    EXPECT_EQ(subSession.id(), session.id());
    EXPECT_EQ(subSession.type(), QStringLiteral("Running"));
    ASSERT_EQ(subSession.laps().size(), 2U);
    const auto &firstLap = subSession.laps()[0];
    // The first lap, the sub-session and the session share one id because all three start at the
    // same moment and the id is made from the start time.
    EXPECT_EQ(firstLap.id(), session.id());
    EXPECT_EQ(firstLap.sessionId(), session.id());
    EXPECT_EQ(firstLap.subSessionId(), session.id());
    // The lap's duration comes from TotalTimeSeconds with the fraction cut off, 3599.9 to 3599,
    // even though its trackpoints span only ten minutes.
    EXPECT_EQ(firstLap.duration(), std::chrono::seconds(3599));
    EXPECT_EQ(firstLap.endTime(), utc(6, 40));
    EXPECT_EQ(firstLap.triggerMethod(), QStringLiteral("Manual"));
    // Scored by the activity's sport.
    EXPECT_EQ(firstLap.type(), QStringLiteral("Running"));
    const auto &secondLap = subSession.laps()[1];
    // A later lap has an id from its own start, 15 minutes or 900000 ms after the first, but still
    // points to the sub-session by the session's id.
    EXPECT_EQ(secondLap.id(), QStringLiteral("1714545900000"));
    EXPECT_EQ(secondLap.subSessionId(), session.id());
    // Without TotalTimeSeconds the duration is zero; it is not worked out from the lap's start and
    // end, which are five minutes apart.
    EXPECT_EQ(secondLap.duration(), std::chrono::seconds(0));
    ASSERT_TRUE(session.device().has_value());
    EXPECT_EQ(session.device()->product(), QStringLiteral("Forerunner 410"));
    EXPECT_EQ(session.device()->deviceType(), QStringLiteral("unknown"));
}

TEST(TcxParserTest, TrackpointsBecomeTimeKeyedSamples)
{
    const QString body = QStringLiteral(
        "<Position><LatitudeDegrees>60.1</LatitudeDegrees>"
        "<LongitudeDegrees>24.9</LongitudeDegrees></Position>"
        "<AltitudeMeters>12.5</AltitudeMeters><DistanceMeters>3.2</DistanceMeters>"
        "<HeartRateBpm><Value>141</Value></HeartRateBpm>"
        "<Extensions><ns3:TPX><ns3:Speed>3.25</ns3:Speed><ns3:RunCadence>88</ns3:RunCadence>"
        "<ns3:Watts>250</ns3:Watts></ns3:TPX></Extensions>");
    // The document uses the ns3 prefix without declaring it, and the extension values are still
    // expected. The parser therefore has to match the prefix as written and not demand a bound
    // namespace.
    const auto lapValue = parsed(document(oneLap(QString(), body))).sessions()[0].laps()[0];
    const DateTime at = utc(6, 30);
    EXPECT_EQ(lapValue.positionSamples().value(at), (training::Coordinate{60.1, 24.9}));
    EXPECT_EQ(lapValue.altitudeSamples().value(at), 12.5);
    EXPECT_EQ(lapValue.distanceSamples().value(at), 3.2);
    EXPECT_EQ(lapValue.hrSamples().value(at), 141);
    EXPECT_EQ(lapValue.speedSamples().value(at), 3.25);
    EXPECT_EQ(lapValue.cadenceSamples().value(at), 88.0);
    EXPECT_EQ(lapValue.powerSamples().value(at), 250.0);
    // The second trackpoint has only its time.
    EXPECT_EQ(lapValue.hrSamples().size(), 1U);
    EXPECT_TRUE(lapValue.hrSamples().timeAt(0).isUtc());
}

TEST(TcxParserTest, SampleRulesOfTrackpoints)
{
    struct Case
    {
        const char *name;
        QString body;
        std::size_t heartRates;
        std::size_t speeds;
        // The value expected at the trackpoint's time, or nullopt when no cadence sample may
        // exist. The value matters here and not just the count, since a recorded 0 must differ
        // from a missing one.
        std::optional<double> cadence;
        std::size_t positions;
    };

    // Cadence is preferred over RunCadence as soon as it holds a value, and 0 is a value. Only an
    // empty element lets RunCadence 90 take its place. In the case with another prefix, neither a
    // declared foreign prefix nor a missing one may stand in for ns3.
    const std::vector<Case> cases = {
        {"empty heart rate records none, others still recorded",
         "<HeartRateBpm><Value></Value></HeartRateBpm><Cadence>80</Cadence>",
         0,
         0,
         80.0,
         0},
        {"cadence 0 hides run cadence",
         "<Cadence>0</Cadence><Extensions><ns3:TPX><ns3:RunCadence>90</ns3:RunCadence>"
         "</ns3:TPX></Extensions>",
         0,
         0,
         0.0,
         0},
        {"empty cadence falls back to run cadence",
         "<Cadence></Cadence><Extensions><ns3:TPX><ns3:RunCadence>90</ns3:RunCadence>"
         "</ns3:TPX></Extensions>",
         0,
         0,
         90.0,
         0},
        {"another prefix adds nothing",
         "<Extensions><ax:TPX xmlns:ax=\"urn:x\"><ax:Speed>3</ax:Speed></ax:TPX>"
         "<TPX><Speed>3</Speed></TPX></Extensions>",
         0,
         0,
         std::nullopt,
         0},
        {"empty position records none",
         "<Position><LatitudeDegrees></LatitudeDegrees></Position>",
         0,
         0,
         std::nullopt,
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Built by hand and not by document() so that ns3 is declared. The activity has no Sport,
        // Id or Creator either, and the parser must still give a session for it.
        const QByteArray bytes =
            QStringLiteral("<TrainingCenterDatabase xmlns:ns3=\"urn:tpx\"><Activities>"
                           "<Activity><Lap StartTime=\"2024-05-01T06:30:00Z\"><Track>"
                           "<Trackpoint><Time>2024-05-01T06:30:00Z</Time>%1"
                           "</Trackpoint></Track></Lap></Activity></Activities>"
                           "</TrainingCenterDatabase>")
                .arg(c.body)
                .toUtf8();
        const auto lapValue = parsed(bytes).sessions()[0].laps()[0];
        EXPECT_EQ(lapValue.hrSamples().size(), c.heartRates);
        EXPECT_EQ(lapValue.speedSamples().size(), c.speeds);
        EXPECT_EQ(lapValue.cadenceSamples().value(utc(6, 30)), c.cadence);
        EXPECT_EQ(lapValue.positionSamples().size(), c.positions);
    }
}

TEST(TcxParserTest, RepeatedTimesKeepOneEntryWithTheLaterValues)
{
    // Both trackpoints carry the same time, as samples are keyed by time: the second heart rate of
    // 110 replaces the first of 100 and no second entry appears.
    const QString laps =
        lap(QStringLiteral("2024-05-01T06:30:00Z"),
            QString(),
            {trackpoint({QStringLiteral("2024-05-01T06:30:00Z"),
                         QStringLiteral("<HeartRateBpm><Value>100</Value></HeartRateBpm>")}),
             trackpoint({QStringLiteral("2024-05-01T06:30:00Z"),
                         QStringLiteral("<HeartRateBpm><Value>110</Value></HeartRateBpm>")})});
    const auto lapValue = parsed(document(laps)).sessions()[0].laps()[0];
    EXPECT_EQ(lapValue.hrSamples().size(), 1U);
    EXPECT_EQ(lapValue.hrSamples().value(utc(6, 30)), 110);
}

TEST(TcxParserTest, LapsWithoutTrackAndLaterTracksAndActivitiesAreIgnored)
{
    // Starts before all the others and has no Track. If it were counted, the session's id would
    // come from 06:00 and not from 06:30.
    const QString noTrack =
        QStringLiteral("<Lap StartTime=\"2024-05-01T06:00:00Z\"><Calories>5</Calories></Lap>");
    // Only the first Track of a lap is read. The second would move the lap's end to 07:00 and add
    // a heart rate of 99, and the checks below rule out both.
    const QString twoTracks = QStringLiteral(
        "<Lap StartTime=\"2024-05-01T06:30:00Z\"><Track><Trackpoint><Time>2024-05-01T06:31:00Z"
        "</Time></Trackpoint></Track><Track><Trackpoint><Time>2024-05-01T07:00:00Z</Time>"
        "<HeartRateBpm><Value>99</Value></HeartRateBpm></Trackpoint></Track></Lap>");
    // A prefix on Lap itself is accepted, but not one on its Track. This lap therefore counts as
    // having no track and is left out, while the next one, prefixed on the Lap alone, is kept.
    const QString prefixedChildren =
        QStringLiteral("<tcx:Lap xmlns:tcx=\"urn:t\" StartTime=\"2024-05-01T08:00:00Z\"><tcx:Track>"
                       "<tcx:Trackpoint><tcx:Time>2024-05-01T08:01:00Z</tcx:Time></tcx:Trackpoint>"
                       "</tcx:Track></tcx:Lap>");
    const QString prefixedLap = QStringLiteral(
        "<tcx:Lap xmlns:tcx=\"urn:t\" StartTime=\"2024-05-01T09:00:00Z\"><Track><Trackpoint>"
        "<Time>2024-05-01T09:01:00Z</Time></Trackpoint></Track></tcx:Lap>");
    QByteArray bytes = document(noTrack + twoTracks + prefixedChildren + prefixedLap);
    // Adds a second activity after the first one. Its sport and its 10:00 trackpoint must not show
    // up in the session, whose end stays at 09:01.
    bytes.replace("</Activities>",
                  "<Activity Sport=\"Biking\"><Lap StartTime=\"2024-05-01T10:00:00Z\"><Track>"
                  "<Trackpoint><Time>2024-05-01T10:00:00Z</Time></Trackpoint></Track></Lap>"
                  "</Activity></Activities>");
    const auto session = parsed(bytes);
    EXPECT_EQ(session.type(), QStringLiteral("Running"));
    const auto &laps = session.sessions()[0].laps();
    // The two laps left are the one with two tracks and the one with a prefix on Lap alone. The
    // size is asserted first because both are indexed below.
    ASSERT_EQ(laps.size(), 2U);
    EXPECT_EQ(session.id(), QStringLiteral("1714545000000"));
    EXPECT_EQ(laps[0].endTime(), utc(6, 31));
    EXPECT_TRUE(laps[0].hrSamples().isEmpty());
    EXPECT_EQ(laps[1].startTime(), utc(9, 0));
    EXPECT_EQ(session.endTime(), utc(9, 1));
}

TEST(TcxParserTest, ManufacturerFromAuthorAndCreator)
{
    struct Case
    {
        QString author;
        QString creator;
        QString expected;
    };

    // The author is looked at first: in the fourth case author and creator point to different
    // makers and the author's wins. The creator decides when the author is not recognised. The
    // last case shows that letter case matters for the author, since the lower-case form gives
    // "unknown".
    const std::vector<Case> cases = {
        {"Connect Api", "Forerunner", "garmin"},
        {"Polar Flow Mobile Viewer", "", "polar"},
        {"Someone", "POLAR VANTAGE V2", "polar"},
        {"Connect Api", "Polar H10", "garmin"},
        {"", "", "unknown"},
        {"connect api", "Edge", "unknown"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.author.toStdString() + "/" + c.creator.toStdString());
        EXPECT_EQ(parseManufacturer(c.author, c.creator), c.expected);
    }
    // The same rule seen through a whole document: the maker found from the author becomes both
    // the session's integration and the device's manufacturer, and ProductId becomes the serial
    // number.
    const auto session =
        parsed(document(oneLap(),
                        QStringLiteral("<Name>Edge</Name>"
                                       "<ProductId>1250</ProductId>"),
                        QStringLiteral("<Author><Name>Connect Api</Name></Author>")));
    EXPECT_EQ(session.integration(), QStringLiteral("garmin"));
    EXPECT_EQ(session.device()->manufacturer(), QStringLiteral("garmin"));
    EXPECT_EQ(session.device()->serialNumber(), QStringLiteral("1250"));
}

TEST(TcxParserTest, TimesWithOffsetOrWithoutZone)
{
    const auto offset =
        parsed(document(lap(QStringLiteral("2024-05-01T01:30:00+03:00"),
                            QString(),
                            {trackpoint({QStringLiteral("2024-05-01T01:31:00+03:00")})})));
    // 01:30 at +03:00 is 22:30 UTC on the day before, so the id is 1714516200000. The date below
    // follows the UTC day, 30 April, and not the day written in the document.
    EXPECT_EQ(offset.id(), QStringLiteral("1714516200000"));
    EXPECT_EQ(offset.date(), DateTime::local(2024, 4, 30));
    // Without a zone the time is local (the tests run in Helsinki, UTC+3 in May).
    const auto local = parsed(document(lap(QStringLiteral("2024-05-01T09:30:00"),
                                           QString(),
                                           {trackpoint({QStringLiteral("2024-05-01T09:31:00")})})));
    // The expected id is computed through DateTime::local and not written out, so this check
    // follows the zone of the machine.
    EXPECT_EQ(local.id(),
              QString::number(DateTime::local(2024, 5, 1, 9, 30).millisecondsSinceEpoch()));
    EXPECT_EQ(local.date(), DateTime::local(2024, 5, 1));
}

TEST(TcxParserTest, DocumentsThatAreNotActivityListsGiveNone)
{
    // These are well-formed but hold no Activities directly under an unprefixed
    // TrainingCenterDatabase root, which counts as success without a session. An Activities
    // element that is there but empty is an error instead, see the "no activity" case of the next
    // test.
    const std::vector<QByteArray> documents = {
        "<gpx version=\"1.1\"><trk><trkseg/></trk></gpx>",
        "<TrainingCenterDatabase><Courses/></TrainingCenterDatabase>",
        "<tcx:TrainingCenterDatabase "
        "xmlns:tcx=\"urn:t\"><Activities/></tcx:TrainingCenterDatabase>",
    };
    for (const QByteArray &bytes : documents) {
        SCOPED_TRACE(bytes.toStdString());
        const auto result = parseTcx(bytes);
        // The streamed message is evaluated only when the assertion fails, so error() is not
        // called on a successful result.
        ASSERT_TRUE(result.isSuccess()) << result.error().message.toStdString();
        EXPECT_FALSE(result->has_value());
    }
}

TEST(TcxParserTest, DefectsGiveTypedErrors)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        TcxParseErrorKind kind;
    };

    const QString good = QStringLiteral("2024-05-01T06:30:00Z");
    // Three kinds are told apart: bytes that are not one well-formed document or that carry a DTD,
    // a needed element or attribute that is absent, and a value that is present but unreadable.
    // "No lap with track" has an unreadable StartTime too, yet reports the missing element, since
    // laps without a track are dropped before their start counts. Empty calories are an error,
    // though absent ones are not.
    const std::vector<Case> cases = {
        {"empty", "", TcxParseErrorKind::InvalidXml},
        {"not xml", "hello", TcxParseErrorKind::InvalidXml},
        {"unclosed", "<TrainingCenterDatabase><Activities>", TcxParseErrorKind::InvalidXml},
        {"two roots", "<a/><b/>", TcxParseErrorKind::InvalidXml},
        {"whitespace before the declaration",
         "  <?xml version=\"1.0\"?><a/>",
         TcxParseErrorKind::InvalidXml},
        {"dtd",
         "<?xml version=\"1.0\"?><!DOCTYPE T [<!ENTITY e \"x\">]><TrainingCenterDatabase>"
         "<Activities>&e;</Activities></TrainingCenterDatabase>",
         TcxParseErrorKind::InvalidXml},
        {"no activity",
         "<TrainingCenterDatabase><Activities/></TrainingCenterDatabase>",
         TcxParseErrorKind::MissingElement},
        {"no lap with track",
         document(QStringLiteral("<Lap StartTime=\"x\"/>")),
         TcxParseErrorKind::MissingElement},
        {"lap without start",
         document(QStringLiteral("<Lap><Track><Trackpoint><Time>%1</Time></Trackpoint></Track>"
                                 "</Lap>")
                      .arg(good)),
         TcxParseErrorKind::MissingElement},
        {"bad start",
         document(lap(QStringLiteral("yesterday"), {}, {trackpoint({good})})),
         TcxParseErrorKind::InvalidValue},
        {"empty track", document(lap(good, {}, {})), TcxParseErrorKind::MissingElement},
        {"last point without time",
         document(
             QStringLiteral("<Lap StartTime=\"%1\"><Track><Trackpoint/></Track></Lap>").arg(good)),
         TcxParseErrorKind::MissingElement},
        {"fractional calories",
         document(oneLap(QStringLiteral("<Calories>12.5</Calories>"))),
         TcxParseErrorKind::InvalidValue},
        {"empty calories",
         document(oneLap(QStringLiteral("<Calories></Calories>"))),
         TcxParseErrorKind::InvalidValue},
        {"text calories",
         document(oneLap(QStringLiteral("<Calories>many</Calories>"))),
         TcxParseErrorKind::InvalidValue},
        {"blank distance",
         document(oneLap(QStringLiteral("<DistanceMeters> </DistanceMeters>"))),
         TcxParseErrorKind::InvalidValue},
        {"lap time beyond any recording",
         document(oneLap(QStringLiteral("<TotalTimeSeconds>1e300</TotalTimeSeconds>"))),
         TcxParseErrorKind::InvalidValue},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = parseTcx(c.bytes);
        // Must be fatal, as the lines below read the error, which exists only on failure.
        ASSERT_FALSE(result.isSuccess());
        EXPECT_EQ(result.error().kind, c.kind);
        EXPECT_FALSE(result.error().message.isEmpty());
    }
}

TEST(TcxParserTest, UnreadableTrackpointValuesAreLeftOutWithOneCountedWarning)
{
    const QString good = QStringLiteral("2024-05-01T06:30:00Z");
    const QString later = QStringLiteral("2024-05-01T06:31:00Z");
    const QString heartRate = QStringLiteral("<HeartRateBpm><Value>120</Value></HeartRateBpm>");

    // A list of trackpoints with some unreadable parts. Unlike a bad lap total, which fails the
    // whole document, a bad trackpoint value costs only itself, or its trackpoint when the time is
    // the bad part.
    struct Case
    {
        const char *name;
        QStringList points;
        // The number the warning must begin with. A trackpoint dropped for its time counts as one,
        // even though its heart rate is lost with it.
        int leftOut;
        std::size_t heartRates;
        // A further check for the case; it may be left empty, so it has to be tested before the
        // call, because calling an empty std::function throws.
        std::function<void(const training::Lap &)> check;
    };

    const std::vector<Case> cases = {
        {"a malformed time drops its trackpoint",
         {trackpoint({good, heartRate}),
          trackpoint({QStringLiteral("2024-05-01T06:3x:00Z"), heartRate}),
          trackpoint({later, heartRate})},
         1,
         2,
         [](const training::Lap &lap) { EXPECT_EQ(lap.endTime(), utc(6, 31)); }},
        {"a trackpoint without a time is dropped",
         {trackpoint({good, heartRate}),
          QStringLiteral("<Trackpoint>") + heartRate + QStringLiteral("</Trackpoint>"),
          trackpoint({later, heartRate})},
         1,
         2,
         {}},
        {"a malformed last time ends the lap at the last readable one",
         {trackpoint({good, heartRate}), trackpoint({later, heartRate}), trackpoint({"soon"})},
         1,
         2,
         [](const training::Lap &lap) { EXPECT_EQ(lap.endTime(), utc(6, 31)); }},
        {"a fractional heart rate drops that value only",
         {trackpoint({good,
                      QStringLiteral("<HeartRateBpm><Value>99.5</Value></HeartRateBpm>"
                                     "<AltitudeMeters>12</AltitudeMeters>")}),
          trackpoint({later, heartRate})},
         1,
         1,
         [](const training::Lap &lap) {
             // The altitude comes from the same trackpoint as the refused heart rate of 99.5,
             // which shows that the rest of the trackpoint is kept.
             EXPECT_EQ(lap.altitudeSamples().value(utc(6, 30)), 12.0);
         }},
        {"a position with one coordinate and an infinite altitude",
         {trackpoint({good,
                      QStringLiteral("<Position><LatitudeDegrees>60</LatitudeDegrees></Position>"
                                     "<AltitudeMeters>inf</AltitudeMeters>")
                          + heartRate}),
          trackpoint({later, heartRate})},
         2,
         2,
         [](const training::Lap &lap) {
             // Half a position gives no position at all, and an infinite altitude is refused
             // although it may parse as a number. These are two separate values, hence the count
             // of 2.
             EXPECT_TRUE(lap.positionSamples().isEmpty());
             EXPECT_TRUE(lap.altitudeSamples().isEmpty());
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList warnings;
        const auto session = parsed(document(lap(good, {}, c.points)), &warnings);
        const auto &lapValue = session.sessions()[0].laps()[0];
        EXPECT_EQ(lapValue.hrSamples().size(), c.heartRates);
        // However many values are left out, they are gathered into one warning. The assertion also
        // guards the index below.
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings[0].startsWith(QString::number(c.leftOut)
                                           + QStringLiteral(" unreadable trackpoint values")))
            << warnings[0].toStdString();
        if (c.check) {
            c.check(lapValue);
        }
    }
    // A trackpoint that merely lacks optional values is not unreadable, so the second one of
    // oneLap(), which has only its time, must cause no warning.
    QStringList none;
    parsed(document(oneLap()), &none);
    EXPECT_TRUE(none.isEmpty());
}

TEST(TcxParserTest, AbsentCaloriesGiveZero)
{
    EXPECT_EQ(parsed(document(oneLap())).caloriesTotal(), 0);
}

TEST(TcxParserTest, BytesInOtherEncodingsAreDecodedByTheReader)
{
    QByteArray bytes = document(oneLap(), QStringLiteral("<Name>v\u00edvoactive</Name>"));
    // document() writes UTF-8, so the declared encoding and the bytes have to be changed together.
    // The accented letter is two bytes in UTF-8, C3 AD, and the single byte ED in ISO-8859-1.
    // Decoding the bytes as UTF-8 regardless of the declaration would not give the expected name.
    bytes.replace("UTF-8", "ISO-8859-1");
    bytes.replace("v\xc3\xad", "v\xed");
    EXPECT_EQ(parsed(bytes).device()->product(), QStringLiteral("v\u00edvoactive"));
}

QByteArray fixture(const char *name)
{
    QByteArray bytes = tavrolo::testing::readFileBytes(
        tavrolo::testing::fixturePath(QStringLiteral("python-tcxparser/") + QLatin1String(name)));
    // Not an ASSERT, because those can be used only in functions returning void. With empty bytes
    // the test goes on, and parsed() then throws, as an empty document is invalid XML.
    EXPECT_FALSE(bytes.isEmpty()) << name;
    return bytes;
}

TEST(TcxParserTest, RecordedFilesGiveTheirSessions)
{
    struct Case
    {
        const char *file;
        QString type;
        std::size_t laps;
        bool hasHeartRate;
        QString integration;
    };

    const std::vector<Case> cases = {
        {"test.tcx", "Running", 3, true, "unknown"},
        {"no_hr.tcx", "Running", 3, false, "unknown"},
        {"sup_activity_1.tcx", "Other", 2, true, "garmin"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const auto session = parsed(fixture(c.file));
        EXPECT_EQ(session.type(), c.type);
        EXPECT_EQ(session.integration(), c.integration);
        ASSERT_EQ(session.sessions().size(), 1U);
        const auto &laps = session.sessions()[0].laps();
        EXPECT_EQ(laps.size(), c.laps);
        EXPECT_EQ(session.hasHrSamples(), c.hasHeartRate);
        // Positions are required only of the running files; the one of type "Other" may come
        // without them.
        EXPECT_TRUE(session.hasPositionSamples() || c.type == QStringLiteral("Other"));
        double distance = 0.0;
        for (const auto &lapValue : laps) {
            distance += lapValue.totalDistance();
            EXPECT_EQ(lapValue.subSessionId(), session.id());
        }
        // The session's distance must equal the sum over its laps, compared with a tolerance of a
        // few units in the last place since the order of adding may differ.
        EXPECT_DOUBLE_EQ(session.totalDistance(), distance);
        EXPECT_EQ(session.id(), laps.front().id());
    }
    const auto sup = parsed(fixture("sup_activity_1.tcx"));
    EXPECT_TRUE(sup.hasSpeedSamples());
    EXPECT_EQ(sup.device()->product(), QStringLiteral("v\u00edvoactive HR"));
    // The files write the product number as "ProductID".
    EXPECT_EQ(sup.device()->serialNumber(), QStringLiteral("2337"));
    EXPECT_EQ(parsed(fixture("test.tcx")).device()->serialNumber(), QStringLiteral("1250"));
}

// Counts the heart rate samples over all laps of the first sub-session, which must exist. The
// parser puts all laps into that one.
std::size_t heartRateSamplesOf(const training::TrainingSession &session)
{
    std::size_t count = 0;
    for (const auto &lapValue : session.sessions()[0].laps()) {
        count += lapValue.hrSamples().size();
    }
    return count;
}

TEST(TcxParserTest, ARecordedFileWithOneBadTrackpointTimeKeepsEveryOtherTrackpoint)
{
    const QByteArray original = fixture("sup_activity_1.tcx");
    QByteArray mutant = original;
    const QByteArray second = "<Time>2022-07-16T16:08:37.000Z</Time>";
    // The time must occur exactly once, so that the replacement below damages one trackpoint and
    // the expected loss is one sample.
    ASSERT_EQ(mutant.count(second), 1);
    mutant.replace(second, "<Time>2022-07-16T16:08:37.000Z+</Time>");

    QStringList warnings;
    const auto whole = parsed(original);
    const auto damaged = parsed(mutant, &warnings);
    // Only the sample of the damaged trackpoint may be missing. The laps and the end time stay as
    // they were, because the damaged trackpoint is not the one that ends the session.
    EXPECT_EQ(heartRateSamplesOf(damaged), heartRateSamplesOf(whole) - 1);
    EXPECT_EQ(damaged.sessions()[0].laps().size(), whole.sessions()[0].laps().size());
    EXPECT_EQ(damaged.endTime(), whole.endTime());
    // The whole text is compared: the count, then the first problem with its element and the
    // offending value in quotes.
    EXPECT_EQ(warnings,
              QStringList{QStringLiteral("1 unreadable trackpoint values were left out; the "
                                         "first: Trackpoint Time is not valid: "
                                         "\"2022-07-16T16:08:37.000Z+\"")});
}

} // namespace
} // namespace tavrolo::tcx
