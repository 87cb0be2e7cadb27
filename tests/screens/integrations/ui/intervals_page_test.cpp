/*
 * Tests the Intervals page from clicks and typed keys through to stored credentials, against a
 * fake HTTP server and a store in memory. The fixture registers a controller wired to both and
 * shows the page inside an IntegrationView in a window of its own. Tests write store entries
 * before showing the page when they want it to start connected. They then read results from the
 * visible widgets, the store, the server's recorded requests or the fake launcher. Since the
 * controller and store outlive the window, a test can show the page again over the same state.
 */
#include "features/integrations/intervals/intervals_credentials.h"
#include "features/integrations/intervals/intervals_integration_info_controller.h"
#include "features/integrations/sync_entry.h"
#include "platform/in_memory_secure_store.h"
#include "screens/common_components/display_blocks/integration_blocks.h"
#include "screens/integrations/ui/integration_view.h"
#include "screens/integrations/ui/intervals_credentials_dialog.h"
#include "screens/integrations/ui/intervals_integration_info_page.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/fake_http_server.h"
#include "support/fake_url_launcher.h"
#include "support/intervals_preset.h"
#include "support/label_texts.h"
#include "support/screenshots.h"
#include "support/widget_clicks.h"
#include "tests/features/integrations/integration_fixture.h"
#include "tests/screens/integrations/ui/integration_page_fixture.h"
#include "tests/screens/integrations/ui/page_waits.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/link_label.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace tavrolo::integrations {
namespace {

using intervals::IntervalsIntegrationInfoController;
using tavrolo::testing::IntervalsPreset;
using tavrolo::testing::settleEvents;
using testing::waitFor;

// These names must match the ones IntervalsCredentialsStorage uses, because the tests write and
// read the entries directly in the store underneath it.
const QString kKeyEntry = QStringLiteral("intervals_icu_api_key");
const QString kIdEntry = QStringLiteral("intervals_icu_athlete_id");

using testing::shownButtonText;
using testing::shownOnPage;

/// The Intervals page through the integration view, over a registered controller whose store is
/// in memory and whose service is the Intervals preset.
class IntervalsPageTest : public testing::IntegrationPageFixture
{
protected:
    // The launcher goes into the registry before the controller is built over it. The controller's
    // site is the preset's, so its requests go to the fake server.
    void SetUp() override
    {
        IntegrationPageFixture::SetUp();
        auto &registry = runtime::ServiceRegistry::instance();
        registry.put<platform::UrlLauncher>(m_launcher);
        m_controller = std::make_shared<IntervalsIntegrationInfoController>(
            IntervalsIntegrationInfoController::IntervalsOptions{
                .storage = m_storage,
                .config = intervals::IntervalsConfig::forSite(m_preset.siteUrl()).value()},
            registry,
            IntegrationInfoController::Options{});
        registry.put(m_controller);
    }

    // The window and the page in it go first, while the controller and the base fixture's services
    // still exist.
    void TearDown() override
    {
        delete m_window;
        IntegrationPageFixture::TearDown();
    }

    // Writes a complete pair past the dialog and its validation. Call it before showPage, since a
    // page already shown has done its reading.
    void store(const QString &key, const QString &athlete)
    {
        tavrolo::testing::awaitTask(m_store->write(kKeyEntry, key));
        tavrolo::testing::awaitTask(m_store->write(kIdEntry, athlete));
    }

    // May be called again within a test. The old window is deleted first, so page and widget
    // pointers from an earlier call must not be used afterwards.
    QWidget *showPage(int width = 1000)
    {
        delete m_window;
        m_window = new QWidget;
        m_window->resize(width, 860);
        auto *row = new QHBoxLayout(m_window);
        // Without margins the view gets the full window width, so the width passed in is the one
        // that decides the layout.
        row->setContentsMargins(0, 0, 0, 0);
        auto *view = new IntegrationView(runtime::ServiceRegistry::instance(),
                                         *catalogueEntry(QStringLiteral("intervals")),
                                         [] {});
        row->addWidget(view);
        m_window->show();
        settleEvents(10);
        // The page reads the store when it is shown.
        waitFor([&] { return !m_controller->isLoading(); });
        settleEvents(5);
        return view->page();
    }

