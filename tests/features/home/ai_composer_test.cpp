/*
 * Exercises the placement state of the AI chat, the confirmation that stands between a generated
 * widget and its writing, the geometry of the floating chat and the manager that keeps its
 * overlays. The gate tests mostly run through GateFixture, where two logs show how far a call got:
 * existsSeen grows when the user is asked, forwarded when the wrapped write handler runs. The
 * geometry tests are tables of plain inputs with expected boxes. The overlay test counts living
 * entries, so it sees both replacement and release.
 */
#include "features/agent/widget_generation.h"
#include "features/home/ai_chat_overlay_layout.h"
#include "features/home/ai_composer_notifier.h"
#include "features/home/gated_widget_creation.h"
#include "features/home/overlay_manager.h"
#include "home_controller_fixture.h"
#include "support/await_task.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavrolo::home {
namespace {

using agent::ToolMap;
using tavrolo::testing::awaitTask;
using widget_spec::TavroloWidgetSpecV2;

// Only id and title differ from the defaults, so "w1" yields the title "Title w1" that the
// cancellation test expects back as widget_name.
TavroloWidgetSpecV2 widgetNamed(const QString &id)
{
    return TavroloWidgetSpecV2{}.copyWith({.id = id, .title = QStringLiteral("Title ") + id});
}

TEST(AiComposerNotifier, NotifiesAsEachOperationPromises)
{
    AiComposerNotifier composer;
    QSignalSpy spy(&composer, &AiComposerNotifier::changed);

    // Setting Bottom on a fresh composer changes nothing, so no signal may go out.
    composer.setPosition(AiComposerPosition::Bottom);
    EXPECT_EQ(spy.count(), 0);
    // Overlay mode matters only for the side positions: at the bottom the toggle leaves the
    // position alone, yet it still notifies once.
    composer.toggleOverlayMode();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(composer.position(), AiComposerPosition::Bottom);

    composer.toggleSidePanel();
    EXPECT_EQ(composer.position(), AiComposerPosition::SideSplit);
    composer.toggleOverlayMode();
    EXPECT_EQ(composer.position(), AiComposerPosition::SideOverlay);
    composer.toggleOverlayMode();
    EXPECT_EQ(composer.position(), AiComposerPosition::SideSplit);
    // The composer is in SideSplit at this point, so it is moved to SideOverlay first to show that
    // toggling the side panel leads back to Bottom from there too.
    composer.setPosition(AiComposerPosition::SideOverlay);
    composer.toggleSidePanel();
    EXPECT_EQ(composer.position(), AiComposerPosition::Bottom);

    spy.clear();
    // Unlike an unchanged position, the same attachment set twice notifies twice; the clear then
    // brings the count to 3.
    composer.setPendingWidgetAttachment(QStringLiteral("w"));
    composer.setPendingWidgetAttachment(QStringLiteral("w"));
    EXPECT_EQ(spy.count(), 2);
    composer.clearPendingWidgetAttachment();
    EXPECT_EQ(spy.count(), 3);
    EXPECT_FALSE(composer.pendingWidgetAttachment());
}

/// Accepts maps that name a view and checks nothing else; "invalid" titles are refused.
class FakeValidator final : public agent::GeneratedWidgetValidator
{
public:
    agent::WidgetValidation validateGeneratedWidgetV2(const widget_spec::Json &map) const override
    {
        // value() falls back to an empty string when the title is absent, so such a map is
        // accepted here.
        if (map.value("title", std::string{}) == "invalid")
            return {false, QStringLiteral("presentation is missing")};
        return {true, {}};
    }
};

// Supplies what surrounds the gate: panel, stored dashboards, validator, the user's answer and the
// write handler. The callbacks it hands out capture this, so the fixture has to outlive the tasks
// that use them.
struct GateFixture
{
    QObject panel;
    std::shared_ptr<testing::FakeDashboardRepository> repository =
        std::make_shared<testing::FakeDashboardRepository>();
    // Arguments of each call that got past the gate; empty means that nothing was written.
    std::vector<ToolMap> forwarded;
    // One entry for each time the user was asked, telling whether the widget was already found in
    // a stored dashboard.
    std::vector<bool> existsSeen;
    // The user's decision and optional feedback; a test replaces it before call() to refuse.
    WidgetConfirmationResult answer{true, {}};

