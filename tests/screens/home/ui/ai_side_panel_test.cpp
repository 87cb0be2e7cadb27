/*
 * Checks the AI side panel and the layout that carries it: the geometry at a point of the slide,
 * how clicks move the panel, when a pending widget is attached and when a tool is overridden. The
 * composer notifier is the state they share: tests and callbacks set its position or pending
 * widget, and the layout and panel follow once the event loop has run. A fake chat factory writes
 * what the panel hands it into a record, which the assertions read next to the composer's own
 * state.
 */
#include "screens/home/ui/ai_side_panel.h"

#include "common/ui_util.h"
#include "fake_embedded_chat.h"
#include "features/agent/agent_tool_registry.h"
#include "features/home/home_ai_chat_views.h"
#include "screens/home/ui/ai_composer_chrome.h"
#include "screens/home/ui/ai_widget_chat_views.h"
#include "screens/home/ui/dashboard_composer_layout.h"
#include "screens/home/ui/home_ai_chat_views_registration.h"
#include "support/fake_agent.h"
#include "tests/features/home/home_controller_fixture.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::home {
namespace {

using widget_spec::TavroloWidgetSpecV2;

TEST(ComposerLayoutGeometry, NarrowsTheDashboardOnlyInSplitAndSlidesThePanel)
{
    struct Case
    {
        const char *name;
        AiComposerPosition position;
        double t;
        ComposerLayoutGeometry expected;
    };

    const QSize size(1200, 800);
    // Here t is how far the panel has come in, and its width is 380. Fully in, its left edge is at
    // 1200 - 380 = 820; halfway it is at 1200 - 190 = 1010; at 0 it is at 1200, outside the
    // window. The dashboard gives up width in split mode alone, so it is back to 1200 while the
    // panel still slides out.
    const std::vector<Case> cases = {
        {"split, in",
         AiComposerPosition::SideSplit,
         1,
         {{0, 0, 820, 800}, {820, 0, 380, 800}, true, false}},
        {"overlay, in",
         AiComposerPosition::SideOverlay,
         1,
         {{0, 0, 1200, 800}, {820, 0, 380, 800}, true, true}},
        {"sliding out",
         AiComposerPosition::Bottom,
         0.5,
         {{0, 0, 1200, 800}, {1010, 0, 380, 800}, true, false}},
        {"gone",
         AiComposerPosition::Bottom,
         0,
         {{0, 0, 1200, 800}, {1200, 0, 380, 800}, false, false}},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(composerLayoutGeometry(size, each.position, each.t), each.expected);
    }
}

TEST(ComposerChrome, TheInputColoursFollowTheBrightness)
{
    // rgba() packs the colour as AARRGGBB, so both borders have the same alpha, A6, and differ in
    // the colour behind it.
    EXPECT_EQ(dockedComposerInputBorderColor(kit::Brightness::Light).rgba(), 0xA6C2185Bu);
    EXPECT_EQ(dockedComposerInputBorderColor(kit::Brightness::Dark).rgba(), 0xA6FECACAu);
    auto tokens = kit::ThemeTokens::forBrightness(kit::Brightness::Light);
    // With the surface set to black, whatever is above zero in the result was added by the
    // function: 82 on each channel.
    tokens.app.scheme.surface = QColor(0, 0, 0);
    EXPECT_EQ(dockedComposerInputSurfaceColor(tokens), QColor(82, 82, 82));
}

class AiSidePanelTest : public testing::HomePageControllerTest
{
protected:
    AiSidePanelTest()
    {
        // Reduced motion lets a settle() bring the panel to its final place without waiting for a
        // slide. The setting is global, so the destructor turns it off again.
        common::setReduceMotion(true);
        registry.put(testing::fakeChatFactory(record));
        Dashboard main = testing::stored("Main", "main");
        main.widgets = {TavroloWidgetSpecV2{}.copyWith({.id = "w1", .title = "Distance"})};
        repository->rows = {main};
    }

    ~AiSidePanelTest() override { common::setReduceMotion(false); }

    std::unique_ptr<DashboardComposerLayout> layout()
    {
        auto controller = registry.find<HomePageController>();
        // The first callback builds the panel when the layout needs one, and the last runs when
        // the barrier is clicked. Closing from the panel and from the barrier both come down to
        // setting the position to Bottom.
        auto built = std::make_unique<DashboardComposerLayout>(
            composer,
            new QLabel(QStringLiteral("dashboard")),
            [this, controller](QWidget *parent) -> QWidget * {
                return new AiSidePanel(
                    controller,
                    composer,
                    [this] { composer.setPosition(AiComposerPosition::Bottom); },
                    registry,
                    parent);
            },
            [this] { composer.setPosition(AiComposerPosition::Bottom); });
        built->resize(1200, 800);
        built->show();
        settle();
        return built;
    }

