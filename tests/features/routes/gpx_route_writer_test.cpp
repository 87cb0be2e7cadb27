/*
 * Pins the exact text the GPX writer produces and then feeds such text to the parser to show that
 * no value changes on the way. The first tests compare whole documents or single lines, which
 * fixes number formats, escaping and indentation. The round trip compares the bits of every
 * double, and the last test covers the file names offered for a route name.
 */
#include "features/routes/gpx_route_writer.h"

#include "features/routes/gpx_route_parser.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace tavrolo::routes {
namespace {

TEST(GpxRouteWriterTest, WritesTheDocumentLineByLine)
{
    // Numbers take the shortest form that reads back equal: whole values keep ".0", 1e-6 is still
    // written out as 0.000001 while 1.5e-7 takes an exponent, and negative zero keeps its sign. A
    // point without elevation closes itself, and no newline follows the last tag.
    const QString expected = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<gpx version=\"1.1\" creator=\"Tavrolo\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
        "  <metadata>\n"
        "    <name>A &amp; B &lt;x></name>\n"
        "  </metadata>\n"
        "  <trk>\n"
        "    <name>A &amp; B &lt;x></name>\n"
        "    <trkseg>\n"
        "      <trkpt lat=\"60.0\" lon=\"24.5\">\n"
        "        <ele>-0.0</ele>\n"
        "      </trkpt>\n"
        "      <trkpt lat=\"1.5e-7\" lon=\"-180.0\"/>\n"
        "      <trkpt lat=\"0.000001\" lon=\"1.0\">\n"
        "        <ele>1e+21</ele>\n"
        "      </trkpt>\n"
        "    </trkseg>\n"
        "  </trk>\n"
        "</gpx>");
    EXPECT_EQ(
        writeGpxRoute(QStringLiteral("A & B <x>"),
                      {{60.0, 24.5, -0.0}, {1.5e-7, -180.0, std::nullopt}, {1e-6, 1.0, 1e21}}),
        expected);
}

TEST(GpxRouteWriterTest, NamesAreCollapsedAndEscaped)
{
    // XML forbids "]]>" in character data, so only that ">" is escaped and the later one stays.
    // U+0085 counts as white space and turns into a blank, whereas the control characters around
    // it become numeric references.
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("  Morning\n\t ride  "), QStringLiteral("<name>Morning ride</name>")},
        {QStringLiteral("a]]>b > \"q\" 'x'"), QStringLiteral("<name>a]]&gt;b > \"q\" 'x'</name>")},
        {QStringLiteral("c\u001fd\u007fe\u0085f\u0086"),
         QStringLiteral("<name>c&#x1F;d&#x7F;e f&#x86;</name>")},
        {QStringLiteral("   "), QStringLiteral("<name></name>")},
    };
    for (const auto &[name, line] : cases)
        EXPECT_TRUE(writeGpxRoute(name, {{1, 1, std::nullopt}}).contains(line))
            << line.toStdString();
    // A route without points still gets its segment, as a self-closing tag.
    EXPECT_TRUE(
        writeGpxRoute(QStringLiteral("x"), {}).contains(QStringLiteral("\n    <trkseg/>\n")));
}

TEST(GpxRouteWriterTest, WrittenFilesReadBackBitForBit)
{
    // The values strain number formatting: more digits than a double holds, the smallest
    // subnormal, a negative zero and the last steps below 90 and 180. The second point repeats the
    // first position with another elevation.
    const std::vector<RoutePointInput> points{
        {60.123456789012345, 24.987654321098765, 12.345678901234567},
        {60.123456789012345, 24.987654321098765, 99.0},
        {-33.8688197, 151.2092955, std::nullopt},
        {std::numeric_limits<double>::denorm_min(), -0.0, -1e-300},
        {89.99999999999999, 179.99999999999997, 8848.86},
    };
    const QString text = writeGpxRoute(QStringLiteral(" Loop \n two "), points);
    const auto read = parseGpxRoute(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read.value().name, QStringLiteral("Loop two"));
    std::vector<RoutePointInput> expected = points;
    // The parser compares positions only: elevation 99.0 does not save the second point, and the
    // first one's elevation stays.
    expected.erase(expected.begin() + 1); // the consecutive duplicate
    // Must stop the test on a mismatch, as the loop indexes the read points by the expected size.
    ASSERT_EQ(read.value().points.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const RoutePointInput &got = read.value().points[i];
        // Bits are compared because == would accept 0.0 for -0.0.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got.latitude),
                  std::bit_cast<std::uint64_t>(expected[i].latitude));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got.longitude),
                  std::bit_cast<std::uint64_t>(expected[i].longitude));
        ASSERT_EQ(got.elevation.has_value(), expected[i].elevation.has_value());
        if (got.elevation) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*got.elevation),
                      std::bit_cast<std::uint64_t>(*expected[i].elevation));
        }
    }
}

TEST(GpxRouteWriterTest, SuggestedFileNames)
{
    // Each character unfit for a file name gives one underscore, outer blanks are trimmed first,
    // and a blank name falls back to "route".
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("Ride: 10/5"), QStringLiteral("Ride_ 10_5.gpx")},
        {QStringLiteral("   "), QStringLiteral("route.gpx")},
        {QStringLiteral(" a<b>c\"d\\e|f?g*h "), QStringLiteral("a_b_c_d_e_f_g_h.gpx")},
    };
    for (const auto &[name, fileName] : cases)
        EXPECT_EQ(suggestedGpxFileName(name), fileName);
}

} // namespace
} // namespace tavrolo::routes
