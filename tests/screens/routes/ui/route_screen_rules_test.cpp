/*
 * Checks the rules and texts behind the route screens as plain functions. They cover the route
 * list with its information lines, icons, states and row layout, the comparison of section
 * efforts, and the texts of the route and section detail pages. Small builders make routes and
 * efforts with just the values a case needs. In the comparison the efforts are first ordered by
 * time, then chosen by id, and the first card becomes the baseline for the differences on the
 * others.
 */
#include "features/routes/gpx_error.h"
#include "screens/routes/ui/matched_sessions_table.h"
#include "screens/routes/ui/my_routes_rules.h"
#include "screens/routes/ui/route_detail_blocks.h"
#include "screens/routes/ui/route_list_tile.h"
#include "screens/routes/ui/section_compare.h"
#include "screens/routes/ui/section_detail_controller.h"

#include <gtest/gtest.h>

namespace tavrolo::routes {
namespace {

using database::SavedRoute;
using database::SectionEffort;

SavedRoute route(const QString &sport, std::optional<double> distance, std::optional<double> gain)
{
    SavedRoute saved;
    saved.id = QStringLiteral("r");
    saved.sportType = sport;
    saved.totalDistance = distance;
    saved.elevationGain = gain;
    return saved;
}

// The session id is derived from the effort id, so "a" belongs to "session-a"; the matched session
// rows rely on this link. All efforts share one start time, hence the same date on every card.
SectionEffort effort(const QString &id,
                     std::optional<std::int64_t> seconds,
                     std::optional<double> pace = std::nullopt,
                     std::optional<std::int64_t> hr = std::nullopt)
{
    SectionEffort made;
    made.id = id;
    made.sessionId = QStringLiteral("session-") + id;
    made.startTime = common::DateTime::fromSecondsSinceEpoch(1'741'168'800); // 05 Mar 2025
    made.durationSeconds = seconds;
    made.paceAverage = pace;
    made.hrAverage = hr;
    return made;
}

// Reduces efforts to their ids, so that a failed order check prints something readable.
std::vector<QString> ids(const std::vector<SectionEffort> &efforts)
{
    std::vector<QString> result;
    for (const auto &made : efforts)
        result.push_back(made.id);
    return result;
}

TEST(MyRoutesRules, InformationLines)
{
    struct Case
    {
        SavedRoute route;
        const char *line;
    };

    // The unit is chosen before rounding: 999.6 stays in metres and reads "1000 m", while 1000.0
    // becomes "1.0 km". A missing distance shows "-", and a missing gain adds no part. An empty
    // sport still leaves its separator in front.
    for (const auto &[saved, line] : std::initializer_list<Case>{
             {route(QStringLiteral("running"), 12'345.0, 245.0), "Running · 12.3 km · ↑245 m"},
             {route(QStringLiteral("cycling"), std::nullopt, std::nullopt), "Cycling · -"},
             // A gain of exactly 0 adds no part and no trailing separator.
             {route(QStringLiteral("hiking"), 850.0, 0.0), "Hiking · 850 m"},
             {route(QStringLiteral("Run"), 1000.0, 12.4), "Run · 1.0 km · ↑12 m"},
             {route(QStringLiteral("trail running"), 999.6, std::nullopt),
              "Trail running · 1000 m"},
             {route(QString(), 500.0, std::nullopt), " · 500 m"},
         }) {
        // The expected texts hold non-ASCII signs, so they must be read as UTF-8.
        EXPECT_EQ(routeInformationLine(saved), QString::fromUtf8(line));
    }
}

TEST(MyRoutesRules, RunLinesIconsStatesAndTexts)
{
    EXPECT_EQ(routeRunLine(0), QString());
    EXPECT_EQ(routeRunLine(1), QStringLiteral("1 run"));
    EXPECT_EQ(routeRunLine(2), QStringLiteral("2 runs"));

    const char16_t running = routeSportIcon(QStringLiteral("running")).codePoint;
    EXPECT_EQ(routeSportIcon(QStringLiteral("Run")).codePoint, running);
    // The whole name has to match, apart from case: "Trail Running" contains a known word but
    // still gets the generic icon.
    EXPECT_EQ(routeSportIcon(QStringLiteral("Trail Running")).codePoint,
              genericRouteIcon().codePoint);
    EXPECT_EQ(routeSportIcon(QStringLiteral("CYCLE")).codePoint,
              routeSportIcon(QStringLiteral("biking")).codePoint);
    EXPECT_NE(routeSportIcon(QStringLiteral("swim")).codePoint, genericRouteIcon().codePoint);

    // The order of precedence is loading, then error, then content: while loading, an error text
    // and existing routes are both passed over, and an error hides routes that are there.
    EXPECT_EQ(myRoutesView(true, QStringLiteral("x"), true), MyRoutesView::Loading);
    EXPECT_EQ(myRoutesView(false, QStringLiteral("x"), true), MyRoutesView::Error);
    EXPECT_EQ(myRoutesView(false, QString(), true), MyRoutesView::List);
    EXPECT_EQ(myRoutesView(false, QString(), false), MyRoutesView::Empty);

    EXPECT_FALSE(showsRouteCreationButtons(849));
    EXPECT_TRUE(showsRouteCreationButtons(850));

    const GpxError error{GpxErrorKind::Format,
                         QStringLiteral("No GPX track or route points found in file.")};
    EXPECT_EQ(gpxImportFailedText(error),
              QStringLiteral(
                  "Import failed: FormatException: No GPX track or route points found in file."));
}

TEST(MyRoutesRules, RowLayout)
{
    const RouteTileLayout layout = routeTileLayout(400, routeTileHeight);
    // The card is inset by 10 pixels at the sides and 6 at the top. The icon ends at 20 + 40 = 60
    // and the trailing element starts at 356, so the text runs from 72 to 348.
    EXPECT_EQ(layout.card, QRectF(10, 6, 380, 64));
    EXPECT_EQ(layout.icon, QRectF(20, 18, 40, 40));
    EXPECT_EQ(layout.trailing, QRectF(356, 26, 24, 24));
    // 12 pixels after the icon, 8 before the trailing element.
    EXPECT_EQ(layout.text, QRectF(72, 16, 276, 44));
    // In a row only 10 pixels wide the same sums would give a negative width; it is held at 0.
    EXPECT_EQ(routeTileLayout(10, routeTileHeight).text.width(), 0);
}

TEST(SectionCompare, OrderChoiceAndToggles)
{
    // "b" and "c" share 400 seconds and keep the order they came in, so the result does not jump
    // between equal times.
    const auto ordered = effortsByDuration(
        {effort("untimed", std::nullopt), effort("b", 400), effort("a", 300), effort("c", 400)});
    // Without a time an effort cannot be compared: it goes last, not first.
    EXPECT_EQ(ids(ordered), (std::vector<QString>{"a", "b", "c", "untimed"}));
    // At most the first three are chosen to begin with; with fewer efforts, all of them are.
    EXPECT_EQ(firstEffortIds(ordered), (EffortIdSet{"a", "b", "c"}));
    EXPECT_EQ(firstEffortIds({effort("a", 1)}), EffortIdSet{"a"});

    EffortIdSet chosen{"1", "2", "3", "4", "5"};
    // Five is the limit: adding a sixth leaves the set unchanged instead of pushing another one
    // out. Removing still works at the limit.
    EXPECT_EQ(toggledEffortIds(chosen, "6", true), chosen);
    EXPECT_EQ(toggledEffortIds(chosen, "5", false), (EffortIdSet{"1", "2", "3", "4"}));
    EXPECT_EQ(toggledEffortIds({"1"}, "2", true), (EffortIdSet{"1", "2"}));
    // The result follows the order of the efforts, not the order in which ids were chosen, so the
    // fastest comes first and serves as baseline.
    EXPECT_EQ(ids(chosenEfforts(ordered, {"untimed", "a"})),
              (std::vector<QString>{"a", "untimed"}));
}

TEST(SectionCompare, Differences)
{
    struct IntCase
    {
        std::optional<std::int64_t> value, baseline;
        const char *suffix;
        const char *text;
    };

    // The difference is value minus baseline, so 312 against 300 gives "+12s" and a faster 293
    // gives "-7s". Zero has no sign, and if either side is missing the text is a bare "-" without
    // the suffix.
    for (const auto &[value, baseline, suffix, text] : std::initializer_list<IntCase>{
             {312, 300, "s", "+12s"},
             {300, 300, "s", "0s"},
             {293, 300, "s", "-7s"},
             {150, 148, "", "+2"},
             {std::nullopt, 300, "s", "-"},
             {300, std::nullopt, "", "-"},
         }) {
        EXPECT_EQ(formatDeltaInt(value, baseline, QString::fromUtf8(suffix)),
                  QString::fromUtf8(text));
    }

    struct DoubleCase
    {
        std::optional<double> value, baseline;
        const char *text;
    };

    // The sign depends on the rounded result: 300.01 against 300.0 rounds to zero and shows "0.0",
    // not "+0.0".
    for (const auto &[value, baseline, text] : std::initializer_list<DoubleCase>{
             {305.5, 302.0, "+3.5"},
             {300.0, 300.0, "0.0"},
             {298.8, 300.0, "-1.2"},
             {300.01, 300.0, "0.0"},
             {std::nullopt, 300.0, "-"},
         }) {
        EXPECT_EQ(formatDeltaDouble(value, baseline), QString::fromUtf8(text));
    }
}

TEST(SectionCompare, CardsOfBothScreens)
{
    // The first effort has every value, the second lacks heart rate, power and cadence, and the
    // third lacks a time, so each kind of gap meets a full baseline.
    auto fast = effort("fast", 300, 305.4, 150);
    fast.powerAverage = 250.4;
    fast.cadenceAverage = 171.6;
    auto same = effort("same", 300, 305.4, std::nullopt);
    auto untimed = effort("untimed", std::nullopt, 359.6, 160);

    const auto panel = compareCardTexts({fast, same, untimed}, routePanelCompareFormatters());
    ASSERT_EQ(panel.size(), 3U);
    EXPECT_TRUE(panel[0].isBaseline);
    EXPECT_EQ(panel[0].date, QStringLiteral("05 Mar 2025"));
    // The baseline shows "-" for each difference, as it is not compared with itself. Power and
    // cadence are rounded to whole numbers: 250.4 to 250 and 171.6 to 172.
    EXPECT_EQ(panel[0].rows,
              (std::vector<CompareRowText>{{"Time", "5:00", "-"},
                                           {"Pace", "305.4", "-"},
                                           {"HR", "150", "-"},
                                           {"Power", "250", "-"},
                                           {"Cadence", "172", "-"}}));
    EXPECT_EQ(panel[1].rows,
              (std::vector<CompareRowText>{{"Time", "5:00", "0s"},
                                           {"Pace", "305.4", "0.0"},
                                           {"HR", "-", "-"},
                                           {"Power", "-", "-"},
                                           {"Cadence", "-", "-"}}));
    EXPECT_EQ(panel[2].rows[0], (CompareRowText{"Time", "-", "-"}));
    // A missing time does not spoil the rest of the card: the heart rate is still compared, 160 -
    // 150 = 10.
    EXPECT_EQ(panel[2].rows[2], (CompareRowText{"HR", "160", "+10"}));

    const auto page = compareCardTexts({fast, untimed}, sectionPageCompareFormatters());
    // The same effort with the other formatters: pace is read as seconds, so 305.4 becomes 5:05,
    // and the remaining values carry a unit.
    EXPECT_EQ(page[0].rows,
              (std::vector<CompareRowText>{{"Time", "5:00", "-"},
                                           {"Pace", "5:05", "-"},
                                           {"HR", "150 bpm", "-"},
                                           {"Power", "250 W", "-"},
                                           {"Cadence", "172 spm", "-"}}));
    // The text rounds 359.6 seconds up to a full 6:00, but the difference is taken from the
    // unrounded values: 359.6 - 305.4 = 54.2.
    EXPECT_EQ(page[1].rows[1], (CompareRowText{"Pace", "6:00", "+54.2"}));
    EXPECT_TRUE(compareCardTexts({}, routePanelCompareFormatters()).empty());
}

TEST(RouteDetailBlocks, BannerInstructions)
{
    using Step = SectionCreationStep;
    using Input = SectionCreationInput;
    EXPECT_EQ(creationInstruction(Step::PickingStart, Input::Map),
              QStringLiteral("Tap the start of your section on the map"));
    EXPECT_EQ(creationInstruction(Step::PickingStart, Input::Elevation),
              QStringLiteral("Tap the section start on the elevation profile"));
    EXPECT_EQ(creationInstruction(Step::PickingEnd, Input::Map),
              QStringLiteral("Now tap the end of your section"));
    EXPECT_EQ(creationInstruction(Step::PickingEnd, Input::Elevation),
              QStringLiteral("Now tap the section end on the elevation profile"));
    // The banner belongs to the two picking steps only; it is hidden before they begin and while
    // the section is being named.
    EXPECT_FALSE(showsCreationBanner(Step::Idle));
    EXPECT_TRUE(showsCreationBanner(Step::PickingStart));
    EXPECT_TRUE(showsCreationBanner(Step::PickingEnd));
    EXPECT_FALSE(showsCreationBanner(Step::Naming));
}

TEST(RouteDetailBlocks, MatchedSessionRows)
{
    database::RouteSection first;
    first.id = QStringLiteral("s1");
    database::RouteSection second;
    second.id = QStringLiteral("s2");
    database::RouteSessionMatch scored{QStringLiteral("r"),
                                       QStringLiteral("session-a"),
                                       0.876,
                                       common::DateTime::fromSecondsSinceEpoch(1'741'168'800)};
    database::RouteSessionMatch unscored = scored;
    unscored.sessionId = QStringLiteral("session-x");
    unscored.similarityScore = std::nullopt;
    // Efforts are grouped by section id. Only "s1" has one, run in "session-a"; "s2" has no entry
    // at all, which must read as not run.
    const std::map<QString, std::vector<SectionEffort>> efforts{
        {QStringLiteral("s1"), {effort("a", 4503)}}};
    const QColor red(Qt::red);

    // One colour is given for two sections, so the second has to fall back.
    const auto rows = matchedSessionRows({scored, unscored}, {first, second}, efforts, {red});
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].date, QStringLiteral("05 Mar 2025"));
    EXPECT_EQ(rows[0].score, QStringLiteral("88%"));
    // A section without a colour of its own is grey; one the session did not run is faded.
    EXPECT_EQ(
        rows[0].dots,
        (std::vector<SectionEffortDotText>{{red, true, "75:03"}, {QColor(Qt::gray), false, "-"}}));
    EXPECT_EQ(rows[1].score, QStringLiteral("-"));
    // This session has no effort in the first section, so the dot keeps the section's colour but
    // is marked as not run and shows no time.
    EXPECT_EQ(rows[1].dots[0], (SectionEffortDotText{red, false, "-"}));
    EXPECT_TRUE(matchedSessionRows({}, {first}, efforts, {red}).empty());
}

TEST(SectionDetailTexts, ElevationAndMedals)
{
    EXPECT_EQ(sectionElevationText(std::nullopt), QStringLiteral("-"));
    // An elevation of exactly 0 reads like a missing one.
    EXPECT_EQ(sectionElevationText(0.0), QStringLiteral("-"));
    EXPECT_EQ(sectionElevationText(42.4), QStringLiteral("42 m"));
    EXPECT_EQ(prBadgeFor(1)->text, QStringLiteral("PR"));
    EXPECT_EQ(prBadgeFor(1)->color, QColor(0xFF, 0xD7, 0x00));
    EXPECT_EQ(prBadgeFor(2)->text, QStringLiteral("2nd"));
    EXPECT_EQ(prBadgeFor(3)->text, QStringLiteral("3rd"));
    // Only the first three ranks have a badge; a lower rank and an unknown one both give nothing.
    EXPECT_FALSE(prBadgeFor(4));
    EXPECT_FALSE(prBadgeFor(std::nullopt));
}

} // namespace
} // namespace tavrolo::routes
