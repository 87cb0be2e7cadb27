/*
 * Shows the cloud AI consent dialog in a real window and checks what its buttons, link and barrier
 * do to the answer and to the stored consent version. Two tests go through
 * agent::ensureCloudAiConsent, which works on a preferences store; the other two call the dialog's
 * own show() and need no store. In each test the task is started first, the event loop then runs
 * so that the dialog exists, a button is clicked by object name, and only after that is the task
 * awaited. Awaiting before the click would wait for an answer that nobody gives.
 */
#include "screens/agent/ui/cloud_ai_consent_dialog.h"

#include "config/tavrolo_config.h"
#include "features/agent/cloud_ai_consent.h"
#include "l10n/l10n.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/fake_url_launcher.h"
#include "support/screenshots.h"
#include "support/themed_test.h"
#include "support/widget_clicks.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QImage>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

namespace tavrolo::agent_ui {
namespace {

using tavrolo::testing::clickCentre;
using tavrolo::testing::settleEvents;

class CloudAiConsentDialogTest : public tavrolo::testing::ThemedTest
{
protected:
    void SetUp() override
    {
        ThemedTest::SetUp();
        registry().put<platform::UrlLauncher>(m_launcher);
        registry().put<platform::PreferencesStore>(m_store);
        registerCloudAiConsentDialog(registry());
    }

    void TearDown() override
    {
        // The registry is the process-wide instance, so anything left in it would reach the next
        // test. The active language is reset as well, because the gallery test changes it.
        registry().remove<platform::UrlLauncher>();
        registry().remove<platform::PreferencesStore>();
        registry().remove<agent::CloudAiConsentPrompt>();
        l10n::L10n::setActive(std::nullopt);
        ThemedTest::TearDown();
    }

    static runtime::ServiceRegistry &registry() { return runtime::ServiceRegistry::instance(); }

    /// A shown window of the size, in the theme's palette.
    static std::unique_ptr<QWidget> window(QSize size)
    {
        auto shown = std::make_unique<QWidget>();
        paintInTheme(*shown);
        shown->resize(size);
        shown->show();
        settleEvents();
        return shown;
    }

    static QWidget *named(QWidget &shown, const char *name)
    {
        // The dialog is looked up under the window's overlay host. The result is null when no
        // widget has that name, which the declining test uses to show that the dialog is gone.
        return kit::OverlayHost::of(&shown)->findChild<QWidget *>(QString::fromLatin1(name));
    }

    QCoro::Task<bool> ensure(QWidget &shown)
    {
        return agent::ensureCloudAiConsent(&shown, m_preferences, registry());
    }

