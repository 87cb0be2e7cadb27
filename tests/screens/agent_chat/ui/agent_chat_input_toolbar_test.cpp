/*
 * Checks the row of chips and buttons around the composer's field: which ones stand there, in what
 * order and at what distance, and how they react to taps. Tests pass options to a composer, find
 * its parts by object name and then change the options, the window's width, the focus or the
 * registered services. Width matters throughout, since a narrow window collapses the toolbar and
 * draws the chips in another form. Animated or loaded results are awaited with a condition, while
 * the rest is checked at once.
 */
#include "features/settings/settings_notifier.h"
#include "screens/agent_chat/ui/composer_box.h"
#include "screens/agent_chat/ui/composer_buttons.h"
#include "screens/agent_chat/ui/data_info_chip.h"
#include "screens/agent_chat/ui/mobile_composer_toolbar_reveal.h"
#include "tests/features/search/search_fixture.h"
#include "tests/screens/agent_chat/ui/composer_fixture.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QEnterEvent>
#include <QLabel>
#include <QPointer>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

using tavrolo::testing::waitFor;

// The name is the same for each id, so tests tell these attachments apart by id.
AgentAttachment session(const char *id)
{
    return TrainingSessionTemplateAttachment{.templateId = QString::fromUtf8(id),
                                             .templateName = QStringLiteral("Threshold")};
}

class ComposerToolbarTest : public composer_test::ComposerFixture
{
protected:
    // At 700 wide the composer takes its narrow form. The events are run so that the change has
    // reached the composer before the caller goes on; called before a composer is made, it makes
    // that one start narrow.
    void narrowWindow()
    {
        window.resize(700, 400);
        QApplication::processEvents();
    }

    [[nodiscard]] DataInfoChip *integrationsChip() const
    {
        // Looked up anew on each call, because a change of options can replace the chip and leave
        // a kept pointer dangling.
        return child<DataInfoChip>("agent_chat_integrations_chip");
    }
};

TEST_F(ComposerToolbarTest, ABareComposerHoldsOnlyTheSendSlotAndTheCancelButtonWhileLoading)
{
    makeComposer({});
    EXPECT_TRUE(chipNames().isEmpty());
    EXPECT_FALSE(child("agent_chat_cancel")->isVisible());
    const QWidget *slot = child("agent_chat_input_send_slot");
    // The gap is the box's width less the slot's left edge and its width: a slot 40 wide at x 552
    // in a box 600 wide leaves 8.
    EXPECT_EQ(composer->box()->width() - slot->mapTo(composer->box(), QPoint(0, 0)).x()
                  - slot->width(),
              8)
        << "the send slot stands at the right end, 8 in";

    makeComposer({.onCancel = [] {}, .isLoading = true, .showSendSpinner = true});
    EXPECT_TRUE(chipNames().isEmpty());
    EXPECT_TRUE(child("agent_chat_cancel")->isVisible());
    const auto *send = child<ComposerSendButton>("agent_chat_send");
    EXPECT_TRUE(send->isSpinning());
    EXPECT_FALSE(send->isActive()) << "the button is inactive while the answer streams";
    const QWidget *cancel = child("agent_chat_cancel");
    const QWidget *sendSlot = child("agent_chat_input_send_slot");
    // The two buttons need not share a parent, so the slot's left edge and the cancel button's
    // right edge are both mapped to the composer before they are subtracted.
    EXPECT_EQ(sendSlot->mapTo(composer, QPoint(0, 0)).x()
                  - cancel->mapTo(composer, QPoint(cancel->width(), 0)).x(),
              8)
        << "the cancel button stands 8 left of the send slot";
}

