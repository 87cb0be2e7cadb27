/*
 * Tests the store of saved filters below the screens: import of the old JSON file, listing order,
 * conversion to and from maps, and the use cases. Each startRun() makes a new repository over the
 * same database and so stands for a restart of the application. The import runs with a
 * repository's first call, and a marker in the database tells later runs whether it is finished.
 * Log lines are captured to check what the import reported and how often.
 */
#include "data/database/import_markers.h"
#include "data/database/tavrolo_database.h"
#include "features/filter/filter_services.h"
#include "features/filter/repository/sqlite_tavrolo_filter_repository.h"
#include "features/filter/usecases/filter_use_cases.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"
#include "support/texts_of.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrolo::filter {
namespace {

using common::DateTime;
using testing::awaitTask;

// The id follows from the metric, for example "f-a.b" for "a.b", so two calls with equal arguments
// give equal filters and can be compared directly.
widget_spec::TavroloFilter filterOn(const char *metric, int value)
{
    widget_spec::TavroloFilter filter;
    filter.metric = QString::fromUtf8(metric);
    filter.comparison = widget_spec::QuerableItemFilterComparison::MoreThan;
    // Stored values are texts.
    filter.values = {std::to_string(value)};
    filter.id = QStringLiteral("f-") + filter.metric;
    return filter;
}

// The lines of the saved filters' store, without those of the database.
QStringList filterLines(const QStringList &lines)
{
    // Without its first letter the text matches both "Saved filters JSON" and "Imported 2 saved
    // filters".
    return lines.filter(QStringLiteral("aved filter"));
}

QStringList namesOf(const std::vector<SavedTavroloFilter> &filters)
{
    return tavrolo::testing::textsOf(filters, &SavedTavroloFilter::name);
}

// The first set has the earlier creation date, so it is listed first; the second shows that a set
// without filters is imported too.
const char *twoLegacyFilters = R"([
  {"id": "old-1", "name": "Long rides", "filters": [
     {"metric": "training.distance", "comparison": ">", "values": ["100000"], "id": "x1"}],
   "createdAt": "2023-05-01T10:00:00.000Z"},
  {"id": "old-2", "name": "Hot days", "filters": [], "createdAt": "2023-06-01T10:00:00.000Z"}
])";

class SavedFiltersTest : public ::testing::Test
{
protected:
    void TearDown() override { runtime::ServiceRegistry::instance().deleteAll(); }

