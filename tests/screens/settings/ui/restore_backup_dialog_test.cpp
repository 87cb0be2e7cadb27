// The restore flows, desktop and phone, over backups in memory and over a cloud drive without
// a folder.
#include "screens/settings/ui/restore_backup_dialog.h"

#include "data/backups/icloud_backup_service.h"
#include "data/storage/cloud_drive.h"
#include "platform/preferences_store.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/settings/ui/restore_backup_dialog_mobile.h"
#include "support/await_task.h"
#include "support/scoped_time.h"
#include "support/screenshots.h"
#include "support/temp_app_folder.h"
#include "support/themed_test.h"
#include "support/widget_clicks.h"
#include "support/window_shots.h"
#include "tests/features/settings/settings_fakes.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::settings_ui {
namespace {

using settings::BackupLocation;
using settings::testing::backupRecord;
using tavrolo::testing::awaitTask;
using tavrolo::testing::runFor;

const QString restartWarning = QStringLiteral(
    "This will replace the current local database on this device. The app will reload "
    "automatically afterward.");

QStringList shownTexts(const QWidget *surface)
{
    QStringList texts;
    if (!surface)
        return texts;
    for (const QLabel *label : surface->findChildren<QLabel *>()) {
        if (label->isVisibleTo(surface) && !label->text().isEmpty())
            texts << label->text();
    }
    return texts;
}

class RestoreFlowTest : public tavrolo::testing::ThemedTest
{
public:
    void SetUp() override
    {
        ThemedTest::SetUp();
        source->listed = {backupRecord("a", 1741335000), backupRecord("b", 1741339000)};
    }

    void open(QSize size)
    {
        window = std::make_unique<QWidget>();
        window->resize(size);
        window->show();
        runFor(20);
    }

    RestoreFlowContext flow() const
    {
        return {
            window.get(), context, std::make_shared<settings::BackupRestoreHelper>(source), clock};
    }

    QWidget *top(QWidget *in = nullptr) const
    {
        return kit::OverlayHost::of(in ? in : window.get())->topSurface();
    }

    void press(const char *name, QWidget *in = nullptr)
    {
        QWidget *surface = top(in);
        ASSERT_NE(surface, nullptr) << name;
        auto *button = surface->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisibleTo(surface) && button->isEnabled()) << name;
        tavrolo::testing::clickCentre(button);
        runFor(30);
    }

    // The newest of the two listed backups, as the dialog shows it.
    static settings::UnifiedBackupMetadata newest()
    {
        return settings::UnifiedBackupMetadata::fromICloud(backupRecord("b", 1741339000));
    }

    std::shared_ptr<settings::testing::FakeBackupSource> source =
        std::make_shared<settings::testing::FakeBackupSource>();
    std::shared_ptr<settings::testing::RecordingSnackbars> context =
        std::make_shared<settings::testing::RecordingSnackbars>();
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    std::unique_ptr<QWidget> window;
};