TEST_F(ComposerToolbarTest, ChipsStandInOrderWithTheirCountsAndTheHostsAttachments)
{
    AgentChatInputOptions options;
    options.onShowAttachmentDialog = [] {};
    // The host's own list of integrations, which the chip then counts in place of what is stored.
    options.integrationsChipOverride = QStringList{"oura", "polar", "garmin"};
    options.attachments = {session("a1"), session("a2")};
    // A factory, not a widget: the composer calls it when it needs the extra widget.
    options.toolbarExtra = [] {
        auto *extra = new QLabel(QStringLiteral("extra"));
        extra->setObjectName(QStringLiteral("host_extra"));
        return extra;
    };
    makeComposer(options);
    // The host's extra widget stands between the attach chip and the data chips, and the
    // attachments come last, one chip each.
    EXPECT_EQ(chipNames(),
              (QStringList{"agent_chat_attach",
                           "host_extra",
                           "agent_chat_integrations_chip",
                           "agent_chat_attachment_chip",
                           "agent_chat_attachment_chip"}));
    ASSERT_NE(integrationsChip(), nullptr);
    EXPECT_TRUE(integrationsChip()->isVisible());
    // QRect's right() is the last pixel inside, one less than left plus width, hence the further
    // 1. A chip from 0 to 31 and a neighbour at 40 give 40 - 31 - 1 = 8.
    EXPECT_EQ(child("host_extra")->x() - child("agent_chat_attach")->geometry().right() - 1, 8);
    EXPECT_EQ(integrationsChip()->labelText(), QStringLiteral("3 integrations"));
    EXPECT_EQ(integrationsChip()->cardTitle(), QStringLiteral("You have data from 3 integrations"));

    // The same composer gets new options here, so its chips must be taken away and made again in a
    // row that is already on screen.
    options.integrationsChipOverride = QStringList{"garmin"};
    options.attachments.clear();
    options.toolbarExtra = {};
    composer->setOptions(options);
    ASSERT_NE(integrationsChip(), nullptr);
    EXPECT_TRUE(integrationsChip()->isVisible()) << "a chip made again shows in the shown row";
    EXPECT_EQ(integrationsChip()->labelText(), QStringLiteral("1 integration"));

    // An empty override hides the chip unless the host wants it anyway.
    options.integrationsChipOverride = QStringList{};
    // An empty list is still an override, unlike a missing one: it says that there are no
    // integrations.
    composer->setOptions(options);
    EXPECT_EQ(chipNames(), QStringList{"agent_chat_attach"});
    int pressedEmpty = 0;
    options.showIntegrationsChipWhenEmpty = true;
    options.onIntegrationsChipPressedWhenEmpty = [&pressedEmpty] { ++pressedEmpty; };
    composer->setOptions(options);
    ASSERT_NE(integrationsChip(), nullptr);
    EXPECT_EQ(integrationsChip()->labelText(), QStringLiteral("0 integrations"));
    // With nothing to list, the tap goes to the host's callback and does not open the card.
    QTest::mouseClick(integrationsChip(), Qt::LeftButton);
    EXPECT_EQ(pressedEmpty, 1);
    EXPECT_FALSE(integrationsChip()->isCardVisible()) << "an empty list has no card";
}

TEST_F(ComposerToolbarTest, AnAttachmentChipsTooltipShowsTheItemsNameAsWritten)
{
    // The name looks like markup on purpose. Put into the tooltip unescaped, the tags would be
    // read as bold text and vanish, and the ampersand could be misread.
    const QString name = QStringLiteral("<b>Threshold</b> & hills");
    makeComposer({.attachments = {TrainingSessionTemplateAttachment{.templateId = "t1",
                                                                    .templateName = name}}});
    const QWidget *chip = child("agent_chat_attachment_chip");
    ASSERT_NE(chip, nullptr);
    QTextDocument shown;
    // Reads the tooltip as rich text and takes back the plain text, which is what a user would
    // see.
    shown.setHtml(chip->toolTip());
    EXPECT_TRUE(shown.toPlainText().contains(name)) << shown.toPlainText().toStdString();
}

TEST_F(ComposerToolbarTest, TheAutoApprovalIndicatorFollowsTheRegisteredSetting)
{
    makeComposer({});
    EXPECT_FALSE(chipNames().contains("agent_chat_auto_approval")) << "no settings, no chip";

    auto notifier = std::make_shared<settings::SettingsNotifier>(
        settings::SettingsModel::fromMap({{"allowAiToolCallsByDefault", false}}), nullptr);
    // The composer finds the setting through the registry, so the notifier is registered before
    // the next composer is made.
    services.put(notifier);
    makeComposer({});
    EXPECT_FALSE(chipNames().contains("agent_chat_auto_approval"));

    // No new composer is made from here on: the chip has to come and go through the notifier's
    // change signal alone.
    notifier->updateSettings(
        settings::SettingsModel::fromMap({{"allowAiToolCallsByDefault", true}}));
    EXPECT_EQ(chipNames(), QStringList{"agent_chat_auto_approval"});
    QTest::mouseClick(child("agent_chat_auto_approval"), Qt::LeftButton);
    EXPECT_EQ(chipNames(), QStringList{"agent_chat_auto_approval"}) << "a tap does nothing";

    notifier->updateSettings(
        settings::SettingsModel::fromMap({{"allowAiToolCallsByDefault", false}}));
    EXPECT_TRUE(chipNames().isEmpty());
}

