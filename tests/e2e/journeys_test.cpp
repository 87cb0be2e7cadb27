// The main journeys of a user through the running application. They share one application
// and one home folder, in this order, as one user's first session would.
#include "support/file_dialogs.h"
#include "support/fixtures.h"
#include "tests/e2e/app_driver.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

// A ride with GPS, heart rate and power.
const QString recordedRide =
    QStringLiteral("python-fitparse/Edge810-Vector-2013-08-16-15-35-10.fit");

class Journey : public ::testing::Test
{
protected:
    void SetUp() override { (void)RunningApp::instance(); }

    void TearDown() override { dismissOverlays(); }
};

TEST_F(Journey, ImportARecordedFileFromThePaletteAndViewTheSession)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    const NoticeRecorder notices;
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Import training file (.tcx, .fit)"),
                                  QStringLiteral("Import training")));
    ASSERT_TRUE(testing::typeIntoFileDialog(testing::fixturePath(recordedRide)))
        << "the file dialog did not open or refused the file";
    EXPECT_TRUE(notices.waitFor(QStringLiteral("Importing your session")))
        << notices.notices().join(u'\n').toStdString();
    ASSERT_TRUE(notices.waitFor(QStringLiteral("Session imported successfully")))
        << notices.notices().join(u'\n').toStdString();
    shoot(QStringLiteral("02-import-notice"));

    QWidget *viewSession = waitForWidget(QStringLiteral("toast-action"));
    ASSERT_NE(viewSession, nullptr);
    EXPECT_EQ(qobject_cast<QAbstractButton *>(viewSession)->text(), QStringLiteral("View Session"));
    click(viewSession);
    ASSERT_NE(waitForWidget(QStringLiteral("session_title")), nullptr);
    // The sections and the chart rows are filled from the stored session.
    EXPECT_NE(waitForWidget(QStringLiteral("multiValueGraph")), nullptr);
    EXPECT_NE(waitForWidget(QStringLiteral("laps_table")), nullptr);
    idle(1500ms);
    shoot(QStringLiteral("02-session-page"));
}

} // namespace
} // namespace tavrolo::e2e