    // Null when no card is shown or the widget is of another type, so tests assert on it before
    // reading its look.
    const display_blocks::IntegrationConnectionStatusCard *statusCard() const
    {
        return qobject_cast<display_blocks::IntegrationConnectionStatusCard *>(
            shownOnPage(m_window, QStringLiteral("integration_status_card")));
    }

    // Needs the connect button on the page, so the controller must not be connected. A failed
    // ASSERT here leaves this helper alone and the calling test runs on.
    void openDialog()
    {
        tavrolo::testing::clickCentre(
            shownOnPage(m_window, QStringLiteral("intervals-open-credentials")));
        ASSERT_TRUE(
            waitFor([&] { return shownOnPage(m_window, QStringLiteral("intervals-athlete-id")); }));
        settleEvents(5);
    }

    void type(const QString &field, const QString &text)
    {
        auto *input = qobject_cast<kit::TavroloTextField *>(shownOnPage(m_window, field));
        ASSERT_NE(input, nullptr) << field.toStdString();
        // Typed keys add to what the field holds, so it is emptied first; otherwise "i12345" would
        // land after the blanks typed earlier.
        input->setText(QString());
        // The keys go to the inner editor, as a user's would, not to the field widget around it.
        QTest::keyClicks(input->editor(), text);
    }

    // The fallback text tells a missing line from an empty one, and it never starts with "Failed",
    // so a wait for that word holds on until the label is there.
    QString errorLine() const
    {
        auto *label = qobject_cast<QLabel *>(
            shownOnPage(m_window, QStringLiteral("intervals-credentials-error")));
        return label ? label->text() : QStringLiteral("<none>");
    }

    void pressConnect()
    {
        tavrolo::testing::clickCentre(shownOnPage(m_window, QStringLiteral("intervals-connect")));
    }

    // Members are built in the order they are declared: the preset takes the server, and the
    // storage further down takes the store, so neither pair may be swapped.
    tavrolo::testing::FakeHttpServer m_server;
    IntervalsPreset m_preset{m_server};
    std::shared_ptr<platform::InMemorySecureStore> m_store =
        std::make_shared<platform::InMemorySecureStore>();
    std::shared_ptr<intervals::IntervalsCredentialsStorage> m_storage =
        std::make_shared<intervals::IntervalsCredentialsStorage>(m_store);
    std::shared_ptr<tavrolo::testing::FakeUrlLauncher> m_launcher =
        std::make_shared<tavrolo::testing::FakeUrlLauncher>();
    std::shared_ptr<IntervalsIntegrationInfoController> m_controller;
    // Owned by the fixture: deleted in showPage before a new one is made, and finally in TearDown.
    QWidget *m_window = nullptr;
};

TEST_F(IntervalsPageTest, WithOneEntryStoredThePageOffersToConnectAndItsSettingsLink)
{
    // An athlete ID without a key is half a pair, and the page has to treat it as not connected:
    // no action on the card, no disconnect and no manual sync.
    tavrolo::testing::awaitTask(m_store->write(kIdEntry, QStringLiteral("i12345")));
    QWidget *page = showPage();
    ASSERT_NE(qobject_cast<IntervalsIntegrationInfoPage *>(page), nullptr);

    ASSERT_NE(statusCard(), nullptr);
    EXPECT_FALSE(statusCard()->look().showsAction);
    EXPECT_EQ(shownButtonText(page, QStringLiteral("intervals-open-credentials")),
              QStringLiteral("Connect Intervals.icu"));
    EXPECT_EQ(shownOnPage(page, QStringLiteral("intervals-disconnect")), nullptr);
    EXPECT_EQ(shownOnPage(page, QStringLiteral("manual-sync")), nullptr);

    auto *link = qobject_cast<kit::LinkLabel *>(
        shownOnPage(page, QStringLiteral("intervals-settings-link")));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), QStringLiteral("Go to Intervals.icu settings"));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    tavrolo::testing::clickCentre(link);
    // An ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(m_launcher->launched.size(), 1U);
    // The expected address is built from the preset's site, so the link has to follow the
    // configured host. The leading slash replaces any path the site address has.
    EXPECT_EQ(m_launcher->launched.front(),
              m_preset.siteUrl().resolved(QUrl(QStringLiteral("/settings"))));
}

