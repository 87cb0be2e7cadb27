/*
 * Drives the AI widget chats with simulated input and scripted answers, first as plain children of
 * a window and then as floating cards opened through an OverlayManager. A test queues an answer in
 * useCases, types into the composer, lets events settle and reads the outcome from widgets, toasts
 * or callbacks. To see a chat while it is busy, it sets hold before sending and calls release()
 * later. The fixture's window, registry and answer queue are new for each test.
 */
#include "screens/home/ui/ai_widget_chat_views.h"

#include "ai_widget_chat_fakes.h"
#include "common/ui_util.h"
#include "features/home/home_ai_chat_views.h"
#include "features/home/overlay_manager.h"
#include "navigation/command_entry_points.h"
#include "runtime/service_registry.h"
#include "screens/agent_chat/ui/agent_attachment_chip.h"
#include "screens/agent_chat/ui/agent_chat_input_widget.h"
#include "screens/agent_chat/ui/composer_box.h"
#include "screens/agent_chat/ui/composer_buttons.h"
#include "screens/agent_chat/ui/composer_text_field.h"
#include "screens/home/ui/ai_sweep_border.h"
#include "screens/home/ui/base_ai_chat_overlay.h"
#include "screens/home/ui/home_ai_chat_views_registration.h"
#include "support/event_turns.h"
#include "support/fake_agent.h"
#include "support/loopback_sign_in.h"
#include "support/themed_test.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::home {
namespace {

using tavrolo::testing::settleEvents;
using widget_spec::TavroloWidgetSpecV2;

// The title is derived from the id, so "w2" gives "w2 title", the text the attachment test looks
// for on the chip.
TavroloWidgetSpecV2 chatWidget(const QString &id)
{
    return TavroloWidgetSpecV2{}.copyWith({.id = id, .title = id + QStringLiteral(" title")});
}

// Collects toasts by object name anywhere below the window, so a comparison with a one-element
// list also proves that no second toast is showing.
QStringList toastTexts(QWidget *window)
{
    QStringList texts;
    for (auto *label : window->findChildren<QLabel *>(QStringLiteral("toast-message")))
        texts << label->text();
    return texts;
}

class AiWidgetChatViewsTest : public tavrolo::testing::ThemedTest
{
protected:
    AiWidgetChatViewsTest()
    {
        // One object is registered under both interfaces, so generating and copying draw on the
        // same answer queue and the same hold flag.
        registry.put<agent::GenerateWidgetUseCase>(useCases);
        registry.put<agent::CopyWidgetWithAdditionsUseCase>(useCases);
        window.resize(1200, 800);
        window.show();
    }

    // The destructor body runs before the members are destroyed, so the services are dropped while
    // the window still exists.
    ~AiWidgetChatViewsTest() override { registry.deleteAll(); }

    static void type(agent_chat::AgentChatInputWidget *composer, const QString &text)
    {
        // The draft is set directly, without key events, so this also works on a disabled
        // composer; send() then decides whether a request goes out.
        composer->setDraftText(text);
        composer->send();
        settleEvents();
    }

    /// The labels of the attachment chips the composer shows.
    static QStringList chipLabels(agent_chat::AgentChatInputWidget *composer)
    {
        QStringList labels;
        for (auto *chip : composer->findChildren<agent_chat::AgentAttachmentChip *>())
            labels << chip->labelText();
        return labels;
    }

    static bool spins(agent_chat::AgentChatInputWidget *composer)
    {
        return composer->findChild<agent_chat::ComposerSendButton *>()->isSpinning();
    }

    /// Presses the composer's attach chip.
    static void pressAttach(agent_chat::AgentChatInputWidget *composer)
    {
        auto *attach = composer->findChild<QWidget *>(QStringLiteral("agent_chat_attach"));
        // A failed ASSERT returns from this helper only; the calling test carries on with its next
        // line.
        ASSERT_NE(attach, nullptr);
        QTest::mouseClick(attach, Qt::LeftButton);
        settleEvents();
    }