    // Each call makes a new validator but shares the panel and the repository, so a test can
    // change the stored rows or make loads fail between two calls.
    GatedWidgetCreationContext context()
    {
        return {&panel,
                repository,
                std::make_shared<FakeValidator>(),
                {[this](QPointer<QObject>,
                        bool exists,
                        TavroloWidgetSpecV2) -> QCoro::Task<WidgetConfirmationResult> {
                    existsSeen.push_back(exists);
                    // A copy: QCoro moves from a co_returned member, which would empty the fake.
                    auto copy = answer;
                    co_return copy;
                }}};
    }

    // Looks up the override by the tool's name and waits for its task, so both logs are complete
    // on return and the local overrides outlive the running coroutine. at() throws when no
    // override is registered under that name.
    ToolMap call(ToolMap arguments)
    {
        auto overrides = createAiSidePanelToolOverrides(
            context(), [this](ToolMap arguments) -> QCoro::Task<ToolMap> {
                forwarded.push_back(arguments);
                co_return ToolMap{{"success", true}, {"message", "written"}};
            });
        return awaitTask(overrides.at(agent::createOrUpdateDashboardWidgetTool)(arguments));
    }
};

TEST(GatedWidgetCreation, CancellingAnswersTheFeedbackAndWritesNothing)
{
    GateFixture gate;
    gate.answer = {false, QStringLiteral("x")};
    const auto result = gate.call({{"tavrolo_widget", widgetNamed("w1").toMap()}});

    EXPECT_TRUE(gate.forwarded.empty());
    EXPECT_EQ(result["success"], false);
    EXPECT_EQ(result["cancelled"], true);
    // Feedback is appended after a blank line; without any, as in the second call, the message
    // ends at "user".
    EXPECT_EQ(result["message"], "Widget creation cancelled by user.\n\nUser feedback: x");
    EXPECT_EQ(result["widget_id"], "w1");
    EXPECT_EQ(result["widget_name"], "Title w1");

    gate.answer = {false, std::nullopt};
    EXPECT_EQ(gate.call({{"tavrolo_widget", widgetNamed("w1").toMap()}})["message"],
              "Widget creation cancelled by user");
}

TEST(GatedWidgetCreation, AcceptingForwardsThePreviewedWidgetWithTheDashboardName)
{
    GateFixture gate;
    // The widget's fields are given directly, without the tavrolo_widget wrapper. The gate
    // forwards them wrapped, with dashboard_name beside the widget instead of in it; the stray key
    // vanishes because what is forwarded equals the map of the parsed widget.
    auto bare = widgetNamed("w1").toMap();
    bare["dashboard_name"] = "Main";
    bare["stray"] = "dropped by the reader";

    const auto result = gate.call(bare);

    EXPECT_EQ(result["message"], "written");
    // Has to stop the test on a wrong count, as the next lines index the first element.
    ASSERT_EQ(gate.forwarded.size(), 1u);
    const auto &arguments = gate.forwarded[0];
    EXPECT_EQ(arguments["dashboard_name"], "Main");
    EXPECT_EQ(arguments["tavrolo_widget"], widgetNamed("w1").toMap());
    EXPECT_FALSE(arguments["tavrolo_widget"].contains("dashboard_name"));
}

TEST(GatedWidgetCreation, AnUnusableWidgetAnswersARetryableFailure)
{
    struct Case
    {
        const char *name;
        ToolMap arguments;
        const char *error;
    };

    // These inputs fail before the user is asked. "missing" has neither the wrapper nor a complete
    // widget: a title alone is not enough, while the full map in the previous test is accepted
    // bare.
    const std::vector<Case> cases = {
        {"number",
         {{"tavrolo_widget", 5}},
         "Could not parse widget definition from tool arguments"},
        {"list",
         {{"tavrolo_widget", ToolMap::array()}},
         "Could not parse widget definition from tool arguments"},
        {"missing", {{"title", "t"}}, "Could not parse widget definition from tool arguments"},
        {"refused",
         {{"tavrolo_widget", {{"version", 2}, {"title", "invalid"}}}},
         "presentation is missing"},
        {"bad text", {{"tavrolo_widget", "{not json"}}, "Failed to parse widget definition: "},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        // A new fixture for each case starts with empty logs, so an earlier case cannot hide or
        // cause a failure.
        GateFixture gate;
        const auto result = gate.call(each.arguments);
        EXPECT_EQ(result["success"], false);
        EXPECT_EQ(result["retryable"], true);
        // Only the beginning is compared, since the message for bad text goes on after its fixed
        // prefix.
        EXPECT_TRUE(result["error"].get<std::string>().starts_with(each.error));
        EXPECT_TRUE(gate.existsSeen.empty());
        EXPECT_TRUE(gate.forwarded.empty());
    }
}

TEST(GatedWidgetCreation, AWidgetGivenAsJsonTextIsDecodedAndLookedUpInStoredDashboards)
{
    GateFixture gate;
    dashboard::Dashboard stored = testing::stored("Main", "Main");
    stored.widgets = {widgetNamed("w1")};
    gate.repository->rows = {stored};

    gate.call({{"tavrolo_widget", widgetNamed("w1").toMap().dump()}});
    gate.call({{"tavrolo_widget", widgetNamed("new").toMap()}});
    // A failed load does not stop the creation: w1 is treated as not existing and the user is
    // still asked. The three calls therefore record true, false, false.
    gate.repository->failLoads = true;
    gate.call({{"tavrolo_widget", widgetNamed("w1").toMap()}});

    EXPECT_EQ(gate.existsSeen, (std::vector<bool>{true, false, false}));
}

TEST(GatedWidgetCreation, WithoutConfirmationOrPanelNothingIsWritten)
{
    GateFixture gate;
    auto context = gate.context();
    // With no way to ask, the gate answers as if the user had cancelled instead of writing
    // unasked.
    context.confirmation = {};
    const auto handler = [&](ToolMap) -> QCoro::Task<ToolMap> {
        gate.forwarded.push_back({});
        co_return ToolMap{};
    };
    const ToolMap arguments = {{"tavrolo_widget", widgetNamed("w1").toMap()}};
    EXPECT_EQ(awaitTask(handleGatedWidgetCreation(arguments, context, handler))["cancelled"], true);

    // The confirmation is still empty here, so getting the context error shows that the panel is
    // checked first.
    context.context = nullptr;
    const auto gone = awaitTask(handleGatedWidgetCreation(arguments, context, handler));
    EXPECT_EQ(gone["error"], "Context no longer available");
    EXPECT_TRUE(gate.forwarded.empty());
}

TEST(CalculateOverlayPosition, PlacesTheChatBesideTheAnchor)
{
    struct Case
    {
        const char *name;
        AnchorDistances anchor;
        double windowHeight;
        // Distance from the window's right edge, then the top, then the distance from the left
        // edge; each case sets one side and leaves the other empty.
        OverlayPosition expected;
    };

    const double width = 1200;
    // Right of the anchor is tried first: 430 px are enough, 410 px are not. The chat then starts
    // 20 px past the anchor, at 1200 - 430 + 20 = 790. With 430 px only on the left, the same sum
    // counts from the right edge. Without room on either side it sits 20 px from the right edge. A
    // top of 800 in a 900 px window moves up to 530, which leaves 370 px; in a 380 px window that
    // would give 10, so the top is held at 20.
    const std::vector<Case> cases = {
        {"room on the right",
         {.left = 100, .top = 100, .right = 430},
         900,
         {std::nullopt, 100.0, 790.0}},
        {"room on the left",
         {.left = 430, .top = 100, .right = 410},
         900,
         {790.0, 100.0, std::nullopt}},
        {"no room", {.left = 410, .top = 100, .right = 410}, 900, {20.0, 100.0, std::nullopt}},
        {"near the bottom",
         {.left = 410, .top = 800, .right = 410},
         900,
         {20.0, 530.0, std::nullopt}},
        {"low window", {.left = 410, .top = 100, .right = 410}, 380, {20.0, 20.0, std::nullopt}},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(calculateOverlayPosition(each.anchor, width, each.windowHeight), each.expected);
    }
}

TEST(AiChatOverlayFrame, GivesTheChatWhatTheHeaderLeaves)
{
    // The creator's 500 px card loses 57 px to header, divider and gap, which leaves 443; the copy
    // card has no header and gives the chat all 360.
    EXPECT_EQ(chatMaxHeight(aiWidgetCreatorFrame()), 443);
    EXPECT_EQ(chatMaxHeight(copyWithAdditionsFrame(std::nullopt)), 360);
    // Without an anchor the card hangs from the top right corner, so the left distance has to stay
    // empty.
    const auto unanchored = copyWithAdditionsFrame(std::nullopt);
    EXPECT_EQ(unanchored.right, 20);
    EXPECT_EQ(unanchored.top, 20);
    EXPECT_FALSE(unanchored.left);
}

TEST(AiChatOverlayFrame, TheCardFollowsTheChatUpToItsMaximum)
{
    struct Case
    {
        const char *name;
        AiChatOverlayFrame frame;
        QSize window;
        int chatHeight;
        // Empty when the window is too narrow for a card: a width of 850 still gets one, 849 does
        // not.
        std::optional<QRect> expected;
    };

    // Both end at x = 500 in a 1200 px window: 300 from the right edge with a 400 px card gives
    // 1200 - 300 - 400, and 500 from the left edge is used as it is.
    const OverlayPosition leftOfAnchor{300.0, 140.0, std::nullopt};
    const OverlayPosition rightOfAnchor{std::nullopt, 60.0, 500.0};
    // Creator heights are capped at 500: a chat of 900 would need 57 + 900 + 12 = 969, while a
    // chat of 0 still gives 69. Copy cards take the chat's height alone, so 80 stays 80 and 900
    // becomes 360.
    const std::vector<Case> cases = {
        // 48 header + 1 divider + 8 gap, then the chat and its 12 px below.
        {"creator, short chat",
         aiWidgetCreatorFrame(),
         {1200, 800},
         100,
         QRect(780, 20, 400, 57 + 100 + 12)},
        {"creator, tall chat", aiWidgetCreatorFrame(), {1200, 800}, 900, QRect(780, 20, 400, 500)},
        {"copy, tall chat",
         copyWithAdditionsFrame(std::nullopt),
         {1200, 800},
         900,
         QRect(780, 20, 400, 360)},
        {"copy left of its anchor",
         copyWithAdditionsFrame(leftOfAnchor),
         {1200, 800},
         80,
         QRect(500, 140, 400, 80)},
        {"copy right of its anchor",
         copyWithAdditionsFrame(rightOfAnchor),
         {1200, 800},
         80,
         QRect(500, 60, 400, 80)},
        {"desktop threshold", aiWidgetCreatorFrame(), {850, 600}, 0, QRect(430, 20, 400, 69)},
        {"narrow window", aiWidgetCreatorFrame(), {849, 600}, 100, std::nullopt},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(aiChatOverlayCardBox(each.frame, each.window, each.chatHeight), each.expected);
    }
}

// Counts itself in while it lives, so the counter equals the number of overlays still held. The
// counter is kept by reference and must outlive the entries.
struct RecordingEntry final : AiChatOverlayEntry
{
    explicit RecordingEntry(int &alive)
        : m_alive(alive)
    {
        ++m_alive;
    }

