/*
 * Grabs the command palette and the manual sync dialog in the light and the dark theme and saves
 * each pair side by side as one picture. The fixture registers the agent, the page and the entry
 * points first; then shootBoth sets a theme, has shoot open, search and grab a palette in a new
 * window, and does the same for the other theme. Hits come from a fixed list and the search delay
 * from a clock the test moves, so typed queries need neither a server nor a real wait. The tests
 * check that the picture files exist, not what they show.
 */
#include "command_fakes.h"
#include "common/ui_util.h"
#include "navigation/command_palette_view.h"
#include "navigation/global_command_service.h"
#include "navigation/integration_refresh.h"
#include "navigation/placeholder_page.h"
#include "runtime/tasks.h"
#include "support/event_turns.h"
#include "support/fake_agent.h"
#include "ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::navigation {
namespace {

using Json = nlohmann::ordered_json;

// Stands in for the entity search with a training, a sleep and an activity hit. The query is
// ignored, so "run" brings the sleep and the activity too. One tag has a customName and the other
// has none, which puts both forms into the picture.
QCoro::Task<std::vector<Json>> fixtureHits(QString /*query*/)
{
    co_return std::vector<Json>{
        Json::parse(R"({"resultType":"training","id":"s1","type":"running","integration":"polar",
            "startTime":"2025-03-04T07:08:09","distance":10234.56,"duration":3599,
            "tags":[{"color":"#E11D48","customName":"Race","tagTypeCode":"race"},
                    {"color":"#2563EB","tagTypeCode":"intervals"}]})"),
        Json::parse(R"({"resultType":"sleep","id":"n1","integration":"oura","date":"2025-03-03",
            "duration":27000})"),
        Json::parse(R"({"resultType":"activity","id":"d1","integration":"polar",
            "date":"2025-03-02","calories":2345,"steps":12000})")};
}

class CommandPaletteScreenshotTest : public gallery::ThemedGalleryTest
{
protected:
    // Every screen a command opens is there, the assistant too: the whole list is shown.
    CommandPaletteScreenshotTest()
    {
        auto &registry = runtime::ServiceRegistry::instance();
        tavrolo::testing::registerFakeAgent(registry);
        // m_services is a member, so it is already built when this body runs.
        m_services.navigation->setPageFactory(Page::agentChat, [] { return new QWidget; });
        for (const char *entry : {entry_points::agentChat,
                                  entry_points::addDashboardDialog,
                                  entry_points::addWidgetEditor,
                                  entry_points::importDashboardDialog,
                                  entry_points::exportDashboardDialog,
                                  entry_points::manualImportTrainingSession,
                                  entry_points::raceResultsDialog,
                                  entry_points::trainingSessionDetails,
                                  entry_points::sleepDetails,
                                  entry_points::activityDetails})
            testing::recordEntryPoint(entry);
    }

    /// The palette over a placeholder page, searched for `query` when one is given.
    QImage shoot(QSize size, const QString &query)
    {
        QWidget window;
        window.resize(size);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout makes the window the page's parent, so the page is deleted with the window at
        // the end of the shot.
        layout->addWidget(new PlaceholderPage(QStringLiteral("Home")));
        window.show();
        // One flag goes to both the view and the surface around it, so the two agree on the form.
        const bool narrow = common::isMobileSize(size.width());
        auto controller = std::make_unique<CommandPaletteController>(
            GlobalCommandService::to()->getGlobalCommands(&window),
            EntitySearch(fixtureHits),
            &window,
            runtime::ServiceRegistry::instance(),
            m_services.clock);
        auto *view = new CommandPaletteView(std::move(controller), narrow);
        (void)openCommandPaletteSurface(&window, view, narrow);
        tavrolo::testing::settleEvents();
        if (!query.isEmpty()) {
            view->searchField()->setText(query);
            // Setting the text does not search at once. Moving the clock by the whole debounce
            // starts the search, and the settling after it lets the hits arrive before the
            // selection moves.
            m_services.clock->advance(CommandPaletteController::searchDebounce);
            tavrolo::testing::settleEvents();
            view->controller().moveSelection(1);
        }
        gallery::runFor(350);
        QImage shot = window.grab().toImage();
        // The palette is closed while its window still exists, because the window is destroyed on
        // return.
        kit::OverlayHost::finish(view);
        tavrolo::testing::settleEvents();
        return shot;
    }

    QString shootBoth(QSize size, const QString &query, const char *name)
    {
        // The theme is set before shoot builds its window, so the palette is created in the
        // colours it is grabbed in. The dark theme is still set on return.
        m_theme->setDarkMode(false);
        const QImage light = shoot(size, query);
        m_theme->setDarkMode(true);
        const QImage dark = shoot(size, query);
        return gallery::saveSideBySide(light, dark, QString::fromLatin1(name));
    }

    testing::CommandServicesFixture m_services{{"Running season", "Recovery"}};
};

TEST_F(CommandPaletteScreenshotTest, TheFreshSearchedAndNarrowPalettesInLightAndDark)
{
    struct Shot
    {
        QSize size;
        const char *query;
        const char *name;
    };

    // An empty query skips the typing in shoot, so the first and the third picture show the
    // palette as it opens.
    for (const Shot &shot : {Shot{{1100, 760}, "", "command_palette.png"},
                             Shot{{1100, 760}, "run", "command_palette_search.png"},
                             Shot{{420, 760}, "", "command_palette_narrow.png"}}) {
        const QString path = shootBoth(shot.size, QString::fromLatin1(shot.query), shot.name);
        EXPECT_TRUE(QFileInfo::exists(path)) << shot.name;
    }
}

TEST_F(CommandPaletteScreenshotTest, TheManualSyncAsksForItsRangeInLightAndDark)
{
    QImage shots[2];
    for (const bool dark : {false, true}) {
        m_theme->setDarkMode(dark);
        QWidget window;
        window.resize(1000, 640);
        window.show();
        // The test never answers the dialog, so the task is started without waiting for it;
        // waiting here would hold up the grab.
        runtime::fireAndForget(
            refreshIntegrationWithTimeRange(&window,
                                            integrations::Integration::polar(),
                                            QStringLiteral("Polar"),
                                            &runtime::ServiceRegistry::instance()));
        gallery::runFor(350);
        shots[dark ? 1 : 0] = window.grab().toImage();
        // The window ends with this pass of the loop, so the dialog is closed and events are
        // settled while the pointer given to the task is still valid.
        if (auto *body = window.findChild<QWidget *>(QStringLiteral("manual_sync_body")))
            kit::OverlayHost::finish(body, false);
        tavrolo::testing::settleEvents();
    }
    EXPECT_TRUE(QFileInfo::exists(
        gallery::saveSideBySide(shots[0], shots[1], QStringLiteral("manual_sync_range.png"))));
}

} // namespace
} // namespace tavrolo::navigation