    std::shared_ptr<testing::GatedWidgetUseCases> useCases =
        std::make_shared<testing::GatedWidgetUseCases>();
    runtime::ServiceRegistry registry;
    // Declared after the registry and so destroyed before it: chats parented to the window go
    // while the registry they were built with still exists.
    QWidget window;
};

// Takes one chat through a failed request and then a successful one, because the two treat the
// attachments differently: a failure keeps the chips for another try, a success clears them.
TEST_F(AiWidgetChatViewsTest, AFailedGenerationShowsWhyAndKeepsTheDescriptionAndTheAttachments)
{
    std::vector<TavroloWidgetSpecV2> generated;
    auto *chat = new GenerateWidgetChatView(
        registry,
        {.onWidgetGenerated = [&](TavroloWidgetSpecV2 widget) { generated.push_back(widget); },
         .widgetsForAttachment = {chatWidget("w1")}},
        {},
        &window);
    chat->show();
    chat->controller().attachWidget(chatWidget("w1"));
    settleEvents();
    // Taken before sending, to be compared with the chips that are left after the failure.
    const QStringList attached = chipLabels(chat->composer());
    ASSERT_EQ(attached.size(), 1);
    auto *text = chat->composer()->field();

    // Must be set before sending. Otherwise the answer would come while type() settles its events,
    // and the busy state could not be observed.
    useCases->hold = true;
    useCases->answers.push_back(common::Failure{agent::WidgetCreationFailure{"quota reached"}});
    type(chat->composer(), QStringLiteral("weekly distance"));
    // One request at a time: the composer is off and the border sweeps meanwhile.
    EXPECT_FALSE(text->isEnabled());
    EXPECT_TRUE(spins(chat->composer()));
    EXPECT_TRUE(chat->sweepBorder()->isActive());
    // A second send while the first waits must not reach the use case, so the count below stays at
    // 1.
    type(chat->composer(), QStringLiteral("again"));
    EXPECT_EQ(useCases->generateCalls.size(), 1u);
    EXPECT_EQ(useCases->generateCalls[0].attachments.size(), 1u);
    // The busy composer kept "again"; the user clears it before the answer comes.
    EXPECT_EQ(chat->composer()->draft(), QStringLiteral("again"));
    // Leaves the composer empty, so that the draft found after the failure can only be the
    // restored description and not the "again" typed meanwhile.
    chat->composer()->setDraftText({});

    // The failure queued above is delivered now; hold stays off, so the retry further down is
    // answered without another release().
    useCases->release();
    settleEvents(20);
    EXPECT_EQ(toastTexts(&window),
              QStringList{QStringLiteral("Failed to generate widget: quota reached")});
    EXPECT_TRUE(text->isEnabled());
    EXPECT_FALSE(spins(chat->composer()));
    EXPECT_FALSE(chat->sweepBorder()->isActive());
    EXPECT_EQ(chipLabels(chat->composer()), attached);
    // The description sent comes back to the emptied composer.
    EXPECT_EQ(chat->composer()->draft(), QStringLiteral("weekly distance"));

    useCases->answers.push_back(chatWidget("new"));
    type(chat->composer(), QStringLiteral("weekly distance"));
    settleEvents(20);
    ASSERT_EQ(generated.size(), 1u);
    EXPECT_EQ(generated[0].id(), "new");
    EXPECT_TRUE(chipLabels(chat->composer()).isEmpty());
}

// The same entry is picked twice to show that a duplicate is dropped: two picks of w2 leave one
// attachment, and w1 is never added.
TEST_F(AiWidgetChatViewsTest, TheSheetAttachesAWidgetOnceAndTheChipRemovesIt)
{
    auto *chat = new GenerateWidgetChatView(
        registry, {.widgetsForAttachment = {chatWidget("w1"), chatWidget("w2")}}, {}, &window);
    chat->show();
    auto *host = kit::OverlayHost::of(&window);
    // Opens the sheet afresh for each pick, since a pick closes it again; the surface count of 0
    // at the end confirms that before the next round.
    const auto pick = [&](const char *entry) {
        pressAttach(chat->composer());
        auto *row = host->findChild<QWidget *>(QString::fromLatin1(entry));
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row, Qt::LeftButton);
        settleEvents(10);
        EXPECT_EQ(host->surfaceCount(), 0);
    };
    pick("attach_widget_entry_w2");
    pick("attach_widget_entry_w2");
    ASSERT_EQ(chat->controller().attachments().size(), 1u);
    EXPECT_EQ(chat->controller().attachments()[0].widgetId, "w2");

