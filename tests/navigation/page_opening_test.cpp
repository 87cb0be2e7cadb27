/*
 * Checks where a page goes when it is opened and how it closes again. MobileNavigationHelper wraps
 * the page in a PageWithActions and pushes it on the navigator of the given context, or on the
 * root navigator. TavroloNavigator chooses between such a push, a detail window and a dialog, by
 * the media width and the widget the call comes from. The tests share two process-wide things, the
 * root navigator key and the service registry, so navigators are scoped to a test or block and the
 * registry is emptied after each test of the fixture.
 */
#include "features/training/model/training_session.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/page_with_actions.h"
#include "navigation/root_navigator.h"
#include "navigation/session_openers.h"
#include "navigation/tavrolo_navigator.h"
#include "navigation/window_manager_controller.h"
#include "navigation_fakes.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/log_capture.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_tokens.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include <any>
#include <stdexcept>

namespace tavrolo::navigation {
namespace {

using runtime::ServiceRegistry;
using testing::FakeNavigator;

class PageOpeningTest : public ::testing::Test
{
protected:
    // Opening a detail window registers a window manager on demand. Left behind, it would break
    // the tests that expect none to be registered.
    void TearDown() override { ServiceRegistry::instance().deleteAll(); }
};

TEST_F(PageOpeningTest, APushedPageCompletesWithItsResultOrEmptyOnABackStep)
{
    auto *root = new QWidget;
    // The flag attaches this navigator as the root one. Its root page counts towards the depth but
    // cannot be popped, so the depth is 1 here and a back step is refused.
    RootNavigator navigator(root, true);
    navigator.resize(900, 700);
    EXPECT_EQ(RootNavigatorKey::current(), &navigator);
    EXPECT_FALSE(navigator.canPop());
    EXPECT_FALSE(navigator.maybePop());

    // The push takes effect before the task is awaited: the page is already on top in the next
    // statement. The task completes when the page goes away.
    auto first =
        MobileNavigationHelper::push(new QLabel(QStringLiteral("first")), QStringLiteral("First"));
    auto *page = qobject_cast<PageWithActions *>(navigator.topPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), QStringLiteral("First"));
    EXPECT_EQ(navigator.depth(), 2);
    // The app bar's back button is a back step.
    page->findChild<QAbstractButton *>(QStringLiteral("pageBackButton"))->click();
    // A back step carries no result, so the awaited std::any is empty; the second page below is
    // popped with 42 and yields that.
    EXPECT_FALSE(tavrolo::testing::awaitTask(std::move(first)).has_value());
    EXPECT_EQ(navigator.topPage(), root);