    // Opening for writing truncates the file, so a test can call this repeatedly to swap the
    // content.
    void writeLegacy(const QByteArray &text)
    {
        QFile file(legacyPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    [[nodiscard]] QString legacyPath() const
    {
        return QDir(m_settings.path()).filePath(QStringLiteral("saved_filters.json"));
    }

    /// A repository as a new run of the application makes it.
    std::unique_ptr<SqliteTavroloFilterRepository> startRun(QString folder = {})
    {
        // The lambda copies this counter, so every repository counts by itself and its first
        // generated id is "new-1".
        int next = 0;
        // A null folder means the default settings folder. An empty text that is not null is
        // passed on as it is, which the test on the empty folder needs.
        return std::make_unique<SqliteTavroloFilterRepository>(
            m_database, folder.isNull() ? m_settings.path() : folder, [next]() mutable {
                return QStringLiteral("new-%1").arg(++next);
            });
    }

    // Reads the marker from the database, so the answer does not depend on which repository ran.
    bool isMarked()
    {
        const QString key = QString::fromLatin1(database::import_keys::savedFilters);
        return awaitTask(m_database->read(
            [key](database::Session &session) { return database::isImportMarked(session, key); }));
    }

    testing::TempAppFolder m_folder;
    QTemporaryDir m_settings;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
};

TEST_F(SavedFiltersTest, ALegacyFileIsImportedOnceAndADeletedFilterStaysDeleted)
{
    writeLegacy(twoLegacyFilters);
    {
        // Created before the repository so that the lines of the import are captured.
        testing::LogCapture log;
        auto repository = startRun();
        const auto filters = awaitTask(repository->getFilters());
        EXPECT_EQ(namesOf(filters), QStringList({"Long rides", "Hot days"}));
        ASSERT_EQ(filters.front().filters.size(), 1U);
        EXPECT_EQ(filters.front().filters.front().metric, QStringLiteral("training.distance"));
        EXPECT_EQ(filters.front().createdAt, DateTime::utc(2023, 5, 1, 10));
        EXPECT_EQ(filterLines(log.messages(logging::LogLevel::Info)),
                  QStringList{"Imported 2 saved filters from JSON to SQLite"});
        awaitTask(repository->deleteFilter(QStringLiteral("old-1")));
    }
    // The file still contains "old-1". Only the marker keeps the next run from bringing the
    // deleted filter back.
    EXPECT_TRUE(QFile::exists(legacyPath()));
    EXPECT_TRUE(isMarked());
    auto restarted = startRun();
    EXPECT_EQ(namesOf(awaitTask(restarted->getFilters())), QStringList{"Hot days"});
}

TEST_F(SavedFiltersTest, WithoutALegacyFileTheMarkerIsWrittenAndNothingLogged)
{
    testing::LogCapture log;
    auto repository = startRun();
    EXPECT_TRUE(awaitTask(repository->getFilters()).empty());
    // Finding no file also completes the import, so a file that appears later would not be read.
    EXPECT_TRUE(isMarked());
    EXPECT_TRUE(filterLines(log.messages(logging::LogLevel::Info)).isEmpty());
}

TEST_F(SavedFiltersTest, AMalformedLegacyFileIsLoggedAndSkippedWhileTheTableServes)
{
    // Three stages of failure: an object where an array is expected, an entry without a name, and
    // text that breaks off in the middle.
    const struct
    {
        const char *text;
        const char *logged;
    } cases[] = {
        {R"({"id": "a", "name": "n", "filters": []})", "Saved filters JSON must be an array"},
        {R"([{"id": "a", "filters": []}])", "name: missing or not a text"},
        {"[{", "Saved filters JSON is not JSON"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        writeLegacy(c.text);
        testing::LogCapture log;
        auto repository = startRun();
        awaitTask(repository->saveFilter(QStringLiteral("Mine"), {filterOn("sleep.score", 80)}));
        EXPECT_EQ(namesOf(awaitTask(repository->getFilters())), QStringList{"Mine"});
        // The id is known because the repository is new in each round. Deleting it also leaves the
        // table empty for the next case.
        awaitTask(repository->deleteFilter(QStringLiteral("new-1")));
        EXPECT_TRUE(awaitTask(repository->getFilters()).empty());
        const QStringList errors = filterLines(log.messages(logging::LogLevel::Error));
        // Save, list, delete and list again are four calls, yet the error is logged once: a failed
        // import is not repeated within a run.
        ASSERT_EQ(errors.size(), 1) << "read once per run";
        EXPECT_TRUE(errors.front().contains(QLatin1String(c.logged)))
            << errors.front().toStdString();
        // Without the marker the next run reads the file again, so a corrected file would still be
        // imported.
        EXPECT_FALSE(isMarked());
        EXPECT_TRUE(QFile::exists(legacyPath()));
    }
}

TEST_F(SavedFiltersTest, AnEmptySettingsFolderSkipsTheImportInsteadOfReadingTheWorkingFolder)
{
    QTemporaryDir working;
    QFile file(QDir(working.path()).filePath(QStringLiteral("saved_filters.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(twoLegacyFilters);
    file.close();
    const QString before = QDir::currentPath();
    QDir::setCurrent(working.path());
    // An empty path would resolve against the working folder, where a valid file now lies; an
    // import that ran anyway would return two sets.
    auto repository = startRun(QStringLiteral(""));
    const auto filters = awaitTask(repository->getFilters());
    // Put back before the expectations, so the process no longer stands in the temporary folder
    // when that is deleted.
    QDir::setCurrent(before);
    EXPECT_TRUE(filters.empty());
    EXPECT_FALSE(isMarked());
}

TEST_F(SavedFiltersTest, FiltersListByCreationTimeThenIdWithUndatedOnesFirst)
{
    // The first call gets the import step done while the table is empty. The rows are then
    // inserted directly, as their ids and dates must be fixed.
    auto repository = startRun();
    (void)awaitTask(repository->getFilters());
    const DateTime second = DateTime::utc(2024, 2, 1, 8);
    for (const auto &[id, created] : std::vector<std::pair<const char *, std::optional<DateTime>>>{
             {"c", second},
             {"b", second},
             {"z", std::nullopt},
             {"a", second.add(std::chrono::seconds(1))}}) {
        // The id doubles as the name, so the list of names shows the order of the ids.
        awaitTask(m_database->insert(SqliteTavroloFilterRepository::toRow(
            {QString::fromUtf8(id), QString::fromUtf8(id), {}, std::nullopt, created, created})));
    }
    // "z" has no date and comes first, "b" and "c" share a time and go by id, and "a" is one
    // second later, so it is last despite having the smallest id.
    EXPECT_EQ(namesOf(awaitTask(repository->getFilters())), QStringList({"z", "b", "c", "a"}));
}

TEST_F(SavedFiltersTest, TheMapWithoutVersionFieldsHasOnlyIdNameAndFilters)
{
    // The empty name must still appear in the map, while the three optional fields at the end are
    // left out.
    const SavedTavroloFilter plain{
        QStringLiteral("id"), QString(), {filterOn("a.b", 1)}, {}, {}, {}};
    std::vector<std::string> keys;
    // ordered_json keeps the order of insertion, so the keys can be compared as a sequence.
    const nlohmann::ordered_json map = plain.toMap();
    for (const auto &[key, value] : map.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "filters"}));
    const auto read = SavedTavroloFilter::fromMap(map);
    ASSERT_TRUE(read.isSuccess());
    EXPECT_EQ(*read.dataOrNull(), plain);

    // With a date set, the map has to carry it through and back unchanged.
    SavedTavroloFilter versioned = plain;
    versioned.createdAt = DateTime::utc(2024, 1, 1);
    EXPECT_EQ(*SavedTavroloFilter::fromMap(versioned.toMap()).dataOrNull(), versioned);
}

TEST_F(SavedFiltersTest, TheUseCasesSaveAndDeleteThroughTheRegisteredRepository)
{
    auto &registry = runtime::ServiceRegistry::instance();
    registerSavedFilterServices(registry, m_database, m_settings.path());
    // The plain registration and the one named "cloud" give the same object, so data saved through
    // one is seen through the other.
    EXPECT_EQ(registry.find<AbstractTavroloFilterRepository>(),
              registry.find<AbstractTavroloFilterRepository>(QStringLiteral("cloud")));
    const auto repository = registry.find<AbstractTavroloFilterRepository>();

    EXPECT_TRUE(awaitTask(registry.find<SaveFilterUseCase>()->call(
                              {QString(), {filterOn("training.hr_average", 150)}}))
                    .isSuccess());
    const auto saved = awaitTask(repository->getFilters());
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(saved.front().name, QString());
    // The use case stores the filters with the ids it was given; the comparison covers the id as
    // well.
    EXPECT_EQ(saved.front().filters, std::vector{filterOn("training.hr_average", 150)});
    EXPECT_EQ(saved.front().createdAt, saved.front().updatedAt);

    EXPECT_TRUE(
        awaitTask(registry.find<DeleteFilterUseCase>()->call({saved.front().id})).isSuccess());
    EXPECT_TRUE(awaitTask(repository->getFilters()).empty());
    // Deleting an id that does not exist counts as success.
    EXPECT_TRUE(awaitTask(registry.find<DeleteFilterUseCase>()->call({"unknown"})).isSuccess());

    awaitTask(m_database->customStatement(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON saved_filters BEGIN SELECT "
                       "RAISE(ABORT, 'disk full'); END")));
    // The use case hands a database error back as a failure value. Its message starts with a fixed
    // text and ends with the one raised by the trigger.
    const auto failed = awaitTask(registry.find<SaveFilterUseCase>()->call({"x", {}}));
    ASSERT_TRUE(failed.isFailure());
    EXPECT_TRUE(failed.errorOrNull()->message.startsWith("Failed to save filter: "));
    EXPECT_TRUE(failed.errorOrNull()->message.endsWith("disk full"))
        << failed.errorOrNull()->message.toStdString();
}

} // namespace
} // namespace tavrolo::filter