// Where no keychain keeps the key, the page says the connection ends with the application.
TEST_F(IntervalsPageTest, WithoutAKeychainThePageSaysTheConnectionLastsUntilTheApplicationCloses)
{
    // Joins the texts of the note's labels; the result is empty when the box is not shown, so one
    // helper serves both halves of the test.
    const auto note = [this] {
        auto *box = shownOnPage(m_window, QStringLiteral("intervals-secret-until-exit"));
        QStringList texts;
        for (const QLabel *label : box ? box->findChildren<QLabel *>() : QList<QLabel *>{})
            texts << label->text();
        return texts.join(u' ');
    };
    // Here m_store already backs the controller but is not registered as a SecureStore, and that
    // registration is what the note depends on.
    showPage();
    EXPECT_TRUE(note().isEmpty()) << "no store registered: nothing to say";

    runtime::ServiceRegistry::instance().put<platform::SecureStore>(m_store);
    store(QStringLiteral("key"), QStringLiteral("i1"));
    showPage();
    EXPECT_EQ(note(),
              QStringLiteral("No keychain service is running on this computer, so this "
                             "connection is kept only until Tavrolo closes."));
    const auto boxes =
        m_window->findChildren<QWidget *>(QStringLiteral("intervals-secret-until-exit"));
    // Counts the boxes by hand because shownOnPage yields a single widget and would not reveal a
    // second visible note.
    EXPECT_EQ(std::count_if(boxes.begin(),
                            boxes.end(),
                            [this](QWidget *box) { return box->isVisibleTo(m_window); }),
              1)
        << "said once";
}

// One page goes through the attempts in order: a blank ID, a refused key, then a slow success. The
// later steps rely on the error and the empty store that the earlier ones leave.
TEST_F(IntervalsPageTest, TheDialogRefusesEmptyAndRefusedPairsAndStoresATrimmedOne)
{
    showPage();
    openDialog();
    auto *key = qobject_cast<kit::TavroloTextField *>(
        shownOnPage(m_window, QStringLiteral("intervals-api-key")));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit *>(key->editor())->echoMode(), QLineEdit::Password);

    // Blank fields: no request, the form stays with the reason below the fields.
    type(QStringLiteral("intervals-athlete-id"), QStringLiteral("   "));
    type(QStringLiteral("intervals-api-key"), QStringLiteral("abc"));
    pressConnect();
    // Gives a request sent by mistake time to reach the server before the list is checked for
    // being empty.
    settleEvents(10);
    EXPECT_EQ(errorLine(), QStringLiteral("Please enter both Athlete ID and API Key"));
    EXPECT_TRUE(m_server.requests().empty());

    // A refused key: the form stays open, naming the host; reopening shows it still.
    type(QStringLiteral("intervals-athlete-id"), QStringLiteral("i12345"));
    type(QStringLiteral("intervals-api-key"), QStringLiteral("wrong"));
    pressConnect();
    // Waits for the word itself, since the line about missing fields may still be standing from
    // the attempt before.
    ASSERT_TRUE(waitFor([&] { return errorLine().startsWith(QStringLiteral("Failed")); }));
    EXPECT_EQ(errorLine(), QStringLiteral("Failed to connect to 127.0.0.1"));
    // A refused pair must leave nothing behind; entries are written only after the service accepts
    // them.
    EXPECT_TRUE(m_store->values().isEmpty());
    tavrolo::testing::clickCentre(shownOnPage(m_window, QStringLiteral("intervals-cancel")));
    // The form is gone once its field is, so the next opening cannot be mistaken for the old one.
    ASSERT_TRUE(
        waitFor([&] { return !shownOnPage(m_window, QStringLiteral("intervals-athlete-id")); }));
    openDialog();
    EXPECT_EQ(errorLine(), QStringLiteral("Failed to connect to 127.0.0.1"));
    // Each opening starts with empty fields.
    EXPECT_TRUE(qobject_cast<kit::TavroloTextField *>(
                    shownOnPage(m_window, QStringLiteral("intervals-athlete-id")))
                    ->text()
                    .isEmpty());

    // While the service answers slowly, the spinner stands where Connect was.
    tavrolo::testing::ScriptedResponse slow =
        tavrolo::testing::ScriptedResponse::json(200, R"({"id":"i12345","name":"Test Athlete"})");
    // The delay keeps the request pending long enough for the spinner to be seen; an immediate
    // answer could close the form between two looks.
    slow.delay = std::chrono::milliseconds(400);
    // The path holds the trimmed ID, so typing "  i12345 " reaches this answer only if the blanks
    // are removed before the request.
    m_preset.setResponse(QStringLiteral("/athlete/i12345"), slow);
    type(QStringLiteral("intervals-athlete-id"), QStringLiteral("  i12345 "));
    type(QStringLiteral("intervals-api-key"), QStringLiteral(" intervals-test-key\t"));
    pressConnect();
    ASSERT_TRUE(waitFor(
        [&] { return shownOnPage(m_window, QStringLiteral("intervals-validating")) != nullptr; }));
    // The spinner replaces the button, so a second press is not possible while the check runs.
    EXPECT_EQ(shownOnPage(m_window, QStringLiteral("intervals-connect")), nullptr);
    ASSERT_TRUE(
        waitFor([&] { return !shownOnPage(m_window, QStringLiteral("intervals-athlete-id")); }));
    // The key was typed with a leading space and a trailing tab, and neither may reach the store.
    EXPECT_EQ(m_store->values().value(kKeyEntry), QStringLiteral("intervals-test-key"));
    EXPECT_EQ(m_store->values().value(kIdEntry), QStringLiteral("i12345"));
    settleEvents(10);
    ASSERT_NE(statusCard(), nullptr);
    EXPECT_TRUE(statusCard()->look().showsAction);
    EXPECT_EQ(statusCard()->look().description, QStringLiteral("Athlete ID: i12345"));
}