    ~RecordingEntry() override { --m_alive; }

    int &m_alive;
};

TEST(OverlayManager, KeepsOneChatOfEachKindAndShowsCopiesOnDesktopWidths)
{
    OverlayManager manager;
    int alive = 0;
    std::vector<AiChatOverlayFrame> frames;
    std::function<void()> lastClose;
    // Plays the window's part: it keeps each frame and the newest close callback for the test, and
    // hands the entry over to the manager.
    const AiChatOverlayInserter insert = [&](const AiChatOverlayFrame &frame,
                                             std::function<void()> close) {
        frames.push_back(frame);
        lastClose = std::move(close);
        return std::make_unique<RecordingEntry>(alive);
    };

    // One pixel below the desktop width no entry is inserted, but the copy's state and its
    // coordinates are still stored.
    manager.showCopyWithAdditionsOverlay(849, 800, insert, 1, std::nullopt, 2, widgetNamed("a"));
    EXPECT_EQ(alive, 0);
    ASSERT_TRUE(manager.copyState());
    EXPECT_EQ(manager.copyState()->x, 1);
    EXPECT_EQ(manager.copyState()->y, 2);

    manager.showCopyWithAdditionsOverlay(850,
                                         800,
                                         insert,
                                         0,
                                         AnchorDistances{.left = 10, .top = 50, .right = 500},
                                         0,
                                         widgetNamed("a"));
    // A second copy replaces the first, so one entry lives on and the state names widget "b".
    manager.showCopyWithAdditionsOverlay(850, 800, insert, 0, std::nullopt, 0, widgetNamed("b"));
    EXPECT_EQ(alive, 1);
    // The anchor leaves 500 px on its right, so the card starts at 850 - 500 + 20 = 370.
    EXPECT_EQ(frames.at(0).left, 370);
    EXPECT_EQ(manager.copyState()->widget.id(), "b");

    // Asking twice still leaves a single creator chat; together with the copy that makes two
    // entries. The two kinds do not replace each other.
    manager.showAiWidgetCreatorOverlay(insert);
    manager.showAiWidgetCreatorOverlay(insert);
    EXPECT_EQ(alive, 2);
    lastClose();
    EXPECT_EQ(alive, 1);
    EXPECT_FALSE(manager.hasAiWidgetCreatorOverlay());

    manager.dispose();
    EXPECT_EQ(alive, 0);
    // After dispose() a request is ignored, so no attachment is left pending.
    manager.requestAiChatAttachment(widgetNamed("c"));
    EXPECT_FALSE(manager.pendingAiChatAttachment());
}

} // namespace
} // namespace tavrolo::home
