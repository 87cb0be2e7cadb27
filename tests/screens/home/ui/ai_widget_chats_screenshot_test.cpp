/*
 * Renders the home page's AI chats into pictures that show light and dark side by side. A test
 * gives shoot() a function that builds a window, puts the chats in it, runs the event loop for a
 * while and returns a grab; shoot() calls it once per theme and saves the pair. Moving parts are
 * frozen or motion is reduced, so the result does not hang on timing. The chats are built directly
 * or through an OverlayManager, and no request is sent.
 */
#include "ai_widget_chat_fakes.h"
#include "common/ui_util.h"
#include "features/home/overlay_manager.h"
#include "runtime/service_registry.h"
#include "screens/agent_chat/ui/agent_chat_input_widget.h"
#include "screens/agent_chat/ui/composer_buttons.h"
#include "screens/home/ui/ai_composer_chrome.h"
#include "screens/home/ui/ai_sweep_border.h"
#include "screens/home/ui/ai_widget_chat_views.h"
#include "screens/home/ui/base_ai_chat_overlay.h"
#include "ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/snapshot_transition.h"

#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::home {
namespace {

using widget_spec::TavroloWidgetSpecV2;

TavroloWidgetSpecV2 shotWidget(const QString &id, const QString &title)
{
    return TavroloWidgetSpecV2{}.copyWith({.id = id, .title = title});
}

class AiWidgetChatsScreenshotTest : public ::testing::Test
{
protected:
    AiWidgetChatsScreenshotTest()
    {
        m_theme = std::make_shared<kit::ThemeService>(false);
        // The theme goes into the process-wide registry and the use cases into the fixture's own,
        // so the destructor has to clean up both.
        runtime::ServiceRegistry::instance().put<kit::ThemeService>(m_theme);
        registry.put<agent::GenerateWidgetUseCase>(useCases);
        registry.put<agent::CopyWidgetWithAdditionsUseCase>(useCases);
        common::setReduceMotion(true);
    }

    ~AiWidgetChatsScreenshotTest() override
    {
        common::setReduceMotion(false);
        registry.deleteAll();
        runtime::ServiceRegistry::instance().remove<kit::ThemeService>();
        // The style sheet belongs to the application and would otherwise carry over into later
        // tests.
        qApp->setStyleSheet(QString());
    }

    /// A window standing in for the dashboard: a few grey cards on the page background.
    std::unique_ptr<QWidget> page(QSize size, int cards = 4)
    {
        auto window = std::make_unique<QWidget>();
        window->setAutoFillBackground(true);
        // Palette and card colours are read from the theme once, while the page is built; a window
        // made before a theme change would keep these old colours.
        window->setPalette(m_theme->palette());
        window->resize(size);
        for (int i = 0; i < cards; ++i) {
            auto *card = new QLabel(QStringLiteral("Widget %1").arg(i + 1), window.get());
            card->setAlignment(Qt::AlignCenter);
            card->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;")
                                    .arg(m_theme->tokens().app.scheme.surfaceContainer.name()));
            // Two columns, filled row by row: the fourth card (i = 3) lies at x = 24 + 290 = 314
            // and y = 24 + 200 = 224.
            card->setGeometry(24 + (i % 2) * 290, 24 + (i / 2) * 200, 270, 180);
        }
        window->show();
        return window;
    }

    /// Built and grabbed once in light and once in dark, saved side by side.
    void shoot(const QString &name, const std::function<QImage()> &shot)
    {
        QImage shots[2];
        for (const bool dark : {false, true}) {
            // Switched before the shot is built, because the shot reads the theme's colours during
            // construction.
            m_theme->setDarkMode(dark);
            shots[dark ? 1 : 0] = shot();
        }
        // Only the existence of the saved file is checked; no pixels are compared, so a change in
        // looks does not fail the test.
        EXPECT_TRUE(QFileInfo::exists(gallery::saveSideBySide(shots[0], shots[1], name)));
    }

    std::shared_ptr<kit::ThemeService> m_theme;
    std::shared_ptr<testing::GatedWidgetUseCases> useCases =
        std::make_shared<testing::GatedWidgetUseCases>();
    runtime::ServiceRegistry registry;
};

TEST_F(AiWidgetChatsScreenshotTest, TheFloatingChats)
{
    shoot(QStringLiteral("home_ai_widget_creator_overlay.png"), [&] {
        auto window = page({880, 520});
        // Declared after the window and so destroyed first, while the window its chat floats in
        // still exists.
        OverlayManager manager;
        manager.showAiWidgetCreatorOverlay(
            makeAiChatOverlayInserter(window.get(), [&](auto) -> QWidget * {
                auto *chat = new GenerateWidgetChatView(registry, {});
                chat->controller().attachWidget(shotWidget("w1", "Weekly distance"));
                chat->controller().attachWidget(shotWidget("w2", "Resting heart rate"));
                return chat;
            }));
        gallery::runFor(300);
        return window->grab().toImage();
    });
    shoot(QStringLiteral("home_ai_copy_chat_overlay.png"), [&] {
        auto window = page({880, 520});
        OverlayManager manager;
        // The anchor distances match page()'s third card, at (24, 224) and 270 by 180 in size: 880
        // - 24 - 270 = 586 remain to its right and 520 - 224 - 180 = 116 below it.
        manager.showCopyWithAdditionsOverlay(
            window->width(),
            window->height(),
            makeAiChatOverlayInserter(
                window.get(),
                [&](auto) -> QWidget * {
                    auto *chat = new CopyWithAdditionsChatView(
                        registry, {.sourceWidget = shotWidget("w1", "Distance")});
                    chat->composer()->setDraftText(QStringLiteral("Show it per month as bars"));
                    return chat;
                }),
            0,
            AnchorDistances{.left = 24, .top = 224, .right = 586, .bottom = 116},
            0,
            shotWidget("w1", "Distance"));
        gallery::runFor(300);
        return window->grab().toImage();
    });
}

