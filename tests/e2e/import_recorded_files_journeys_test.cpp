// Importing recorded files that other tools read though their bytes are damaged or they hold
// no session message, from the command palette as a user does.
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "features/home/home_page_controller.h"
#include "features/training/fit_parser/fit_parser.h"
#include "fit/fit_file_header.h"
#include "fit/utils/crc.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/file_dialogs.h"
#include "support/fixtures.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/e2e_environment.h"
#include "tests/e2e/journey_steps.h"
#include "tests/e2e/recorded_files.h"
#include "tests/features/integrations/export_archive/zip_builder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace tavrolo::e2e {
namespace {

class ImportRecordedFilesJourney : public ::testing::Test
{
protected:
    void SetUp() override { (void)RunningApp::instance(); }

    void TearDown() override
    {
        dismissOverlays();
        closeDetailWindows();
    }
};

QStringList storedSessionIds()
{
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    QStringList ids;
    for (const auto &row :
         tavrolo::testing::awaitTask(database->select(database::TrainingSessionsTable{}))) {
        ids << row.id;
    }
    return ids;
}

std::optional<QString> parsedId(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray data = file.readAll();
    const auto result =
        fit_parser::parseFit(fit::ByteView(reinterpret_cast<const std::uint8_t *>(data.constData()),
                                           static_cast<std::size_t>(data.size())));
    if (!result || !result->has_value()) {
        return std::nullopt;
    }
    return (*result)->id();
}

// Picks the file from the palette's import command.
bool importFromThePalette(const QString &path)
{
    // A toast of an earlier import would answer for this one.
    if (!waitUntil([] { return visibleWidget(QStringLiteral("toast-action")) == nullptr; }, 20s)) {
        return false;
    }
    return runPaletteCommand(QStringLiteral("Import training file (.tcx, .fit)"),
                             QStringLiteral("Import training"))
           && tavrolo::testing::typeIntoFileDialog(path);
}

// Each file imports as one session that is stored and opens: a recording without a session
// message, one whose decoding breaks mid-way, one cut off in its last record.
TEST_F(ImportRecordedFilesJourney, FilesOnceRefusedImportAndTheirSessionsOpen)
{
    TAVROLO_REQUIRE_CORPUS();
    // The page's title is the sport: the recording without any sport reads as unknown.
    const std::map<QString, QString> titles{
        {QStringLiteral("muktihari-fit/WithGearChangeData.fit"), QStringLiteral("Unknown")},
        {QStringLiteral("python-fitparse/strava-android-app-201.10-b1218918.fit"),
         QStringLiteral("Running")},
        {QStringLiteral("python-fitparse/nick.fit"), QStringLiteral("Cycling")},
    };
    for (const auto &[file, expectedTitle] : titles) {
        SCOPED_TRACE(file.toStdString());
        const QString path = tavrolo::testing::fixturePath(file);
        const auto id = parsedId(path);
        ASSERT_TRUE(id.has_value());
        const NoticeRecorder notices;
        ASSERT_TRUE(importFromThePalette(path)) << describeVisible();
        // The notice goes on to name what the import had to leave out or build.
        ASSERT_TRUE(waitUntil(
            [&] {
                return std::ranges::any_of(notices.notices(), [](const QString &notice) {
                    return notice.startsWith(QStringLiteral("Session imported successfully"));
                });
            },
            30s))
            << notices.notices().join(u'\n').toStdString();
        EXPECT_TRUE(storedSessionIds().contains(*id));

        QWidget *viewSession = waitForWidget(QStringLiteral("toast-action"));
        ASSERT_NE(viewSession, nullptr);
        click(viewSession);
        QWidget *title = waitForWidget(QStringLiteral("session_title"));
        ASSERT_NE(title, nullptr) << describeVisible();
        EXPECT_EQ(qobject_cast<QLabel *>(title)->text(), expectedTitle);
        shoot(QStringLiteral("import-recovered-") + QFileInfo(file).baseName());
        closeDetailWindows();
    }
}

// A file whose checksum is wrong and whose messages before the damage hold no activity (a
// file_id, then data of a local type no definition gave) is refused, and nothing is stored.
TEST_F(ImportRecordedFilesJourney, ADamagedFileWithoutAnActivityIsRefusedAndNothingIsStored)
{
    // file_id (type activity) under local id 0, then a data record of local type 11.
    fit::Bytes records{0x40, 0, 0, 0, 0, 1, 0, 1, 0, 0x00, 4, 0x0B, 0x01};
    fit::Bytes bytes =
        fit::FitFileHeader::create(static_cast<long long>(records.size()))->toBytes();
    bytes.insert(bytes.end(), records.begin(), records.end());
    fit::appendUnsigned(bytes, fit::crc16(bytes) ^ 0xFFFFU, 2, fit::Endian::Little);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("damaged-recording.fit"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<qint64>(bytes.size()));
    out.close();

    const QStringList before = storedSessionIds();
    const NoticeRecorder notices;
    ASSERT_TRUE(importFromThePalette(path)) << describeVisible();
    ASSERT_TRUE(waitUntil(
        [&] {
            return !notices.notices()
                        .filter(QStringLiteral("damaged"), Qt::CaseInsensitive)
                        .isEmpty();
        },
        30s))
        << notices.notices().join(u'\n').toStdString();
    idle(500ms);
    EXPECT_FALSE(notices.notices().contains(QStringLiteral("Session imported successfully")));
    EXPECT_EQ(storedSessionIds(), before);
}

TEST_F(Journey, ImportARecordedFileFromThePaletteAndViewTheSession)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    // The ride on the day it was recorded, or the nearest day before it that holds no ride yet.
    const QString ride = recordedFitMovedTo(recordedRide,
                                            dayWithNoStoredSession(QDate(2013, 8, 16)),
                                            homeFolder() + QStringLiteral("/recorded.fit"));
    ASSERT_FALSE(ride.isEmpty());
    const NoticeRecorder notices;
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Import training file (.tcx, .fit)"),
                                  QStringLiteral("Import training")));
    ASSERT_TRUE(testing::typeIntoFileDialog(ride))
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
    // The header's map, built once the page has been drawn.
    EXPECT_NE(waitForWidget(QStringLiteral("trainingSessionMap")), nullptr);
    shoot(QStringLiteral("02-session-page"));

    // The ride's figures as the import gives them: the pace of its 31.7 km/h, the pedal
    // balance of its power meter as a share of 100 % (the file flags the right pedal's).
    QWidget *window = RunningApp::instance().window();
    QLabel *statistics = labelReading(window, QStringLiteral("STATISTICS"));
    ASSERT_NE(statistics, nullptr);
    scrollToTop(statistics);
    const QStringList shown = visibleTexts(statistics->parentWidget());
    EXPECT_TRUE(shown.contains(QStringLiteral("1:54"))) << shown.join(u',').toStdString();
    shoot(QStringLiteral("02-session-statistics"));
    QLabel *biomechanics = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (biomechanics = labelReading(window, QStringLiteral("BIOMECHANICS")));
    })) << describeVisible();
    scrollToTop(biomechanics);
    const QStringList tiles = visibleTexts(biomechanics->parentWidget());
    ASSERT_TRUE(tiles.contains(QStringLiteral("L/R Balance"))) << tiles.join(u',').toStdString();
    for (const QString &text : tiles) {
        if (text.endsWith(u'%')) {
            EXPECT_LE(text.chopped(1).toDouble(), 100.0) << text.toStdString();
        }
    }
    shoot(QStringLiteral("02-session-biomechanics"));
}

