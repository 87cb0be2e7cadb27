/*
 * Loads the route matched to a session from a database and checks what reaches the store callback,
 * then the effort rows, map overlays and texts derived from it. The fixture's helpers insert the
 * rows that the load reads back; foreign keys are enforced unless a test turns them off, so a
 * route goes in before its sections and match, and a section before its efforts. A stored empty
 * state and no store at all are different outcomes.
 */
#include "screens/training/details_view/matched_route.h"

#include "data/database/tavrolo_database.h"
#include "features/routes/route_data_access.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::training_details_view {
namespace {

using database::SectionEffort;
using tavrolo::testing::awaitTask;

common::DateTime routeTime(int second)
{
    return common::DateTime::fromSecondsSinceEpoch(1'750'000'000 + second);
}

class MatchedRouteTest : public ::testing::Test
{
protected:
    void addRoute(const QString &id)
    {
        database::SavedRoute route;
        route.id = id;
        route.name = QStringLiteral("Harbour loop");
        route.sportType = QStringLiteral("running");
        route.createdAt = routeTime(0);
        route.updatedAt = routeTime(0);
        awaitTask(m_database->upsert(database::SavedRoutesCompanion::wholeRow(route)));
    }

    void addSection(const QString &id, const QString &routeId, int sortOrder)
    {
        database::RouteSection section;
        section.id = id;
        section.routeId = routeId;
        section.name = QStringLiteral("Section ") + id;
        section.sortOrder = sortOrder;
        section.createdAt = routeTime(0);
        awaitTask(routes::insertRouteSection(*m_database, section));
    }

    void match(const QString &routeId, const QString &sessionId)
    {
        awaitTask(
            routes::insertRouteSessionMatch(*m_database, {routeId, sessionId, 1.0, routeTime(0)}));
    }

    // An effort without a duration still spans 60 s, so only durationSeconds tells it from a timed
    // one; 75 gives an end at routeTime(175).
    void addEffort(const QString &id,
                   const QString &sectionId,
                   std::optional<std::int64_t> seconds,
                   const QString &sessionId = QStringLiteral("run"))
    {
        SectionEffort effort;
        effort.id = id;
        effort.sectionId = sectionId;
        effort.sessionId = sessionId;
        effort.startTime = routeTime(100);
        effort.endTime = routeTime(100 + static_cast<int>(seconds.value_or(60)));
        effort.durationSeconds = seconds;
        effort.paceAverage = 305.4;
        effort.hrAverage = 152;
        effort.createdAt = routeTime(0);
        awaitTask(routes::insertSectionEffort(*m_database, effort));
    }

    /// What the loader stored, or none when it stored nothing.
    std::optional<MatchedRoute> load(const QString &sessionId = QStringLiteral("run"))
    {
        // Stays empty unless the callback runs. Capturing it by reference is valid because the
        // task is awaited before this method returns.
        std::optional<MatchedRoute> stored;
        awaitTask(loadMatchedRoute(
            m_database, sessionId, &m_page, [&stored](MatchedRoute value) { stored = value; }));
        return stored;
    }

    // Declared before the database: members are built in this order and destroyed in reverse, so
    // the folder outlasts the fixture's hold on the database.
    tavrolo::testing::TempAppFolder m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    // Stands for the page that takes the result; it lives as long as the fixture, so load() never
    // finds it closed.
    QObject m_page;
};

TEST_F(MatchedRouteTest, OnlySectionsWithAnEffortGetARowAndAnOverlay)
{
    addRoute(QStringLiteral("r1"));
    // Inserted out of order: b at index 1 below shows that sortOrder decides, as insertion order
    // would put a there.
    addSection(QStringLiteral("c"), QStringLiteral("r1"), 2);
    addSection(QStringLiteral("a"), QStringLiteral("r1"), 0);
    addSection(QStringLiteral("b"), QStringLiteral("r1"), 1);
    match(QStringLiteral("r1"), QStringLiteral("run"));
    addEffort(QStringLiteral("e1"), QStringLiteral("b"), 75);
    // Another session's effort on a section of the route is not this page's.
    addEffort(QStringLiteral("e2"), QStringLiteral("a"), 50, QStringLiteral("other"));

    const auto matched = load();
    ASSERT_TRUE(matched && matched->route);
    EXPECT_EQ(matched->route->name, QStringLiteral("Harbour loop"));
    // The state keeps sections without an effort too; the row and overlay functions leave them
    // out.
    ASSERT_EQ(matched->sections.size(), 3U);
    EXPECT_EQ(matched->sections[1].id, QStringLiteral("b"));

    const auto rows = sectionEffortRows(*matched);
    ASSERT_EQ(rows.size(), 1U);
    // The colour follows the section's place in the route, not the row's: b has index 1, so row 0
    // gets sectionColor(1). 75 s reads 1:15, and 305.4 s/km rounds to 305, which is 5:05.
    EXPECT_EQ(rows[0],
              (SectionEffortRow{QColor(0x06, 0xB6, 0xD4),
                                QStringLiteral("Section b"),
                                QStringLiteral("1:15"),
                                QStringLiteral("5:05/km"),
                                QStringLiteral("152 bpm")}));
    const auto overlays = sectionOverlays(*matched);
    ASSERT_EQ(overlays.size(), 1U);
    EXPECT_EQ(overlays[0],
              (training_map::SessionSectionOverlay{routeTime(100), routeTime(175), rows[0].color}));
}

TEST_F(MatchedRouteTest, TheFastestEffortOfASectionIsKeptAndOneWithoutDurationLast)
{
    addRoute(QStringLiteral("r1"));
    addSection(QStringLiteral("a"), QStringLiteral("r1"), 0);
    addSection(QStringLiteral("b"), QStringLiteral("r1"), 1);
    match(QStringLiteral("r1"), QStringLiteral("run"));
    // The fastest is neither the first nor the last inserted, so keeping either of those would
    // fail.
    addEffort(QStringLiteral("slow"), QStringLiteral("a"), 90);
    addEffort(QStringLiteral("fast"), QStringLiteral("a"), 80);
    addEffort(QStringLiteral("untimed"), QStringLiteral("a"), std::nullopt);
    addEffort(QStringLiteral("only-untimed"), QStringLiteral("b"), std::nullopt);

    const auto matched = load();
    ASSERT_TRUE(matched);
    ASSERT_EQ(matched->efforts.size(), 2U);
    EXPECT_EQ(matched->efforts.at(QStringLiteral("a")).id, QStringLiteral("fast"));
    EXPECT_EQ(matched->efforts.at(QStringLiteral("b")).id, QStringLiteral("only-untimed"));
    // Row 1 is section b: its untimed effort still gets a row, with a dash for the duration.
    EXPECT_EQ(sectionEffortRows(*matched)[1].duration, QStringLiteral("-"));
}

TEST_F(MatchedRouteTest, NoMatchStoresAnEmptyStateAndAGoneRouteOrPageStoresNothing)
{
    const auto none = load();
    // Without a match the callback still runs, unlike for the orphaned match below.
    ASSERT_TRUE(none);
    EXPECT_EQ(*none, MatchedRoute{});

    // A match left behind by a route deleted while the keys were not enforced.
    awaitTask(m_database->customStatement(QStringLiteral("PRAGMA foreign_keys = OFF")));
    match(QStringLiteral("deleted"), QStringLiteral("run"));
    awaitTask(m_database->customStatement(QStringLiteral("PRAGMA foreign_keys = ON")));
    EXPECT_FALSE(load()) << "a match whose route was deleted changes nothing";

    addRoute(QStringLiteral("r1"));
    // Uses another session, because "run" still holds the orphaned match.
    match(QStringLiteral("r1"), QStringLiteral("walk"));
    // Reads that end before they are waited for do not suspend the load: on a fast machine it
    // can end before the page closes. It is started again until it is still reading then.
    bool closedDuringTheReads = false;
    for (int attempt = 0; attempt < 50 && !closedDuringTheReads; ++attempt) {
        bool stored = false;
        auto page = std::make_unique<QObject>();
        auto task = loadMatchedRoute(m_database,
                                     QStringLiteral("walk"),
                                     page.get(),
                                     [&stored](MatchedRoute) { stored = true; });
        // Already finished, so closing the page now would prove nothing; the loop tries again.
        if (task.isReady()) {
            awaitTask(std::move(task));
            continue;
        }
        closedDuringTheReads = true;
        // The page has to go before the task is awaited: the load is still unfinished here and
        // must find it gone when it resumes.
        page.reset();
        awaitTask(std::move(task));
        EXPECT_FALSE(stored) << "a page closed during the reads takes no result";
    }
    // Fails when all 50 attempts ended early, so the test cannot pass without having closed a page
    // during a load.
    EXPECT_TRUE(closedDuringTheReads);
}

TEST(SectionEffortTexts, DurationsAndPaces)
{
    // Minutes are not carried into hours: 3725 s is 62 * 60 + 5, so 62:05. Zero and negative
    // durations read like missing ones.
    const struct
    {
        std::optional<std::int64_t> seconds;
        const char *text;
    } durations[] = {{std::nullopt, "-"}, {0, "-"}, {-4, "-"}, {75, "1:15"}, {3725, "62:05"}};

    for (const auto &c : durations) {
        EXPECT_EQ(formatSectionDuration(c.seconds), QLatin1String(c.text)) << c.text;
    }

    // Rounding comes before the split into minutes and seconds: 299.6 becomes 300 and reads 5:00,
    // not 4:60.
    const struct
    {
        std::optional<double> pace;
        const char *text;
    } paces[] = {{std::nullopt, "-"},
                 {0.0, "-"},
                 {-1.0, "-"},
                 {std::nan(""), "-"},
                 {305.4, "5:05/km"},
                 {299.6, "5:00/km"}};

    for (const auto &c : paces) {
        EXPECT_EQ(formatSectionPace(c.pace), QLatin1String(c.text)) << c.text;
    }
    EXPECT_EQ(sectionColor(0), QColor(0xF9, 0x73, 0x16));
    EXPECT_EQ(sectionColor(7), QColor(0x06, 0xB6, 0xD4)) << "the palette repeats after six";
}

} // namespace
} // namespace tavrolo::training_details_view
