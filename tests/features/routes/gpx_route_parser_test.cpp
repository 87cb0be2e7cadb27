/*
 * Pins how GPX text becomes route points and a name, first with small inline documents and then
 * with recorded files. Point parsing returns either a value or an error with a kind, while the
 * name is a plain optional. Recorded files go through the byte decoder before they are parsed,
 * because the parser works on text.
 */
#include "features/routes/gpx_route_parser.h"

#include "support/fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::routes {
namespace {

// The body is inserted unescaped. The root declares only the default namespace, so the gpx: and g:
// prefixes used in some bodies are undeclared, and the parser is expected to cope with them.
QString gpx(const QString &body)
{
    return QStringLiteral("<?xml version=\"1.0\"?><gpx version=\"1.1\" "
                          "xmlns=\"http://www.topografix.com/GPX/1/1\">")
           + body + QStringLiteral("</gpx>");
}

// A failed parse is recorded and gives an empty list, so the caller's loop goes on to its next
// case. EXPECT is used because a fatal ASSERT cannot return from a function that returns a value.
std::vector<RoutePointInput> pointsOf(const QString &text)
{
    auto points = parseGpxRoutePoints(text);
    EXPECT_TRUE(points) << (points ? "" : points.error().message.toStdString());
    return points ? points.value() : std::vector<RoutePointInput>{};
}

QString fixtureText(const QString &name)
{
    // The name is relative to the gpxpy folder of the fixtures.
    QFile file(tavrolo::testing::fixturePath(QStringLiteral("gpxpy/") + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    auto text = decodeGpxBytes(file.readAll());
    EXPECT_TRUE(text);
    return text ? text.value() : QString();
}

TEST(GpxRouteParserTest, PointsCoordinatesAndElevations)
{
    struct Case
    {
        const char *name;
        QString body;
        std::vector<RoutePointInput> expected;
    };

    // Some results traced: "+2.5e1" is read as 25. A latitude of 90.0001 drops that point and
    // leaves its neighbours. Duplicates are judged by coordinates alone, so of two points at 1, 1
    // with elevations 5 and 6 only the one with 5 stays, while a further 1, 1 after 2, 2 is kept.
    // A bad elevation costs the point its elevation, not its place in the list.
    const std::vector<Case> cases{
        {"track wins over route",
         "<rte><rtept lat=\"1\" lon=\"1\"/></rte><trk><trkseg><trkpt lat=\"2\" lon=\"2\"/>"
         "</trkseg></trk>",
         {{2, 2, std::nullopt}}},
        {"route when no track point has a latitude",
         "<trk><trkseg><trkpt lon=\"2\"/></trkseg></trk><rte><rtept lat=\"1\" lon=\"3\"/></rte>",
         {{1, 3, std::nullopt}}},
        {"bounds are inclusive; beyond and missing drop the point alone",
         "<trk><trkseg><trkpt lat=\"90\" lon=\"180\"/><trkpt lat=\"-90\" lon=\"-180\"/>"
         "<trkpt lat=\"90.0001\" lon=\"0\"/><trkpt lat=\"1\"/><trkpt lat=\"NaN\" lon=\"1\"/>"
         "</trkseg></trk>",
         {{90, 180, std::nullopt}, {-90, -180, std::nullopt}}},
        {"spaces around a number; a prefixed attribute does not count",
         "<trk><trkseg><trkpt lat=\" 60.5 \" lon=\"+2.5e1\"/><trkpt gpx:lat=\"1\" lon=\"1\"/>"
         "</trkseg></trk>",
         {{60.5, 25, std::nullopt}}},
        {"elevation: trimmed text, unparsable gives none, only a direct child",
         "<trk><trkseg><trkpt lat=\"1\" lon=\"1\"><ele> 12.5 </ele></trkpt>"
         "<trkpt lat=\"2\" lon=\"2\"><ele>n/a</ele></trkpt>"
         "<trkpt lat=\"3\" lon=\"3\"><extensions><ele>7</ele></extensions></trkpt>"
         "<trkpt lat=\"4\" lon=\"4\"><gpx:ele><![CDATA[8]]></gpx:ele></trkpt>"
         "</trkseg></trk>",
         {{1, 1, 12.5}, {2, 2, std::nullopt}, {3, 3, std::nullopt}, {4, 4, 8.0}}},
        {"consecutive duplicates go, the first keeps its elevation; apart they stay",
         "<trk><trkseg><trkpt lat=\"1\" lon=\"1\"><ele>5</ele></trkpt>"
         "<trkpt lat=\"1\" lon=\"1\"><ele>6</ele></trkpt><trkpt lat=\"2\" lon=\"2\"/>"
         "<trkpt lat=\"1\" lon=\"1\"/></trkseg></trk>",
         {{1, 1, 5.0}, {2, 2, std::nullopt}, {1, 1, std::nullopt}}},
        {"tracks and segments run together; namespaced element names count",
         "<trk><trkseg><trkpt lat=\"1\" lon=\"1\"/></trkseg><trkseg/></trk>"
         "<g:trk><g:trkseg><g:trkpt lat=\"2\" lon=\"2\"/></g:trkseg></g:trk>",
         {{1, 1, std::nullopt}, {2, 2, std::nullopt}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pointsOf(gpx(c.body)), c.expected) << c.name;
}

TEST(GpxRouteParserTest, FilesWithoutUsablePointsAndBadXmlFail)
{
    struct Case
    {
        const char *name;
        QString text;
        GpxErrorKind kind;
    };

    // Format stands for readable XML without a usable point, and waypoints do not count as such.
    // InvalidXml also covers a document with its own entity: the point has good coordinates, but
    // the file is refused as a whole instead of the entity being expanded.
    const std::vector<Case> cases{
        {"waypoints only", gpx("<wpt lat=\"1\" lon=\"1\"/>"), GpxErrorKind::Format},
        {"no valid coordinates",
         gpx("<trk><trkseg><trkpt lat=\"x\" lon=\"1\"/></trkseg></trk>"),
         GpxErrorKind::Format},
        {"not well-formed", QStringLiteral("<gpx><trk></gpx>"), GpxErrorKind::InvalidXml},
        {"a DTD with an entity",
         QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY e \"x\">]>"
                        "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"1\"><ele>&e;</ele></trkpt>"
                        "</trkseg></trk></gpx>"),
         GpxErrorKind::InvalidXml},
    };
    for (const Case &c : cases) {
        const auto points = parseGpxRoutePoints(c.text);
        ASSERT_FALSE(points) << c.name;
        EXPECT_EQ(points.error().kind, c.kind) << c.name;
        // Both Format cases share one fixed message; for the XML errors only the kind is checked.
        if (c.kind == GpxErrorKind::Format) {
            EXPECT_EQ(points.error().displayText(),
                      "FormatException: No GPX track or route points found in file.");
        }
    }
}

TEST(GpxRouteParserTest, NameIsTheFirstNameElementTrimmed)
{
    // Document order decides, not the kind of element: the waypoint's name comes first and so
    // beats the track's.
    EXPECT_EQ(parseGpxRouteName(gpx("<wpt lat=\"1\" lon=\"1\"><name> Spring </name></wpt>"
                                    "<trk><name>Track</name></trk>")),
              QStringLiteral("Spring"));
    // The text pieces are joined before trimming, so the space between the entity and the CDATA
    // part survives.
    EXPECT_EQ(parseGpxRouteName(gpx("<metadata><name>A &amp; <![CDATA[B]]></name></metadata>")),
              QStringLiteral("A & B"));
    // A blank first name ends the search; the track's "T" is not used in its place.
    EXPECT_EQ(parseGpxRouteName(gpx("<metadata><name>  </name></metadata><trk><name>T</name>"
                                    "</trk>")),
              std::nullopt);
    EXPECT_EQ(parseGpxRouteName(gpx("<trk/>")), std::nullopt);
    // Broken XML gives no name instead of an error, so a caller cannot tell it from a file that
    // has none.
    EXPECT_EQ(parseGpxRouteName(QStringLiteral("<gpx>")), std::nullopt);
}

TEST(GpxRouteParserTest, DecimalsFollowTheDecimalSyntaxOnly)
{
    // Digits on one side of the point are enough (".5", "5."), but a lone point or an exponent
    // without digits is refused. White space around the number is ignored. "1e999" has valid
    // syntax but exceeds the range of a double, so it gives no value rather than infinity.
    const std::vector<std::pair<const char *, std::optional<double>>> cases{
        {"1", 1.0},
        {"-1.5", -1.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {" \t2\n", 2.0},
        {"+3", 3.0},
        {"", std::nullopt},
        {".", std::nullopt},
        {"1e", std::nullopt},
        {"NaN", std::nullopt},
        {"Infinity", std::nullopt},
        {"0x10", std::nullopt},
        {"1,5", std::nullopt},
        {"1e999", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(parseGpxDecimal(QString::fromLatin1(text)), expected) << text;
}

TEST(GpxRouteParserTest, BytesMustBeUtf8AndLoseTheirByteOrderMark)
{
    EXPECT_EQ(decodeGpxBytes(QByteArray("\xEF\xBB\xBF<gpx/>")).value(), QStringLiteral("<gpx/>"));
    EXPECT_EQ(decodeGpxBytes(QByteArray("\xC3\xA4")).value(), QStringLiteral("\u00e4"));
    // Three ways to break UTF-8: a two-byte sequence cut short by "<", the byte order mark of
    // UTF-16, and an encoded surrogate (U+D800), which UTF-8 forbids although its bytes have the
    // shape of a three-byte sequence.
    for (const QByteArray &bad :
         {QByteArray("<gpx>\xC3</gpx>"), QByteArray("\xFF\xFE<"), QByteArray("\xED\xA0\x80")}) {
        const auto text = decodeGpxBytes(bad);
        ASSERT_FALSE(text);
        EXPECT_EQ(text.error().kind, GpxErrorKind::Decoding);
    }
}

TEST(GpxRouteParserTest, RecordedFiles)
{
    struct Case
    {
        const char *file;
        /// 0: the file has no track or route point.
        std::size_t points;
        // No value means that the file has no usable name. Names stay text, so "001" keeps its
        // zeros.
        std::optional<QString> name;
        // Tells whether the first point has an elevation; the others are not looked at.
        bool elevations;
    };

    const std::vector<Case> cases{
        {"Mojstrovka.gpx", 184, std::nullopt, true},
        {"cerknicko-jezero.gpx", 296, QStringLiteral("001"), true},
        {"route.gpx", 55, QStringLiteral("#001"), false},
        {"track-with-empty-segment.gpx", 9, QStringLiteral("2013-07-06T14:59:00Z"), true},
        {"unicode_with_bom.gpx", 0, QStringLiteral("test"), false},
    };
    for (const Case &c : cases) {
        const QString text = fixtureText(QString::fromLatin1(c.file));
        // Checked before the points, because a name can be read even from a file whose route
        // fails: unicode_with_bom.gpx has no points but is still called "test".
        EXPECT_EQ(parseGpxRouteName(text), c.name) << c.file;
        const auto route = parseGpxRoute(text);
        if (c.points == 0) {
            EXPECT_FALSE(route) << c.file;
            continue;
        }
        ASSERT_TRUE(route) << c.file << ": " << route.error().message.toStdString();
        EXPECT_EQ(route.value().points.size(), c.points) << c.file;
        // The parsed route must carry the same name, or the same lack of one, as the separate name
        // lookup.
        EXPECT_EQ(route.value().name, c.name) << c.file;
        EXPECT_EQ(route.value().points.front().elevation.has_value(), c.elevations) << c.file;
    }
}

} // namespace
} // namespace tavrolo::routes
