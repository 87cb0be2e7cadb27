/*
 * Runs the SQLite store of custom metrics against a database and a temporary app folder, checking
 * what the store returns together with the raw rows and log lines it leaves. The store's first
 * call imports a legacy JSON file and sets a marker in the database, so a test writes that file
 * before it touches the store. Names carry the prefix "custom." in the store's results and are
 * bare in the table, which is why list() and rows() show them differently. Tasks are run to their
 * end by awaitTask, while the stream tests poll with waitFor.
 */
#include "features/custom_metrics/sqlite_custom_metric_repository.h"

#include "data/database/import_markers.h"
#include "data/database/tavrolo_database.h"
#include "runtime/tasks.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/task_failure.h"
#include "support/temp_app_folder.h"
#include "support/texts_of.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tavrolo::custom_metrics::sqlite_custom_metric_repository_test {
namespace {

using logging::LogLevel;
using namespace std::chrono_literals;
using tavrolo::testing::awaitTask;
using tavrolo::testing::failureOf;
using tavrolo::testing::waitFor;

// Passed to the database's own read, it looks up the import marker without going through the
// store, so checking the marker cannot itself start an import.
struct IsMarked
{
    bool operator()(database::Session &session) const
    {
        return database::isImportMarked(session,
                                        QString::fromLatin1(database::import_keys::customMetrics));
    }
};

// Leaves the type, the filters and the optional fields at their defaults. A metric made this way
// is stored with the type "calculation".
CustomMetric metric(const char *id, const char *name, const char *expression = "a + 1")
{
    return {.id = QString::fromUtf8(id),
            .name = QString::fromUtf8(name),
            .expression = QString::fromUtf8(expression)};
}

// Tests compare the result as a whole list, so the order and any duplicates count too.
QStringList namesOf(const std::vector<CustomMetric> &metrics)
{
    return tavrolo::testing::textsOf(metrics, &CustomMetric::name);
}

QStringList idsOf(const std::vector<CustomMetric> &metrics)
{
    return tavrolo::testing::textsOf(metrics, &CustomMetric::id);
}

class SqliteCustomMetricRepositoryTest : public ::testing::Test
{
protected:
    // Opening with WriteOnly truncates, so a second call replaces the earlier content; the repair
    // step of the unreadable-file test needs this. The file is closed, and its content flushed,
    // when the QFile leaves scope, before the caller goes on to read it through the store.
    void writeLegacy(const QByteArray &content) const
    {
        QFile file(m_folder.filePath(QStringLiteral("custom_metrics.json")));
        // A failed assertion here leaves only this helper; the calling test is marked as failed
        // but runs on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    [[nodiscard]] bool isMarked() { return awaitTask(m_database->read(IsMarked{})); }

    // Goes through the store, so the first call in a test may also run the import.
    [[nodiscard]] std::vector<CustomMetric> list() { return awaitTask(m_store.getCustomMetrics()); }

    // Reads the table directly: no import is started, names stay bare, and rows the store cannot
    // decode are included.
    [[nodiscard]] std::vector<database::CustomMetricEntity> rows()
    {
        return awaitTask(m_database->select(database::CustomMetricEntitiesTable{}));
    }

    // An import that finds no file logs no such line, so 0 means that no file was imported, not
    // that the marker is unset.
    [[nodiscard]] int importLines() const
    {
        return static_cast<int>(m_log.messages(LogLevel::Info).filter(u"Imported").size());
    }

    // Members are built in this order and destroyed in reverse. The store's initializer uses both
    // the folder and the database, so it has to stay last.
    tavrolo::testing::TempAppFolder m_folder;
    tavrolo::testing::LogCapture m_log;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    SqliteCustomMetricRepository m_store{m_database, m_folder.path()};
};

TEST_F(SqliteCustomMetricRepositoryTest, WithoutALegacyFileTheFirstCallMarksTheImportDone)
{
    // This first call does the import step, so it must come before the marker is checked. A
    // missing file counts as a finished import.
    EXPECT_TRUE(list().empty());
    EXPECT_TRUE(isMarked());
    EXPECT_EQ(importLines(), 0);
    // Once marked, a file that turns up later is not read.
    writeLegacy(R"([{"id": "late", "name": "late"}])");
    // The file is valid and would give one metric, so an empty list shows that it was not opened
    // for import again.
    EXPECT_TRUE(list().empty());
}

// The two elements cover the conversions of the import: the bare name "mood" gains the prefix,
// "custom.load" does not get a second one, and a type written with its enum name in front is
// understood.
TEST_F(SqliteCustomMetricRepositoryTest, TheLegacyFileIsImportedOnceForEveryStoreOfTheDatabase)
{
    writeLegacy(R"([{"id": "m1", "name": "mood", "expression": "",
                     "type": "CustomMetricType.manualInput", "valueType": "number"},
                    {"id": "", "name": "custom.load", "expression": "training.tss * 2"}])");
    const auto metrics = list();
    // Sorting by name puts custom.load first, so index 0 below is the second element of the file.
    EXPECT_EQ(namesOf(metrics),
              QStringList({QStringLiteral("custom.load"), QStringLiteral("custom.mood")}));
    // A UUID without braces has 32 hexadecimal digits and 4 hyphens, 36 characters in all.
    EXPECT_EQ(metrics[0].id.size(), 36); // the empty id replaced by a UUID
    EXPECT_EQ(metrics[1].type, CustomMetricType::ManualInput);
    EXPECT_EQ(metrics[1].valueType, QStringLiteral("number"));
    EXPECT_EQ(m_log.messages(LogLevel::Info)
                  .count(QStringLiteral("Imported 2 custom metrics from JSON to SQLite")),
              1);

