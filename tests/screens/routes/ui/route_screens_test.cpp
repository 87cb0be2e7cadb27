/*
 * Checks what the route and section screens show and how they react, by reading labels, chips and
 * cards from real widgets. A test stores its rows, builds a page or a single widget, shows it in
 * the fixture's window and then finds children by object name. Pages read through controllers
 * whose loads are awaited, so the checks run on finished states. The window owns the content
 * shown, and the fixture's route and section helpers must run before the page that reads their
 * rows is opened.
 */
#include "screens/routes/ui/compare_cards.h"
#include "screens/routes/ui/my_routes_controller.h"
#include "screens/routes/ui/my_routes_list_page.h"
#include "screens/routes/ui/route_detail_blocks.h"
#include "screens/routes/ui/route_list_tile.h"
#include "screens/routes/ui/route_ui_parts.h"
#include "screens/routes/ui/section_compare_panel.h"
#include "screens/routes/ui/section_detail_controller.h"
#include "screens/routes/ui/section_detail_page.h"
#include "screens/routes/ui/section_trend_chart.h"
#include "support/event_turns.h"
#include "themed_route_stores_test.h"

#include <QAbstractButton>
#include <QLabel>
#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

namespace tavrolo::routes {
namespace {

using tavrolo::testing::awaitTask;
using tavrolo::testing::settleEvents;

/// Both stores, the theme and a window to show a screen in.
class RouteScreensTest : public testing::ThemedRouteStoresTest
{
protected:
    // The window goes first, so that its widgets and their controllers are destroyed before the
    // base class tears down what they use.
    void TearDown() override
    {
        m_window.reset();
        ThemedRouteStoresTest::TearDown();
    }

    void show(QWidget *content, QSize size)
    {
        // Replaces the last window and deletes everything in it, so pointers from an earlier call
        // are dead afterwards.
        m_window = std::make_unique<QWidget>();
        // The parent is set before the window is shown, because a child added to a visible window
        // stays hidden until it is shown itself.
        content->setParent(m_window.get());
        content->resize(size);
        m_window->resize(size);
        m_window->show();
        settleEvents();
    }

    template<typename T = QWidget>
    T *child(const QString &name) const
    {
        // Searches all levels below the window and gives null when nothing matches. There is no
        // window before the first show call, so call that first.
        return m_window->findChild<T *>(name);
    }

    [[nodiscard]] QStringList labelTexts(const QWidget &root) const
    {
        QStringList texts;
        // Hidden labels are found too, so a text in this list exists but need not be visible.
        for (const QLabel *label : root.findChildren<QLabel *>())
            texts.append(label->text());
        return texts;
    }

    // Adds the route "r" and then the section that refers to it. The route id is fixed, so call
    // this once in a test.
    void addSection(const QString &id, std::optional<double> distance, std::optional<double> gain)
    {
        addRoute(QStringLiteral("r"), QStringLiteral("running"), 0);
        database::RouteSection section;
        section.id = id;
        section.routeId = QStringLiteral("r");
        section.name = QStringLiteral("Hill");
        section.distance = distance;
        section.elevationGain = gain;
        // Kept for addEffort, which takes the section id from it, and for openSectionPage, which
        // shows it.
        m_section = section;
        awaitTask(insertRouteSection(m_database, section));
    }