    settleEvents();
    auto *chip = chat->composer()->findChild<agent_chat::AgentAttachmentChip *>();
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(chip->labelText().contains(QStringLiteral("w2 title")))
        << chip->labelText().toStdString();
    // mouseClick() takes a point local to the chip and would use the chip's centre if none were
    // given, so the close area is named explicitly.
    QTest::mouseClick(chip, Qt::LeftButton, {}, chip->closeRect().center());
    settleEvents();
    EXPECT_TRUE(chat->controller().attachments().empty());
}

// The empty parameters offer no widgets to attach, so the press opens no sheet and gives a toast
// instead.
TEST_F(AiWidgetChatViewsTest, WithoutWidgetsTheAttachButtonExplains)
{
    auto *chat = new GenerateWidgetChatView(registry, {}, {}, &window);
    chat->show();
    pressAttach(chat->composer());
    EXPECT_EQ(kit::OverlayHost::of(&window)->surfaceCount(), 0);
    EXPECT_EQ(
        toastTexts(&window),
        QStringList{QStringLiteral("No widgets available: Add widgets to the dashboard first.")});
}

// The close button is pressed while the copy is held back, and the press must not call onClose. In
// the end closes is 1 and not 2, so the early press is not added to the close that follows the
// created widget.
TEST_F(AiWidgetChatViewsTest, TheCopyChatsCloseButtonWaitsForTheCopy)
{
    int closes = 0;
    std::vector<TavroloWidgetSpecV2> created;
    auto *chat = new CopyWithAdditionsChatView(
        registry,
        {.sourceWidget = chatWidget("source"),
         .onWidgetCreated = [&](TavroloWidgetSpecV2 widget) { created.push_back(widget); },
         .onClose = [&] { ++closes; }},
        &window);
    chat->resize(400, 120);
    chat->show();
    // The copy chat works on its one source widget and has no attach chip.
    EXPECT_EQ(chat->composer()->findChild<QWidget *>("agent_chat_attach"), nullptr);

    useCases->hold = true;
    useCases->answers.push_back(chatWidget("copy"));
    type(chat->composer(), QStringLiteral("as a bar chart"));
    QTest::mouseClick(chat->closeButton(), Qt::LeftButton);
    EXPECT_EQ(closes, 0);
    // at() throws if no request was recorded, so a missing call fails the test here instead of
    // reading past the end.
    EXPECT_EQ(useCases->copyCalls.at(0).sourceWidget.id(), "source");

    useCases->release();
    settleEvents(20);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(closes, 1); // a created widget closes the chat
}

// The sweep border frames the composer's own box, whichever style the box has.
TEST_F(AiWidgetChatViewsTest, TheSweepBorderLiesOnTheComposersBox)
{
    for (const bool borderless : {false, true}) {
        SCOPED_TRACE(borderless ? "borderless" : "bordered");
        auto *chat =
            new GenerateWidgetChatView(registry, {}, {.useBorderlessStyle = borderless}, &window);
        chat->setGeometry(20, 20, 600, 140);
        chat->show();
        settleEvents();
        const QWidget *stroke = chat->sweepBorder()->findChild<QWidget *>("ai_sweep_stroke");
        ASSERT_NE(stroke, nullptr);
        const QWidget *box = chat->composer()->box();
        // A widget's position is relative to its own parent, so both rectangles are mapped to the
        // chat before they are compared.
        EXPECT_EQ(QRect(stroke->mapTo(chat, QPoint()), stroke->size()),
                  QRect(box->mapTo(chat, QPoint()), box->size()));
        // Deleted in each round, so the next style is tested in a window without the previous
        // chat.
        delete chat;
    }
}

