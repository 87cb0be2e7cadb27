/*
 * Tests the route detail controller, its Garmin export and the page built on it. The fixture
 * stores one route with its points, reads it back and loads a controller; tests then call
 * operations and compare both the returned notice and the published state. An empty notice means
 * there is nothing to tell the user. Rows written straight to the database become visible to the
 * controller through another load(), which is why tests call it after adding efforts. Garmin tests
 * build their own controllers, because the shared dependencies leave that part unset.
 */
#include "screens/routes/ui/route_detail_controller.h"

#include "features/routes/garmin_course_export.h"
#include "screens/routes/ui/route_detail_page.h"
#include "support/event_turns.h"
#include "themed_route_stores_test.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace tavrolo::routes {
namespace {

using tavrolo::testing::awaitTask;
using Notice = RouteDetailNotice;

/// A route of twelve points 100 m apart, flat, in both stores.
class RouteDetailControllerTest : public testing::ThemedRouteStoresTest
{
protected:
    // The order matters: the sample store must be open before points are written and before
    // dependencies() copies its pointer, and the route must be stored before it is read back and
    // handed to the controller.
    void SetUp() override
    {
        ThemedRouteStoresTest::SetUp();
        openSampleStore();
        addRoute(QStringLiteral("r"), QStringLiteral("running"), 1);
        std::vector<RoutePoint> points;
        // Indexes run from 0 to 11 and stored distances from 0 to 1100 m. A point's index times
        // 100 is its distance, which the expected values below rely on.
        for (int i = 0; i < 12; ++i)
            points.push_back({i, 60.0 + i * 0.001, 24.0, 10.0, i * 100.0});
        awaitTask(m_sampleStore->executeWithConnection(testing::WriteRoutePoints{"r", points}));
        // Dereferenced without a check, so the route has to exist by now.
        m_route = *awaitTask(getSavedRouteById(m_database, QStringLiteral("r")));
        m_controller = std::make_unique<RouteDetailController>(m_route, dependencies());
        awaitTask(m_controller->load());
    }

    // Builds a new set on every call, with its own id counter, so two controllers made from
    // separate calls do not share one. The export lambda reads m_gpxWritten when it runs, which
    // lets a test change the outcome after the controller exists. Its captured `this` lives in the
    // closure, so the closure must outlive the running task.
    RouteDetailController::Dependencies dependencies()
    {
        return {.database = database(),
                .sampleStore = m_sampleStore,
                .plans = {},
                .uuid = std::make_shared<testing::CountingUuid>(),
                .exportGpx = [this](QString, std::vector<RoutePointInput>) -> QCoro::Task<bool> {
                    co_return m_gpxWritten;
                }};
    }

    // Writes an effort directly, bypassing the controller. The session id is derived from the
    // effort id ("e1" gives "session-e1"), so efforts with different ids belong to different
    // sessions. A null duration stands for an effort without a time. The creation time is the same
    // for all, so it cannot explain the order in which efforts come back.
    void addEffort(const QString &id, const QString &sectionId, std::optional<std::int64_t> seconds)
    {
        database::SectionEffort effort;
        effort.id = id;
        effort.sectionId = sectionId;
        effort.sessionId = QStringLiteral("session-") + id;
        effort.durationSeconds = seconds;
        effort.createdAt = common::DateTime::fromSecondsSinceEpoch(1);
        awaitTask(insertSectionEffort(m_database, effort));
    }

    // Hands out a reference into the controller, so copy what must survive a later operation.
    [[nodiscard]] const RouteDetailState &state() const { return m_controller->current(); }

