// The application started over a home folder an earlier run left behind.
#include "tests/e2e/seeded_home.h"

#include "config/app_directory.h"
#include "data/database/athlete_settings_table.h"
#include "data/database/import_markers.h"
#include "data/database/tavrolo_database.h"
#include "features/routes/open_route_service_route_path_builder.h"
#include "features/routes/select_route_path_builder.h"
#include "features/settings/athlete_settings_notifier.h"
#include "logging/log_manager.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/e2e_environment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

// The tests work on the application's shared instance, so an overlay left open by one would still
// cover the window in the next; TearDown closes them.
class SeededHome : public ::testing::Test
{
protected:
    void SetUp() override { (void)RunningApp::instance(); }

    void TearDown() override { dismissOverlays(); }
};

TEST_F(SeededHome, TheChosenLanguageIsSpokenOnAnEnglishSystem)
{
    const QStringList rows = paletteRows();
    // Both checks are needed: the Finnish row alone would also pass if the palette listed the
    // English one beside it.
    EXPECT_TRUE(rows.contains(QStringLiteral("Kilpailutulokset"))) << rows.join(u',').toStdString();
    EXPECT_FALSE(rows.contains(QStringLiteral("Race results")));
    ASSERT_NE(openPalette(), nullptr);
    shoot(QStringLiteral("seeded-finnish-palette"));
}

TEST_F(SeededHome, BothStoresAndTheLogLieInTheChosenFolder)
{
    // The settings document names only the parent; the application's own folder lies one level
    // below it.
    const QString folder = chosenDataFolder() + QStringLiteral("/tavrolo");
    EXPECT_EQ(config::tavroloAppDirectory(), folder);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/tavrolo.sqlite")));
    const QString logFile = logging::LogManager::instance().logFilePath();
    // The log's file name is not assumed, only its folder; the existence check then shows that the
    // reported path is a real file.
    EXPECT_TRUE(logFile.startsWith(folder + QStringLiteral("/logs/"))) << logFile.toStdString();
    EXPECT_TRUE(QFile::exists(logFile));
    // Nothing went to the default folder.
    EXPECT_FALSE(QFile::exists(homeFolder() + QStringLiteral("/Documents/tavrolo/tavrolo.sqlite")));
}

TEST_F(SeededHome, TheStoredRoutingKeyChoosesOpenRouteServiceAndLeavesTheDocument)
{
    const routes::RoutePathBuilderSelection selection = routes::selectRoutePathBuilder();
    // The cast gives null when another kind of builder was selected, so the assertion below checks
    // the choice and also guards the use of the pointer.
    const auto *builder =
        dynamic_cast<const routes::OpenRouteServiceRoutePathBuilder *>(selection.builder.get());
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->settings().apiKey, QString::fromLatin1(seededRoutingKey));
    EXPECT_TRUE(selection.trailRoutingAvailable);
    const platform::SettingsPreferencesStore preferences(platform::defaultPreferencesFilePath());
    const QString document = preferences.getString(QStringLiteral("app_settings")).value_or("");
    EXPECT_FALSE(document.contains(QString::fromLatin1(seededRoutingKey)));
    // A missing document reads as an empty string, which would pass the check above; finding the
    // folder's name shows that the document is still there and only the key has gone.
    EXPECT_TRUE(document.contains(QStringLiteral("Data elsewhere")));
}

// Reads the row and the import marker through one session, as a single job for the database's
// read.
struct StoredFtpAndMarker
{
    std::pair<std::optional<std::int64_t>, bool> operator()(database::Session &session) const
    {
        const auto row = session.selectFirst<database::AthleteSettingsEntities>();
        // No stored row gives nullopt, which stays distinct from a row whose FTP is 0.
        return {row ? std::optional<std::int64_t>(row->ftp) : std::nullopt,
                database::isImportMarked(
                    session, QString::fromLatin1(database::import_keys::athleteSettings))};
    }
};

TEST_F(SeededHome, TheEarlierBuildsAthleteSettingsFileIsImportedOnceTheFirstScreenShows)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto database = registry.find<database::TavroloDatabase>();
    bool done = false;
    std::pair<std::optional<std::int64_t>, bool> stored;
    // The coroutine takes its data as parameters, not captures: parameters are copied into its
    // frame, while captures would die with the temporary lambda at the end of this statement,
    // before a suspended read resumes. The shared pointer in the frame also keeps the database
    // alive.
    runtime::fireAndForget(
        [](std::shared_ptr<database::TavroloDatabase> db,
           std::pair<std::optional<std::int64_t>, bool> *into,
           bool *finished) -> QCoro::Task<void> {
            auto task = db->read(StoredFtpAndMarker{});
            *into = co_await std::move(task);
            *finished = true;
        }(database, &stored, &done),
        QStringLiteral("e2e read"));
    ASSERT_TRUE(waitUntil([&done] { return done; }));
    // An empty optional never equals a number, so a missing row fails here without being
    // dereferenced.
    EXPECT_EQ(stored.first, seededLegacyFtp);
    EXPECT_TRUE(stored.second);

    // The notifier must hold the imported values too, not just the database. The 185 repeats the
    // literal that seedHomeFolder writes, so the two change together.
    const auto notifier = registry.find<settings::AthleteSettingsNotifier>();
    EXPECT_TRUE(notifier->isLoaded());
    EXPECT_EQ(notifier->settings().ftp, seededLegacyFtp);
    EXPECT_EQ(notifier->settings().maxHeartRate, 185);
    // The import leaves its source file in place.
    EXPECT_TRUE(QFile::exists(chosenDataFolder()
                              + QStringLiteral("/tavrolo/settings/athlete_settings.json")));
}

} // namespace
} // namespace tavrolo::e2e
