/*
 * Checks the welcome dialog over a real window: that closing it is remembered, which rows it
 * offers and what a click on a row does. Each test opens it through the fixture and ends it
 * through the overlay host or a row. The rows depend on what is registered when the dialog opens,
 * so tests register entry points or a navigator first and open it again to see the difference. A
 * closed dialog is deleted later, so settleAndDelete() has to run before the window is searched
 * for it again.
 */
#include "shell/welcome_dialog.h"

#include "features/settings/settings_notifier.h"
#include "navigation/command_entry_points.h"
#include "shell_fixture.h"
#include "support/loopback_sign_in.h"
#include "support/recording_navigator.h"
#include "support/texts_of.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::shell {
namespace {

QStringList labelTexts(const QWidget *widget)
{
    return tavrolo::testing::textsOf(widget->findChildren<QLabel *>(), &QLabel::text);
}

class WelcomeDialogTest : public ::testing::Test
{
protected:
    WelcomeDialogTest()
    {
        m_window.resize(1280, 800);
        m_window.show();
    }

    // Finds the dialog by searching the window, so an earlier one must be fully deleted first or
    // it could be returned instead. Null means that none was opened.
    WelcomeDialog *open()
    {
        showWelcomeDialog(&m_window, false);
        tavrolo::testing::settleEvents();
        return m_window.findChild<WelcomeDialog *>();
    }

    void dismiss()
    {
        kit::OverlayHost::of(&m_window)->dismissAll();
        settleAndDelete();
    }

    /// Also runs the deletions a closed surface asked for.
    static void settleAndDelete()
    {
        // Ordinary event processing can leave deferred deletions waiting, so they are sent by
        // type. Several rounds are run because settling may ask for further deletions.
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            tavrolo::testing::settleEvents();
        }
    }

    testing::ShellServices m_services;
    QWidget m_window;
};

TEST_F(WelcomeDialogTest, DismissingItTheFirstTimeRecordsThatItWasSeen)
{
    const auto &settings = m_services.settings;
    ASSERT_FALSE(settings->settings().hasSeenWelcomeDialog());
    // The spy starts before the dialog opens, so the count of 1 below covers opening and
    // dismissing together.
    QSignalSpy changes(settings.get(), &settings::SettingsNotifier::changed);
    WelcomeDialog *dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(labelTexts(dialog).contains(QStringLiteral("Help & Getting Started")));
    dismiss();
    EXPECT_TRUE(settings->settings().hasSeenWelcomeDialog());
    EXPECT_EQ(changes.size(), 1);
    // Held, not stored: every other key is the defaults' still.
    EXPECT_EQ(settings->settings(),
              settings::SettingsModel::defaults().withHasSeenWelcomeDialog(true));

    // Seen before: the same content, and nothing changes.
    dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(labelTexts(dialog).contains(QStringLiteral("Quick start guide")));
    dismiss();
    // Dismissing it again must not announce a change, as the flag is already set.
    EXPECT_EQ(changes.size(), 1);
}

TEST_F(WelcomeDialogTest, WithoutASignInServerNoAccountRowIsOffered)
{
    // Has to be in place before the dialog opens and stay until it is dismissed, so it is a named
    // object and not a temporary.
    const tavrolo::testing::WithoutSignInServer noServer;
    WelcomeDialog *dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->row(QStringLiteral("welcomeAccount")), nullptr);
    EXPECT_FALSE(labelTexts(dialog).contains(QStringLiteral("Sign in or register")));
    dismiss();
}

TEST_F(WelcomeDialogTest, SigningInWhileOpenTurnsTheAccountRow)
{
    WelcomeDialog *dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(labelTexts(dialog->row(QStringLiteral("welcomeAccount")))
                    .contains(QStringLiteral("Sign in or register")));
    EXPECT_EQ(dialog->findChild<QWidget *>(QStringLiteral("signedInBadge")), nullptr);
    // Recorded only after the dialog was built, so the account row cannot rely on what was there
    // at that time.
    const auto settingsOpened =
        navigation::testing::recordEntryPoint(navigation::entry_points::settingsNavigation);
    m_services.signIn(QStringLiteral("runner@example.fi"));
    // The row is looked up again after signing in, so the check holds whether the dialog changes
    // the row or replaces it.
    const QStringList account = labelTexts(dialog->row(QStringLiteral("welcomeAccount")));
    EXPECT_TRUE(account.contains(QStringLiteral("Signed in")));
    EXPECT_TRUE(account.contains(QStringLiteral("runner@example.fi")));
    EXPECT_NE(dialog->findChild<QWidget *>(QStringLiteral("signedInBadge")), nullptr);

    // Signed in, the row opens the settings.
    QTest::mouseClick(dialog->row(QStringLiteral("welcomeAccount")), Qt::LeftButton);
    // The click closes the dialog as well, and its deletion has to run before the search below.
    settleAndDelete();
    EXPECT_EQ(settingsOpened->size(), 1u);
    EXPECT_EQ(m_window.findChild<WelcomeDialog *>(), nullptr);
}

