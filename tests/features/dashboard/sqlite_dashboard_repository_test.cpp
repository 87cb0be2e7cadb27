/*
 * Runs the SQLite dashboard repository against a database and a temporary application folder,
 * covering the one-time import of JSON files from the "dashboards" subfolder as well as ordering,
 * lookup, saving and deleting. The import happens as part of loading, so a test writes its files
 * first, calls load(), and then looks at the folder, the log and the import marker. That marker
 * decides whether a later load reads the folder again. Two tests repeat the work with a worker
 * pool in the process-wide service registry and take it out again at the end, because the registry
 * outlives the fixture.
 */
#include "features/dashboard/sqlite_dashboard_repository.h"

#include "data/database/import_markers.h"
#include "data/database/tavrolo_database.h"
#include "data/storage/file_operations.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::dashboard {
namespace {

using logging::LogLevel;
using tavrolo::testing::awaitTask;

// The widget has version 2, which a load accepts, and "lane" must come back as
// DashboardLayoutType::Lane.
constexpr const char *validDashboard =
    R"({"name":"Runs","id":"a","layoutType":"lane","widgets":[{"version":2,"id":"w"}]})";
// This parses as JSON but has neither a dashboard id nor a widget version, so it is refused when
// its fields are decoded, not for its syntax.
constexpr const char *brokenDashboard = R"({"name":"Broken","widgets":[{"id":"w"}]})";

// Handed to the database's read(), which calls it with a session, so the marker is looked up from
// the table itself and not from anything the repository remembers.
struct IsMarked
{
    bool operator()(database::Session &session) const
    {
        return database::isImportMarked(session,
                                        QString::fromLatin1(database::import_keys::dashboards));
    }
};

class SqliteDashboardRepositoryTest : public ::testing::Test
{
protected:
    // An empty name yields the folder itself, which writeLegacy() relies on to create it.
    [[nodiscard]] QString legacyPath(const QString &name = {}) const
    {
        return QDir(m_folder.filePath(QStringLiteral("dashboards"))).filePath(name);
    }