// The composer offers its own attach chip unless it is docked, where the row beside the field
// already holds the attach button.
TEST_F(AiWidgetChatViewsTest, OnlyTheUndockedComposerOffersItsOwnAttachChip)
{
    for (const bool docked : {false, true}) {
        SCOPED_TRACE(docked ? "docked" : "undocked");
        // A chat counts as docked when trailingOverlayWidth has a value; the untouched style
        // leaves it unset.
        GenerateWidgetChatStyle style;
        if (docked)
            style.trailingOverlayWidth = 96.0;
        auto *chat = new GenerateWidgetChatView(registry, {}, style, &window);
        chat->show();
        settleEvents();
        EXPECT_EQ(chat->composer()->findChild<QWidget *>("agent_chat_attach") != nullptr, !docked);
        delete chat;
    }
}

// While no model can answer, "Set up a model" stands in the composer's place clear of the
// docked composer's buttons over the field's right end.
TEST_F(AiWidgetChatViewsTest, WithoutAModelTheSetUpButtonStandsClearOfTheDockedButtons)
{
    // Kept in a named variable so that it lives until the test ends; a temporary would be gone
    // after this line.
    const tavrolo::testing::WithoutSignInServer noServer;
    // The command registered under this entry point does nothing, so the test opens no settings
    // page.
    registry.put(std::make_shared<navigation::CommandEntryPoint>(navigation::CommandEntryPoint{
                     [](QWidget *, QStringList) -> QCoro::Task<void> { co_return; }}),
                 QString::fromLatin1(navigation::entry_points::aiProviderSettings));
    // With the chat 600 wide, the button's right edge may lie at 600 at most without an overlay,
    // and at 600 - 96 = 504 with one.
    for (const int overlay : {0, 96}) {
        SCOPED_TRACE(overlay);
        GenerateWidgetChatStyle style;
        if (overlay > 0)
            style.trailingOverlayWidth = overlay;
        auto *chat = new GenerateWidgetChatView(registry, {}, style, &window);
        chat->setGeometry(20, 20, 600, 80);
        chat->show();
        settleEvents();
        const auto *button = chat->findChild<QWidget *>(QStringLiteral("model_set_up_button"));
        ASSERT_NE(button, nullptr);
        // isVisibleTo() asks whether the button would show along with the chat, so the state of
        // the windows around it does not matter.
        EXPECT_TRUE(button->isVisibleTo(chat));
        EXPECT_LE(button->mapTo(chat, QPoint(button->width(), 0)).x(), chat->width() - overlay);
        delete chat;
    }
}

// The docked composer of the home page names the enabled integrations and, with none, its chip
// leads to the integrations page.
TEST_F(AiWidgetChatViewsTest, TheDockedRequestsIntegrationsChipReachesTheComposer)
{
    // The agent has to be registered first: without it registerHomeAiChatViews() registers
    // nothing, and the find() below would have no views to return.
    tavrolo::testing::registerFakeAgent(registry);
    registerHomeAiChatViews(registry);
    int pressed = 0;
    AiWidgetCreatorRequest request;
    request.useBorderlessStyle = true;
    request.showIntegrationsChipWhenEmpty = true;
    // An explicitly empty list stands for no enabled integrations, the case in which a press on
    // the chip calls the callback set next.
    request.integrationsChipOverride = std::vector<QString>{};
    request.onIntegrationsChipPressedWhenEmpty = [&pressed] { ++pressed; };
    auto *chat = qobject_cast<GenerateWidgetChatView *>(
        registry.find<HomeAiChatViews>()->widgetCreator(&window, request));
    ASSERT_NE(chat, nullptr);
    chat->show();
    settleEvents();
    auto *chip = chat->composer()->findChild<QWidget *>("agent_chat_integrations_chip");
    ASSERT_NE(chip, nullptr);
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_EQ(pressed, 1);

    // The same request is reused with one name in the list; it has to arrive in the composer's
    // options, there as a QStringList.
    request.integrationsChipOverride = std::vector<QString>{QStringLiteral("garmin")};
    auto *named = qobject_cast<GenerateWidgetChatView *>(
        registry.find<HomeAiChatViews>()->widgetCreator(&window, request));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->composer()->options().integrationsChipOverride,
              QStringList{QStringLiteral("garmin")});
}

