// A first start on a new account: the first-run wizard comes first, "Skip for now" passes it,
// and the home follows as it did before the wizard; a restart then opens on the home.
#include "app_driver.h"
#include "features/onboarding/onboarding_completion_store.h"
#include "runtime/service_registry.h"

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

TEST(FirstStart, TheWizardComesFirstAndSkipForNowLeadsToTheHome)
{
    (void)RunningApp::instance();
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
