// Quitting: a session imported with its samples, then the application shut down as main shuts
// it down. The stores close: nothing is left in their logs for the next start to replay, and no
// note of a save for it to check.
#include "config/app_directory.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/training/staged_rows_file.h"
#include "features/training/data/sessions_awaiting_samples.h"
#include "support/fixtures.h"
#include "tests/e2e/app_driver.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

// Missing, or empty: a log with nothing in it.
qint64 sizeOnDisk(const QString &path)
{
    const QFileInfo file(path);
    return file.exists() ? file.size() : 0;
}

TEST(Quit, TheStoresCloseWithTheirLogsWrittenIntoTheirFiles)
{
    (void)RunningApp::instance();
    // A first start shows the first-run wizard over the home.
    if (waitForWidget(QStringLiteral("firstRunWizard"), 5s))
        click(visibleButton(QStringLiteral("Skip for now")));
    ASSERT_NE(waitForWidget(QStringLiteral("homeDashboardContent")), nullptr) << describeVisible();

    const NoticeRecorder notices;
    ASSERT_TRUE(importFileFromThePalette(testing::fixturePath(
        QStringLiteral("python-fitparse/Edge810-Vector-2013-08-16-15-35-10.fit"))))
        << describeVisible();
    ASSERT_TRUE(notices.waitFor(QStringLiteral("Session imported successfully")))
        << describeVisible();
    dismissOverlays();

    const QString sampleStore = config::sampleStoreFilePath();
    const QString stagedRows = samplestore::StagedRowsFile::pathBeside(sampleStore);
    const QString database = database::TavroloDatabase::databaseFilePath();
    // The save is noted until the store is known to hold its samples.
    EXPECT_FALSE(training::SessionsAwaitingSamples::read().empty());

    RunningApp::shutDown();

    EXPECT_TRUE(QFileInfo::exists(sampleStore));
    EXPECT_EQ(sizeOnDisk(sampleStore + QStringLiteral(".wal")), 0);
    EXPECT_EQ(sizeOnDisk(stagedRows + QStringLiteral("-wal")), 0);
    EXPECT_TRUE(QFileInfo::exists(database));
    EXPECT_EQ(sizeOnDisk(database + QStringLiteral("-wal")), 0);
    EXPECT_TRUE(training::SessionsAwaitingSamples::read().empty())
        << "the imported session's samples are stored";

    // The next start opens on what the close left.
    (void)RunningApp::instance();
    ASSERT_NE(waitForWidget(QStringLiteral("homeDashboardContent")), nullptr) << describeVisible();
}

} // namespace
} // namespace tavrolo::e2e