    // A second store of the same database finds the marker; the file stays as it was.
    SqliteCustomMetricRepository second(m_database, m_folder.path());
    EXPECT_EQ(awaitTask(second.getCustomMetrics()).size(), 2U);
    EXPECT_EQ(importLines(), 1);
    EXPECT_TRUE(QFile::exists(m_folder.filePath(QStringLiteral("custom_metrics.json"))));
}

TEST_F(SqliteCustomMetricRepositoryTest, TwoStoresImportingAtOnceImportTheFileOnce)
{
    writeLegacy(R"([{"id": "m1", "name": "mood"}])");
    SqliteCustomMetricRepository second(m_database, m_folder.path());
    // QCoro tasks start when they are called, so both stores are under way before either result is
    // awaited. Awaiting the first call before making the second would only repeat the test above.
    auto first = m_store.getCustomMetrics();
    auto other = second.getCustomMetrics();
    EXPECT_EQ(awaitTask(std::move(first)).size(), 1U);
    EXPECT_EQ(awaitTask(std::move(other)).size(), 1U);
    EXPECT_EQ(importLines(), 1);
}

// One store and one database serve all the cases, and each case expects its own message. That
// shows a failed import is tried again from the file on the next call, not remembered.
TEST_F(SqliteCustomMetricRepositoryTest, AnUnreadableLegacyFileFailsEveryCallUntilItIsRepaired)
{
    const struct
    {
        const char *what;
        // Two cases depend on size. A hundred nested brackets are well-formed JSON, so only their
        // depth can be refused. The last content is a valid empty array of maxLegacyFileBytes + 2
        // bytes, just over the limit.
        QByteArray content;
        // Only the start of the error is compared, so details may follow it. Elements are counted
        // from 0: in "a bad element" the first one is fine and the error names element 1.
        const char *message;
    } cases[] = {
        {"an object", R"({"id": "m1"})", "Custom metrics JSON must be an array"},
        {"not JSON", "[{", "Custom metrics JSON could not be read: "},
        {"a text element", R"(["mood"])", "Custom metrics JSON element 0 must be a map"},
        {"a bad element",
         R"([{"id": "m1"}, {"updatedAt": "not a date"}])",
         "Custom metrics JSON element 1: updatedAt"},
        {"nested too deep",
         QByteArray(100, '[') + QByteArray(100, ']'),
         "Custom metrics JSON could not be read: "},
        {"over 10 MB",
         "[" + QByteArray(SqliteCustomMetricRepository::maxLegacyFileBytes, ' ') + "]",
         "Custom metrics JSON is larger than 10 MB"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeLegacy(c.content);
        for (int call = 0; call < 2; ++call) {
            EXPECT_TRUE(
                failureOf(m_store.getCustomMetrics()).startsWith(QString::fromLatin1(c.message)))
                << failureOf(m_store.getCustomMetrics()).toStdString();
        }
        // Saving needs the import as well, so it fails with the same error and must not write its
        // own metric.
        EXPECT_TRUE(failureOf(m_store.saveCustomMetric(metric("n", "custom.new")))
                        .startsWith(QString::fromLatin1(c.message)));
        // The marker has to stay unset after a failure, or the repaired file would never be read.
        EXPECT_FALSE(isMarked());
        // In "a bad element" the first element is valid, so an empty table shows that the import
        // takes all elements or none.
        EXPECT_TRUE(rows().empty());
    }
    writeLegacy(R"([{"id": "m1", "name": "mood"}])");
    EXPECT_EQ(list().size(), 1U);
    EXPECT_TRUE(isMarked());
}

TEST_F(SqliteCustomMetricRepositoryTest, ListsAreSortedByNameCaseSensitivelyThenById)
{
    // The rows go straight into the table, ordered neither by name nor by id, so the order of the
    // list must come from the store. It also allows two rows named custom.a, which
    // saveCustomMetric would refuse.
    for (const auto &m : {metric("1", "custom.b"),
                          metric("2", "custom.B"),
                          metric("4", "custom.a"),
                          metric("3", "custom.a")})
        awaitTask(m_database->upsert(SqliteCustomMetricRepository::toCompanion(m)));
    const auto metrics = list();
    // Case-sensitive order compares character codes: "B" (66) comes before "a" (97).
    EXPECT_EQ(namesOf(metrics),
              QStringList({QStringLiteral("custom.B"),
                           QStringLiteral("custom.a"),
                           QStringLiteral("custom.a"),
                           QStringLiteral("custom.b")}));
    // Index 1 is the first of the two custom.a rows; id 3 wins over id 4 although 4 was written
    // earlier.
    EXPECT_EQ(idsOf(metrics)[1], QStringLiteral("3"));
}

TEST_F(SqliteCustomMetricRepositoryTest, SavedNamesAreBareOnDiskAndCheckedBeforeAnythingIsWritten)
{
    awaitTask(m_store.saveCustomMetric(metric("m1", "custom.my-metric_2")));
    ASSERT_EQ(rows().size(), 1U);
    EXPECT_EQ(rows()[0].name, QStringLiteral("my-metric_2"));
    EXPECT_EQ(namesOf(list()), QStringList(QStringLiteral("custom.my-metric_2")));

    const QString nameMessage = QStringLiteral(
        "Metric name must contain only alphanumeric characters, hyphens, and underscores");
    // After the prefix is removed, each name breaks the rule in its own way: a space, nothing left
    // at all, a letter outside ASCII, and a second dot.
    for (const char *name : {"custom.my metric", "custom.", "custom.ä", "custom.a.b"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(failureOf(m_store.saveCustomMetric(metric("m2", name))).endsWith(nameMessage));
        // The old metric is valid here, so the refusal comes from the new name.
        EXPECT_TRUE(failureOf(m_store.updateCustomMetric(metric("m1", "custom.my-metric_2"),
                                                         metric("m1", name)))
                        .endsWith(nameMessage));
    }
    // The refused updates named m1 as the metric to replace; its row is still there, so the check
    // comes before the old row is removed.
    EXPECT_EQ(rows().size(), 1U);
    EXPECT_EQ(rows()[0].name, QStringLiteral("my-metric_2"));
}

TEST_F(SqliteCustomMetricRepositoryTest, ANameThatAnotherMetricHoldsIsRefused)
{
    awaitTask(m_store.saveCustomMetric(metric("m1", "custom.mood")));
    awaitTask(m_store.saveCustomMetric(metric("m2", "custom.load")));
    // The message quotes the bare name, without the prefix.
    const QString taken = QStringLiteral("Metric name \"mood\" is already used by another metric");
    EXPECT_EQ(failureOf(m_store.saveCustomMetric(metric("m3", "custom.mood"))), taken);
    EXPECT_EQ(failureOf(m_store.updateCustomMetric(metric("m2", "custom.load"),
                                                   metric("m2", "custom.mood"))),
              taken);
    // Nothing changed, not even the old row of the refused update.
    EXPECT_EQ(namesOf(list()),
              QStringList({QStringLiteral("custom.load"), QStringLiteral("custom.mood")}));

    // A metric keeps its own name, names are case-sensitive, and a metric replaced by the
    // update frees its name.
    awaitTask(m_store.saveCustomMetric(metric("m1", "custom.mood", "b * 2")));
    // Differs from custom.mood only in case and is accepted as a separate metric.
    awaitTask(m_store.saveCustomMetric(metric("m4", "custom.Mood")));
    awaitTask(m_store.updateCustomMetric(metric("m2", "custom.load"), metric("m5", "custom.load")));
    // Sorted by name this is custom.Mood, custom.load, custom.mood, hence m4, m5, m1.
    EXPECT_EQ(idsOf(list()),
              QStringList({QStringLiteral("m4"), QStringLiteral("m5"), QStringLiteral("m1")}));
    // Saving with an id that already exists replaced the row of m1 instead of adding one.
    EXPECT_EQ(list()[2].expression, QStringLiteral("b * 2"));
}

TEST_F(SqliteCustomMetricRepositoryTest, UpdatesReplaceTheOldRowAndDeletesWithoutIdGoByName)
{
    awaitTask(m_store.saveCustomMetric(metric("m1", "custom.mood")));
    // An unchanged id overwrites every column of the row.
    CustomMetric changed = metric("m1", "custom.mood", "");
    changed.type = CustomMetricType::ManualInput;
    changed.valueType = QStringLiteral("text");
    awaitTask(m_store.updateCustomMetric(metric("m1", "custom.mood"), changed));
    ASSERT_EQ(rows().size(), 1U);
    // The column holds the bare enum value, without the type name that the legacy file may put in
    // front.
    EXPECT_EQ(rows()[0].type, QStringLiteral("manualInput"));
    EXPECT_EQ(rows()[0].valueType, QStringLiteral("text"));

    // A new id: the old row goes in the same transaction.
    awaitTask(m_store.updateCustomMetric(metric("m1", "custom.mood"), metric("m2", "custom.feel")));
    EXPECT_EQ(idsOf(list()), QStringList(QStringLiteral("m2")));

    // An old metric without an id stands for every row of its name.
    awaitTask(m_store.updateCustomMetric(metric("", "custom.feel"), metric("m3", "custom.feel")));
    EXPECT_EQ(idsOf(list()), QStringList(QStringLiteral("m3")));

    // A new metric without an id gets one.
    awaitTask(m_store.saveCustomMetric(metric("", "custom.load")));
    // With an id given, the name plays no part: custom.whatever matches no row, yet m3 goes.
    awaitTask(m_store.deleteCustomMetric(metric("m3", "custom.whatever")));
    ASSERT_EQ(list().size(), 1U);
    EXPECT_EQ(list()[0].id.size(), 36);
    // Without an id the name decides, and it is given with its prefix although the column holds it
    // bare.
    awaitTask(m_store.deleteCustomMetric(metric("", "custom.load")));
    EXPECT_TRUE(list().empty());
}

TEST_F(SqliteCustomMetricRepositoryTest, ColumnsKeepEveryFieldAndNoneForMissingVariables)
{
    CustomMetric script = metric("s1", "custom.score", "custom.score");
    script.type = CustomMetricType::Script;
    script.variables = QStringList({QStringLiteral("sleep.score")});
    script.scriptId = QStringLiteral("script-1");
    script.fileVersion = QStringLiteral("4");
    script.updatedAt = common::DateTime::utc(2024, 3, 1, 8);
    CustomMetric filtered = metric("c1", "custom.calc");
    filtered.filters = {widget_spec::TavroloFilter{
        .metric = QStringLiteral("sleep.score"),
        .comparison = widget_spec::QuerableItemFilterComparison::MoreThan,
        .values = {60}}};
    awaitTask(m_store.saveCustomMetric(script));
    awaitTask(m_store.saveCustomMetric(filtered));

    const auto stored = rows();
    // rows() asks for no order, so the row is found by its id and not by position.
    const auto calcRow = std::find_if(
        stored.begin(), stored.end(), [](const auto &r) { return r.id == QLatin1String("c1"); });
    // A metric without variables is stored as no value, which keeps it apart from one with an
    // empty list.
    EXPECT_FALSE(calcRow->variablesJson.has_value());
    EXPECT_EQ(calcRow->type, QStringLiteral("calculation"));

    const auto metrics = list();
    ASSERT_EQ(metrics.size(), 2U);
    // custom.calc sorts before custom.score, so index 0 is the filtered metric and index 1 the
    // script.
    EXPECT_FALSE(metrics[0].variables.has_value());
    ASSERT_EQ(metrics[0].filters.size(), 1U);
    EXPECT_EQ(metrics[0].filters[0].metric, QStringLiteral("sleep.score"));
    // The filter's own id must survive storing; a new id made on reading would fail here.
    EXPECT_EQ(metrics[0].filters[0].id, filtered.filters[0].id);
    EXPECT_EQ(metrics[1].variables, QStringList(QStringLiteral("sleep.score")));
    EXPECT_EQ(metrics[1].type, CustomMetricType::Script);
    EXPECT_EQ(metrics[1].scriptId, QStringLiteral("script-1"));
    EXPECT_EQ(metrics[1].fileVersion, QStringLiteral("4"));
    EXPECT_EQ(metrics[1].updatedAt, common::DateTime::utc(2024, 3, 1, 8));
    EXPECT_TRUE(metrics[1].updatedAt->isUtc());
    // Saving does not fill in a creation time that the metric lacks.
    EXPECT_FALSE(metrics[1].createdAt.has_value());
}

TEST_F(SqliteCustomMetricRepositoryTest, AnUnreadableRowIsLeftOutOfTheListAndKept)
{
    // Written through the database because the filters column must hold text that is not JSON. One
    // such row must not make the whole list fail.
    database::CustomMetricEntity broken{.id = QStringLiteral("x"),
                                        .name = QStringLiteral("broken"),
                                        .expression = QString(),
                                        .filtersJson = QStringLiteral("{not json"),
                                        .variablesJson = std::nullopt,
                                        .type = QStringLiteral("calculation"),
                                        .valueType = std::nullopt,
                                        .scriptId = std::nullopt,
                                        .fileVersion = std::nullopt,
                                        .updatedAt = std::nullopt,
                                        .createdAt = std::nullopt};
    awaitTask(m_database->insert(broken));
    awaitTask(m_store.saveCustomMetric(metric("m1", "custom.mood")));
    EXPECT_EQ(namesOf(list()), QStringList(QStringLiteral("custom.mood")));
    EXPECT_EQ(rows().size(), 2U);
    // The log line names the row by its id, which lets a maintainer find it in the table.
    EXPECT_FALSE(m_log.messages(LogLevel::Error).filter(u"Stored custom metric x").isEmpty());
}

TEST_F(SqliteCustomMetricRepositoryTest, TheStreamGivesTheListAtOnceAndAfterEveryChange)
{
    std::vector<QStringList> lists;
    // The handle is declared after the vector that its callback fills, so it is destroyed first.
    const auto handle = m_store.customMetricsStream(
        [&lists](std::vector<CustomMetric> metrics) { lists.push_back(namesOf(metrics)); }, {});
    ASSERT_TRUE(waitFor([&lists] { return !lists.empty(); }, 10s));
    awaitTask(m_store.saveCustomMetric(metric("m1", "custom.mood")));
    // Waiting for each list before the next save ties one list to one change. Without the waits,
    // two saves could be seen in a single list and the exact counts would not hold.
    ASSERT_TRUE(waitFor([&lists] { return lists.size() == 2; }, 10s));
    awaitTask(m_store.saveCustomMetric(metric("m2", "custom.load")));
    ASSERT_TRUE(waitFor([&lists] { return lists.size() == 3; }, 10s));
    EXPECT_EQ(lists.front(), QStringList());
    EXPECT_EQ(lists.back(),
              QStringList({QStringLiteral("custom.load"), QStringLiteral("custom.mood")}));
}

TEST_F(SqliteCustomMetricRepositoryTest, AFailedImportEndsTheStreamWithItsError)
{
    writeLegacy(R"({"id": "m1"})");
    QStringList errors;
    int lists = 0;
    const auto handle = m_store.customMetricsStream([&lists](auto) { ++lists; },
                                                    [&errors](QString error) { errors << error; });
    ASSERT_TRUE(waitFor([&errors] { return !errors.isEmpty(); }, 10s));
    // The text equals the error that an awaited call gives for the same file, and it arrives one
    // time.
    EXPECT_EQ(errors, QStringList(QStringLiteral("Custom metrics JSON must be an array")));
    // Not even an empty list is delivered, so a listener cannot mistake the failure for a store
    // without metrics.
    EXPECT_EQ(lists, 0);
}

} // namespace
} // namespace tavrolo::custom_metrics::sqlite_custom_metric_repository_test