TEST_F(Journey, AnImportedSessionShowsInADashboardTileAndOpensFromItAndFromSearch)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    // The dashboard's tiles show the last four weeks: the recorded ride is moved to yesterday,
    // as if it had just been recorded (or to the nearest day before that holds no ride yet).
    ASSERT_TRUE(haveCyclingDashboard());
    const QString ride =
        recordedFitMovedTo(recordedRide,
                           dayWithNoStoredSession(QDate::currentDate().addDays(-1)),
                           homeFolder() + QStringLiteral("/just-recorded.fit"));
    ASSERT_FALSE(ride.isEmpty());
    const NoticeRecorder notices;
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Import training file (.tcx, .fit)"),
                                  QStringLiteral("Import training")));
    auto *dialog = testing::waitForFileDialog();
    ASSERT_NE(dialog, nullptr) << describeVisible();
    ASSERT_TRUE(testing::typeIntoFileDialog(ride)) << describeVisible(dialog);
    ASSERT_TRUE(notices.waitFor(QStringLiteral("Session imported successfully")))
        << notices.notices().join(u'\n').toStdString();
    dismissOverlays();
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Cycling dashboard")));
    // The tiles show what they read when they loaded: the top bar's refresh reads again.
    clickWhenShown(QStringLiteral("refresh-dashboards"));

    QAbstractItemView *table = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        table = tileTable(QStringLiteral("Recent rides"));
        return table && table->model()->rowCount() > 0;
    })) << shoot(QStringLiteral("03-failed")).toStdString();
    shoot(QStringLiteral("03-dashboard-shows-the-run"));
    const QModelIndex first = table->model()->index(0, 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(first).center());
    ASSERT_NE(waitForWidget(QStringLiteral("session_title")), nullptr) << describeVisible();
    shoot(QStringLiteral("03-session-from-the-tile"));
    closeDetailWindows();

    QStringList rows;
    // The hit is named by its sport in words.
    ASSERT_TRUE(waitUntil([&] {
        rows = paletteRows(QStringLiteral("cycling"));
        return rows.contains(QStringLiteral("Cycling"));
    })) << rows.join(u',').toStdString();
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Cycling"), QStringLiteral("cycling")));
    ASSERT_NE(waitForWidget(QStringLiteral("session_title")), nullptr) << describeVisible();
    shoot(QStringLiteral("03-session-from-search"));
    closeDetailWindows();
}

} // namespace
} // namespace tavrolo::e2e