    using Dashboard = dashboard::Dashboard;
    AiComposerNotifier composer;
    std::shared_ptr<testing::FakeChatRecord> record = std::make_shared<testing::FakeChatRecord>();
};

TEST_F(AiSidePanelTest, TheModeToggleAndTheBarrierMoveThePanel)
{
    start();
    auto view = layout();
    EXPECT_EQ(view->panel(), nullptr);

    composer.toggleSidePanel();
    settle();
    ASSERT_NE(view->panel(), nullptr);
    EXPECT_EQ(view->dashboard()->width(), 1200 - 380);
    EXPECT_EQ(view->panel()->objectName(), "ai_side_panel");

    auto *toggle = view->panel()->findChild<QWidget *>("ai_side_panel_mode_toggle_button");
    ASSERT_NE(toggle, nullptr);
    QTest::mouseClick(toggle, Qt::LeftButton);
    settle();
    EXPECT_EQ(composer.position(), AiComposerPosition::SideOverlay);
    EXPECT_EQ(view->dashboard()->width(), 1200);

    // The point (100, 100) lies over the dashboard, well left of the panel, which starts at x 820.
    QTest::mouseClick(view->barrier(), Qt::LeftButton, {}, QPoint(100, 100));
    settle();
    EXPECT_EQ(composer.position(), AiComposerPosition::Bottom);
    EXPECT_EQ(view->panel(), nullptr);

    composer.toggleSidePanel();
    settle();
    // Closing destroys the panel, so opening it again creates a second chat. Both ask for the same
    // session key with the session kept, which ties the new panel to the old conversation.
    ASSERT_EQ(record->created.size(), 2u);
    for (const auto &options : record->created) {
        EXPECT_EQ(options.sessionKey, "ai_side_panel_chat");
        EXPECT_TRUE(options.keepSession);
        EXPECT_EQ(options.widgetMode, "dashboard");
        EXPECT_EQ(options.placeholder, "Ask about anything...");
    }
}

TEST_F(AiSidePanelTest, APendingWidgetIsAttachedOnceUntilANewConversation)
{
    auto controller = registry.find<HomePageController>();
    settle();
    AiSidePanel panel(controller, composer, {}, registry);
    // An id that matches no widget of the dashboard attaches nothing and stays pending.
    composer.setPendingWidgetAttachment(QStringLiteral("missing"));
    settle();
    EXPECT_TRUE(panel.attachments().empty());
    EXPECT_EQ(composer.pendingWidgetAttachment(), QStringLiteral("missing"));

    composer.setPendingWidgetAttachment(QStringLiteral("w1"));
    settle();
    // Taking a widget clears the pending id, which is how the panel marks it as handled.
    EXPECT_FALSE(composer.pendingWidgetAttachment());
    // The id last taken is left pending: the panel already holds it.
    composer.setPendingWidgetAttachment(QStringLiteral("w1"));
    settle();
    ASSERT_EQ(panel.attachments().size(), 1u);
    EXPECT_EQ(panel.attachments()[0].widgetName, "Distance");

    // A new conversation drops the attachments and forgets the id last taken. That is why w1 is
    // accepted again and the count is one, not two.
    panel.startNewConversation();
    composer.setPendingWidgetAttachment(QStringLiteral("w1"));
    settle();
    EXPECT_EQ(panel.attachments().size(), 1u);
    EXPECT_FALSE(composer.pendingWidgetAttachment());
    EXPECT_EQ(record->newConversations, 1);
    EXPECT_EQ(record->attachments.size(), 1u);
}

// Knows a single tool and answers nullopt for other names. Its handler returns an empty map, since
// the test needs the tool to exist and not to do anything.
class FakeToolRegistry final : public agent::AgentToolRegistry
{
public:
    std::optional<agent::ToolHandler> getTool(const QString &name) const override
    {
        if (name != agent::createOrUpdateDashboardWidgetTool)
            return std::nullopt;
        return [](agent::ToolMap) -> QCoro::Task<agent::ToolMap> { co_return agent::ToolMap{}; };
    }
};

TEST_F(AiSidePanelTest, OnlyTheRegisteredWidgetToolIsGated)
{
    auto controller = registry.find<HomePageController>();
    AiSidePanel without(controller, composer, {}, registry);
    EXPECT_FALSE(without.hasToolOverrides());

    registry.put<agent::AgentToolRegistry>(std::make_shared<FakeToolRegistry>());
    // The tool registry is looked up while a panel is constructed, so it has to be registered
    // first. The panel made above, before that, has no overrides.
    AiSidePanel with(controller, composer, {}, registry);
    ASSERT_EQ(record->overrides.size(), 1u);
    EXPECT_TRUE(record->overrides.contains(agent::createOrUpdateDashboardWidgetTool));
}

TEST_F(AiSidePanelTest, TheRegisteredCreatorAsADialogFloatsOverTheContextsWindow)
{
    HomePageController &home = start();
    // Without the assistant nothing is registered.
    registerHomeAiChatViews(registry);
    EXPECT_FALSE(registry.isRegistered<HomeAiChatViews>());
    tavrolo::testing::registerFakeAgent(registry);
    registerHomeAiChatViews(registry);
    QWidget window;
    window.resize(1200, 800);
    window.show();
    settle();
    const auto views = registry.find<HomeAiChatViews>();
    // For a dialog the creator returns null, as there is no widget for the caller to place. It
    // opens an overlay on the window that holds the context widget instead.
    EXPECT_EQ(views->widgetCreator(&window, {.key = "lane_0_section_0", .showInDialog = true}),
              nullptr);
    settle();
    EXPECT_TRUE(home.overlayManager.hasAiWidgetCreatorOverlay());
    EXPECT_NE(window.findChild<GenerateWidgetChatView *>(), nullptr);
    // Hiding goes through the controller's overlay manager, and the chat view is looked for again
    // after settle(), when it has to be gone from the window.
    home.overlayManager.hideAiWidgetCreatorOverlay();
    settle();
    EXPECT_EQ(window.findChild<GenerateWidgetChatView *>(), nullptr);
}

} // namespace
} // namespace tavrolo::home