/// The window-level behaviour of the floating chats, through the manager as the home page
/// drives it.
class FloatingAiChatTest : public AiWidgetChatViewsTest
{
protected:
    // The setting is not held by the fixture and would outlast it, so the destructor switches it
    // back for the tests that follow.
    FloatingAiChatTest() { common::setReduceMotion(true); }

    ~FloatingAiChatTest() override
    {
        // This body runs before the base destructor and before the window is destroyed, so the
        // manager lets go of its overlays while window and registry still exist.
        manager.dispose();
        common::setReduceMotion(false);
    }

    // The close function handed in becomes the chat's onClose, so the chat's own close button
    // takes its card off the window through the inserter.
    AiChatOverlayInserter inserter()
    {
        return makeAiChatOverlayInserter(&window, [this](std::function<void()> close) -> QWidget * {
            return new CopyWithAdditionsChatView(
                registry, {.sourceWidget = chatWidget("source"), .onClose = std::move(close)});
        });
    }

    // The id goes to the manager only; the chat itself is built from "source" each time.
    // copyState() therefore tells which of several opened chats is current.
    void showCopy(const QString &id)
    {
        manager.showCopyWithAdditionsOverlay(
            window.width(), window.height(), inserter(), 0, std::nullopt, 0, chatWidget(id));
        settleEvents(10);
    }

    // Searched anew on each call, so the result reflects the cards present now; a pointer from an
    // earlier call may belong to a card that has since been removed.
    [[nodiscard]] QList<BaseAiChatOverlay *> cards()
    {
        return kit::OverlayHost::of(&window)->findChildren<BaseAiChatOverlay *>();
    }

    OverlayManager manager;
};

TEST_F(FloatingAiChatTest, TheCreatorFloatsAtTheTopRightAndABarrierTapClosesIt)
{
    manager.showAiWidgetCreatorOverlay(makeAiChatOverlayInserter(
        &window, [this](auto) -> QWidget * { return new GenerateWidgetChatView(registry, {}); }));
    settleEvents(10);
    ASSERT_EQ(cards().size(), 1);
    auto *card = cards()[0];
    // In the 1200 px wide window a left edge at 780 leaves 420 px for the card and the gap to its
    // right.
    EXPECT_EQ(card->geometry().topLeft(), QPoint(780, 20));
    EXPECT_NE(card->findChild<QWidget *>("ai_chat_overlay_header"), nullptr);
    EXPECT_LE(card->height(), 500);

    // The card's parent serves as the barrier. The point (100, 600) is outside the card, which
    // starts at x = 780 and ends no lower than 20 + 500 = 520.
    QTest::mouseClick(card->parentWidget(), Qt::LeftButton, {}, QPoint(100, 600));
    settleEvents(10);
    EXPECT_FALSE(manager.hasAiWidgetCreatorOverlay());
    EXPECT_TRUE(cards().empty());
}

TEST_F(FloatingAiChatTest, ASecondCopyChatReplacesTheFirstAndKeepsItsCopy)
{
    showCopy("a");
    showCopy("b");
    ASSERT_EQ(cards().size(), 1);
    // Unlike the creator, the copy chat floats without the overlay's header and brings its own
    // close button, which is pressed below.
    EXPECT_EQ(cards()[0]->findChild<QWidget *>("ai_chat_overlay_header"), nullptr);
    // The first chat's late removal does not close the second.
    ASSERT_TRUE(manager.hasCopyOverlay());
    ASSERT_TRUE(manager.copyState());
    EXPECT_EQ(manager.copyState()->widget.id(), "b");

    QTest::mouseClick(cards()[0]->findChild<QWidget *>("copy_with_additions_close"),
                      Qt::LeftButton);
    settleEvents(10);
    // The button must clear the manager's state as well as the card, or the manager would still
    // report a copy chat that is no longer there.
    EXPECT_FALSE(manager.copyState());
    EXPECT_TRUE(cards().empty());
}