TEST_F(IntervalsPageTest, ARunningIntervalsSyncDisablesTheManualSync)
{
    // The sync is registered before the page is shown so that the page can offer it. The test
    // never presses the button, so the body has nothing to do.
    registerProviderSync(
        runtime::ServiceRegistry::instance(),
        QStringLiteral("intervals"),
        [](SyncRange) -> QCoro::Task<SyncOutcome> { co_return SyncOutcome::success(); });
    store(QStringLiteral("k"), QStringLiteral("i12345"));
    QWidget *page = showPage();
    EXPECT_EQ(shownButtonText(page, QStringLiteral("manual-sync")), QStringLiteral("Manual Sync"));
    EXPECT_TRUE(shownOnPage(page, QStringLiteral("manual-sync"))->isEnabled());

    const auto intervals = *catalogueEntry(QStringLiteral("intervals"));
    // The running state is set by hand through the shared loading state, which shows that the
    // button follows any Intervals sync and not just one it started.
    m_loading->startSync(intervals);
    settleEvents();
    EXPECT_EQ(shownButtonText(page, QStringLiteral("manual-sync")),
              QStringLiteral("Syncing Intervals.icu"));
    EXPECT_FALSE(shownOnPage(page, QStringLiteral("manual-sync"))->isEnabled());
    m_loading->finishSync(intervals);
    settleEvents();
    EXPECT_TRUE(shownOnPage(page, QStringLiteral("manual-sync"))->isEnabled());
}

// Each pass opens the confirmation afresh. Cancel has to come first, because the second answer
// removes the entries that the cancel pass checks.
TEST_F(IntervalsPageTest, DisconnectRemovesBothEntriesOnlyAfterItsConfirmation)
{
    store(QStringLiteral("k"), QStringLiteral("i12345"));
    showPage();
    for (const char *answer : {"dialog-cancel", "dialog-destructive"}) {
        tavrolo::testing::clickCentre(
            shownOnPage(m_window, QStringLiteral("intervals-disconnect")));
        ASSERT_TRUE(waitFor([&] {
            return shownOnPage(m_window, QString::fromLatin1(answer)) != nullptr;
        })) << answer;
        settleEvents(5);
        tavrolo::testing::clickCentre(shownOnPage(m_window, QString::fromLatin1(answer)));
        settleEvents(10);
        // After the cancel pass both entries must still be there and the controller still
        // connected; otherwise the second pass would have no disconnect button to click.
        if (QLatin1String(answer) == QLatin1String("dialog-cancel")) {
            EXPECT_EQ(m_store->values().size(), 2);
            EXPECT_TRUE(m_controller->isConnected());
        }
    }
    // Removal finishes some time after the click, so the end of the connection is waited for
    // before the store is read.
    ASSERT_TRUE(waitFor([&] { return !m_controller->isConnected(); }));
    EXPECT_TRUE(m_store->values().isEmpty());
    settleEvents(5);
    EXPECT_EQ(shownButtonText(m_window, QStringLiteral("intervals-open-credentials")),
              QStringLiteral("Connect Intervals.icu"));
}

