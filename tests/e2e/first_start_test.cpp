// A first start on a new account: the first-run wizard comes first, "Skip for now" passes it,
// and the home follows as it did before the wizard; a restart then opens on the home.
#include "app_driver.h"
#include "features/onboarding/onboarding_completion_store.h"
#include "runtime/service_registry.h"
#include "screens/common_components/graph/graph_with_data_query.h"
#include "tests/e2e/shown_texts.h"

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

TEST(FirstStart, TheWizardComesFirstAndSkipForNowLeadsToTheHome)
{
    // A new home, whatever journey of the program ran before.
    (void)RunningApp::firstStart(HomeOnboarding::notYet);
    ASSERT_NE(waitForWidget(QStringLiteral("firstRunWizard")), nullptr) << describeVisible();
    ASSERT_NE(waitForWidget(QStringLiteral("onboarding-step-0")), nullptr);
    EXPECT_EQ(visibleWidget(QStringLiteral("homeDashboardContent")), nullptr)
        << "the home waits behind the wizard";
    EXPECT_NE(visibleWidget(QStringLiteral("desktopWindowTopBar")), nullptr) << describeVisible();
    shoot(QStringLiteral("first-start-wizard"));
    // The bar above the wizard opens the command palette.
    clickWhenShown(QStringLiteral("commandPaletteButton"));
    EXPECT_NE(waitForWidget(QStringLiteral("command-palette"), 5s), nullptr) << describeVisible();
    dismissOverlays();
    ASSERT_TRUE(
        waitUntil([] { return visibleWidget(QStringLiteral("command-palette")) == nullptr; }));

    click(visibleButton(QStringLiteral("Skip for now")));
    ASSERT_NE(waitForWidget(QStringLiteral("homeDashboardContent")), nullptr) << describeVisible();
    EXPECT_EQ(visibleWidget(QStringLiteral("firstRunWizard")), nullptr);
    waitForStillScreen();
    // The empty dashboard offers its add button, or the assistant's widget composer once the
    // assistant is there.
    EXPECT_TRUE(waitUntil([] {
        return visibleButton(QStringLiteral("Add widget")) != nullptr
               || visibleWidget(QStringLiteral("generate_widget_chat")) != nullptr;
    })) << describeVisible();
    shoot(QStringLiteral("first-start-home"));

    // No session is stored yet: the pre-made dashboard's empty widgets say so and how one comes
    // in, not to change their range or edit them.
    ASSERT_TRUE(
        addPremadeDashboard(QStringLiteral("Cycling dashboard"), QStringLiteral("File import")))
        << describeVisible();
    QWidget *dashboard = waitForWidget(QStringLiteral("homeDashboardContent"));
    ASSERT_NE(dashboard, nullptr);
    const QString noneStored =
        QStringLiteral("No training sessions stored yet. Import a training file (.tcx, .fit) "
                       "from the command palette or connect an integration.");
    QStringList shown;
    waitUntil(
        [&] {
            waitForStillScreen();
            shown = shownTexts(dashboard);
            return shown.count(noneStored) >= 3;
        },
        10s);
    // The map, the table and the weekly goal's empty state...
    EXPECT_GE(shown.count(noneStored), 3) << shown.join(u" | ").toStdString();
    // ...and each graph of rides, over its chart without points.
    int graphs = 0;
    for (const auto *graph : dashboard->findChildren<graph::GraphWithDataQuery *>()) {
        if (!graph->isVisible())
            continue;
        ++graphs;
        EXPECT_EQ(graph->shownText().toStdString(), noneStored.toStdString());
    }
    EXPECT_GE(graphs, 3);
    for (const QString &unwanted :
         {QStringLiteral("No data for this period. Try a different date range or edit the widget."),
          QStringLiteral("No position data available"),
          QStringLiteral("try to modify the selected metrics"),
          QStringLiteral("No training sessions, try to change time range, filters or columns to "
                         "see data")})
        EXPECT_FALSE(shown.contains(unwanted)) << unwanted.toStdString();
    shoot(QStringLiteral("first-start-cycling-dashboard"));

    RunningApp::restart();
    ASSERT_NE(waitForWidget(QStringLiteral("homeDashboardContent")), nullptr) << describeVisible();
    EXPECT_EQ(visibleWidget(QStringLiteral("firstRunWizard")), nullptr);
    const auto store =
        runtime::ServiceRegistry::instance().tryFind<onboarding::OnboardingCompletionStore>();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->completed()());
}

} // namespace
} // namespace tavrolo::e2e
