/*
 * Covers the way from training sessions to the map that shows several of them, first through plain
 * functions and then through the widget. The adapter turns sessions with tags into routes, and the
 * rules look up sessions and groups and make the texts, colours and menu entries of the cards. The
 * widget tests then send taps and hovers through the signals of the inner tile map and read back
 * the selected route, the highlighted routes and the card's labels. Route indexes link the parts:
 * a tap or hover carries the index of a route in the session list, and a group holds indexes into
 * the routes.
 */
#include "screens/training/map/multi_session_map_rules.h"

#include "features/training/sample_builders.h"
#include "l10n/l10n.h"
#include "screens/training/map/multi_session_map.h"
#include "screens/training/map/session_route_adapter.h"
#include "ui_kit/maps/generated_tile_provider.h"
#include "ui_kit/maps/route_dot_widget.h"
#include "ui_kit/maps/session_map_overlays.h"
#include "ui_kit/maps/session_map_widget.h"
#include "ui_kit/maps/tile_map_widget.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::training_map {
namespace {

using session_routes::TagModel;
using session_routes::TrainingSessionWithTags;
using training::testing::atSecond;
using training::testing::lapOf;
using training::testing::seriesAt;
using training::testing::sessionOf;

// Places one position per second from second 0, while the lap stays 60 long whatever the number of
// points. An empty list gives a lap without positions.
training::Lap positionsLap(std::vector<training::Coordinate> points)
{
    training::LapOptions options;
    std::vector<double> seconds;
    for (std::size_t i = 0; i < points.size(); ++i)
        seconds.push_back(static_cast<double>(i));
    options.positionSamples = seriesAt<training::Coordinate>(seconds, points);
    return lapOf(60, options);
}

// Without a name customName stays empty, and the route tag then shows the code.
TagModel tag(const QString &code, const QString &color, std::optional<QString> name = {})
{
    TagModel model;
    model.id = code + u"-id";
    model.tagTypeCode = code;
    model.customName = std::move(name);
    model.color = color;
    return model;
}

TrainingSessionWithTags withTags(training::TrainingSession session, std::vector<TagModel> tags = {})
{
    return TrainingSessionWithTags(std::move(session), std::move(tags));
}

TEST(SessionRouteAdapterTest, LapsWithPositionsBecomeTheRoute)
{
    // Sub-session 1 starts with an empty lap; sub-session 2 ends with one.
    const auto session =
        sessionOf("running",
                  120,
                  {{positionsLap({}), positionsLap({{1, 1}, {2, 2}})},
                   {positionsLap({{3, 3}}), positionsLap({{4, 4}}), positionsLap({})},
                   {positionsLap({{5, 5}})}})
            .copyWith({.notes = QStringLiteral("Hill reps")});
    const auto route = SessionRouteAdapter::toSessionRoute(
        withTags(session,
                 {tag("race", "0xFF112233", QStringLiteral("Big race")),
                  tag("easy", "red"),
                  tag("n", "4278190335")}));
    EXPECT_EQ(route.points, (std::vector<maps::GeoPoint>{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));
    // Two of the six laps have no positions and are dropped, so index 1 is the lap at (3, 3). The
    // points of the remaining four are joined in order across the sub-sessions.
    ASSERT_EQ(route.laps.size(), 4U);
    EXPECT_EQ(route.laps[1].points, (std::vector<maps::GeoPoint>{{3, 3}}));
    // The first sub-session's first lap has no positions, the second's has.
    EXPECT_EQ(route.startPosition, (maps::GeoPoint{3, 3}));
    EXPECT_EQ(route.endPosition, (maps::GeoPoint{5, 5}));
    EXPECT_EQ(route.title, QStringLiteral("Hill reps"));
    ASSERT_EQ(route.tags.size(), 3U);
    EXPECT_EQ(route.tags[0].name, "Big race");
    EXPECT_EQ(route.tags[0].color, QColor::fromRgba(0xFF112233));
    EXPECT_EQ(route.tags[1].name, "easy");
    EXPECT_EQ(route.tags[1].color, std::nullopt);
    EXPECT_EQ(route.tags[2].color, QColor::fromRgba(0xFF0000FF));

    // Laps without any position still give a route, but an empty one: no points, no laps, and no
    // start or end that could be taken for a place at 0, 0.
    const auto bare = SessionRouteAdapter::toSessionRoute(
        withTags(sessionOf("running", 60, {{positionsLap({})}, {positionsLap({})}})));
    EXPECT_TRUE(bare.points.empty());
    EXPECT_TRUE(bare.laps.empty());
    EXPECT_EQ(bare.startPosition, std::nullopt);
    EXPECT_EQ(bare.endPosition, std::nullopt);
    EXPECT_EQ(bare.title, std::nullopt);
    // The same session twice gives two routes, so the routes keep the count of the sessions.
    EXPECT_EQ(SessionRouteAdapter::toSessionRoutes({withTags(session), withTags(session)}).size(),
              2U);
}

TEST(MultiSessionMapRulesTest, RoutesFindTheirSessionsAndGroups)
{
    const std::vector sessions{
        withTags(sessionOf("running", 60, {}).copyWith({.id = QStringLiteral("a")})),
        withTags(sessionOf("cycling", 60, {}).copyWith({.id = QStringLiteral("b")})),
        withTags(sessionOf("rowing", 60, {}).copyWith({.id = QStringLiteral("b")}))};
    // Addresses are compared, which shows that a pointer into the given list comes back and that
    // the first of two equal ids wins. An unknown id falls back to the first session, so null
    // comes only from an empty list here.
    EXPECT_EQ(sessionOfRoute(sessions, "b"), &sessions[1]);
    EXPECT_EQ(sessionOfRoute(sessions, "unknown"), &sessions[0]);
    EXPECT_EQ(sessionOfRoute({}, "a"), nullptr);

    std::vector<maps::SessionRoute> routes(4);
    for (int i = 0; i < 4; ++i)
        routes[static_cast<std::size_t>(i)].sessionId = QString::number(i);
    // Route 2 is in two groups and gets the first that holds it, {0, 2}. Route 3 is only in the
    // last and gets {2, 3}. An id that no route has gives an empty list.
    const std::vector<RouteGroup> groups{
        {"cluster_0", {0, 2}}, {"noise_1", {1}}, {"again", {2, 3}}};
    const auto ids = [](const std::vector<maps::SessionRoute> &members) {
        QStringList out;
        for (const auto &route : members)
            out << route.sessionId;
        return out;
    };
    EXPECT_EQ(ids(routeGroupOfSession(groups, routes, "2")), (QStringList{"0", "2"}));
    EXPECT_EQ(ids(routeGroupOfSession(groups, routes, "3")), (QStringList{"2", "3"}));
    EXPECT_TRUE(routeGroupOfSession(groups, routes, "9").empty());
}

TEST(MultiSessionMapRulesTest, CardTexts)
{
    maps::SessionRoute route;
    route.sportType = QStringLiteral("running");
    // 22:30 UTC is the next day in Helsinki.
    route.date = common::DateTime::fromMicrosecondsSinceEpoch(
        QDateTime(QDate(2024, 5, 30), QTime(22, 30), Qt::UTC).toMSecsSinceEpoch() * 1000, true);
    route.distance = 12345.0;
    // 12345 m is 12.345 km, which is rounded to two decimals as 12.35.
    EXPECT_EQ(routeCardLines(route),
              (RouteCardLines{"running", "Date: 2024-05-31", "Distance: 12.35 km"}));

    struct Case
    {
        QVariant count;
        std::optional<QString> line;
    };

    // The type counts as well as the value: whole-number variants above zero give a line, while
    // zero, negative numbers, the double 2.0, the text "2" and an empty variant give none.
    const Case cases[] = {{QVariant(3), QStringLiteral("Similar sessions: 3")},
                          {QVariant(qlonglong(1)), QStringLiteral("Similar sessions: 1")},
                          {QVariant(0), std::nullopt},
                          {QVariant(-2), std::nullopt},
                          {QVariant(2.0), std::nullopt},
                          {QVariant(QStringLiteral("2")), std::nullopt},
                          {QVariant(), std::nullopt}};
    for (const Case &c : cases)
        EXPECT_EQ(similarSessionsLine(c.count), c.line) << c.count.toString().toStdString();

    EXPECT_EQ(tagChipTextColor(QColor(Qt::yellow)), QColor(Qt::black));
    EXPECT_EQ(tagChipTextColor(QColor(Qt::white)), QColor(Qt::black));
    // Each channel is 158 of 255, more than half, and still takes white text, so the change from
    // white to black lies above the plain midpoint.
    EXPECT_EQ(tagChipTextColor(QColor(0x9E9E9E)), QColor(Qt::white));
    EXPECT_EQ(tagChipTextColor(QColor(Qt::blue)), QColor(Qt::white));
}

TEST(MultiSessionMapRulesTest, TheSessionMenu)
{
    struct Case
    {
        QString type;
        QStringList labels;
    };

    const Case cases[] = {
        {"running", {"Show training session"}},
        {"graph", {"Show training session", "Show full screen"}},
        {"sleepList", {"Show training session", "Show full screen"}},
        {"trainingList", {"Show training session", "Show full screen"}},
    };
    for (const Case &c : cases) {
        int shown = 0;
        int full = 0;
        const auto items = mapSessionMenuItems(
            c.type, [&shown] { ++shown; }, [&full] { ++full; });
        QStringList labels;
        for (const auto &item : items) {
            labels << item.label;
            // Runs each entry's action, so the counters show that the labels are tied to the right
            // callbacks: the session is opened once, and full screen is called once where its
            // label is listed and not at all for "running".
            item.action();
        }
        EXPECT_EQ(labels, c.labels) << c.type.toStdString();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(full, c.labels.size() - 1);
    }
    // The position is given as distances from the four edges: 1280 - 100 leaves 1180 on the right,
    // and 800 - 40 leaves 760 below.
    EXPECT_EQ(mapSessionMenuPosition({100, 40}, {1280, 800}),
              (kit::MenuPosition{100, 40, 1180, 760}));
}

/// Three sessions: a and b share a start, c lies far away.
MapSessions threeSessions()
{
    // Each route runs 0.01 degrees north and east from its start. Latitude 60 for a and b makes
    // them the same track, and 40 puts c 20 degrees to the south.
    const auto at = [](const QString &id, const QString &type, double latitude) {
        return withTags(
            sessionOf(type, 60, {{positionsLap({{latitude, 25.0}, {latitude + 0.01, 25.01}})}})
                .copyWith({.id = id, .totalDistance = 5000.0}),
            {tag("race", "#FF0000")});
    };
    // Each call makes a new list object with equal content, which the regrouping test relies on.
    return std::make_shared<const std::vector<TrainingSessionWithTags>>(
        std::vector{at("a", "running", 60.0), at("b", "running", 60.0), at("c", "cycling", 40.0)});
}

class MultiSessionMapTest : public ::testing::Test
{
protected:
    MultiSessionMap::Options options()
    {
        // The callback writes to the fixture's list, so a map made from these options must not
        // outlive the test.
        return {.sessions = threeSessions(),
                .onSessionTap = [this](const QString &id) { opened << id; }};
    }

    static void tapRoute(MultiSessionMap &map, int index)
    {
        // Sends the signal with the route's index as its hit, so the tests don't depend on where a
        // route is drawn in pixels.
        emit map.sessionMap()->map()->tapped({}, QPointF(), QVariantList{index});
    }

    static void hoverRoute(MultiSessionMap &map, int index)
    {
        emit map.sessionMap()->map()->hovered({}, QPointF(), QVariantList{index});
    }

    QStringList opened;
};

TEST_F(MultiSessionMapTest, ATapOpensTheCardAndATapBesideClosesIt)
{
    MultiSessionMap map(options(), new maps::GeneratedTileProvider());
    map.resize(800, 500);
    map.show();
    tapRoute(map, 2);
    ASSERT_TRUE(map.selectedRoute());
    EXPECT_EQ(map.selectedRoute()->sessionId, "c");
    // The tap selects the route only; the session is opened by the click on the card further down.
    EXPECT_TRUE(opened.isEmpty());
    auto *card = map.findChild<QWidget *>(QStringLiteral("selectedSessionCard"));
    ASSERT_NE(card, nullptr);
    QStringList texts;
    for (const auto *label : card->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("cycling"));
    EXPECT_TRUE(texts.contains("Distance: 5.00 km"));
    EXPECT_TRUE(texts.contains("Tags:"));
    EXPECT_TRUE(texts.contains("Open session"));
    QTest::mouseClick(card, Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{"c"});

    // An empty hit list stands for a tap beside every route. The overlay is hidden rather than
    // removed, so it can still be found afterwards.
    emit map.sessionMap()->map()->tapped({10, 10}, QPointF(), QVariantList{});
    EXPECT_FALSE(map.selectedRoute());
    EXPECT_TRUE(map.findChild<QWidget *>(QStringLiteral("sessionInfoOverlay"))->isHidden());
}

TEST_F(MultiSessionMapTest, WithoutAnOpenActionTheCardHasNoOpenRow)
{
    auto withoutTap = options();
    // The card still appears for a tapped route, but without the row that offers to open it, and a
    // click on it has to do nothing rather than call the empty callback.
    withoutTap.onSessionTap = {};
    MultiSessionMap map(withoutTap, new maps::GeneratedTileProvider());
    map.resize(800, 500);
    map.show();
    tapRoute(map, 0);
    auto *card = map.findChild<QWidget *>(QStringLiteral("selectedSessionCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->findChild<QWidget *>(QStringLiteral("openSessionRow")), nullptr);
    QTest::mouseClick(card, Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(MultiSessionMapTest, HoverHighlightsTheRouteGroupUntilTheBannerClearsIt)
{
    MultiSessionMap map(options(), new maps::GeneratedTileProvider());
    map.resize(800, 500);
    map.show();
    hoverRoute(map, 1);
    QStringList ids;
    for (const auto &route : map.highlightedRoutes())
        ids << route.sessionId;
    // Hovering b brings a along, since both run on the same track, while c stays out. The banner
    // and the hover card both count the hovered route itself, so they say 2.
    EXPECT_EQ(ids, (QStringList{"a", "b"}));
    auto *banner = map.sessionMap()->similarBanner();
    EXPECT_FALSE(banner->isHidden());
    EXPECT_EQ(banner->text(), "2 similar routes highlighted");
    // The hover card counts them.
    auto *hoverCard = map.findChild<QWidget *>(QStringLiteral("routeHoverCard"));
    ASSERT_NE(hoverCard, nullptr);
    QStringList texts;
    for (const auto *label : hoverCard->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("Similar sessions: 2"));

    // Leaving the route keeps the highlight.
    emit map.sessionMap()->map()->hoverLeft();
    EXPECT_EQ(map.highlightedRoutes().size(), 2U);
    auto *clear = banner->findChild<QWidget *>(QStringLiteral("clearHighlightedRoutes"));
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->toolTip(), "Clear highlighted routes");
    QTest::mouseClick(clear, Qt::LeftButton);
    // The highlight is kept in two places, the outer map and the inner session map, and the clear
    // button has to empty both before the banner goes.
    EXPECT_TRUE(map.highlightedRoutes().empty());
    EXPECT_TRUE(map.sessionMap()->similarRoutes().empty());
    EXPECT_TRUE(banner->isHidden());
}

TEST_F(MultiSessionMapTest, TheEndDotsAreLabelledInTheActiveLanguage)
{
    const auto labels = [this] {
        // A new map for each call, so the labels are those of the language active while it is
        // built. Several routes repeat the same two labels, and sorting frees the result from the
        // order of the dots.
        MultiSessionMap map(options(), new maps::GeneratedTileProvider());
        QStringList tips;
        for (const auto *dot : map.sessionMap()->map()->findChildren<maps::RouteDotWidget *>())
            tips << dot->toolTip();
        tips.removeDuplicates();
        tips.sort();
        return tips;
    };
    EXPECT_EQ(labels(), (QStringList{"End", "Start"}));
    l10n::L10n::setActive(l10n::AppLocalizations::finnish());
    const QStringList finnish = labels();
    // The active language is shared by the whole process, so it is put back before the comparison;
    // otherwise later tests would read Finnish texts.
    l10n::L10n::setActive(std::nullopt);
    EXPECT_EQ(finnish, (QStringList{"Alku", "Loppu"}));
}

TEST_F(MultiSessionMapTest, FixedColoursAndExternalHoverApplyWithoutRegrouping)
{
    MultiSessionMap map(options(), new maps::GeneratedTileProvider());
    const int builds = map.groupingBuilds();
    MultiSessionMap::Options next = options();
    // The content equals that of the first list but the object is new, and that alone causes one
    // more grouping. Handing over the same list again is what keeps later changes cheap.
    next.sessions = threeSessions();
    map.setOptions(next);
    const int afterNewList = map.groupingBuilds();
    EXPECT_EQ(afterNewList, builds + 1);
    // The same list object with a fixed colour and a hover from elsewhere.
    next.sessionColors = {{QStringLiteral("b"), QColor(Qt::magenta)}};
    next.hoveredSessionId = QStringLiteral("c");
    map.setOptions(next);
    EXPECT_EQ(map.groupingBuilds(), afterNewList);
    const auto &lines = map.sessionMap()->map()->polylines();
    const bool magenta = std::any_of(lines.begin(), lines.end(), [](const maps::MapPolyline &l) {
        // Dimmed beside the hovered route, so only the hue counts.
        return l.color.rgb() == QColor(Qt::magenta).rgb();
    });
    EXPECT_TRUE(magenta);
    ASSERT_TRUE(map.sessionMap()->map()->polylines().size() > 3U);
}

} // namespace
} // namespace tavrolo::training_map