TEST_F(AiWidgetChatsScreenshotTest, TheDockedChatAndTheAttachSheet)
{
    shoot(QStringLiteral("home_ai_generate_chat_docked.png"), [&] {
        // Wider than a phone: the home chats' composers show their toolbar there.
        auto window = page({900, 420}, 0);
        auto *column = new QVBoxLayout();
        auto *strip = new QWidget(window.get());
        // The layout was created without a parent; this call gives it to the strip, which then
        // also deletes it.
        strip->setLayout(column);
        strip->setGeometry(20, 20, 600, 380);
        // Bordered (in the floating creator), borderless (docked), and busy.
        auto *bordered = new GenerateWidgetChatView(registry, {}, {}, strip);
        bordered->controller().attachWidget(shotWidget("w1", "Weekly distance"));
        const auto &tokens = m_theme->tokens();
        // The two colours are computed inside the shot, so the dark picture gets the dark theme's
        // values.
        auto *docked = new GenerateWidgetChatView(
            registry,
            {},
            {.useBorderlessStyle = true,
             .inputContainerColor = dockedComposerInputSurfaceColor(tokens),
             .inputBorderColor = dockedComposerInputBorderColor(tokens.brightness())},
            strip);
        docked->composer()->setDraftText(QStringLiteral("Sleep score against training load"));
        auto *busy = new GenerateWidgetChatView(registry, {}, {}, strip);
        // Busy as while a request runs: the field off and the send button spinning.
        agent_chat::AgentChatInputOptions working = busy->composer()->options();
        // Changed on a copy of the composer's current options, so that nothing but these two
        // settings differs when it is handed back.
        working.enabled = false;
        working.isLoading = true;
        busy->composer()->setOptions(std::move(working));
        busy->sweepBorder()->setActive(true);
        // Holds the arc at one position; a running sweep would make the picture depend on the
        // moment of the grab. The spinner is frozen below for the same reason.
        busy->sweepBorder()->freezeAt(40);
        busy->composer()
            ->findChild<agent_chat::ComposerSendButton *>()
            ->findChild<kit::TavroloSpinner *>()
            ->freezeAt(0.3);
        column->addWidget(bordered);
        column->addWidget(docked);
        column->addWidget(busy);
        // Takes up the spare height, so the three composers stay together at the top instead of
        // spreading over the strip.
        column->addStretch(1);
        // page() has already shown the window, and Qt keeps a child added to a visible parent
        // hidden until it is shown itself. The chats inside appear together with the strip.
        strip->show();
        gallery::runFor(200);
        return window->grab().toImage();
    });
    shoot(QStringLiteral("home_ai_attach_sheet.png"), [&] {
        auto window = page({880, 520});
        auto *chat = new GenerateWidgetChatView(
            registry,
            {.widgetsForAttachment = {shotWidget("w1", "Weekly distance"),
                                      shotWidget("w2", "Resting heart rate"),
                                      shotWidget("w3", "Training load")}},
            {},
            window.get());
        chat->setGeometry(140, 400, 600, 110);
        chat->show();
        // Attached before the sheet opens, so the picture has one widget that is already attached
        // among the three on offer.
        chat->controller().attachWidget(shotWidget("w2", "Resting heart rate"));
        chat->attach();
        gallery::runFor(300);
        // Grabbed while the sheet is still open; the dismissal below would take it out of the
        // picture.
        QImage shot = window->grab().toImage();
        // Dismissed as a user would, and the pick's answer let in before the window goes: a pick
        // still waiting for its answer when the test ends is never released.
        kit::OverlayHost::of(window.get())->dismissAll();
        gallery::runFor(50);
        EXPECT_EQ(kit::OverlayHost::of(window.get())->surfaceCount(), 0);
        // Still only the widget attached by hand: dismissing the sheet adds nothing.
        EXPECT_EQ(chat->controller().attachments().size(), 1U);
        return shot;
    });
}

TEST_F(AiWidgetChatsScreenshotTest, TheComposerExpandingMidway)
{
    // Reverses the fixture's setting, since this picture is of a motion halfway through.
    common::setReduceMotion(false);
    shoot(QStringLiteral("home_ai_composer_expand_transition.png"), [&] {
        auto window = page({900, 220}, 0);
        auto *strip = new QWidget(window.get());
        auto *column = new QVBoxLayout(strip);
        strip->setGeometry(20, 40, 600, 160);
        auto *collapsed = new QLabel(QStringLiteral("Ask the assistant"), strip);
        collapsed->setAlignment(Qt::AlignCenter);
        collapsed->setFixedHeight(40);
        auto *expanded = new GenerateWidgetChatView(registry, {}, {}, strip);
        // An explicit hide() keeps the composer hidden when the strip is shown, so the start state
        // has only the collapsed label.
        expanded->hide();
        // Placed above both widgets, the stretch pushes them to the strip's lower edge, so the
        // taller composer gains its height upward.
        column->addStretch(1);
        column->addWidget(collapsed);
        column->addWidget(expanded);
        strip->show();
        gallery::runFor(100);
        // The function passed in makes the actual exchange of the two widgets; the transition
        // covers the change between them.
        auto *transition = kit::SnapshotTransition::swap(collapsed, expanded, [&] {
            collapsed->hide();
            expanded->show();
        });
        // The pointer may be null, in which case there is no transition to hold at its midpoint.
        if (transition)
            transition->freezeAt(0.5);
        gallery::runFor(50);
        return window->grab().toImage();
    });
}

} // namespace
} // namespace tavrolo::home
