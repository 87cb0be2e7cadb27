/*
 * Checks what the application does at start-up when a store file, or the side file of staged
 * sample rows, cannot be read. The parameterised tests make a good file with the real database
 * code, swap in a damaged version, start the app inside a RestartWidget, and then look at the log,
 * the notice, a refused import and the recovery after a soft restart. The side file has its own
 * fixture, because there start-up succeeds and a toast carries the news. The last tests pin the
 * message texts and take pictures of the notices. App and tests meet in the process-wide
 * ServiceRegistry, through which the tests also close the stores when they are done.
 */
#include "config/app_directory.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/sample_store_lookup.h"
#include "data/samplestore/training/staged_rows_file.h"
#include "features/training/data/save_training_session_use_case.h"
#include "features/training/data/sessions_awaiting_samples.h"
#include "runtime/tasks.h"
#include "shell/app_restart_coordinator.h"
#include "shell/desktop_window_top_bar.h"
#include "shell/restart_widget.h"
#include "shell/startup_fixture.h"
#include "shell/store_failure.h"
#include "shell/store_failure_notice.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/fake_url_launcher.h"
#include "support/file_io.h"
#include "support/screenshots.h"
#include "tests/shell/half_hour_run.h"
#include "ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/notice/toaster.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include <span>
#include <variant>