TEST_F(ComposerToolbarTest, TheStoredSportTypesAreCountedOnceLoaded)
{
    // Three sessions of two sports, so a count of 2 shows that sport types are counted, not
    // sessions.
    global_search::testing::SearchStore store;
    store.session(QStringLiteral("r1"), QStringLiteral("running"), std::nullopt);
    store.session(QStringLiteral("c1"), QStringLiteral("cycling"), std::nullopt);
    store.session(QStringLiteral("r2"), QStringLiteral("running"), std::nullopt);
    services.put(store.database);
    // The override covers the integrations alone; the sport types are still read from the store.
    makeComposer({.integrationsChipOverride = QStringList{}});
    // The store is read in the background, so the test waits for the result before it looks at the
    // chip.
    ASSERT_TRUE(waitFor([&] { return !composer->loadedSportTypes().isEmpty(); }));
    // "running" was stored first and twice, yet it appears once and after "cycling".
    EXPECT_EQ(composer->loadedSportTypes(), (QStringList{"cycling", "running"}));
    EXPECT_TRUE(composer->loadedIntegrations().isEmpty()) << "the host's list stands";
    const auto *chip = child<DataInfoChip>("agent_chat_sport_types_chip");
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->labelText(), QStringLiteral("2 types"));
    EXPECT_EQ(chip->cardTitle(), QStringLiteral("You have sessions with 2 types"));
}

// The stored data's counts arrive after the composer shows, maybe while the user has the picker
// open under the attach chip: the picker stays, the chip keeps its place before the new chips.
TEST_F(ComposerToolbarTest, APickerOpenUnderTheAttachChipStaysWhenTheDataCountsArrive)
{
    AgentChatInputOptions options;
    // Keeps the integrations chip out of the row, so that the sport types chip is the one that
    // arrives.
    options.integrationsChipOverride = QStringList{};
    options.onAttachmentsSelected = [](const std::vector<AgentAttachment> &) {};
    options.openAttachmentPopup = [](QWidget *chip,
                                     std::function<void(std::vector<AgentAttachment>)>) {
        // The picker is anchored to the chip it was opened from, so the chip must outlive the
        // refresh of the row.
        kit::OverlayHost::of(chip)->open(
            new QLabel(QStringLiteral("picker")),
            {.place = [](const kit::PlacementInput &) { return QRect(0, 0, 100, 40); },
             .anchor = chip});
    };
    makeComposer(options);
    // A guarded pointer turns null when its chip is deleted, so the comparisons below cannot
    // mistake a new chip for the old one.
    const QPointer<QWidget> chip = child("agent_chat_attach");
    ASSERT_NE(chip, nullptr);
    QTest::mouseClick(chip, Qt::LeftButton);
    auto *host = kit::OverlayHost::of(&window);
    ASSERT_EQ(host->surfaceCount(), 1);

    // Hands over the counts directly, as if loading had just finished: no integrations and two
    // sport types.
    composer->applyDataInfo({}, {QStringLiteral("cycling"), QStringLiteral("running")});
    // Deletions put off with deleteLater are carried out now. Without this, a chip marked for
    // deletion would still look alive in the checks below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(host->surfaceCount(), 1) << "the picker is still open";
    EXPECT_EQ(child("agent_chat_attach"), chip.data());
    EXPECT_EQ(chipNames(), (QStringList{"agent_chat_attach", "agent_chat_sport_types_chip"}));

    // A narrow window draws the chip in its other form: made anew.
    host->dismissAll();
    narrowWindow();
    // The old chip may be deleted already or merely taken out of the group while it waits for
    // deletion; both count as replaced.
    EXPECT_TRUE(chip.isNull() || chip->parent() != composer->chipGroup());
    ASSERT_NE(child("agent_chat_attach"), nullptr);
    EXPECT_EQ(chipNames().front(), QStringLiteral("agent_chat_attach"));
}

