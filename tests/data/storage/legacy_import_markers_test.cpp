/*
 * Runs the legacy importer against the database's own marker functions and the real dashboards
 * table. Each importer gets steps that ask whether there are legacy names, read them and insert
 * them as dashboards, plus a key that names its marker. The names live in the fixture and are
 * reached by pointer, so a test can change them between two calls of the same importer. The test
 * follows the marker and the rows from an empty legacy store through the first import to a second
 * key.
 */
#include "data/database/dashboards_table.h"
#include "data/database/import_markers.h"
#include "data/database/local_storage_migrations_table.h"
#include "data/storage/legacy_storage_importer.h"
#include "qt_printers.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

namespace tavrolo::storage {
namespace {

using database::DashboardEntitiesCompanion;
using database::DashboardEntity;
using tavrolo::testing::awaitTask;

// The importer on the database's own marker table and a real data table: the dashboards.
class LegacyImportMarkersTest : public ::testing::Test
{
protected:
    // Takes the pointer as a parameter because parameters are copied into the coroutine's frame. A
    // lambda that was itself the coroutine would depend on its closure staying alive.
    static QCoro::Task<bool> hasData(const QStringList *names) { co_return !names->isEmpty(); }

    static QCoro::Task<QStringList> read(const QStringList *names) { co_return *names; }

    static void importDashboards(database::Session &session, const QStringList &names)
    {
        for (const QString &name : names) {
            DashboardEntitiesCompanion dashboard;
            // The id is derived from the name, so importing the same name again gives the same id
            // and the insert is ignored.
            dashboard.set(&DashboardEntity::id, u"id-"_qs + name)
                .set(&DashboardEntity::name, name)
                .set(&DashboardEntity::layoutType, u"grid"_qs)
                .set(&DashboardEntity::widgetsJson, u"[]"_qs);
            session.insert(dashboard, database::InsertMode::InsertOrIgnore);
        }
    }

    // The steps keep a pointer to m_legacyNames, so the importer must not be used after the
    // fixture is gone.
    LegacyStorageImporter<QStringList> makeImporter(const char *key)
    {
        const QStringList *names = &m_legacyNames;
        LegacyStorageImporter<QStringList>::Steps steps;
        steps.hasLegacyData = [names] { return hasData(names); };
        steps.readLegacy = [names] { return read(names); };
        steps.importLegacy = &importDashboards;
        return LegacyStorageImporter<QStringList>(
            m_database,
            ImportMarkers{&database::isImportMarked, &database::insertImportMarker},
            QString::fromLatin1(key),
            std::move(steps));
    }

    QStringList markerKeys()
    {
        QStringList keys;
        for (const auto &row :
             awaitTask(m_database->select(database::LocalStorageMigrationsTable{}))) {
            keys << row.migrationKey;
        }
        return keys;
    }

    // Declared before m_database, so it is set up first and destroyed after the fixture lets go of
    // the database.
    tavrolo::testing::TempAppFolder m_app;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    QStringList m_legacyNames;
};

TEST_F(LegacyImportMarkersTest, AnEmptyLegacyStoreLeavesNoMarkerAndLaterDataIsImportedOnce)
{
    auto importer = makeImporter(database::import_keys::dashboards);
    awaitTask(importer.ensureImported());
    // Finding nothing to import must not set the marker, otherwise data that turns up later would
    // be skipped.
    EXPECT_EQ(markerKeys(), QStringList());

    m_legacyNames = {u"Home"_qs, u"Races"_qs};
    // Cut to whole seconds like the value it is compared with, so an import within the same second
    // still passes.
    const std::int64_t before = common::DateTime::now().secondsSinceEpoch();
    awaitTask(importer.ensureImported());
    EXPECT_EQ(markerKeys(), QStringList{u"dashboards-json-to-sqlite-v1"_qs});
    const auto marker = awaitTask(m_database->selectFirst(database::LocalStorageMigrationsTable{}));
    ASSERT_TRUE(marker.has_value());
    EXPECT_GE(marker->completedAt.secondsSinceEpoch(), before);
    EXPECT_EQ(awaitTask(m_database->select(database::DashboardEntitiesTable{})).size(), 2u);

    // Marked: legacy data that appears afterwards is never imported.
    m_legacyNames << u"Late"_qs;
    awaitTask(importer.ensureImported());
    EXPECT_EQ(awaitTask(m_database->select(database::DashboardEntitiesTable{})).size(), 2u);

    // Another key has its own marker.
    auto views = makeImporter(database::import_keys::savedViews);
    awaitTask(views.ensureImported());
    EXPECT_EQ(markerKeys().size(), 2);
    // The second key imports Home, Races and Late. The first two are ignored because their ids
    // exist, so the count goes from 2 to 3 and not to 5.
    EXPECT_EQ(awaitTask(m_database->select(database::DashboardEntitiesTable{})).size(), 3u);
}

} // namespace
} // namespace tavrolo::storage