namespace tavrolo::shell {
namespace {

using logging::LogLevel;
using runtime::ServiceRegistry;
using tavrolo::testing::awaitTask;
using tavrolo::testing::readFileBytes;
using tavrolo::testing::writeFile;

QString relationalPath()
{
    return database::TavroloDatabase::databaseFilePath();
}

// A relational file of the current schema with about a megabyte of rows, so that its first
// 300 KB are only part of it.
QByteArray goodRelationalFile()
{
    {
        database::TavroloDatabase database;
        awaitTask(database.openAndCheck());
        awaitTask(database.customStatement(QStringLiteral("CREATE TABLE filler (x BLOB)")));
        // The recursion stops once i reaches 1000, so this inserts 1000 blobs of 1000 bytes. The
        // soft restart test counts these rows again.
        awaitTask(database.customStatement(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i "
                           "< 1000) INSERT INTO filler SELECT randomblob(1000) FROM n")));
        (void)awaitTask(database.checkpoint());
    }
    // Read only after the checkpoint and the end of the block, because just this one file is
    // copied and it has to hold the rows by itself.
    return readFileBytes(relationalPath());
}

// The store is closed explicitly before the bytes are read. It holds no added rows, yet must still
// pass the size check in damageFile().
QByteArray goodSampleStoreFile()
{
    {
        samplestore::DuckDBService store;
        awaitTask(store.initialize());
        awaitTask(store.close());
    }
    return readFileBytes(config::sampleStoreFilePath());
}

// The bytes are the same on each call, so a test can compare a file with a fresh call instead of
// keeping a copy.
QByteArray garbage()
{
    QByteArray bytes;
    // The unsigned product wraps at 32 bits and is appended in hex: i = 0, 1, 2 give "0",
    // "9e3779b1", "3c6ef362". The size is tested before each append, so the result may run a few
    // bytes past 64 KiB.
    for (int i = 0; bytes.size() < 64 * 1024; ++i)
        bytes += QByteArray::number(i * 2654435761U, 16);
    return bytes;
}

// The generic lambda is compiled for each alternative of the variant, so each one needs an `error`
// member that errorMessage() accepts.
QString failureText(const training::SaveTrainingSessionFailure &failure)
{
    return std::visit([](const auto &error) { return runtime::errorMessage(error.error); },
                      failure);
}

struct DamageCase
{
    // Becomes the suffix of the test name and part of the screenshot's file name, so it must be
    // unique and made of letters, digits or underscores.
    const char *name;
    FailedStore store;
    /// The damaged file made from the good one.
    QByteArray (*damage)(const QByteArray &good);
    /// Part of the reason the store gives.
    const char *reason;
};

// The lambdas capture nothing, since they have to convert to plain function pointers. Truncation
// keeps the first 307200 bytes, so the header survives and the expected reason differs from that
// for garbage. SQLite by itself takes a zero-length file for a new database; the empty case pins
// that it is reported as a failure instead.
const DamageCase damageCases[] = {
    {"garbageDatabase",
     FailedStore::trainingDatabase,
     [](const QByteArray &) { return garbage(); },
     "file is not a database"},
    {"truncatedDatabase",
     FailedStore::trainingDatabase,
     [](const QByteArray &good) { return good.left(300 * 1024); },
     "malformed"},
    {"emptyDatabase",
     FailedStore::trainingDatabase,
     [](const QByteArray &) { return QByteArray(); },
     "the database file is empty"},
    {"garbageSampleStore",
     FailedStore::sampleStore,
     [](const QByteArray &) { return garbage(); },
     "not a valid DuckDB database file"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DamageCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DamageCase &c, std::ostream *out)
{
    *out << c.name;
}

// A test calls damageFile() first and start() second, because the app has to meet the damaged file
// on its first opening.
class DamagedStoreTest : public testing::StartupTest,
                         public ::testing::WithParamInterface<DamageCase>
{
protected:
    DamagedStoreTest()
    {
        steps.createSampleStore = {}; // the real sample store
        // Registered before the app starts, so that a click on the folder button is recorded in
        // launcher->launched.
        ServiceRegistry::instance().put<platform::UrlLauncher>(launcher, {}, true);
    }

    /// Writes the case's damaged file in place of a good one; returns the good bytes.
    QByteArray damageFile()
    {
        const bool relational = GetParam().store == FailedStore::trainingDatabase;
        path = relational ? relationalPath() : config::sampleStoreFilePath();
        const QByteArray good = relational ? goodRelationalFile() : goodSampleStoreFile();
        // With 300 KB or less, left() would return the whole file and the truncated case would
        // damage nothing.
        EXPECT_GT(good.size(), 300 * 1024);
        damaged = GetParam().damage(good);
        writeFile(path, damaged);
        return good;
    }

    void start()
    {
        // The builder captures the fixture and reads `steps` when it runs, so the fixture's
        // settings must be in place before start().
        root = std::make_unique<RestartWidget>([this](QWidget *parent) -> QWidget * {
            return new TavroloApp(std::nullopt, nlohmann::ordered_json::object(), parent, steps);
        });
        root->resize(900, 560);
        root->show();
        ASSERT_TRUE(waitUntilStarted(app()));
    }

    // Looked up on each call instead of being stored, because a soft restart comes between uses.
    // Gives null if the root is not a TavroloApp.
    TavroloApp *app() const { return qobject_cast<TavroloApp *>(root->root()); }

    /// Closes the stores, as quitting does, so that the file is read as it was left.
    static void closeStores()
    {
        // tryFind() lets a store that is not registered be skipped, which matters when one of them
        // failed to open.
        auto &registry = ServiceRegistry::instance();
        if (const auto store = registry.tryFind<samplestore::AbstractDuckDbService>())
            awaitTask(store->close());
        if (const auto database = registry.tryFind<database::TavroloDatabase>())
            database->close();
    }

    StartupSteps steps = testing::fakeSteps();
    std::shared_ptr<tavrolo::testing::FakeUrlLauncher> launcher =
        std::make_shared<tavrolo::testing::FakeUrlLauncher>();
    // Declared after `steps` and `launcher`, so it is destroyed before them.
    std::unique_ptr<RestartWidget> root;
    QString path;
    QByteArray damaged;
};

TEST_P(DamagedStoreTest, StartsWithANoticeKeepsTheFileAndRefusesImports)
{
    const DamageCase &c = GetParam();
    (void)damageFile();
    start();

    // The log names the store instead of reporting success.
    EXPECT_EQ(countOf(QStringLiteral("App initialization completed successfully")), 0);
    const QStringList errors =
        log.messages(LogLevel::Error)
            .filter(QStringLiteral("App initialization completed with errors: "));
    // Fatal, because front() below needs an element.
    ASSERT_EQ(errors.size(), 1);
    // The text has the form "training database (/a/tavrolo.sqlite): file is not a database". The
    // closing bracket is left out here, as the reason is checked separately.
    EXPECT_TRUE(errors.front().contains(storeName(c.store) + QStringLiteral(" (") + path))
        << errors.front().toStdString();
    EXPECT_TRUE(errors.front().contains(QString::fromUtf8(c.reason)))
        << errors.front().toStdString();

    // The notice on the home, with the file and the way to its folder.
    ASSERT_TRUE(app()->data());
    ASSERT_EQ(app()->data()->storeFailures.size(), 1u);
    auto *notice = app()->findChild<StoreFailureNotice *>(QStringLiteral("storeFailureNotice"));
    ASSERT_NE(notice, nullptr);
    // Pending layout work has to run before positions are measured.
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(notice->isVisibleTo(app()));
    // Under the window's top bar with its window buttons, right of the sidebar.
    const auto *topBar = app()->findChild<DesktopWindowTopBar *>();
    ASSERT_NE(topBar, nullptr);
    ASSERT_TRUE(topBar->isVisibleTo(app()));
    // Both rectangles are mapped to the app's coordinates, since a widget's own position is
    // relative to its parent. QRect::bottom() is top + height - 1: a 40 pixel bar at 0 has bottom
    // 39, so a notice starting at 40 passes.
    const QRect noticeRect(notice->mapTo(app(), QPoint(0, 0)), notice->size());
    const QRect barRect(topBar->mapTo(app(), QPoint(0, 0)), topBar->size());
    EXPECT_GT(noticeRect.top(), barRect.bottom());
    EXPECT_GE(noticeRect.left(), barRect.left());
    EXPECT_TRUE(app()->rect().contains(noticeRect));
    // Compares with the texts made for the notice's own failure; the wording itself is pinned in
    // StoreFailureTextsTest.
    EXPECT_EQ(notice->findChild<QLabel *>(QStringLiteral("storeFailureTitle"))->text(),
              storeFailureNoticeTexts(notice->failure()).title);
    EXPECT_EQ(notice->findChild<QLabel *>(QStringLiteral("storeFailurePath"))->text(),
              QStringLiteral("File: ") + path);
    tavrolo::testing::saveScreenshot(
        root->grab().toImage(),
        QStringLiteral("damaged-store-%1.png").arg(QString::fromUtf8(c.name)));
    auto *reveal = notice->findChild<QAbstractButton *>(QStringLiteral("storeFailureReveal"));
    ASSERT_NE(reveal, nullptr);
    reveal->click();
    ASSERT_EQ(launcher->launched.size(), 1u);
    // absolutePath() drops the file name, so the folder is what must be opened.
    EXPECT_EQ(launcher->launched.front(), QUrl::fromLocalFile(QFileInfo(path).absolutePath()));

    // An import names the store and writes nothing.
    const auto save = ServiceRegistry::instance().find<training::SaveTrainingSessionUseCase>();
    const auto outcome =
        awaitTask(save->call(testing::halfHourRunToSave(QStringLiteral("imported"))));
    ASSERT_TRUE(outcome.isFailure());
    const QString error = failureText(outcome.error());
    EXPECT_TRUE(
        error.contains(storeName(c.store) + QStringLiteral(" could not be opened (") + path))
        << error.toStdString();
    // Here the training database works and could have taken the session row before the samples
    // were refused. A count of 0 shows that no half import is left behind.
    if (c.store == FailedStore::sampleStore) {
        const auto rows =
            awaitTask(ServiceRegistry::instance().find<database::TavroloDatabase>()->customSelect(
                QStringLiteral("SELECT count(*) AS n FROM training_sessions")));
        EXPECT_EQ(rows.front().value(QStringLiteral("n")), database::SqlValue{std::int64_t{0}});
    }

    // Close, destroy the window, then read: the comparison thus covers start-up, the import
    // attempt and shutdown, and an empty file must still be empty.
    closeStores();
    root.reset();
    EXPECT_EQ(readFileBytes(path), damaged);
}

TEST_P(DamagedStoreTest, TheGoodFilePutBackOpensOnTheSoftRestart)
{
    const QByteArray good = damageFile();
    start();
    ASSERT_NE(app()->findChild<QWidget *>(QStringLiteral("storeFailureNotice")), nullptr);

    // The file is replaced while the app is still running with the failure, as a user would do it.
    writeFile(path, good);
    AppRestartCoordinator coordinator;
    awaitTask(coordinator.softRestart(app()));
    ASSERT_TRUE(waitUntilStarted(app()));

    EXPECT_TRUE(app()->data()->storeFailures.empty());
    EXPECT_EQ(app()->findChild<QWidget *>(QStringLiteral("storeFailureNotice")), nullptr);
    // The first start logged errors, not success, so the one message comes from the restart.
    EXPECT_EQ(countOf(QStringLiteral("App initialization completed successfully")), 1);
    auto &registry = ServiceRegistry::instance();
    EXPECT_FALSE(registry.isRegistered<samplestore::SampleStoreFailure>());
    EXPECT_TRUE(samplestore::openSampleStore(registry) != nullptr);
    // The 1000 filler rows prove that the restored file was opened and not a new, empty database.
    if (GetParam().store == FailedStore::trainingDatabase) {
        const auto rows = awaitTask(registry.find<database::TavroloDatabase>()->customSelect(
            QStringLiteral("SELECT count(*) AS n FROM filler")));
        EXPECT_EQ(rows.front().value(QStringLiteral("n")), database::SqlValue{std::int64_t{1000}});
    }
    closeStores();
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         DamagedStoreTest,
                         ::testing::ValuesIn(damageCases),
                         [](const auto &info) { return std::string(info.param.name); });

class DamagedSideFileTest : public testing::StartupTest
{};

// A damaged side file of staged rows is set aside at start-up: the sample store opens without it,
// the session whose rows it held is marked as missing its samples, and one notice says where the
// file went.
TEST_F(DamagedSideFileTest, ItIsSetAsideTheSessionsMarkedAndTheWindowSaysSo)
{
    (void)goodSampleStoreFile();
    {
        // The session's rows are stored; its samples were only staged when the side file broke.
        database::TavroloDatabase database;
        // An empty registry offers the use case no sample store, so the session is saved without
        // one.
        runtime::ServiceRegistry bare;
        training::SaveTrainingSessionUseCase save(database, bare);
        ASSERT_TRUE(awaitTask(save.call(testing::halfHourRunToSave(QStringLiteral("ride")))));
        database.close();
    }
    const QString ride = QStringLiteral("ride");
    // The span views the single string `ride`. The session noted here is the one counted as
    // missing its samples below.
    training::SessionsAwaitingSamples::note(std::span(&ride, 1));
    const QString side = samplestore::StagedRowsFile::pathBeside(config::sampleStoreFilePath());
    writeFile(side, garbage());

    StartupSteps steps = testing::fakeSteps();
    steps.createSampleStore = {}; // the real sample store
    TavroloApp app(std::nullopt, nlohmann::ordered_json::object(), nullptr, steps);
    ASSERT_TRUE(waitUntilStarted(&app));

    ASSERT_TRUE(app.data());
    // A side file set aside does not count as a store failure, so no failure notice is due.
    EXPECT_TRUE(app.data()->storeFailures.empty()) << "every other sample is there";
    ASSERT_TRUE(app.data()->stagedRowsSetAside.has_value());
    // Refers into the app's data, so it is valid only while `app` lives.
    const StagedRowsSetAside &setAside = *app.data()->stagedRowsSetAside;
    EXPECT_TRUE(setAside.path.startsWith(side + QStringLiteral(".damaged-")))
        << setAside.path.toStdString();
    EXPECT_EQ(readFileBytes(setAside.path), garbage()) << "kept as it was";
    EXPECT_EQ(setAside.sessionsMissingSamples, 1u);
    auto &registry = ServiceRegistry::instance();
    EXPECT_TRUE(training::sessionSamplesMissing(registry, ride));
    const auto store = samplestore::registeredSampleStore(registry);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->isInitialized());
    auto *toast = kit::Toaster::of(&app)->currentToast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->findChild<QLabel *>(QStringLiteral("toast-message"))->text(),
              stagedRowsSetAsideMessage(setAside));
    // The stores are closed while the app, a local variable, still exists.
    awaitTask(store->close());
    registry.find<database::TavroloDatabase>()->close();
}