TEST_F(IntervalsPageTest, ScreenshotsOfThePageAndItsDialogInLightAndDark)
{
    store(QStringLiteral("k"), QStringLiteral("i12345"));
    QWidget *page = showPage(900);
    ASSERT_NE(statusCard(), nullptr);
    EXPECT_EQ(statusCard()->look().description, QStringLiteral("Athlete ID: i12345"));
    // Time for the page, and below for the changed theme, to finish drawing before the picture is
    // taken.
    tavrolo::testing::runFor(500);
    const QImage lightPage = m_window->grab().toImage();
    m_theme->setDarkMode(true);
    tavrolo::testing::runFor(500);
    const QImage darkPage = m_window->grab().toImage();
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     lightPage, darkPage, QStringLiteral("intervals-page-connected.png"))
                     .isEmpty());

    m_theme->setDarkMode(false);
    // The dialog opens from the connect button, which the page offers only when it is not
    // connected.
    tavrolo::testing::awaitTask(m_controller->disconnect());
    // Set straight on the controller, so that the dialog shows its error line without a refused
    // request.
    m_controller->errorMessage.set(QStringLiteral("Failed to connect to 127.0.0.1"));
    settleEvents(10);
    // Each theme's dialog is opened in it: the surface takes its colours when it is made.
    std::vector<QImage> dialogs;
    for (const bool dark : {false, true}) {
        m_theme->setDarkMode(dark);
        settleEvents(10);
        openDialog();
        tavrolo::testing::runFor(500);
        dialogs.push_back(m_window->grab().toImage());
        tavrolo::testing::clickCentre(shownOnPage(m_window, QStringLiteral("intervals-cancel")));
        // The old dialog must be gone before the next round, or openDialog could find its field
        // and return before the new one is up.
        EXPECT_TRUE(waitFor(
            [&] { return !shownOnPage(m_window, QStringLiteral("intervals-athlete-id")); }));
    }
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     dialogs[0], dialogs[1], QStringLiteral("intervals-credentials-dialog.png"))
                     .isEmpty());
    Q_UNUSED(page);
}

// The only difference from the other dialog tests is the window width of 420.
TEST_F(IntervalsPageTest, OnAPhoneSizeWindowTheFormOpensAsASheetThatLeadsWithItsDescription)
{
    showPage(420);
    ASSERT_NE(shownOnPage(m_window, QStringLiteral("intervals-open-credentials")), nullptr);
    openDialog();
    QWidget *form = shownOnPage(m_window, QStringLiteral("intervals-credentials-form"));
    ASSERT_NE(form, nullptr);
    const QStringList texts =
        tavrolo::testing::labelTextsOf(form, tavrolo::testing::LabelsRead::all);
    EXPECT_TRUE(texts.contains(QStringLiteral("Enter your Intervals.icu API credentials")))
        << texts.join(u'|').toStdString();
    // Searched in the whole window and not just in the form, because the title may stand outside
    // the form widget. Only labels count, so the button on the page with the same words does not
    // satisfy this by itself.
    bool titled = false;
    for (const QLabel *label : m_window->findChildren<QLabel *>())
        titled |= label->isVisible() && label->text() == QStringLiteral("Connect Intervals.icu");
    EXPECT_TRUE(titled);
    tavrolo::testing::runFor(500);
    EXPECT_FALSE(tavrolo::testing::saveScreenshot(m_window->grab().toImage(),
                                                  QStringLiteral("intervals-credentials-sheet.png"))
                     .isEmpty());
    tavrolo::testing::clickCentre(shownOnPage(m_window, QStringLiteral("intervals-cancel")));
    // Cancel has to take the sheet away just as it does the dialog.
    EXPECT_TRUE(waitFor(
        [&] { return !shownOnPage(m_window, QStringLiteral("intervals-credentials-form")); }));
}

} // namespace
} // namespace tavrolo::integrations