    database::SavedRoute m_route;
    std::unique_ptr<RouteDetailController> m_controller;
    bool m_gpxWritten = true;
};

TEST_F(RouteDetailControllerTest, TwoPickedPointsMakeTheFirstSection)
{
    ASSERT_TRUE(state().hasPoints());
    m_controller->startCreation(SectionCreationInput::Map);
    // The first pick sets one end and returns false; true comes once a second, different point
    // completes the range.
    EXPECT_FALSE(m_controller->pickPoint(10));
    // The same point again keeps waiting for the end.
    EXPECT_FALSE(m_controller->pickPoint(10));
    // The second pick lies before the first. The section saved below still runs from 4 to 10, so
    // the ends are put in order rather than refused.
    EXPECT_TRUE(m_controller->pickPoint(4));
    EXPECT_EQ(state().creationStep, SectionCreationStep::Naming);
    EXPECT_EQ(m_controller->defaultSectionName(), QStringLiteral("Section 1"));

    const Notice saved = awaitTask(m_controller->saveSection(m_controller->defaultSectionName()));
    EXPECT_EQ(saved,
              (Notice{Notice::Kind::Success, "Section saved: \"Section 1\" added to Route r"}));
    ASSERT_EQ(state().sections.size(), 1U);
    const auto &section = state().sections.front();
    EXPECT_EQ(section.name, QStringLiteral("Section 1"));
    EXPECT_EQ(section.startIndex, 4);
    EXPECT_EQ(section.endIndex, 10);
    EXPECT_EQ(section.sortOrder, 0);
    EXPECT_EQ(state().creationStep, SectionCreationStep::Idle);
}

TEST_F(RouteDetailControllerTest, BlankNamesStoreNothingAndElevationTapsPickTheNearestPoint)
{
    m_controller->startCreation(SectionCreationInput::Elevation);
    // 149 m is 49 m from point 1 and 51 m from point 2, so point 1 wins.
    EXPECT_FALSE(m_controller->pickDistanceKm(0.149));
    EXPECT_EQ(state().selectionStart, 1);
    // 9 km lies far past the end at 1100 m, so the last point, 11, is taken.
    EXPECT_TRUE(m_controller->pickDistanceKm(9.0));
    EXPECT_EQ(state().selectionEnd, 11);
    // A blank name ends the creation quietly: no section, no message, and the input falls back to
    // the map although elevation was in use.
    EXPECT_EQ(awaitTask(m_controller->saveSection(QStringLiteral("   "))), Notice{});
    EXPECT_TRUE(state().sections.empty());
    EXPECT_EQ(state().creationStep, SectionCreationStep::Idle);
    EXPECT_EQ(state().creationInput, SectionCreationInput::Map);
}

TEST_F(RouteDetailControllerTest, EditsDeletesAndDetection)
{
    m_controller->startCreation(SectionCreationInput::Map);
    m_controller->pickPoint(2);
    m_controller->pickPoint(5);
    awaitTask(m_controller->saveSection(QStringLiteral("Hill")));
    // A copy, because the edits and the delete below change the state's list while this section is
    // still passed in and its id is still needed.
    const auto section = state().sections.front();

    // The name is fine; the negative start alone makes the update invalid.
    const Notice invalid = awaitTask(m_controller->editSection(
        section, QStringLiteral("Hill"), QStringLiteral("-1"), QStringLiteral("5")));
    EXPECT_EQ(
        invalid,
        (Notice{Notice::Kind::Info,
                "Invalid section update: Please provide a valid name and start/end index range."}));
    const Notice edited = awaitTask(m_controller->editSection(
        section, QStringLiteral("Top"), QStringLiteral("1"), QStringLiteral("3")));
    EXPECT_EQ(edited.kind, Notice::Kind::Success);
    EXPECT_EQ(state().sections.front().name, QStringLiteral("Top"));
    // Points 1 and 3 lie at 100 m and 300 m, so the distance is measured anew from the new range.
    EXPECT_EQ(state().sections.front().distance, 200.0);

    // A flat route has no climbs.
    const Notice detected = awaitTask(m_controller->autoDetectSections());
    EXPECT_EQ(
        detected,
        (Notice{Notice::Kind::Info,
                "No sections found: No climb-like sections were detected from elevation data."}));
    EXPECT_FALSE(state().isAutoDetecting);

    // The section goes with its efforts, which would otherwise refuse its delete.
    addEffort(QStringLiteral("e1"), section.id, 300);
    // Lets the controller see the effort that was just written to the database.
    awaitTask(m_controller->load());
    EXPECT_EQ(awaitTask(m_controller->deleteSection(section.id)), Notice{});
    EXPECT_TRUE(state().sections.empty());
    // Reads the table itself, since an empty section list alone would not show that the effort
    // rows are gone.
    EXPECT_TRUE(awaitTask(m_database.select(database::SectionEffortsTable{})).empty());
}

TEST_F(RouteDetailControllerTest, EffortsLoadPerSectionAndCompare)
{
    // Creates two separate sections, 0 to 3 and 6 to 9, named S0 and S6.
    for (const int start : {0, 6}) {
        m_controller->startCreation(SectionCreationInput::Map);
        m_controller->pickPoint(start);
        m_controller->pickPoint(start + 3);
        awaitTask(m_controller->saveSection(QStringLiteral("S%1").arg(start)));
    }
    // The ids are copied out before the reload, and the sections are taken in the order they were
    // created.
    const QString first = state().sections[0].id;
    const QString second = state().sections[1].id;
    addEffort(QStringLiteral("a"), first, 495);
    addEffort(QStringLiteral("b"), first, 463);
    addEffort(QStringLiteral("c"), first, 500);
    // The effort without a time is inserted before the timed one, so insertion order would put it
    // first.
    addEffort(QStringLiteral("d"), second, std::nullopt);
    addEffort(QStringLiteral("e"), second, 300);
    awaitTask(m_controller->load());

    // The best of 495, 463 and 500 s is 463 s, or 7:43. The average is 1458 / 3 = 486 s, or 8:06.
    EXPECT_EQ(state().sectionStats.at(first),
              (SectionStats{QStringLiteral("7:43"), QStringLiteral("8:06"), 3}));
    ASSERT_EQ(state().effortsBySection.at(second).size(), 2U);
    // Timed efforts come ahead of those without a time.
    EXPECT_EQ(state().effortsBySection.at(second).front().id, QStringLiteral("e"));

    m_controller->startCompare(second);
    // Comparing starts with both efforts of the section chosen, including the one without a time.
    EXPECT_EQ(state().compareEffortIds, (EffortIdSet{"d", "e"}));
    EXPECT_EQ(m_controller->comparedEfforts().front().id, QStringLiteral("e"));
    m_controller->closeCompare();
    // Once closed, the compared section is a null pointer, so callers must check it before use.
    EXPECT_EQ(m_controller->comparedSection(), nullptr);
}

TEST_F(RouteDetailControllerTest, ExportsAndPlanFailures)
{
    EXPECT_EQ(awaitTask(m_controller->exportGpx()),
              (Notice{Notice::Kind::Success, "GPX exported: Saved \"Route r\" as GPX"}));
    m_gpxWritten = false;
    // An export that reports nothing written gives an empty notice, neither a success nor an
    // error.
    EXPECT_EQ(awaitTask(m_controller->exportGpx()), Notice{});
    // A failed plan delete is told, not thrown past the page.
    const Notice planDelete = awaitTask(m_controller->deletePlan(QStringLiteral("p")));
    EXPECT_EQ(planDelete.kind, Notice::Kind::Error);
    // Only the beginning is compared, since the rest of the text depends on the failure itself.
    EXPECT_TRUE(planDelete.text.startsWith(QStringLiteral("Could not delete route plan: ")));
}

/// Answers what the test sets, or throws; remembers the routes it was given.
class FakeGarminExport final : public GarminCourseExportService
{
public:
    // Records the call before it can throw, so failed exports are counted too. As this is a
    // coroutine, the exception is raised in whoever awaits the task.
    QCoro::Task<GarminCourseExportResult> exportRoute(std::shared_ptr<database::TavroloDatabase>,
                                                      std::vector<samplestore::RoutePoint> points,
                                                      database::SavedRoute route) override
    {
        exported.emplace_back(route.id, points.size());
        // Shows whether the route already carried a course id when it was handed over.
        courseIds.push_back(route.garminCourseId);
        if (throws)
            throw std::runtime_error("backend down");
        // A copy: g++ 12 moves a member named in co_return.
        GarminCourseExportResult answer = result;
        co_return answer;
    }