TEST(StoreFailureTextsTest, ASideFileSetAsideNamesWhereItWentAndWhatIsMissing)
{
    // Three counts cover the three endings: 3 takes the plural, 1 the singular, and 0 drops the
    // sentence about sessions. The message shows the file name without its folder.
    EXPECT_EQ(stagedRowsSetAsideMessage(
                  {QStringLiteral("/a/tavrolo-duckdb.staged.sqlite.damaged-20261230-101500"), 3}),
              QStringLiteral("The file of training samples waiting to be stored could not be "
                             "read. It was set aside as "
                             "tavrolo-duckdb.staged.sqlite.damaged-20261230-101500, and every "
                             "other sample is there. 3 sessions are missing their samples: "
                             "importing their files again restores them."));
    EXPECT_TRUE(stagedRowsSetAsideMessage({QStringLiteral("/a/x.damaged-1"), 1})
                    .endsWith(QStringLiteral(" 1 session is missing its samples: importing its "
                                             "file again restores them.")));
    EXPECT_TRUE(stagedRowsSetAsideMessage({QStringLiteral("/a/x.damaged-1"), 0})
                    .endsWith(QStringLiteral("and every other sample is there.")));
}

TEST(StoreFailureTextsTest, NameTheStoreItsFileAndTheReason)
{
    const StoreFailure relational{FailedStore::trainingDatabase,
                                  QStringLiteral("file is not a database"),
                                  QStringLiteral("/a/tavrolo.sqlite")};
    const StoreFailure samples{FailedStore::sampleStore,
                               QStringLiteral("bad header"),
                               QStringLiteral("/a/tavrolo-duckdb.duckdb")};

    // Failures are joined with "; " in the order given.
    EXPECT_EQ(describeStoreFailures({relational, samples}),
              QStringLiteral("training database (/a/tavrolo.sqlite): file is not a database; "
                             "sample store (/a/tavrolo-duckdb.duckdb): bad header"));

    struct Row
    {
        StoreFailure failure;
        const char *title;
    };

    for (const Row &row : {Row{relational, "Your training database could not be opened"},
                           Row{samples, "Your sample database could not be opened"}}) {
        const StoreFailureNoticeTexts texts = storeFailureNoticeTexts(row.failure);
        EXPECT_EQ(texts.title, QString::fromUtf8(row.title));
        EXPECT_EQ(texts.reason, QStringLiteral("Reason: ") + row.failure.reason);
        EXPECT_EQ(texts.path, QStringLiteral("File: ") + row.failure.path);
        EXPECT_EQ(texts.revealLabel, QStringLiteral("Show in folder"));
    }
}

