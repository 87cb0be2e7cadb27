/*
 * Stores hand-entered metric values in a temporary database and reads them back, first through the
 * free functions and then through the metric query engine. The fixture supplies a fixed time zone,
 * a folder and the database, and its save() and range() wait for the asynchronous calls to finish.
 * The query test also needs metric definitions in a repository and a provider in a registry before
 * it can ask for anything. The last test makes the database itself refuse an insert, to see that a
 * save of several values is undone as a whole.
 */
#include "features/custom_metrics/custom_metric_manual_input_values.h"

#include "core/metric_query_engine/tavrolo_metric_query.h"
#include "data/database/tavrolo_database.h"
#include "features/custom_metrics/custom_metric_query_provider.h"
#include "features/custom_metrics/sqlite_custom_metric_repository.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/scoped_time.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

namespace tavrolo::custom_metrics::custom_metric_manual_input_values_test {
namespace {

using metric_query::Row;
using tavrolo::testing::awaitTask;

// Builds a local time in May 2024, so its instant depends on the zone in force; the fixture's
// m_zone must exist when it is called.
common::DateTime at(int day, int hour = 12, int second = 0)
{
    return common::DateTime::local(2024, 5, day, hour, 0, second);
}

class ManualInputValuesTest : public ::testing::Test
{
protected:
    // Returns the id of the new row, which is what deleting takes.
    QString save(common::DateTime when, const char *metric, const char *type, const char *value)
    {
        return awaitTask(saveCustomMetricManualInputValue(m_database,
                                                          when,
                                                          QString::fromUtf8(metric),
                                                          QString::fromUtf8(type),
                                                          QString::fromUtf8(value),
                                                          std::nullopt));
    }

    std::vector<CustomMetricManualInputValueModel>
    range(common::DateTime start, common::DateTime end, QStringList names)
    {
        return awaitTask(
            getCustomMetricManualInputValuesForRange(m_database, start, end, std::move(names)));
    }