    GarminCourseExportResult result{.success = true, .garminCourseId = QStringLiteral("c1")};
    bool throws = false;
    std::vector<std::pair<QString, std::size_t>> exported;
    std::vector<std::optional<QString>> courseIds;
};

TEST_F(RouteDetailControllerTest, AfterAnExportThePageUpdatesTheSameCourse)
{
    // A separate controller is needed, since the fixture's own was built without a Garmin export.
    auto withExport = dependencies();
    withExport.isGarminConnected = []() -> QCoro::Task<bool> { co_return true; };
    auto garmin = std::make_shared<FakeGarminExport>();
    withExport.garminExport = garmin;
    RouteDetailController controller(m_route, withExport);
    awaitTask(controller.load());
    awaitTask(controller.checkGarminConnection());
    (void)awaitTask(controller.exportToGarmin());
    (void)awaitTask(controller.exportToGarmin());
    // The first export goes out without a course id. The fake answers "c1", and the second export
    // must carry it, which tells an update from a new course.
    EXPECT_EQ(garmin->courseIds,
              (std::vector<std::optional<QString>>{std::nullopt, QStringLiteral("c1")}));
    EXPECT_EQ(controller.route().garminCourseId, QStringLiteral("c1"));
}

TEST_F(RouteDetailControllerTest, GarminIsOfferedOnlyWhenConnectedAndItsExportTellsEachOutcome)
{
    // Connected but no course export installed: nothing is offered.
    auto noExport = dependencies();
    noExport.isGarminConnected = []() -> QCoro::Task<bool> { co_return true; };
    RouteDetailController without(m_route, noExport);
    awaitTask(without.checkGarminConnection());
    EXPECT_FALSE(without.current().garminConnected);

    auto garmin = std::make_shared<FakeGarminExport>();
    // Copied from the set above, so the connection check still answers true and the installed
    // export is the only difference.
    auto withExport = noExport;
    withExport.garminExport = garmin;
    RouteDetailController controller(m_route, withExport);
    awaitTask(controller.load());
    awaitTask(controller.checkGarminConnection());
    EXPECT_TRUE(controller.current().garminConnected);

    EXPECT_EQ(awaitTask(controller.exportToGarmin()),
              (Notice{Notice::Kind::Success,
                      "Exported to Garmin: Route \"Route r\" synced to Garmin Connect"}));
    ASSERT_EQ(garmin->exported.size(), 1U);
    // The route goes out with all twelve stored points.
    EXPECT_EQ(garmin->exported[0], std::make_pair(QStringLiteral("r"), std::size_t{12}));
    EXPECT_FALSE(controller.current().isExportingToGarmin);

    // The rows cover an error with its own text, a failure without text, a success that brings no
    // course id, and an exception. The second and third share the general message, so success
    // alone is not enough. The exception's "backend down" is replaced by a fixed text and does not
    // reach the user.
    const struct
    {
        GarminCourseExportResult result;
        bool throws;
        QString text;
    } failures[] = {
        {{.success = false, .error = QStringLiteral("Failed to create course in Garmin Connect")},
         false,
         QStringLiteral("Export Failed: Failed to create course in Garmin Connect")},
        {{.success = false},
         false,
         QStringLiteral("Export Failed: Failed to export route to Garmin")},
        {{.success = true},
         false,
         QStringLiteral("Export Failed: Failed to export route to Garmin")},
        {{}, true, QStringLiteral("Export Failed: An error occurred while exporting to Garmin")},
    };

    // The same controller runs through every row, so a busy flag left set by one failure would
    // show up here.
    for (const auto &failure : failures) {
        garmin->result = failure.result;
        garmin->throws = failure.throws;
        const Notice told = awaitTask(controller.exportToGarmin());
        EXPECT_EQ(told, (Notice{Notice::Kind::Error, failure.text}));
        EXPECT_FALSE(controller.current().isExportingToGarmin) << "the button comes back";
    }
}

TEST_F(RouteDetailControllerTest, ThePageOffersOnlyTheGpxExportWhenNarrow)
{
    // One width on either side of the 720 limit checked below.
    for (const int width : {1000, 600}) {
        QWidget window;
        // The page is a child of the window and is destroyed with it at the end of each round. The
        // width callback holds a copy of the loop value, so the layout choice does not depend on
        // the real window size.
        auto *page = new RouteDetailPage(
            m_route,
            {.dependencies = dependencies(), .tiles = {}, .width = [width] { return width; }},
            &window);
        window.resize(width, 900);
        page->resize(width, 900);
        window.show();
        awaitTask(page->controller().load());
        // The width is printed on failure to tell which round broke; a page that failed to load
        // would make the button checks meaningless.
        ASSERT_FALSE(page->controller().current().loadError) << width;
        EXPECT_NE(window.findChild<QWidget *>(QStringLiteral("exportGpxButton")), nullptr);
        // At 1000 the edit button must exist and at 600 it must not, while the buttons checked
        // before and after are expected at both widths.
        EXPECT_EQ(window.findChild<QWidget *>(QStringLiteral("editRouteButton")) != nullptr,
                  width >= 720);
        EXPECT_NE(window.findChild<QWidget *>(QStringLiteral("addSectionMapButton")), nullptr);
    }
}

} // namespace
} // namespace tavrolo::routes