class StoreFailureNoticeScreenshotTest : public gallery::ThemedGalleryTest
{
protected:
    QImage shoot(bool dark)
    {
        // Set before the page is built, so the widgets are created under the theme they are
        // pictured in.
        m_theme->setDarkMode(dark);
        QWidget page;
        page.setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 12);
        layout->addWidget(makeStoreFailureNotices(
            {{FailedStore::trainingDatabase,
              QStringLiteral("file is not a database"),
              QStringLiteral("C:/Users/anna/AppData/Roaming/Tavrolo/tavrolo.sqlite")},
             {FailedStore::sampleStore,
              QStringLiteral(
                  "IO Error: The file exists, but it is not a valid DuckDB database file!"),
              QStringLiteral("C:/Users/anna/AppData/Roaming/Tavrolo/tavrolo-duckdb.duckdb")}}));
        // The stretch takes the spare height, so the notices are not pulled apart to fill the
        // page.
        layout->addStretch();
        page.resize(640, 380);
        page.show();
        tavrolo::testing::settleEvents();
        // The image is a copy and outlives the page, which is destroyed on return along with its
        // children.
        return page.grab().toImage();
    }
};

TEST_F(StoreFailureNoticeScreenshotTest, BothNoticesInLightAndDark)
{
    const QImage light = shoot(false);
    const QImage dark = shoot(true);
    const QString path =
        gallery::saveSideBySide(light, dark, QStringLiteral("store-failure-notices.png"));
    // Checked first, because the size below means something only for a file that has a name.
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

} // namespace
} // namespace tavrolo::shell