TEST_F(WelcomeDialogTest, AddWidgetWithoutANavigatorOnlyCloses)
{
    // Recorded before opening, because the row is listed only when the editor's entry point is
    // there.
    const auto editors =
        navigation::testing::recordEntryPoint(navigation::entry_points::addWidgetEditor);
    WelcomeDialog *dialog = open();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->row(QStringLiteral("welcomeAddWidget")), Qt::LeftButton);
    settleAndDelete();
    // Without a navigator the editor is not called, though its entry point is known.
    EXPECT_TRUE(editors->empty());
    EXPECT_EQ(m_window.findChild<WelcomeDialog *>(), nullptr);
    // Closing by way of a row counts as having seen the dialog, just like dismissing it.
    EXPECT_TRUE(m_services.settings->settings().hasSeenWelcomeDialog());
}

TEST_F(WelcomeDialogTest, OnlyTheRowsWhoseScreensAreThereAreListed)
{
    // Asks for known names in a fixed order, so the comparisons tell which rows exist but not how
    // they are arranged.
    const auto rows = [](const WelcomeDialog *dialog) {
        QStringList names;
        for (const char *name : {"welcomeAccount",
                                 "welcomeAddIntegration",
                                 "welcomeSettings",
                                 "welcomeAddWidget",
                                 "welcomeOnboarding"}) {
            if (dialog->row(QString::fromLatin1(name)))
                names << QString::fromLatin1(name);
        }
        return names;
    };
    WelcomeDialog *dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(rows(dialog), QStringList{"welcomeAccount"});
    // The section heading goes too when none of its rows is listed.
    EXPECT_FALSE(labelTexts(dialog).contains(QStringLiteral("DASHBOARD")));
    dismiss();

    // A page factory for the integrations is what brings in their row; the factory itself is not
    // expected to run.
    m_services.commands.navigation->setPageFactory(navigation::Page::integrations,
                                                   [] { return new QWidget; });
    // The returned records are not needed here: it is enough that the entry points are there.
    for (const char *entry : {navigation::entry_points::settingsNavigation,
                              navigation::entry_points::addWidgetEditor,
                              navigation::entry_points::onboardingWizard})
        navigation::testing::recordEntryPoint(entry);
    // While the wizard is the first screen no home navigator is there to push it on.
    dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(
        rows(dialog),
        (QStringList{
            "welcomeAccount", "welcomeAddIntegration", "welcomeSettings", "welcomeAddWidget"}));
    dismiss();

    // Declared only now, so that the previous opening ran without a home navigator and this one
    // runs with it; the onboarding row is the only difference.
    const tavrolo::testing::RecordingNavigator home;
    dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(rows(dialog),
              (QStringList{"welcomeAccount",
                           "welcomeAddIntegration",
                           "welcomeSettings",
                           "welcomeAddWidget",
                           "welcomeOnboarding"}));
    EXPECT_TRUE(labelTexts(dialog).contains(QStringLiteral("DASHBOARD")));
    dismiss();
}

TEST_F(WelcomeDialogTest, SignedInWithoutTheSettingsTheAccountRowOnlyTells)
{
    // Signed in before opening and with no settings entry point recorded, so the row has its
    // signed-in text from the start but nothing to open.
    m_services.signIn(QStringLiteral("runner@example.fi"));
    WelcomeDialog *dialog = open();
    ASSERT_NE(dialog, nullptr);
    QWidget *account = dialog->row(QStringLiteral("welcomeAccount"));
    EXPECT_TRUE(labelTexts(account).contains(QStringLiteral("Signed in")));
    // The pointing hand would promise an action that the row does not have.
    EXPECT_NE(account->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(account, Qt::LeftButton);
    // Any closing set off by the click would be carried out here; without this a dialog awaiting
    // deletion would still be found and the check would prove nothing.
    settleAndDelete();
    // Nothing to open: the dialog stays.
    EXPECT_NE(m_window.findChild<WelcomeDialog *>(), nullptr);
    dismiss();
}

} // namespace
} // namespace tavrolo::shell