TEST_F(RestoreFlowTest, TheDesktopDialogAsksRestoresAndRestartsOnceByContinueOrTheTimer)
{
    for (const bool continuePressed : {true, false}) {
        SCOPED_TRACE(continuePressed ? "Continue" : "3 s");
        source->restored.clear();
        context->restarts.clear();
        open({1200, 800});
        auto shown = showRestoreBackupDialog(BackupLocation::iCloud, flow());
        runFor(30);
        ASSERT_NE(top()->findChild<RestoreBackupDialogContent *>(), nullptr);
        const QStringList texts = shownTexts(top());
        EXPECT_TRUE(texts.contains(QStringLiteral("Restore from Backup")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Restore the latest backup from iCloud Drive.")));
        EXPECT_TRUE(texts.contains(newest().formattedTimestamp())) << "the newest backup";
        EXPECT_TRUE(texts.contains(QStringLiteral("Desk b")));
        EXPECT_TRUE(texts.contains(QStringLiteral("1.0 KB")));

        press("restore-backup-restore");
        EXPECT_TRUE(shownTexts(top()).contains(QStringLiteral("Restore database from ")
                                               + newest().formattedTimestamp()
                                               + QStringLiteral("?\n\n") + restartWarning));
        EXPECT_TRUE(source->restored.empty()) << "nothing before the confirmation";
        press("dialog-confirm");

        EXPECT_TRUE(awaitTask(std::move(shown)));
        ASSERT_EQ(source->restored.size(), 1U);
        EXPECT_EQ(source->restored[0].deviceId, QStringLiteral("b"));
        EXPECT_TRUE(shownTexts(top()).contains(QStringLiteral("Restore Complete")));
        EXPECT_TRUE(context->restarts.empty()) << "not before Continue or the 3 s";
        QTest::keyClick(top(), Qt::Key_Escape);
        runFor(20);
        ASSERT_TRUE(shownTexts(top()).contains(QStringLiteral("Restore Complete")))
            << "the alert is not dismissed";

        if (continuePressed)
            press("dialog-confirm");
        else
            clock->advance(runtime::Milliseconds(3000));
        runFor(20);
        EXPECT_EQ(
            context->restarts,
            std::vector<common::AppRestartReturnTo>{common::AppRestartReturnTo::SettingsBackup});
        if (continuePressed)
            clock->advance(runtime::Milliseconds(3000));
        else
            press("dialog-confirm");
        runFor(20);
        EXPECT_EQ(context->restarts.size(), 1U) << "the other way does nothing";
    }
}

TEST_F(RestoreFlowTest, AFailedRestoreStaysInTheDialogWithItsMessage)
{
    struct Case
    {
        const char *name;
        bool answer;
        std::string error;
        bool vanished;
        QString message;
        std::optional<backups::RestoreICloudBackupFailure> refusal = {};
    };

    tavrolo::testing::ScopedTimeZone zone("Europe/Helsinki");
    const Case cases[] = {
        {"nothing replaced",
         false,
         {},
         false,
         QStringLiteral("Failed to restore backup. Please try again.")},
        {"refused: its sample database does not match",
         true,
         {},
         false,
         QStringLiteral("The backup of 7 Mar 2025 11:16 is damaged: its sample database does "
                        "not match its checksum. Choose another backup."),
         backups::RestoreICloudBackupFailure{
             backups::RestoreRefusal::checksumMismatch,
             backups::BackupFile::sampleStore,
             QStringLiteral("Temporary DuckDB restore file checksum mismatch")}},
        {"thrown", true, "disk full", false, QStringLiteral("Error restoring backup: disk full")},
        {"vanished",
         true,
         {},
         true,
         QStringLiteral("Error restoring backup: Backup not found: timestamp ") + newest().id
             + QStringLiteral(" not found in available backups")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        source->listed = {backupRecord("a", 1741335000), backupRecord("b", 1741339000)};
        source->restoreAnswer = c.answer;
        source->restoreError = c.error;
        source->refusal = c.refusal;
        context->restarts.clear();
        open({1200, 800});
        auto shown = showRestoreBackupDialog(BackupLocation::iCloud, flow());
        runFor(30);
        auto *content = top()->findChild<RestoreBackupDialogContent *>();
        ASSERT_NE(content, nullptr);
        EXPECT_FALSE(top()->findChild<QWidget *>("restore-backup-error")->isVisibleTo(content));

        press("restore-backup-restore");
        press("dialog-cancel");
        EXPECT_FALSE(content->isRestoring()) << "declined: nothing starts";

        if (c.vanished)
            source->listed = {backupRecord("a", 1741335000)};
        press("restore-backup-restore");
        press("dialog-confirm");
        runFor(30);
        ASSERT_EQ(top()->findChild<RestoreBackupDialogContent *>(), content) << "still open";
        EXPECT_EQ(content->restoreErrorMessage().value_or(QString()), c.message);
        EXPECT_TRUE(shownTexts(content).contains(c.message));
        EXPECT_FALSE(content->isRestoring());
        EXPECT_TRUE(content->findChild<QWidget *>("restore-backup-cancel")->isEnabled());
        EXPECT_TRUE(context->restarts.empty());

        press("restore-backup-cancel");
        EXPECT_FALSE(awaitTask(std::move(shown)));
    }
}

TEST_F(RestoreFlowTest, WithoutACloudDriveBothEntriesFindNoBackups)
{
    tavrolo::testing::TempAppFolder appFolder;
    runtime::ServiceRegistry registry;
    auto service = std::make_shared<backups::ICloudBackupService>(
        std::make_shared<storage::NullCloudDrive>(),
        std::make_shared<platform::InMemoryPreferencesStore>(),
        registry);
    open({1200, 800});
    RestoreFlowContext noDrive = flow();
    noDrive.helper =
        std::make_shared<settings::BackupRestoreHelper>(settings::cloudBackupSource(service));

    EXPECT_FALSE(awaitTask(showRestoreBackupDialog(BackupLocation::iCloud, noDrive)));
    EXPECT_FALSE(awaitTask(RestoreBackupDialogMobile::show(BackupLocation::iCloud, noDrive)));
    EXPECT_FALSE(awaitTask(showRestoreBackupDialog(BackupLocation::none, flow())))
        << "only the cloud drive has backups";
    // The fake records title and message unjoined.
    const QString noBackups = QStringLiteral("info|No Backups Found")
                              + QStringLiteral("No backups are available for restore.");
    EXPECT_EQ(context->shown, QStringList({noBackups, noBackups, noBackups}));
    EXPECT_EQ(kit::OverlayHost::of(window.get())->surfaceCount(), 0);
}

TEST_F(RestoreFlowTest, OnAPhoneTheRestoreRunsThroughAlerts)
{
    struct Case
    {
        const char *name;
        bool accept;
        bool answer;
        std::string error;
        bool result;
        QString outcomeTitle;
        QString outcomeMessage;
        std::optional<backups::RestoreICloudBackupFailure> refusal = {};
    };

    tavrolo::testing::ScopedTimeZone zone("Europe/Helsinki");
    const QString restored = QStringLiteral(
        "Database has been restored. The app will reload automatically to apply the restored "
        "data.");
    const Case cases[] = {
        {"declined", false, true, {}, false, {}, {}},
        {"restored", true, true, {}, true, QStringLiteral("Restore complete"), restored},
        {"nothing replaced",
         true,
         false,
         {},
         false,
         QStringLiteral("Restore failed"),
         QStringLiteral("Failed to restore backup. Please try again.")},
        {"refused: its training database is missing",
         true,
         true,
         {},
         false,
         QStringLiteral("Restore failed"),
         QStringLiteral("The backup of 7 Mar 2025 11:16 is incomplete: its training database is "
                        "missing. Choose another backup."),
         backups::RestoreICloudBackupFailure{backups::RestoreRefusal::missing,
                                             backups::BackupFile::relational,
                                             QStringLiteral("Backup file not found")}},
        {"thrown",
         true,
         true,
         "disk full",
         false,
         QStringLiteral("Error"),
         QStringLiteral("Error restoring backup: disk full")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        source->restored.clear();
        source->restoreAnswer = c.answer;
        source->restoreError = c.error;
        source->refusal = c.refusal;
        source->restoreDelay = std::chrono::milliseconds(150);
        context->restarts.clear();
        open({390, 844});
        // The desktop entry hands over to the phone's flow.
        auto shown = showRestoreBackupDialog(BackupLocation::iCloud, flow());
        runFor(30);
        const auto backup = newest();
        EXPECT_TRUE(shownTexts(top()).contains(
            QStringLiteral("Restore the latest backup?\n\n")
            + RestoreBackupDialogMobile::backupTitle(backup) + QStringLiteral("\n")
            + QStringLiteral("Desk b • 1.0 KB") + QStringLiteral("\n\n") + restartWarning));
        EXPECT_TRUE(shownTexts(top()).contains(QStringLiteral("Restore from backup")));
        press(c.accept ? "dialog-confirm" : "dialog-cancel");
        if (!c.accept) {
            EXPECT_FALSE(awaitTask(std::move(shown)));
            EXPECT_TRUE(source->restored.empty());
            continue;
        }
        EXPECT_TRUE(shownTexts(top()).contains(QStringLiteral("Restoring backup...")));
        QTest::keyClick(top(), Qt::Key_Escape);
        runFor(20);
        EXPECT_TRUE(shownTexts(top()).contains(QStringLiteral("Restoring backup...")))
            << "the progress cannot be dismissed";

        if (c.result)
            EXPECT_TRUE(awaitTask(std::move(shown)));
        else
            runFor(250);
        const QStringList outcome = shownTexts(top());
        EXPECT_TRUE(outcome.contains(c.outcomeTitle))
            << outcome.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(outcome.contains(c.outcomeMessage));
        EXPECT_FALSE(outcome.contains(QStringLiteral("Restoring backup...")));
        press("dialog-confirm");
        if (!c.result) {
            EXPECT_FALSE(awaitTask(std::move(shown)));
        }
        EXPECT_EQ(context->restarts.size(), c.result ? 1U : 0U);
        clock->advance(runtime::Milliseconds(3000));
        EXPECT_EQ(context->restarts.size(), c.result ? 1U : 0U);
        EXPECT_EQ(source->restored.size(), 1U);
    }
}

TEST_F(RestoreFlowTest, TheDialogItsErrorAndThePhoneAlertsInLightAndDark)
{
    struct Shot
    {
        const char *file;
        QSize size;
        std::function<void(RestoreFlowTest &, QWidget &)> then;
    };

    const Shot shots[] = {
        {"restore_backup_dialog.png", {900, 600}, {}},
        {"restore_backup_dialog_error.png",
         {900, 600},
         [](RestoreFlowTest &test, QWidget &in) {
             test.source->restoreError = "The backup file could not be read";
             test.press("restore-backup-restore", &in);
             test.press("dialog-confirm", &in);
         }},
        {"restore_backup_mobile_offer.png", {390, 844}, {}},
        {"restore_backup_mobile_progress.png",
         {390, 844},
         [](RestoreFlowTest &test, QWidget &in) {
             test.source->restoreDelay = std::chrono::milliseconds(800);
             test.press("dialog-confirm", &in);
         }},
        {"restore_backup_mobile_complete.png",
         {390, 844},
         [](RestoreFlowTest &test, QWidget &in) { test.press("dialog-confirm", &in); }},
    };
    for (const Shot &shot : shots) {
        SCOPED_TRACE(shot.file);
        source->restoreError.clear();
        source->restoreDelay = std::chrono::milliseconds(0);
        const auto images = tavrolo::testing::shootWindowInBothThemes(
            *m_theme,
            shot.size,
            [this](QWidget &in) {
                RestoreFlowContext shown{
                    &in, context, std::make_shared<settings::BackupRestoreHelper>(source), clock};
                runtime::fireAndForget(showRestoreBackupDialog(BackupLocation::iCloud, shown));
            },
            [this, &shot](QWidget &in) {
                if (shot.then)
                    shot.then(*this, in);
            });
        // The flows end before the next shot.
        runFor(600);
        EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                         images.first, images.second, QString::fromLatin1(shot.file))
                         .isEmpty());
    }
}

} // namespace
} // namespace tavrolo::settings_ui