    std::shared_ptr<tavrolo::testing::FakeUrlLauncher> m_launcher =
        std::make_shared<tavrolo::testing::FakeUrlLauncher>();
    std::shared_ptr<platform::InMemoryPreferencesStore> m_store =
        std::make_shared<platform::InMemoryPreferencesStore>();
    // Built from m_store, so it has to be declared after it: members are initialised in the order
    // of their declaration.
    std::shared_ptr<agent::CloudAiConsentPreferences> m_preferences =
        std::make_shared<agent::CloudAiConsentPreferences>(m_store);
};

TEST_F(CloudAiConsentDialogTest, TheBarrierAndTheLinkKeepItOpenAndAcceptStoresTheConsent)
{
    // An older consent, version 1, is stored. It is lower than the 2 that accepting writes at the
    // end, so the dialog still has to ask.
    m_store->setValue(QString::fromLatin1(agent::cloudAiConsentKey), 1);
    const auto shown = window({1000, 800});
    auto asked = ensure(*shown);
    settleEvents();
    QWidget *dialog = named(*shown, "cloud_ai_consent_dialog");
    ASSERT_NE(dialog, nullptr);

    auto *host = kit::OverlayHost::of(shown.get());
    // The top surface's parent is the area around the dialog, so this click lands on the barrier
    // and not on the dialog itself.
    clickCentre(host->topSurface()->parentWidget());
    clickCentre(named(*shown, "cloud_ai_consent_privacy_policy"));
    ASSERT_EQ(m_launcher->launched.size(), 1U);
    EXPECT_EQ(
        m_launcher->launched[0],
        QUrl(config::TavroloConfig::production().websiteUrl + QStringLiteral("/privacy-policy")));
    // Compares with the pointer found before the clicks: it is the same dialog that stayed open,
    // not a second one opened in its place.
    EXPECT_EQ(named(*shown, "cloud_ai_consent_dialog"), dialog);

    clickCentre(named(*shown, "cloud_ai_consent_accept"));
    EXPECT_TRUE(tavrolo::testing::awaitTask(std::move(asked), std::chrono::seconds(5)));
    EXPECT_EQ(m_store->getInt(QString::fromLatin1(agent::cloudAiConsentKey)), 2);
}

TEST_F(CloudAiConsentDialogTest, DecliningAnswersFalseAndKeepsTheStoredVersion)
{
    m_store->setValue(QString::fromLatin1(agent::cloudAiConsentKey), 1);
    const auto shown = window({1000, 800});
    auto asked = ensure(*shown);
    settleEvents();

    clickCentre(named(*shown, "cloud_ai_consent_decline"));

    EXPECT_FALSE(tavrolo::testing::awaitTask(std::move(asked), std::chrono::seconds(5)));
    // Declining neither raises the version to 2 nor clears the older 1.
    EXPECT_EQ(m_store->getInt(QString::fromLatin1(agent::cloudAiConsentKey)), 1);
    EXPECT_EQ(named(*shown, "cloud_ai_consent_dialog"), nullptr);
}

TEST_F(CloudAiConsentDialogTest, EveryWindowSizeShowsTheWholeDialogInsideTheWindow)
{
    // The sizes run from far wider than the dialog's 560 px limit down to 320 by 360, where both
    // width and height are tight.
    for (const QSize size : {QSize(1400, 900), QSize(700, 500), QSize(390, 700), QSize(320, 360)}) {
        SCOPED_TRACE(size.width());
        const auto shown = window(size);
        auto asked = CloudAiConsentDialog::show(shown.get());
        settleEvents();
        QWidget *dialog = named(*shown, "cloud_ai_consent_dialog");
        ASSERT_NE(dialog, nullptr);
        EXPECT_LE(dialog->width(), 560);
        for (const char *name : {"cloud_ai_consent_decline", "cloud_ai_consent_accept"}) {
            QWidget *button = named(*shown, name);
            ASSERT_NE(button, nullptr) << name;
            // The button's own origin is mapped into window coordinates, so contains() tests its
            // whole rectangle and not just one corner.
            const QRect inWindow(button->mapTo(shown.get(), QPoint()), button->size());
            EXPECT_TRUE(shown->rect().contains(inWindow)) << name;
            EXPECT_TRUE(button->isVisible()) << name;
        }
        // Each pass answers its dialog before the window is destroyed at the end of the loop body,
        // so no task is left waiting on a closed window.
        clickCentre(named(*shown, "cloud_ai_consent_decline"));
        EXPECT_FALSE(tavrolo::testing::awaitTask(std::move(asked), std::chrono::seconds(5)));
    }
}

TEST_F(CloudAiConsentDialogTest, TheGalleryShowsItInEnglishAndFinnishLightAndDark)
{
    // Indexed by the two loop flags as [finnish][dark]: shots[1][0] is the Finnish dialog in the
    // light theme.
    QImage shots[2][2];
    for (const bool finnish : {false, true}) {
        // Set before the dialog is shown, so that its texts are made in this language.
        l10n::L10n::setActive(finnish ? l10n::AppLocalizations::finnish()
                                      : l10n::AppLocalizations::english());
        for (const bool dark : {false, true}) {
            m_theme->setDarkMode(dark);
            const auto shown = window({900, 700});
            auto asked = CloudAiConsentDialog::show(shown.get());
            settleEvents();
            tavrolo::testing::runFor(300);
            const auto *title = kit::OverlayHost::of(shown.get())
                                    ->findChild<QLabel *>(QStringLiteral("cloud_ai_consent_title"));
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->text(),
                      finnish ? QStringLiteral("Tavrolo Cloud AI ja tietosi")
                              : QStringLiteral("Tavrolo Cloud AI and your data"));
            shots[finnish][dark] = shown->grab().toImage();
            clickCentre(named(*shown, "cloud_ai_consent_decline"));
            EXPECT_FALSE(tavrolo::testing::awaitTask(std::move(asked), std::chrono::seconds(5)));
        }
    }
    // The saver returns the name of the file it wrote and QImage reads it back. A null image
    // therefore means that the picture was not written or cannot be decoded.
    const QImage english = QImage(tavrolo::testing::saveSideBySide(
        shots[0][0], shots[0][1], QStringLiteral("cloud-ai-consent-en.png")));
    const QImage finnish = QImage(tavrolo::testing::saveSideBySide(
        shots[1][0], shots[1][1], QStringLiteral("cloud-ai-consent-fi.png")));
    EXPECT_FALSE(english.isNull());
    EXPECT_FALSE(finnish.isNull());
    EXPECT_FALSE(
        tavrolo::testing::saveStacked(english, finnish, QStringLiteral("cloud-ai-consent.png"))
            .isEmpty());
}

} // namespace
} // namespace tavrolo::agent_ui