TEST_F(ComposerToolbarTest, AWideAttachChipOpensThePopupAndANarrowOneAsksTheHost)
{
    int dialogs = 0;
    std::vector<AgentAttachment> selected;
    AgentChatInputOptions options;
    options.onShowAttachmentDialog = [&dialogs] { ++dialogs; };
    options.onAttachmentsSelected = [&selected](const std::vector<AgentAttachment> &picked) {
        selected = picked;
    };
    // Keeps the callback the composer hands to the popup, so that the test can choose an item
    // later, as a real picker would.
    std::function<void(std::vector<AgentAttachment>)> pick;
    QWidget *popupAnchor = nullptr;
    options.openAttachmentPopup = [&](QWidget *chip,
                                      std::function<void(std::vector<AgentAttachment>)> on) {
        popupAnchor = chip;
        pick = std::move(on);
    };
    makeComposer(options);
    QTest::mouseClick(child("agent_chat_attach"), Qt::LeftButton);
    EXPECT_EQ(popupAnchor, child("agent_chat_attach")) << "the popup hangs under the chip";
    EXPECT_EQ(dialogs, 0);
    ASSERT_TRUE(pick);
    // Calling it stands for the user's choice; the composer must pass the items on to
    // onAttachmentsSelected.
    pick({session("p1")});
    ASSERT_EQ(selected.size(), 1U);
    EXPECT_EQ(selected[0].id(), QStringLiteral("p1"));

    narrowWindow();
    // The chip is looked up again because narrowing has replaced it. The same tap now calls the
    // dialog callback and no longer the popup.
    QTest::mouseClick(child("agent_chat_attach"), Qt::LeftButton);
    EXPECT_EQ(dialogs, 1);

    // Narrow with only the popup's callback: the chip shows, a tap does nothing.
    options.onShowAttachmentDialog = {};
    composer->setOptions(options);
    ASSERT_NE(child("agent_chat_attach"), nullptr);
    QTest::mouseClick(child("agent_chat_attach"), Qt::LeftButton);
    // Still 1 from the tap before, so the removed callback was not called again.
    EXPECT_EQ(dialogs, 1);
}

TEST_F(ComposerToolbarTest, TheNarrowToolbarExpandsWithFocusAndStaysOpenForAnAttachment)
{
    // Narrowed before the composer is made, so that it starts collapsed and has no animation to
    // wait for.
    narrowWindow();
    makeComposer(
        {.onShowAttachmentDialog = [] {}, .integrationsChipOverride = QStringList{"garmin"}});
    MobileComposerToolbarReveal *reveal = composer->toolbarReveal();
    EXPECT_TRUE(composer->isToolbarCollapsed());
    EXPECT_EQ(reveal->value(), 0);
    // isVisibleTo asks whether the chip would show if the composer did, so the answer depends on
    // the toolbar and not on the window.
    EXPECT_FALSE(child("agent_chat_attach")->isVisibleTo(composer));

    // A scrolling text field receives its mouse events on the viewport, so the click has to go
    // there to give it the focus.
    QTest::mouseClick(composer->field()->viewport(), Qt::LeftButton);
    EXPECT_FALSE(composer->isToolbarCollapsed());
    EXPECT_TRUE(composer->box()->isBreathing());
    // The value may reach its end a moment before the animation stops, so both are awaited.
    ASSERT_TRUE(waitFor([&] { return reveal->value() == 1 && !reveal->isAnimating(); }));
    EXPECT_TRUE(child("agent_chat_attach")->isVisibleTo(composer));
    EXPECT_EQ(integrationsChip()->x() - child("agent_chat_attach")->geometry().right() - 1, 6)
        << "narrow chips stand 6 apart";
    EXPECT_TRUE(waitFor([&] { return composer->box()->ringValue() == 1; }));
    // The glow lies under the box, in what holds the composer, reaching past its padding.
    const QWidget *shadow = window.findChild<QWidget *>(QStringLiteral("surface-shadow"));
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->parentWidget(), &window);
    EXPECT_TRUE(shadow->isVisible());
    const QRect box(composer->box()->mapTo(&window, QPoint(0, 0)), composer->box()->size());
    // The glow must cover at least 16 on each side of the box, 8 above it and 24 below.
    EXPECT_TRUE(shadow->geometry().contains(box.adjusted(-16, -8, 16, 24)));

    composer->field()->clearFocus();
    EXPECT_TRUE(composer->isToolbarCollapsed());
    EXPECT_FALSE(composer->box()->isBreathing());
    ASSERT_TRUE(waitFor([&] { return reveal->value() == 0 && !reveal->isAnimating(); }));
    EXPECT_FALSE(child("agent_chat_attach")->isVisibleTo(composer));
    // The shadow fades out after the focus is lost, and it counts as gone when the frame holds
    // none.
    EXPECT_TRUE(waitFor([&] { return !composer->box()->frame().shadow.has_value(); }));

    // No click this time: an attachment keeps the toolbar open without focus, so that its chip
    // stays in view.
    makeComposer({.attachments = {session("a1")}, .onShowAttachmentDialog = [] {}});
    EXPECT_FALSE(composer->isToolbarCollapsed());
    EXPECT_EQ(composer->toolbarReveal()->value(), 1) << "created expanded, shown at once";
}