    void addEffort(const QString &id,
                   std::optional<std::int64_t> seconds,
                   std::optional<std::int64_t> hr = std::nullopt,
                   std::optional<std::int64_t> rank = std::nullopt)
    {
        database::SectionEffort effort;
        effort.id = id;
        effort.sectionId = m_section.id;
        effort.sessionId = QStringLiteral("session-") + id;
        // The start time is the same for each effort, so an order seen in a test cannot come from
        // the date.
        effort.startTime = common::DateTime::fromSecondsSinceEpoch(1'741'168'800);
        effort.durationSeconds = seconds;
        effort.hrAverage = hr;
        effort.prRank = rank;
        effort.createdAt = common::DateTime::fromSecondsSinceEpoch(1);
        awaitTask(insertSectionEffort(m_database, effort));
    }

    /// The page over the stored efforts, once they are read.
    SectionDetailPage *openSectionPage()
    {
        auto *page =
            new SectionDetailPage(m_section, QStringLiteral("Lake loop"), Qt::blue, database());
        show(page, {700, 900});
        // Awaits a load explicitly, so the page holds its final state on return. The pointer is
        // good until the next show call or TearDown.
        awaitTask(page->controller().load());
        return page;
    }

    std::unique_ptr<QWidget> m_window;
    database::RouteSection m_section;
};

TEST_F(RouteScreensTest, TheSectionPageReadsUntimedEffortsLast)
{
    addSection(QStringLiteral("s"), 850, 0);
    // The order of insertion differs from the expected one: 300, 360 and 420 s come first, then
    // the effort without a time.
    addEffort(QStringLiteral("untimed"), std::nullopt, 140);
    addEffort(QStringLiteral("slow"), 420, 150, 3);
    addEffort(QStringLiteral("fast"), 300, std::nullopt, 1);
    addEffort(QStringLiteral("mid"), 360, 155, 2);
    SectionDetailPage *page = openSectionPage();

    const SectionDetailState &state = page->controller().state()();
    // Stops the test on a wrong count, as front and back must not be called on an empty list.
    ASSERT_EQ(state.efforts.size(), 4U);
    EXPECT_EQ(state.efforts.front().id, QStringLiteral("fast"));
    EXPECT_EQ(state.efforts.back().id, QStringLiteral("untimed"));
    // The three fastest start chosen: never the effort without a time.
    EXPECT_EQ(state.chosen, (EffortIdSet{"fast", "mid", "slow"}));
    ASSERT_NE(page->trendChart(), nullptr);
    // One layer more than in the test without heart rates, where the chart has a single one.
    EXPECT_EQ(page->trendChart()->layers().size(), 2U);

    const QStringList texts = labelTexts(*page);
    // Below 1000 m the distance is written in metres; the next test covers exactly 1000 m, which
    // reads "1.00 km".
    EXPECT_TRUE(texts.contains(QStringLiteral("850 m")));
    EXPECT_TRUE(texts.contains(QStringLiteral("-")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Avg HR")));
    QStringList badges;
    for (const QLabel *badge : page->findChildren<QLabel *>(QStringLiteral("prBadge")))
        badges.append(badge->text());
    // The badges follow the rows, fastest first, so ranks 1, 2 and 3 appear in order although they
    // were stored as 3, 1, 2. The untimed effort has no rank and adds no badge.
    EXPECT_EQ(badges, (QStringList{"PR", "2nd", "3rd"}));
    ASSERT_NE(child<CompareCards>(QStringLiteral("compareCards")), nullptr);
    EXPECT_EQ(child<CompareCards>(QStringLiteral("compareCards"))->cards().size(), 3U);

    // Choosing the fourth gives four cards.
    child<ToggleChip>(QStringLiteral("effortChip-untimed"))->toggle();
    // Carries out pending deleteLater calls at once. Replaced cards still waiting for deletion
    // would have the same object name, and the lookup below could return them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(child<CompareCards>(QStringLiteral("compareCards"))->cards().size(), 4U);
}

TEST_F(RouteScreensTest, ASectionWithoutEffortsShowsTheHintsOnly)
{
    addSection(QStringLiteral("s"), 1000, std::nullopt);
    SectionDetailPage *page = openSectionPage();

    // With no efforts there is nothing to plot or choose, so the chart and the chips are missing
    // and two hints take their place.
    EXPECT_EQ(page->trendChart(), nullptr);
    EXPECT_NE(child<QLabel>(QStringLiteral("compareHint")), nullptr);
    EXPECT_NE(child<QLabel>(QStringLiteral("noEfforts")), nullptr);
    EXPECT_EQ(page->findChildren<ToggleChip *>().size(), 0);
    const QStringList texts = labelTexts(*page);
    EXPECT_TRUE(texts.contains(QStringLiteral("1.00 km")));
    EXPECT_TRUE(texts.contains(QStringLiteral("0")));
}

TEST_F(RouteScreensTest, TwoEffortsAreComparedWithTheFasterAsBaseline)
{
    addSection(QStringLiteral("s"), 1200, 12);
    // The slower effort is stored first, so the faster one can lead the cards only through
    // sorting.
    addEffort(QStringLiteral("slow"), 400);
    addEffort(QStringLiteral("fast"), 300);
    SectionDetailPage *page = openSectionPage();

    ASSERT_NE(page->trendChart(), nullptr);
    EXPECT_EQ(page->trendChart()->layers().size(), 1U);
    // Neither effort has a heart rate, so its row is left out altogether.
    EXPECT_FALSE(labelTexts(*page).contains(QStringLiteral("Avg HR")));
    const auto &cards = child<CompareCards>(QStringLiteral("compareCards"))->cards();
    ASSERT_EQ(cards.size(), 2U);
    // The first card is the baseline with 300 s, or 5:00. The second shows its distance from it:
    // 400 - 300 = +100.
    EXPECT_EQ(cards[0].rows[0].value, QStringLiteral("5:00"));
    EXPECT_EQ(cards[1].rows[0].delta, QStringLiteral("+100"));
}

TEST_F(RouteScreensTest, AFailedReadShowsTheError)
{
    addSection(QStringLiteral("s"), 1200, 12);
    // Closed after the section is stored and before the page opens, so the page's own read is what
    // fails.
    m_database.close();
    openSectionPage();
    const auto *error = child<QLabel>(QStringLiteral("sectionError"));
    ASSERT_NE(error, nullptr);
    // Only the prefix is checked, since the rest is the wording of the database error.
    EXPECT_TRUE(error->text().startsWith(QStringLiteral("Error: ")));
}

TEST_F(RouteScreensTest, TheComparePanelIgnoresASixthChip)
{
    addSection(QStringLiteral("s"), 1200, 12);
    std::vector<database::SectionEffort> efforts;
    // Built from 6 down to 1, so the panel has to sort. Efforts 1 to 5 take 301 to 305 s, and
    // effort 6 has no time.
    for (int i = 6; i >= 1; --i) {
        database::SectionEffort effort;
        effort.id = QString::number(i);
        effort.durationSeconds = i == 6 ? std::nullopt : std::optional<std::int64_t>(300 + i);
        efforts.push_back(effort);
    }
    EffortIdSet chosen{"1", "2", "3", "4", "5"};
    std::vector<std::pair<QString, bool>> toggles;
    auto *panel = new SectionComparePanel(m_section,
                                          efforts,
                                          chosen,
                                          chosenEfforts(effortsByDuration(efforts), chosen),
                                          [&](const QString &id, bool selected) {
                                              toggles.emplace_back(id, selected);
                                              // The limit is applied here: the panel reports the
                                              // toggle, and toggledEffortIds returns the set
                                              // unchanged because five are already chosen.
                                              chosen = toggledEffortIds(chosen, id, selected);
                                          },
                                          {});
    show(panel, {700, 400});
    // Fastest first; the effort without a time is the last chip and reads "-".
    ASSERT_EQ(panel->chips().size(), 6U);
    EXPECT_EQ(panel->chips().back()->objectName(), QStringLiteral("effortChip-6"));
    EXPECT_EQ(panel->chips().back()->label(), QStringLiteral("-"));
    panel->chips().back()->toggle();
    // The callback did run for the sixth chip, which shows that the unchanged set below is not due
    // to a lost click.
    EXPECT_EQ(toggles, (std::vector<std::pair<QString, bool>>{{"6", true}}));
    EXPECT_EQ(chosen.size(), 5U);
    EXPECT_FALSE(chosen.contains("6"));
}

TEST_F(RouteScreensTest, NamesAreShownAsTheyAreTyped)
{
    database::RouteSection section;
    section.id = QStringLiteral("s");
    // Markup in the name is what makes the check count: a label left to detect the format by
    // itself would draw this as bold text.
    section.name = QStringLiteral("<b>Hill</b>");
    auto *tile = new SectionTile(section, Qt::red, QString(), {});
    show(tile, {500, 60});
    const QLabel *name = nullptr;
    for (const QLabel *label : tile->findChildren<QLabel *>()) {
        // text() returns the string as it was set, tags included, in either format, so finding the
        // label proves nothing about how it is drawn. The format check below does that.
        if (label->text() == section.name)
            name = label;
    }
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
}

/// The saved-routes page over a controller of the test's stores.
class MyRoutesPageTest : public RouteScreensTest
{
protected:
    // Overwrites the controller, the window width and the editor handler in the services passed
    // in; other members, such as importGpx, are kept as the test set them.
    MyRoutesListPage *openPage(int width, MyRoutesPageServices services = {})
    {
        m_controller = std::make_shared<MyRoutesController>(
            database(), [store = m_sampleStore] { return store; });
        awaitTask(m_controller->loadRoutes());
        services.controller = m_controller;
        // The page asks this function for the width, so a test can choose the narrow or the wide
        // layout.
        services.windowWidth = [width] { return width; };
        services.openEditor = [this](RouteEditorPageArguments arguments) {
            m_editorOpened = std::move(arguments);
        };
        auto *page = new MyRoutesListPage([this] { ++m_goToSessions; }, std::move(services));
        show(page, {width, 700});
        return page;
    }

    std::shared_ptr<MyRoutesController> m_controller;
    // Holds the arguments of the last opening; empty means that the editor was not opened since
    // the last reset.
    std::optional<RouteEditorPageArguments> m_editorOpened;
    int m_goToSessions = 0;
};

TEST_F(MyRoutesPageTest, NoRoutesOfferTheSessions)
{
    // One width on each side of the limit of 850. Each round opens a new page in a new window.
    for (const int width : {1000, 700}) {
        openPage(width);
        QWidget *empty = child(QStringLiteral("myRoutesEmpty"));
        EXPECT_TRUE(empty->isVisible());
        EXPECT_TRUE(labelTexts(*empty).contains(QStringLiteral("No saved routes yet")));
        // Below 850 wide there is no "+ New Route" and no "Import GPX".
        EXPECT_EQ(empty->findChild<QWidget *>(QStringLiteral("newRouteButton"))->isVisible(),
                  width >= 850);
        EXPECT_EQ(empty->findChild<QWidget *>(QStringLiteral("importGpxButton"))->isVisible(),
                  width >= 850);
        child<QAbstractButton>(QStringLiteral("goToSessionsButton"))->click();
    }
    // One click for each width; the counter belongs to the fixture and outlives the first page.
    EXPECT_EQ(m_goToSessions, 2);
}

TEST_F(MyRoutesPageTest, RowsShowTheirRunsAndSelectionMovesThePreview)
{
    openSampleStore();
    addRoute(QStringLiteral("old"),
             QStringLiteral("Trail Running"),
             1,
             {},
             {{60.1, 24.9}, {60.2, 25.0}});
    addRoute(QStringLiteral("new"), QStringLiteral("Run"), 2, {}, {{61.0, 23.0}, {61.1, 23.1}});
    awaitTask(
        insertRouteSessionMatch(m_database,
                                RouteSessionMatch{QStringLiteral("old"),
                                                  QStringLiteral("s1"),
                                                  1.0,
                                                  common::DateTime::fromSecondsSinceEpoch(1)}));
    openPage(1000);

    auto *newest = child<RouteListTile>(QStringLiteral("routeTile-new"));
    auto *older = child<RouteListTile>(QStringLiteral("routeTile-old"));
    // Stops here if a tile is missing, since the checks below dereference both.
    ASSERT_TRUE(newest && older);
    EXPECT_TRUE(newest->isSelected());
    EXPECT_EQ(newest->runLine(), QString());
    // A route with one match reads "1 run", while one without matches has an empty line.
    EXPECT_EQ(older->runLine(), QStringLiteral("1 run"));
    EXPECT_EQ(older->informationLine(), QStringLiteral("Trail Running · -"));
    // Without a route page to open, a row offers no "Open".
    EXPECT_FALSE(older->hasOpenButton());

    // The selection is made through the controller, not by a click. The tile pointers are used
    // again afterwards, so the rows must be updated in place and not rebuilt.
    awaitTask(m_controller->selectRoute(QStringLiteral("old")));
    settleEvents();
    EXPECT_TRUE(older->isSelected());
    EXPECT_FALSE(newest->isSelected());
}

TEST_F(MyRoutesPageTest, ImportsOpenTheEditorOrSayWhyNot)
{
    using ImportResult = common::Result<std::optional<ImportedGpxRoute>, GpxError>;
    using Picked = std::optional<ImportedGpxRoute>;
    // A success that holds no route: the import did not fail, but there is nothing to edit.
    ImportResult next = common::Success<Picked>{Picked()};
    MyRoutesPageServices services;
    // Captures next by reference, so each import returns whatever the test last assigned. It must
    // outlive the import calls made through the page.
    services.importGpx = [&next]() -> QCoro::Task<ImportResult> { co_return next; };
    MyRoutesListPage *page = openPage(1000, services);

    awaitTask(page->importGpx());
    EXPECT_FALSE(m_editorOpened);

    // The toast is put together from "Import failed: ", the "FormatException: " that goes with
    // this kind of error, and the message given here.
    next = common::Failure<GpxError>{
        {GpxErrorKind::Format, QStringLiteral("No GPX track or route points found in file.")}};
    awaitTask(page->importGpx());
    // Lets queued events run before the toast is looked up in the window.
    settleEvents();
    const auto *toast = child<QLabel>(QStringLiteral("toast-message"));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->text(),
              QStringLiteral(
                  "Import failed: FormatException: No GPX track or route points found in file."));
    EXPECT_FALSE(m_editorOpened);

    // A route with a single point that has no elevation; its name and points must reach the editor
    // as its starting values.
    next = common::Success<Picked>{
        ImportedGpxRoute{QStringLiteral("Lake loop"), {RoutePointInput{60.0, 24.0, std::nullopt}}}};
    awaitTask(page->importGpx());
    ASSERT_TRUE(m_editorOpened);
    EXPECT_EQ(m_editorOpened->initialName, QStringLiteral("Lake loop"));
    EXPECT_EQ(m_editorOpened->initialPoints->size(), 1U);

    // Without the reset the check below would pass on the arguments left by the import.
    m_editorOpened.reset();
    page->openNewRoute();
    ASSERT_TRUE(m_editorOpened);
    // A new route starts with both values absent, which differs from an empty name or an empty
    // list of points.
    EXPECT_FALSE(m_editorOpened->initialName);
    EXPECT_FALSE(m_editorOpened->initialPoints);
}

} // namespace
} // namespace tavrolo::routes