    // Members are built in this order and destroyed in reverse: the zone and the folder are in
    // place before the database object is created, and outlast the fixture's hold on it.
    tavrolo::testing::ScopedTimeZone m_zone{"Europe/Helsinki"};
    tavrolo::testing::TempAppFolder m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
};

TEST_F(ManualInputValuesTest, ANumberReadsBackAsADoubleUnderEveryNameOfItsRow)
{
    save(at(3), "custom.weight", "number", "72.5");
    save(at(3), "custom.note", "text", "felt fine");
    // Both rows carry the same time, and the indexes below rely on the weight coming first.
    const auto values =
        range(at(1), at(9), {QStringLiteral("custom.weight"), QStringLiteral("custom.note")});
    ASSERT_EQ(values.size(), 2U);

    const Row weight = values[0].toMapDomainPrefixed();
    EXPECT_EQ(weight.keys(),
              QStringList({QStringLiteral("domainType"),
                           QStringLiteral("date"),
                           QStringLiteral("tavrolo.datetime"),
                           QStringLiteral("tavrolo.metricName"),
                           QStringLiteral("tavrolo.type"),
                           QStringLiteral("tavrolo.value"),
                           QStringLiteral("tavrolo.trainingSessionId"),
                           QStringLiteral("tavrolo.custom.weight"),
                           QStringLiteral("custom.weight")}));
    EXPECT_EQ(weight.value(u"domainType").toText(), QStringLiteral("custom"));
    EXPECT_EQ(weight.value(u"date").toDateTime(), at(3));
    // The value was saved as text. The type "number" makes it a double under all three keys, while
    // toMap() further down still gives the text "72.5".
    for (const char16_t *key : {u"custom.weight", u"tavrolo.custom.weight", u"tavrolo.value"}) {
        ASSERT_TRUE(weight.value(key).isDouble()) << QStringView(key).toString().toStdString();
        EXPECT_EQ(weight.value(key).toDouble(), 72.5);
    }
    EXPECT_EQ(values[1].toMapDomainPrefixed().value(u"custom.note").toText(),
              QStringLiteral("felt fine"));
    EXPECT_EQ(values[0].toMap()["custom.weight"], "72.5");
}

TEST_F(ManualInputValuesTest, RangesIncludeBothEndsAndTheSameValueTwiceIsTwoRows)
{
    const QString first = save(at(1), "custom.weight", "number", "70");
    const QString second = save(at(1), "custom.weight", "number", "70");
    save(at(5), "custom.weight", "number", "71");
    // One second past the end of the range queried below, so 72 must be missing from the result,
    // while 71, exactly on the end, is in it.
    save(at(5, 12, 1), "custom.weight", "number", "72");
    save(at(3), "custom.other", "number", "1");
    EXPECT_NE(first, second);

    const auto values = range(at(1), at(5), {QStringLiteral("custom.weight")});
    QStringList texts;
    for (const auto &value : values)
        texts << value.value;
    EXPECT_EQ(texts,
              QStringList({QStringLiteral("70"), QStringLiteral("70"), QStringLiteral("71")}));
    // An empty list of names selects nothing; it does not mean every metric.
    EXPECT_TRUE(range(at(1), at(9), {}).empty());

    // Deleting an unknown id is not an error and leaves the rows alone. The four counted next are
    // 70, 70, 71 and 72, as that call has no time range.
    awaitTask(deleteCustomMetricManualInputValue(m_database, QStringLiteral("no such id")));
    EXPECT_EQ(
        awaitTask(getCustomMetricManualInputValues(m_database, {QStringLiteral("custom.weight")}))
            .size(),
        4U);
    // Deletion goes by id, so the twin with the same time and value survives: 70 and 71 are left
    // in the range.
    awaitTask(deleteCustomMetricManualInputValue(m_database, first));
    EXPECT_EQ(range(at(1), at(5), {QStringLiteral("custom.weight")}).size(), 2U);
}

// The metric query engine answers stored custom metrics through the registered provider.
TEST_F(ManualInputValuesTest, TheMetricQueryAnswersCalculatedAndEnteredMetricsPerDay)
{
    runtime::ServiceRegistry registry;
    auto store = std::make_shared<SqliteCustomMetricRepository>(m_database, m_folder.path());
    registry.put<AbstractCustomMetricRepository>(store);
    // The provider is registered under a name and is given the registry as well. Both entries must
    // be in place before the queries below run.
    registry.put<metric_query_engine::CustomMetricProvider>(
        std::make_shared<CustomMetricQueryProvider>(m_database, registry),
        QStringLiteral("local-only"));
    // The expression has no variables, so it gives 2 * 3.5 = 7 on a day without any data.
    awaitTask(store->saveCustomMetric({.id = QStringLiteral("c"),
                                       .name = QStringLiteral("custom.doubled"),
                                       .expression = QStringLiteral("2 * 3.5")}));
    awaitTask(store->saveCustomMetric({.id = QStringLiteral("w"),
                                       .name = QStringLiteral("custom.weight"),
                                       .type = CustomMetricType::ManualInput,
                                       .valueType = QStringLiteral("number")}));
    save(at(2, 8), "custom.weight", "number", "72.5");

    metric_query::MetricQueryParameters calculated;
    calculated.metrics = {QStringLiteral("custom.doubled")};
    // From midnight on 1 May to midnight on 4 May is three days, so 4 May itself gets no row.
    calculated.range = {at(1, 0), at(4, 0)};
    const auto days =
        awaitTask(metric_query_engine::tavroloMetricQuery(std::move(calculated), registry));
    ASSERT_EQ(days.size(), 3U);
    for (const Row &dayMap : days)
        EXPECT_EQ(dayMap.value(u"custom.doubled").toDouble(), 7);

    metric_query::MetricQueryParameters entered;
    entered.metrics = {QStringLiteral("custom.weight")};
    entered.range = {at(1, 0), at(4, 0)};
    const auto rows =
        awaitTask(metric_query_engine::tavroloMetricQuery(std::move(entered), registry));
    ASSERT_FALSE(rows.empty());
    bool found = false;
    // Rows may lack the metric or hold something other than a number, hence the pointer check
    // before the conversion. The loop asks only that 72.5 turns up in some row, not in which one.
    for (const Row &row : rows) {
        if (const auto *value = row.find(u"custom.weight"); value && value->isNumber())
            found = found || value->toDouble() == 72.5;
    }
    EXPECT_TRUE(found);
}

// One save of the entry form is one transaction: a write that fails part-way stores nothing,
// so saving again does not store the first values twice.
TEST_F(ManualInputValuesTest, AFailingThirdValueOfOneSaveLeavesNoneStored)
{
    const auto entry = [](const char *metric, const char *value) {
        return NewManualInputValue{.datetime = at(4),
                                   .metricName = QString::fromUtf8(metric),
                                   .type = QStringLiteral("number"),
                                   .value = QString::fromUtf8(value)};
    };
    // The third insert of the table is refused by the store.
    awaitTask(m_database->customStatement(QStringLiteral(
        "CREATE TEMP TRIGGER refuse_third BEFORE INSERT ON custom_metric_manual_input_values "
        "WHEN (SELECT count(*) FROM custom_metric_manual_input_values) >= 2 "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
    EXPECT_ANY_THROW(awaitTask(saveCustomMetricManualInputValues(
        m_database, {entry("custom.a", "1"), entry("custom.b", "2"), entry("custom.c", "3")})));
    EXPECT_TRUE(
        range(at(1), at(9), {QStringLiteral("custom.a"), QStringLiteral("custom.b")}).empty());

    // The trigger is still active. Had the first two rows stayed, the count would already be 2 and
    // this save would be refused as well.
    const QStringList ids = awaitTask(saveCustomMetricManualInputValues(
        m_database, {entry("custom.a", "1"), entry("custom.b", "2")}));
    ASSERT_EQ(ids.size(), 2);
    const auto stored =
        range(at(1), at(9), {QStringLiteral("custom.a"), QStringLiteral("custom.b")});
    ASSERT_EQ(stored.size(), 2U);
    // Ids come back in the order of the entries, so a form can match them to its fields.
    EXPECT_EQ(stored[0].id, ids[0]);
    EXPECT_EQ(stored[1].value, QStringLiteral("2"));
}

} // namespace
} // namespace tavrolo::custom_metrics::custom_metric_manual_input_values_test