    // Creates the folder on first use, so a test that never calls this has no "dashboards" folder
    // at all. A failed ASSERT in here ends only this helper, not the calling test. The file is
    // flushed and closed when it goes out of scope.
    void writeLegacy(const QString &name, const QByteArray &content) const
    {
        QDir().mkpath(legacyPath());
        QFile file(legacyPath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // A missing or unreadable file reads as an empty array, so a comparison with expected text
    // fails instead of stopping the test.
    [[nodiscard]] static QByteArray contentOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    [[nodiscard]] bool isMarked() { return awaitTask(m_database->read(IsMarked{})); }

    /// A stored dashboard "Old" whose widget is of the first version, which no load reads.
    void storeDashboardOfAnOldWidgetVersion()
    {
        database::DashboardEntity row;
        row.id = QStringLiteral("old");
        row.name = QStringLiteral("Old");
        row.layoutType = QStringLiteral("grid");
        row.widgetsJson = QStringLiteral(R"([{"version":1,"id":"w"}])");
        // The row goes straight into the table, past the repository, so that widgetsJson can hold
        // exactly this text.
        awaitTask(m_database->insert(database::DashboardEntitiesCompanion::wholeRow(row)));
    }

    [[nodiscard]] std::vector<Dashboard> load(SqliteDashboardRepository &repository)
    {
        return awaitTask(repository.loadDashboards());
    }

    // Fields other than name and id keep their defaults, so two calls with the same arguments
    // compare equal.
    static Dashboard named(const char *name, const char *id)
    {
        Dashboard dashboard;
        dashboard.name = QString::fromUtf8(name);
        dashboard.id = QString::fromUtf8(id);
        return dashboard;
    }

    /// A dashboard and a broken file beside an older set-aside copy and a text file.
    void expectValidFilesImportedAndBrokenOnesSetAside()
    {
        writeLegacy(QStringLiteral("a.json"), validDashboard);
        writeLegacy(QStringLiteral("b.json"), brokenDashboard);
        // This copy already occupies the name that b.json is renamed to. The check below expects
        // the rename to replace it: "older" is gone and the text of brokenDashboard is there.
        writeLegacy(QStringLiteral("b.json.corrupt"), "older");
        writeLegacy(QStringLiteral("notes.txt"), "not a dashboard");

        const auto dashboards = load(m_repository);

        ASSERT_EQ(dashboards.size(), 1U);
        EXPECT_EQ(dashboards[0].name, QStringLiteral("Runs"));
        EXPECT_EQ(dashboards[0].layoutType, DashboardLayoutType::Lane);
        // An imported file stays where it was; only the broken one is renamed.
        EXPECT_TRUE(QFileInfo::exists(legacyPath(QStringLiteral("a.json"))));
        EXPECT_FALSE(QFileInfo::exists(legacyPath(QStringLiteral("b.json"))));
        EXPECT_EQ(contentOf(legacyPath(QStringLiteral("b.json.corrupt"))), brokenDashboard);
        // The count covers imported dashboards, not files seen: of a.json and b.json only the
        // first is counted.
        EXPECT_TRUE(m_log.messages(LogLevel::Info)
                        .contains(QStringLiteral("Imported 1 dashboards from JSON to SQLite")));
        EXPECT_TRUE(isMarked());

        // Once marked, a new file is not read.
        writeLegacy(QStringLiteral("c.json"), R"({"name":"Late","id":"c"})");
        EXPECT_EQ(load(m_repository).size(), 1U);
    }

    // Members are built in this order and destroyed in reverse. The repository takes the folder's
    // path and the database in its initializer, so it has to come last.
    tavrolo::testing::TempAppFolder m_folder;
    tavrolo::testing::LogCapture m_log;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    SqliteDashboardRepository m_repository{m_folder.path(), m_database};
};

TEST_F(SqliteDashboardRepositoryTest, ImportsValidFilesAndSetsBrokenOnesAside)
{
    expectValidFilesImportedAndBrokenOnesSetAside();
}

TEST_F(SqliteDashboardRepositoryTest, WithTheWorkerPoolFilesAreDecodedInSlicesAlike)
{
    auto &registry = runtime::ServiceRegistry::instance();
    // The fixture has already built m_repository, so the pool can reach it only by a lookup made
    // after this line.
    registry.put<runtime::WorkerPool>(std::make_shared<runtime::WorkerPool>());
    // A failed ASSERT inside the helper returns only from the helper, so the pool is still removed
    // below.
    expectValidFilesImportedAndBrokenOnesSetAside();
    (void)registry.remove<runtime::WorkerPool>();
}

TEST_F(SqliteDashboardRepositoryTest, WithoutLegacyFilesNothingIsMarkedAndTheNextCallLooksAgain)
{
    EXPECT_TRUE(load(m_repository).empty());
    EXPECT_FALSE(isMarked());
    // Now the folder exists but holds no JSON file, which still does not count as a finished
    // import.
    writeLegacy(QStringLiteral("notes.txt"), "text");
    EXPECT_TRUE(load(m_repository).empty());
    EXPECT_FALSE(isMarked());

    // Because nothing was marked, a file that turns up between two calls is still picked up, by
    // the same repository object.
    writeLegacy(QStringLiteral("a.json"), validDashboard);
    EXPECT_EQ(load(m_repository).size(), 1U);
    EXPECT_TRUE(isMarked());
}

TEST_F(SqliteDashboardRepositoryTest, AnEmptyFileStaysAndTheImportIsMarked)
{
    // A file with nothing but whitespace counts as empty: it gives no dashboard and keeps its
    // name, yet the run is complete and gets marked.
    writeLegacy(QStringLiteral("a.json"), " \n");
    EXPECT_TRUE(load(m_repository).empty());
    EXPECT_TRUE(QFileInfo::exists(legacyPath(QStringLiteral("a.json"))));
    EXPECT_TRUE(isMarked());
}

TEST_F(SqliteDashboardRepositoryTest, AFileThatIsNotUtf8IsSetAsideAndTheCallSucceeds)
{
    writeLegacy(QStringLiteral("a.json"), validDashboard);
    // The byte E4 is a letter in Latin-1, but in UTF-8 it opens a three-byte sequence, and the "v"
    // after it is no continuation byte. The file is therefore set aside like a broken one, while
    // a.json beside it is imported.
    writeLegacy(QStringLiteral("latin.json"), "{\"name\":\"K\xe4vely\"}");

    EXPECT_EQ(load(m_repository).size(), 1U);
    EXPECT_TRUE(QFileInfo::exists(legacyPath(QStringLiteral("latin.json.corrupt"))));
    EXPECT_TRUE(isMarked());
}

TEST_F(SqliteDashboardRepositoryTest, AnUnreadableFileFailsOnlyTheImportRun)
{
    // Shared with the reader that the repository is given, so the test can unlock the file later
    // without building a new repository.
    auto locked = std::make_shared<bool>(true);
    SqliteDashboardRepository repository(
        m_folder.path(),
        m_database,
        [locked](const QString &path) -> storage::FileResult<QByteArray> {
            // A failed read is not a broken file: the file keeps its name and the import stays
            // unmarked, so the next load tries again.
            if (*locked) {
                return common::Failure{
                    storage::FileSystemError{path, 13, QStringLiteral("locked")}};
            }
            return storage::local_files::readAll(path);
        });
    writeLegacy(QStringLiteral("a.json"), validDashboard);
    // This row is in the table before any import. The locked load returns it alone, which gives 1,
    // and the load after unlocking adds "Runs", which gives 2.
    awaitTask(repository.saveSingleDashboard(named("Stored", "s")));

    ASSERT_EQ(load(repository).size(), 1U);
    EXPECT_FALSE(isMarked());
    EXPECT_TRUE(QFileInfo::exists(legacyPath(QStringLiteral("a.json"))));
    EXPECT_FALSE(
        m_log.messages(LogLevel::Warning).filter(QStringLiteral("leaving it in place")).isEmpty());

    *locked = false;
    EXPECT_EQ(load(repository).size(), 2U);
    EXPECT_TRUE(isMarked());
}

TEST_F(SqliteDashboardRepositoryTest, AnEmptyApplicationFolderSkipsTheImport)
{
    // With an empty application folder the relative path "dashboards" would resolve against the
    // working directory. A valid file is planted there, so an import that ran anyway would return
    // one dashboard and fail the test.
    QTemporaryDir workingDirectory;
    const QString previous = QDir::currentPath();
    QDir(workingDirectory.path()).mkdir(QStringLiteral("dashboards"));
    QFile file(workingDirectory.filePath(QStringLiteral("dashboards/a.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(validDashboard);
    file.close();
    QDir::setCurrent(workingDirectory.path());

    SqliteDashboardRepository repository(QString(), m_database);
    const auto dashboards = load(repository);
    // Restored before the expectations, and no ASSERT stands between the two setCurrent() calls,
    // so a failed check cannot leave later tests in a deleted folder.
    QDir::setCurrent(previous);

    EXPECT_TRUE(dashboards.empty());
    EXPECT_FALSE(isMarked());
    EXPECT_FALSE(m_log.messages(LogLevel::Warning)
                     .filter(QStringLiteral("No application folder"))
                     .isEmpty());
}

TEST_F(SqliteDashboardRepositoryTest, SymbolicLinksAreNeitherReadNorRenamed)
{
    QTemporaryDir outside;
    const QString brokenTarget = outside.filePath(QStringLiteral("broken.json"));
    const QString validTarget = outside.filePath(QStringLiteral("valid.json"));
    for (const auto &[path, content] :
         {std::pair{brokenTarget, brokenDashboard}, std::pair{validTarget, validDashboard}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Must come before the links, as writeLegacy() creates the folder they are placed in.
    writeLegacy(QStringLiteral("own.json"), R"({"name":"Own","id":"own"})");
    ASSERT_TRUE(QFile::link(brokenTarget, legacyPath(QStringLiteral("broken.json"))));
    ASSERT_TRUE(QFile::link(validTarget, legacyPath(QStringLiteral("valid.json"))));

    const auto dashboards = load(m_repository);

    ASSERT_EQ(dashboards.size(), 1U);
    EXPECT_EQ(dashboards[0].id, QStringLiteral("own"));
    // isSymLink() looks at the link itself, whereas exists() follows it to the target. Together
    // the checks show that neither the link nor the file behind it was renamed.
    EXPECT_TRUE(QFileInfo(legacyPath(QStringLiteral("broken.json"))).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(legacyPath(QStringLiteral("broken.json.corrupt"))));
    EXPECT_TRUE(QFileInfo::exists(brokenTarget));
}

TEST_F(SqliteDashboardRepositoryTest, LoadsByLowerCasedNameAndFindsByExactName)
{
    // The optional fields are filled so that the comparison after getDashboardByName() covers
    // their columns too.
    Dashboard stamped = named("beta", "b");
    stamped.fileVersion = QStringLiteral("v1");
    stamped.updatedAt = common::DateTime::fromSecondsSinceEpoch(1'700'000'000, true);
    awaitTask(m_repository.saveDashboards({named("gamma", "g"), stamped, named("Alpha", "a")}));

    std::vector<QString> names;
    for (const auto &dashboard : load(m_repository)) {
        names.push_back(dashboard.name);
    }
    EXPECT_EQ(names, (std::vector<QString>{"Alpha", "beta", "gamma"}));
    EXPECT_EQ(awaitTask(m_repository.getDashboardByName(QStringLiteral("beta"))), stamped);
    EXPECT_FALSE(awaitTask(m_repository.getDashboardByName(QStringLiteral("alpha"))));

    // A save overwrites every column: no file version clears the stored one.
    awaitTask(m_repository.saveSingleDashboard(named("beta", "b")));
    EXPECT_EQ(awaitTask(m_repository.getDashboardByName(QStringLiteral("beta"))),
              named("beta", "b"));
    // The result tells whether a row was removed, so deleting the same id again gives false
    // without an error.
    EXPECT_TRUE(awaitTask(m_repository.deleteDashboard(QStringLiteral("b"))));
    EXPECT_FALSE(awaitTask(m_repository.deleteDashboard(QStringLiteral("b"))));
}

TEST_F(SqliteDashboardRepositoryTest, AStoredWidgetOfAnotherVersionFailsTheWholeLoad)
{
    // A sound row next to the bad one: the load throws and does not return "Fine" on its own.
    awaitTask(m_repository.saveSingleDashboard(named("Fine", "f")));
    storeDashboardOfAnOldWidgetVersion();

    EXPECT_THROW(load(m_repository), DashboardRowException);
}

TEST_F(SqliteDashboardRepositoryTest, WithTheWorkerPoolRowsAreReadInSlicesAndABadOneStillFails)
{
    auto &registry = runtime::ServiceRegistry::instance();
    registry.put<runtime::WorkerPool>(std::make_shared<runtime::WorkerPool>());
    std::vector<Dashboard> dashboards;
    // Saved in reverse, so the expected order is the list read backwards: loaded[0] is
    // dashboards[8], "a". A slice joined in the wrong place would break the sequence.
    for (const char *name : {"i", "h", "g", "f", "e", "d", "c", "b", "a"})
        dashboards.push_back(named(name, name));
    awaitTask(m_repository.saveDashboards(dashboards));

    const std::vector<Dashboard> loaded = load(m_repository);
    ASSERT_EQ(loaded.size(), 9u);
    for (std::size_t i = 0; i < loaded.size(); ++i)
        EXPECT_EQ(loaded[i], dashboards[dashboards.size() - 1 - i]);

    // The tenth row is the bad one; its exception has to reach the caller even when rows are read
    // on the pool.
    storeDashboardOfAnOldWidgetVersion();
    EXPECT_THROW(load(m_repository), DashboardRowException);
    (void)registry.remove<runtime::WorkerPool>();
}

} // namespace
} // namespace tavrolo::dashboard