    auto second = MobileNavigationHelper::push(new QWidget, QStringLiteral("Second"));
    EXPECT_TRUE(navigator.maybePop(std::any(42)));
    EXPECT_EQ(std::any_cast<int>(tavrolo::testing::awaitTask(std::move(second))), 42);
}

TEST_F(PageOpeningTest, APushFromAWidgetGoesToTheNavigatorItShowsIn)
{
    RootNavigator main(new QWidget, true);
    auto *inner = new QWidget;
    // Not attached as the root, so it can be found only through a widget inside it.
    RootNavigator nested(inner, false);
    // The lookup goes by the widget, while a null widget falls back to the root navigator.
    EXPECT_EQ(MobileNavigationHelper::navigatorFor(inner), &nested);
    EXPECT_EQ(MobileNavigationHelper::navigatorFor(nullptr), &main);
    MobileNavigationHelper::to(new QWidget, QStringLiteral("Nested"), {.context = inner});
    EXPECT_EQ(nested.depth(), 2);
    EXPECT_EQ(main.depth(), 1);
}

TEST_F(PageOpeningTest, WithoutANavigatorNothingIsPushedAndTheCallerHearsWhy)
{
    ASSERT_EQ(RootNavigatorKey::current(), nullptr);
    // The QPointer turns null when the widget is deleted, which shows below that a failed push
    // still takes ownership of the page and disposes of it. A caller must not use the page after
    // the throw.
    QPointer<QWidget> page = new QWidget;
    // The error has to come out of the call itself. The returned task is discarded, so an error
    // stored in it would not reach this handler, and FAIL would run.
    try {
        (void)MobileNavigationHelper::push(page, QStringLiteral("Lost"));
        FAIL() << "no error";
    } catch (const std::logic_error &error) {
        EXPECT_STREQ(error.what(), "No navigator context is available for mobile push.");
    }
    EXPECT_TRUE(page.isNull());
    EXPECT_THROW(TavroloNavigator::to(new QWidget, QStringLiteral("Lost")), std::logic_error);
}

TEST_F(PageOpeningTest, TheWidgetBuilderWinsThenABuiltListThenTheFixedActions)
{
    FakeNavigator navigator{QSizeF(800, 600)};
    // The navigator's `pages` vector owns what is pushed, and nothing is popped in this test, so
    // the returned pointers stay valid to its end.
    auto pushWith = [&](PageActions actions) {
        MobileNavigationHelper::to(
            new QWidget, QStringLiteral("Page"), {.actions = std::move(actions)});
        return qobject_cast<PageWithActions *>(navigator.pages.back().get());
    };
    auto *fixedAction = new QLabel(QStringLiteral("fixed"));
    auto makeList = [](QWidget *) -> std::optional<std::vector<QWidget *>> {
        return std::vector<QWidget *>{new QLabel(QStringLiteral("built"))};
    };
    auto makeWidget = [](QWidget *) -> QWidget * { return new QLabel(QStringLiteral("deferred")); };

    // All three sources are given at once. The widget builder wins, and its single action is the
    // DeferredActionsBuilder wrapped around it.
    auto *page = pushWith(
        {.actions = {fixedAction}, .actionsBuilder = makeList, .actionsWidgetBuilder = makeWidget});
    ASSERT_EQ(page->shownActions().size(), 1u);
    auto *deferred = qobject_cast<DeferredActionsBuilder *>(page->shownActions()[0]);
    ASSERT_NE(deferred, nullptr);
    // MobileNavigationHelper::to drops the list builder, as push's shorter form.
    page = pushWith({.actions = {new QLabel(QStringLiteral("fixed"))}, .actionsBuilder = makeList});
    EXPECT_EQ(qobject_cast<QLabel *>(page->shownActions()[0])->text(), QStringLiteral("fixed"));

    // The deferred builder runs again once after its first frame.
    page = qobject_cast<PageWithActions *>(navigator.pages[0].get());
    // `page` was pointed back at the first page, the one that holds `deferred`. It has to be shown
    // and the events run, because the second build waits for a frame.
    page->show();
    tavrolo::testing::settleEvents();
    // One build when the actions were made and one after the frame. The label of the first build
    // must be gone or replaced by then, since the lookup takes whichever label it finds.
    EXPECT_EQ(deferred->builds(), 2);
    EXPECT_EQ(deferred->findChild<QLabel *>()->text(), QStringLiteral("deferred"));
}

TEST_F(PageOpeningTest, AListBuilderThatBuildsNothingFallsBackToTheFixedActions)
{
    FakeNavigator navigator{QSizeF(800, 600)};
    // Goes through push because it keeps the list builder, which `to` drops. An empty optional
    // from that builder means it has nothing to offer, and the fixed actions are used.
    auto push = MobileNavigationHelper::push(
        new QWidget,
        QStringLiteral("Page"),
        {.actions = {
             .actions = {new QLabel(QStringLiteral("fixed"))},
             .actionsBuilder = [](QWidget *) { return std::optional<std::vector<QWidget *>>(); }}});
    auto *page = qobject_cast<PageWithActions *>(navigator.pages.back().get());
    ASSERT_EQ(page->shownActions().size(), 1u);
    EXPECT_EQ(qobject_cast<QLabel *>(page->shownActions()[0])->text(), QStringLiteral("fixed"));
}

TEST(AppBarTitleStyleTest, TheTitleFollowsTheWindowWidthAndTheAiHeader)
{
    for (const auto brightness : {kit::Brightness::Light, kit::Brightness::Dark}) {
        const auto tokens = kit::ThemeTokens::forBrightness(brightness);
        // 849 and 850 sit on either side of the limit: below it the title keeps the theme's own
        // weight, from it on the weight is 600.
        const kit::TextStyle narrow = appBarTitleStyle(tokens, 849, false);
        const kit::TextStyle wide = appBarTitleStyle(tokens, 850, false);
        // The AI header overrides the width rule: at 849 the weight is 600 all the same, and the
        // colour is the AI red instead of the app bar's foreground.
        const kit::TextStyle ai = appBarTitleStyle(tokens, 849, true);
        EXPECT_EQ(narrow.weight, tokens.app.text.titleLarge.weight);
        EXPECT_EQ(wide.weight, 600);
        EXPECT_EQ(wide.color, tokens.app.appBarForeground);
        EXPECT_EQ(ai.color, kit::getTavroloAiRed(brightness));
        EXPECT_EQ(ai.weight, 600);
    }
    EXPECT_EQ(kit::getTavroloAiRed(kit::Brightness::Light), QColor::fromRgba(0xFFC2185B));
}

TEST_F(PageOpeningTest, TavroloNavigatorPushesBelow850AndOpensADetailWindowFrom850)
{
    {
        // The block ends this navigator's life before the wide one is attached, so the two are not
        // in play together.
        FakeNavigator narrow{QSizeF(849, 700)};
        TavroloNavigator::to(new QWidget, QStringLiteral("Session"));
        EXPECT_EQ(narrow.pages.size(), 1u);
        EXPECT_FALSE(ServiceRegistry::instance().isRegistered<TavroloWindowManagerController>());
    }
    FakeNavigator wide{QSizeF(850, 700)};
    TavroloNavigator::to(new QWidget, QStringLiteral("Session"));
    EXPECT_TRUE(wide.pages.empty());
    // The window manager is made when none is registered.
    const auto manager = ServiceRegistry::instance().find<TavroloWindowManagerController>();
    // windows() returns something callable, and the second pair of parentheses reads the current
    // list from it.
    ASSERT_EQ(manager->windows()().size(), 1u);
    EXPECT_EQ(manager->windows()()[0].title, QStringLiteral("Session"));
}

TEST_F(PageOpeningTest, ClosingAPageClosesTheDetailWindowOrThePushedPageItWasOpenedIn)
{
    {
        FakeNavigator narrow{QSizeF(849, 700)};
        auto *page = new QWidget;
        TavroloNavigator::to(page, QStringLiteral("Route Editor"));
        ASSERT_EQ(narrow.pages.size(), 1u);
        // Takes the page that was given to `to`, not the PageWithActions around it. The fake owns
        // the wrapper, so popping it deletes the page too, and `page` must not be used afterwards.
        TavroloNavigator::close(page);
        EXPECT_TRUE(narrow.pages.empty());
    }
    FakeNavigator wide{QSizeF(1200, 700)};
    auto *kept = new QWidget;
    auto *closed = new QWidget;
    TavroloNavigator::to(kept, QStringLiteral("Session"));
    TavroloNavigator::to(closed, QStringLiteral("Route Editor"));
    const auto manager = ServiceRegistry::instance().find<TavroloWindowManagerController>();
    ASSERT_EQ(manager->windows()().size(), 2u);
    // The window is found by the page it holds: of the two open ones, the window titled "Session"
    // must be left.
    TavroloNavigator::close(closed);
    ASSERT_EQ(manager->windows()().size(), 1u);
    EXPECT_EQ(manager->windows()()[0].title, QStringLiteral("Session"));
    // A null page closes nothing.
    TavroloNavigator::close(nullptr);
    EXPECT_EQ(manager->windows()().size(), 1u);
}

TEST_F(PageOpeningTest, APageOpenedFromADialogOpensAboveItAndClosesWithItsOwnDialog)
{
    FakeNavigator wide{QSizeF(1200, 800)};
    QWidget window;
    window.resize(1200, 800);
    window.show();
    // `button` is a child of the dialog's content. That parent chain is what ties a call made from
    // it to the dialog.
    auto *settings = new QWidget;
    auto *button = new QWidget(settings);
    // The task of show lasts as long as the dialog, so waiting for it here would block the test.
    runtime::fireAndForget(kit::TavroloDialog::show<bool>(&window, settings, {}));
    tavrolo::testing::settleEvents();
    kit::OverlayHost *host = kit::OverlayHost::of(&window);
    ASSERT_EQ(host->surfaceCount(), 1);

    // From inside the dialog: a dialog above it, no detail window below it.
    QPointer<QWidget> help = new QWidget;
    // At a width of 1200 a plain `to` would open a detail window. The widget passed as the origin
    // changes that to a second dialog.
    TavroloNavigator::toFrom(help, QStringLiteral("Help"), button);
    tavrolo::testing::settleEvents();
    EXPECT_EQ(host->surfaceCount(), 2);
    // Stops the test if the page was already deleted, since the lines below dereference it.
    ASSERT_TRUE(help);
    EXPECT_TRUE(host->topSurface()->isAncestorOf(help));
    EXPECT_TRUE(help->isVisible());
    // 560 is 70 per cent of the window's height of 800; an empty QWidget would ask for no such
    // height itself.
    EXPECT_GE(help->minimumHeight(), 560) << "most of the window, not the page's own hint";
    EXPECT_FALSE(ServiceRegistry::instance().isRegistered<TavroloWindowManagerController>());
    // Closes just the surface that holds `help`, so the count goes from 2 back to 1.
    TavroloNavigator::close(help);
    tavrolo::testing::settleEvents();
    EXPECT_EQ(host->surfaceCount(), 1) << "the settings stay open";

    // From a widget outside any dialog: a detail window as before.
    QWidget outside(&window);
    // The settings dialog is still open at this point, so it is the origin widget that decides,
    // not whether some dialog is showing.
    TavroloNavigator::toFrom(new QWidget, QStringLiteral("Session"), &outside);
    EXPECT_EQ(
        ServiceRegistry::instance().find<TavroloWindowManagerController>()->windows()().size(), 1u);
    // The settings dialog was left open, and is dismissed while the window that hosts it still
    // exists.
    host->dismissAll();
}

TEST_F(PageOpeningTest, SessionOpenersOpenTheInstalledViewsOrLogAndOpenNothing)
{
    tavrolo::testing::LogCapture log;
    // 600 is below the limit of 850, so opened views are pushed and can be counted in `pages`.
    FakeNavigator navigator{QSizeF(600, 800)};
    // A registry of its own: the openers look up the views in the registry they are given.
    runtime::ServiceRegistry registry;
    const training::TrainingSession session(QStringLiteral("s1"),
                                            QStringLiteral("running"),
                                            QStringLiteral("garmin"),
                                            common::DateTime::local(2025, 3, 5),
                                            common::DateTime::local(2025, 3, 5, 8),
                                            common::DateTime::local(2025, 3, 5, 9),
                                            common::Microseconds(3'600'000'000));
    // With no views installed each opener logs one warning and opens nothing, which makes two.
    openTrainingSessionDetails(registry, session);
    openTrainingSessionDetailsById(registry, QStringLiteral("s2"));
    EXPECT_TRUE(navigator.pages.empty());
    EXPECT_EQ(log.messages(logging::LogLevel::Warning).size(), 2);

    QStringList built;
    // The builders capture `built` by reference, so no opener may be called with this registry
    // once `built` is gone.
    registerTrainingSessionDetailsViews(registry,
                                        {.details =
                                             [&](const training::TrainingSession &s) {
                                                 built << s.fields().id;
                                                 return new QWidget;
                                             },
                                         .detailsById =
                                             [&](const QString &id) {
                                                 built << id;
                                                 return new QWidget;
                                             }});
    openTrainingSessionDetails(registry, session);
    openTrainingSessionDetailsById(registry, QStringLiteral("s2"));
    EXPECT_EQ(built, QStringList({"s1", "s2"}));
    ASSERT_EQ(navigator.pages.size(), 2u);
    // With the session at hand the title comes from its activity, "running" shown as "Running". By
    // id there is no session to read, so the second page gets a general title.
    EXPECT_EQ(qobject_cast<PageWithActions *>(navigator.pages[0].get())->title(),
              QStringLiteral("Running"));
    EXPECT_EQ(qobject_cast<PageWithActions *>(navigator.pages[1].get())->title(),
              QStringLiteral("Training session"));
}

} // namespace
} // namespace tavrolo::navigation