// A composer held tight by its host: the glow is drawn further out, where no edge cuts it.
TEST_F(ComposerToolbarTest, TheGlowLivesInTheNearestHolderWithRoomForIt)
{
    // The page fills the window while the inner holder is exactly as large as the composer, which
    // leaves no room for a glow there.
    auto *page = new QWidget(&window);
    page->setGeometry(0, 0, window.width(), window.height());
    auto *tight = new QWidget(page);
    tight->setGeometry(40, 100, 600, 160);
    AgentChatInputOptions options;
    options.services = &services;
    // Made directly and not through makeComposer, because it needs another parent; the services
    // are therefore passed by hand.
    auto *held = new AgentChatInputWidget(std::move(options), nullptr, tight);
    held->setGeometry(0, 0, 600, 160);
    page->show();
    QApplication::processEvents();

    QTest::mouseClick(held->field()->viewport(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return held->box()->ringValue() == 1; }));
    const QWidget *shadow = page->findChild<QWidget *>(QStringLiteral("surface-shadow"));
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->parentWidget(), page);
    EXPECT_TRUE(page->rect().contains(shadow->geometry()));
    // Takes the inner holder, this composer and its glow along, before the fixture's window is
    // torn down.
    delete page;
}

TEST_F(ComposerToolbarTest, ACollapsedNarrowComposerShowsItsCancelButtonInsideTheField)
{
    narrowWindow();
    int cancelled = 0;
    // There is no focus and no attachment, so the toolbar stays collapsed and the cancel button in
    // it is out of reach.
    makeComposer({.onCancel = [&cancelled] { ++cancelled; }, .isLoading = true});
    auto *inField = child<QAbstractButton>("agent_chat_cancel_in_field");
    ASSERT_NE(inField, nullptr);
    EXPECT_TRUE(inField->isVisible());
    const QRect field = composer->field()->geometry();
    EXPECT_EQ(field.right() - inField->geometry().right(), 14);
    // The centre of a rectangle is rounded to whole pixels, so an odd and an even height can
    // differ by 1.
    EXPECT_NEAR(inField->geometry().center().y(), field.center().y(), 1);
    inField->click();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(AgentChatInputWidget::composerOuterInset(composer), 12);

    // Wide again: the toolbar shows its own cancel button, the one in the field goes, and the
    // inset falls from 12 to 8.
    window.resize(1000, 400);
    QApplication::processEvents();
    EXPECT_FALSE(inField->isVisible());
    EXPECT_TRUE(child("agent_chat_cancel")->isVisible());
    EXPECT_EQ(AgentChatInputWidget::composerOuterInset(composer), 8);
}

TEST_F(ComposerToolbarTest, AHostsTrailingOverlayTakesThePlaceOfTheInFieldCancelButton)
{
    narrowWindow();
    AgentChatInputOptions options;
    // Cancel and loading are set as in a case that would show the in-field button, so its absence
    // is due to the overlay.
    options.onCancel = [] {};
    options.isLoading = true;
    options.trailingOverlayWidth = 40;
    options.trailingOverlay = [] {
        auto *overlay = new QLabel(QStringLiteral("mic"));
        overlay->setObjectName(QStringLiteral("host_trailing"));
        return overlay;
    };
    makeComposer(options);
    QWidget *overlay = child("host_trailing");
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_FALSE(child("agent_chat_cancel_in_field")->isVisible());
    EXPECT_EQ(composer->field()->geometry().right() - overlay->geometry().right(), 14);
    // Setting the same options again must not call the factory a second time, or two overlays
    // would lie over each other.
    composer->setOptions(options);
    EXPECT_EQ(composer->findChildren<QWidget *>(QStringLiteral("host_trailing")).size(), 1)
        << "built once";
}

} // namespace
} // namespace tavrolo::agent_chat
