/*
 * Checks the text, glyph, tag and placement rules used by session cards. Each rule is a plain
 * function from values to a result, so the tests call them directly, most with tables of input and
 * expected output. The metric functions are linked: metricValueText names a missing value, while
 * compactMetricTexts leaves it out.
 */
#include "ui_kit/calendars/session_card_rules.h"

#include <gtest/gtest.h>

namespace tavrolo::calendars {
namespace {

using std::chrono::minutes;

TEST(SessionCardRulesTest, DurationsAndTitles)
{
    // The hover card leaves out a zero part, as in "2h" and "45m", but still shows "0m" when
    // nothing else remains. Seconds are cut off, not rounded, so 59 seconds give no minute. The
    // detail card does not split off hours.
    EXPECT_EQ(hoverCardDurationText(minutes(90)), QStringLiteral("1h 30m"));
    EXPECT_EQ(hoverCardDurationText(minutes(120)), QStringLiteral("2h"));
    EXPECT_EQ(hoverCardDurationText(minutes(45)), QStringLiteral("45m"));
    EXPECT_EQ(hoverCardDurationText(std::chrono::seconds(59)), QStringLiteral("0m"));
    EXPECT_EQ(detailCardDurationText(minutes(90)), QStringLiteral("90m"));

    // Underscores become spaces, and letters after the first of a word are lowered, so "MTB" turns
    // into "Mtb". A double space survives, and its empty middle word must not be indexed for a
    // first letter.
    const std::pair<QString, QString> titles[] = {
        {QStringLiteral("trail_running"), QStringLiteral("Trail Running")},
        {QStringLiteral("open_water_swimming"), QStringLiteral("Open Water Swimming")},
        {QStringLiteral("MTB"), QStringLiteral("Mtb")},
        {QString(), QString()},
        {QStringLiteral("a  b"), QStringLiteral("A  B")},
    };
    for (const auto &[text, title] : titles)
        EXPECT_EQ(toTitleCase(text), title) << text.toStdString();
}

TEST(SessionCardRulesTest, MarkerGlyphs)
{
    // "Running" shows that a capital letter does not prevent a match. "open_water_swimming"
    // contains "swim" but has a glyph of its own, so the order or exactness of the matching
    // matters.
    const std::pair<const char *, char16_t> glyphs[] = {
        {"Running", u'\ue038'},
        {"bike", u'\ue1d2'},
        {"swim", u'\ue283'},
        {"walking", u'\ue3b9'},
        {"climb", u'\ue231'},
        {"weight", u'\ue3a1'},
        {"yoga", u'\ue2d3'},
        {"open_water_swimming", u'\ue076'},
    };
    for (const auto &[sport, glyph] : glyphs)
        EXPECT_EQ(sessionMarkerGlyph(QString::fromLatin1(sport)), glyph) << sport;
}

TEST(SessionCardRulesTest, TagChipsAndOverflow)
{
    const widget_spec::ArgbColor primary{0xFF3B82F6U};
    QStringList seven;
    for (int i = 0; i < 7; ++i)
        seven.append(QStringLiteral("tag%1").arg(i));
    // Seven names against a limit of 5 give five chips and an overflow of 7 - 5 = 2. Plain names
    // carry no colour, so they take the primary one passed in.
    const TagChips many = tagChipsOf(seven, {}, 5, primary);
    EXPECT_EQ(many.chips.size(), 5U);
    EXPECT_EQ(many.overflow, 2);
    EXPECT_EQ(many.chips.front().color, primary);

    // Exactly as many names as the limit is the boundary: all are shown and nothing overflows.
    const TagChips five = tagChipsOf(seven.mid(0, 5), {}, 5, primary);
    EXPECT_EQ(five.chips.size(), 5U);
    EXPECT_EQ(five.overflow, 0);

    // One rich tag replaces all seven names; the two lists are not merged.
    const TagChips rich = tagChipsOf(seven, {{QStringLiteral("Race"), {0xFFEF4444U}}}, 5, primary);
    ASSERT_EQ(rich.chips.size(), 1U) << "rich tags win over plain names";
    EXPECT_EQ(rich.chips.front().name, QStringLiteral("Race"));
    EXPECT_TRUE(tagChipsOf({}, {}, 5, primary).chips.empty());
}

TEST(SessionCardRulesTest, CompactMetricsShowPresentValuesOfTheFirstFour)
{
    const std::vector<BasicCalendarMetric> metrics{{QStringLiteral("a"), 1},
                                                   {QStringLiteral("b"), nullptr},
                                                   {QStringLiteral("c"), 2.5},
                                                   {QStringLiteral("d"), "high"},
                                                   {QStringLiteral("e"), 5},
                                                   {QStringLiteral("f"), 6}};
    // The limit picks the first four metrics before missing ones are dropped. "b" is absent, so
    // three texts come back, and "e" does not move up to fill its place.
    EXPECT_EQ(compactMetricTexts(metrics, 4),
              (QStringList{QStringLiteral("1"), QStringLiteral("2.5"), QStringLiteral("high")}));
    EXPECT_EQ(metricValueText(nullptr), QStringLiteral("N/A"));
}

TEST(SessionCardRulesTest, HoverCardPlacement)
{
    const QSizeF window(1000, 800);

    // The expected points fit a 220 x 120 card with a gap of 8 and a margin of 16. The first gives
    // 300 + 8 = 308; the second would end at 908 + 220 = 1128, past 984, and goes to 700 - 8 - 220
    // = 472. A top of 700 is pulled up to 800 - 16 - 120 = 664.
    const struct
    {
        QRectF card;
        QPointF position;
    } cases[] = {
        {QRectF(100, 100, 200, 60), QPointF(308, 100)},
        {QRectF(700, 100, 200, 60), QPointF(472, 100)},
        {QRectF(100, 700, 200, 60), QPointF(308, 664)},
        {QRectF(100, 4, 200, 60), QPointF(308, 16)},
    };

    for (const auto &row : cases)
        EXPECT_EQ(hoverCardPosition(row.card, window), row.position);
}

} // namespace
} // namespace tavrolo::calendars