// Closes chat "a" while its copy is still running, opens "b" and only then lets the answer
// through. The copy must still be delivered, but the close that follows a created widget must not
// reach the card of "b".
TEST_F(FloatingAiChatTest, ALateCopyResultDoesNotCloseTheNextCopyChat)
{
    std::vector<TavroloWidgetSpecV2> created;
    // Does the same as inserter() but also records the created widget, which is the only way to
    // see a result whose chat has been closed.
    const auto insert = makeAiChatOverlayInserter(&window, [&](std::function<void()> close) {
        auto *chat = new CopyWithAdditionsChatView(
            registry,
            {.sourceWidget = chatWidget("source"),
             .onWidgetCreated = [&](TavroloWidgetSpecV2 widget) { created.push_back(widget); },
             .onClose = std::move(close)});
        return static_cast<QWidget *>(chat);
    });
    const auto open = [&](const QString &id) {
        manager.showCopyWithAdditionsOverlay(
            window.width(), window.height(), insert, 0, std::nullopt, 0, chatWidget(id));
        settleEvents(10);
    };
    open("a");
    useCases->hold = true;
    useCases->answers.push_back(chatWidget("copy of a"));
    type(cards().at(0)->findChild<agent_chat::AgentChatInputWidget *>(), QStringLiteral("as bars"));

    // A tap beside it closes it while the copy runs; the next chat opens.
    QTest::mouseClick(cards().at(0)->parentWidget(), Qt::LeftButton, {}, QPoint(100, 600));
    settleEvents(10);
    // The request of "a" is still waiting at the gate here, so two chats overlap: one closed with
    // an answer due, one open and idle.
    open("b");
    useCases->release();
    settleEvents(20);
    ASSERT_EQ(created.size(), 1u); // still delivered
    ASSERT_TRUE(manager.copyState());
    EXPECT_EQ(manager.copyState()->widget.id(), "b");
    EXPECT_EQ(cards().size(), 1);
}

TEST_F(FloatingAiChatTest, ANarrowWindowClosesTheChat)
{
    showCopy("a");
    ASSERT_EQ(cards().size(), 1);
    // The chat was opened at a width of 1200; the resize alone has to close it, with no tap and no
    // call to the manager, and to clear the copy state too.
    window.resize(849, 800);
    settleEvents(10);
    EXPECT_FALSE(manager.hasCopyOverlay());
    EXPECT_FALSE(manager.copyState());
    EXPECT_TRUE(cards().empty());
}

TEST_F(AiWidgetChatViewsTest, TheRegisteredCreatorHandsTheGeneratedWidgetToThePage)
{
    // Without the assistant nothing is registered.
    registerHomeAiChatViews(registry);
    EXPECT_FALSE(registry.isRegistered<HomeAiChatViews>());
    // The same registration call is repeated once the agent exists, and only this time does it
    // take effect.
    tavrolo::testing::registerFakeAgent(registry);
    registerHomeAiChatViews(registry);
    const auto views = registry.find<HomeAiChatViews>();
    ASSERT_TRUE(views->widgetCreator);
    ASSERT_TRUE(views->showCopyChat);
    std::vector<TavroloWidgetSpecV2> placed;
    AiWidgetCreatorRequest request{
        .key = QStringLiteral("lane_0_section_0"),
        .onWidgetGenerated = [&placed](TavroloWidgetSpecV2 widget) -> QCoro::Task<void> {
            // The coroutine never suspends, and a QCoro task starts running when it is called, so
            // the widget is in placed as soon as the callback returns.
            placed.push_back(widget);
            co_return;
        }};
    auto *chat = qobject_cast<GenerateWidgetChatView *>(views->widgetCreator(&window, request));
    ASSERT_NE(chat, nullptr);
    chat->show();
    // Queued before typing and with hold off, so the events settled inside type() are enough for
    // the answer to arrive.
    useCases->answers.push_back(chatWidget("new"));
    type(chat->composer(), QStringLiteral("weekly distance"));
    ASSERT_EQ(placed.size(), 1U);
    EXPECT_EQ(placed.front().id(), QStringLiteral("new"));

    // As a floating chat it needs the home page's controller; without one nothing opens.
    request.showInDialog = true;
    EXPECT_EQ(views->widgetCreator(&window, request), nullptr);
}

} // namespace
} // namespace tavrolo::home
