/*
 * Runs the Apple Health queries against a database in a temporary folder and checks the rows that
 * come back. Each test inserts nights, activity days, workouts or measurements through the
 * fixture's helpers, then asks for variables by dotted name, whose first part picks the domain.
 * Heart-rate samples live in a separate DuckDB store that only one test opens; the others run
 * without it. The last test reaches the same data through the domain source instead of the query
 * function.
 */
#include "features/integrations/apple_health/apple_health_metric_queries.h"

#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/period/hr_samples.h"
#include "features/integrations/apple_health/apple_health_domain_source.h"
#include "logging/log_level.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/required_columns_insert.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

#include <map>

namespace tavrolo::apple_health {
namespace {

using common::DateTime;
using database::SqlValue;
using metric_query::Value;
using tavrolo::testing::awaitTask;
using tavrolo::testing::LogCapture;

class AppleHealthQueriesTest : public ::testing::Test
{
protected:
    void exec(const QString &sql, std::vector<SqlValue> args = {})
    {
        awaitTask(m_database->customStatement(sql, std::move(args)));
    }

    // The row's required columns the test leaves out are 0 or ''.
    void insert(const QString &table, std::map<QString, SqlValue> values)
    {
        tavrolo::testing::insertWithRequiredColumns(*m_database, table, std::move(values));
    }

    // The night is filed under the day it ends, so one from the 4th at 23:00 to the 5th at 07:00
    // has day 2024-03-05. Its length is fixed at 25200 seconds, 7 hours, whatever start and end
    // say.
    void night(const QString &id, const DateTime &start, const DateTime &end)
    {
        insert(QStringLiteral("apple_health_sleeps"),
               {{QStringLiteral("id"), id},
                {QStringLiteral("bedtime_start"), start.secondsSinceEpoch()},
                {QStringLiteral("bedtime_end"), end.secondsSinceEpoch()},
                {QStringLiteral("day"), end.date().toString(Qt::ISODate)},
                {QStringLiteral("total_sleep_duration"), std::int64_t{25200}},
                {QStringLiteral("heart_rate_avg"), std::int64_t{48}}});
    }

    void activity(const QString &id,
                  const DateTime &day,
                  std::optional<QString> source,
                  std::optional<double> active,
                  std::optional<double> basal)
    {
        // An absent energy is passed as an empty SqlValue rather than left out of the map, so the
        // test says outright that the day has no such value and 0 is not mistaken for it.
        const auto real = [](std::optional<double> value) {
            return value ? SqlValue(*value) : SqlValue();
        };
        insert(QStringLiteral("apple_health_activities"),
               {{QStringLiteral("id"), id},
                {QStringLiteral("day"), day.date().toString(Qt::ISODate)},
                {QStringLiteral("date"), day.secondsSinceEpoch()},
                {QStringLiteral("steps"), std::int64_t{8000}},
                {QStringLiteral("active_energy_burned"), real(active)},
                {QStringLiteral("basal_energy_burned"), real(basal)},
                {QStringLiteral("source_name"), source ? SqlValue(*source) : SqlValue()}});
    }

    // Serves both the body metrics and the vitals table, which share these four columns. The type
    // is stored exactly as given, so a test can use the raw spelling and check how it maps to a
    // variable.
    void measurement(
        const char *table, const QString &id, const DateTime &at, const char *type, double value)
    {
        insert(QString::fromLatin1(table),
               {{QStringLiteral("id"), id},
                {QStringLiteral("timestamp"), at.secondsSinceEpoch()},
                {QStringLiteral("data_type"), QString::fromLatin1(type)},
                {QStringLiteral("value"), value}});
    }

    // Built anew for each query, so a test can set or clear m_samples halfway and the next query
    // follows.
    AppleHealthStores stores() const { return {.database = m_database, .sampleStore = m_samples}; }

    // The default range stops at midnight at the start of 10 March. A test that cares about that
    // last day passes its own end.
    std::vector<Row> query(const QStringList &variables,
                           DateTime start = DateTime::local(2024, 3, 1),
                           DateTime end = DateTime::local(2024, 3, 10))
    {
        return awaitTask(queryAppleHealthData(stores(), start, end, variables));
    }

    // Declared ahead of the database, so the folder is there before the database is made and
    // outlives the fixture's hold on it.
    tavrolo::testing::TempAppFolder m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    // Null until a test opens a store, which is how most of these tests run.
    std::shared_ptr<samplestore::DuckDBService> m_samples;
};

// Lets a test compare one column of all rows, and with it their number and order, in a single
// check. Callers do this before they index into rows.
QStringList texts(const std::vector<Row> &rows, const char *key)
{
    QStringList list;
    for (const Row &row : rows)
        list << metric_query::textForm(row.value(QString::fromLatin1(key)));
    return list;
}

TEST_F(AppleHealthQueriesTest, DomainsComeInTheirOrderAndARetiredVariableEmptiesAll)
{
    night(QStringLiteral("n1"), DateTime::local(2024, 3, 4, 23), DateTime::local(2024, 3, 5, 7));
    activity(QStringLiteral("a1"), DateTime::local(2024, 3, 2), QStringLiteral("Watch"), 500, 1600);
    // Activity is asked for first, yet the night comes first in the result: the order of the
    // domains is the query's own, not that of the variables.
    const QStringList variables{QStringLiteral("activity.steps"), QStringLiteral("sleep.duration")};
    const std::vector<Row> rows = query(variables);
    EXPECT_EQ(texts(rows, "id"), (QStringList{"n1", "a1"}));
    EXPECT_EQ(rows[0].value(u"sleep.duration"), Value(std::int64_t{25200}));
    // The row's date is the day the night began, the 4th, although its day column holds the 5th.
    EXPECT_EQ(rows[0].value(u"date"), Value(DateTime::local(2024, 3, 4)));
    EXPECT_EQ(rows[1].value(u"activity.steps"), Value(std::int64_t{8000}));

    const LogCapture log;
    // Two retired names among two good ones empty the whole result, although the good ones just
    // gave rows. Both retired names share a single logged error of three lines, which opens with
    // the first of them.
    EXPECT_TRUE(query(variables
                      + QStringList{QStringLiteral("apple_health.sleep.duration"),
                                    QStringLiteral("health.sleep.x")})
                    .empty());
    const QStringList errors = log.messages(logging::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.front().split(u'\n').size(), 3);
    EXPECT_TRUE(errors.front().startsWith(
        QStringLiteral("Deprecated Apple Health metric format: apple_health.sleep.duration")));

    // The prefix alone does not decide. health_kit is retired before activity but not before
    // training, and apple_health is retired before training but not before body.
    const struct
    {
        const char *variable;
        bool retired;
    } forms[] = {{"apple_health.training.duration", true},
                 {"health_kit.activity.steps", true},
                 {"health_kit.training.duration", false},
                 {"health.sensing.hrv", true},
                 {"apple_health.body.weight", false},
                 {"sleep.duration", false}};

    for (const auto &form : forms)
        EXPECT_EQ(detectDeprecatedAppleHealthFormat(QString::fromLatin1(form.variable)),
                  form.retired)
            << form.variable;
}

TEST_F(AppleHealthQueriesTest, NightsEndingOnTheDayAfterTheRangeCountAndOnlyKnownFieldsMakeRows)
{
    // The three nights end on the 10th, 11th and 12th, against a range that ends on the 10th.
    night(
        QStringLiteral("inside"), DateTime::local(2024, 3, 9, 23), DateTime::local(2024, 3, 10, 7));
    night(QStringLiteral("next day"),
          DateTime::local(2024, 3, 10, 23),
          DateTime::local(2024, 3, 11, 7));
    night(QStringLiteral("two days"),
          DateTime::local(2024, 3, 11, 23),
          DateTime::local(2024, 3, 12, 7));
    const auto rows =
        query({QStringLiteral("sleep.hr_average"), QStringLiteral("sleep.bedtime_end")},
              DateTime::local(2024, 3, 1),
              DateTime::local(2024, 3, 10, 23, 59, 59));
    // Nights come newest first, so the one ending on the 11th leads although it was inserted
    // second.
    EXPECT_EQ(texts(rows, "id"), (QStringList{"next day", "inside"}));
    // The variable has another name than its column: the 48 was stored as heart_rate_avg.
    EXPECT_EQ(rows[0].value(u"sleep.hr_average"), Value(std::int64_t{48}));
    EXPECT_EQ(rows[0].value(u"sleep.bedtime_end"), Value(DateTime::local(2024, 3, 11, 7)));
    EXPECT_EQ(rows[0].value(u"integration"), Value("apple_health"));
    // The range ends late on the 10th: the next day's morning is in, the one after is not.
    // The table keeps no sleep score: a night asked only for it is no row.
    EXPECT_TRUE(query({QStringLiteral("sleep.sleep_score")}).empty());
}

TEST_F(AppleHealthQueriesTest, WorkoutsAreApplesSessionsWithTheirMappedFields)
{
    const auto session = [this](const char *id, const char *integration, int day) {
        insert(
            QStringLiteral("training_sessions"),
            {{QStringLiteral("id"), QString::fromLatin1(id)},
             {QStringLiteral("type"), QStringLiteral("running")},
             {QStringLiteral("integration"), QString::fromLatin1(integration)},
             {QStringLiteral("start_time"), DateTime::local(2024, 3, day, 7).secondsSinceEpoch()},
             {QStringLiteral("hr_average"), std::int64_t{140}}});
    };
    // insert() fills the required columns left out here with 0 or '', and a reference among them
    // would point at a row that does not exist. With enforcement off such rows can still be
    // stored.
    exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    session("mine", "apple_health", 3);
    session("later", "apple_health", 6);
    // Lies between the other two in time, so only its integration can keep it out of the result.
    session("garmin's", "garmin", 4);
    const auto rows = query({QStringLiteral("training.avg_heart_rate"),
                             QStringLiteral("training.hr_min"),
                             QStringLiteral("training.type")});
    EXPECT_EQ(texts(rows, "id"), (QStringList{"later", "mine"}));
    // The value comes from the hr_average column under the variable's name. The date further down
    // is the start's day at midnight, not 07:00.
    EXPECT_EQ(rows[1].value(u"training.avg_heart_rate"), Value(std::int64_t{140}));
    // The minimum is asked for and unknown: there, without a value.
    ASSERT_TRUE(rows[1].contains(u"training.hr_min"));
    EXPECT_TRUE(rows[1].value(u"training.hr_min").isNull());
    EXPECT_EQ(rows[1].value(u"date"), Value(DateTime::local(2024, 3, 3)));
}

TEST_F(AppleHealthQueriesTest, ActivityDaysNeedASourceAndGetTheirDaysHeartRate)
{
    // The store has to be initialized before samples are saved, and it must be in m_samples before
    // query() is called, since stores() reads it then.
    m_samples = std::make_shared<samplestore::DuckDBService>();
    awaitTask(m_samples->initialize());
    const DateTime day = DateTime::local(2024, 3, 4);
    // Three samples on the day of the row called both, and none on the other days.
    awaitTask(samplestore::saveHrSamples(
        m_samples,
        {samplestore::ContinuousHrData({{day.add(std::chrono::hours(8)), 60},
                                        {day.add(std::chrono::hours(9)), 61},
                                        {day.add(std::chrono::hours(10)), 90}},
                                       day,
                                       QStringLiteral("apple_health"))}));
    activity(QStringLiteral("both"), day, QStringLiteral("Watch"), 500.4, 1600.2);
    // No basal energy means no total, rather than a total of 400. The day has no samples either,
    // so nothing the first query asks for is known and the row drops out.
    activity(QStringLiteral("active only"),
             day.addCalendarDays(1),
             QStringLiteral("Watch"),
             400,
             std::nullopt);
    // A missing source and an empty one both rule the day out. Both days have 8000 steps and both
    // energies, so the source is the one thing that can exclude them.
    activity(QStringLiteral("no source"), day.addCalendarDays(2), std::nullopt, 400, 1500);
    activity(QStringLiteral("empty source"), day.addCalendarDays(3), QString(), 400, 1500);

    const auto rows = query({QStringLiteral("activity.calories_total"),
                             QStringLiteral("activity.daily_hr_average"),
                             QStringLiteral("activity.daily_hr_max"),
                             QStringLiteral("activity.daily_hr_min"),
                             QStringLiteral("activity.hr_sample_count")});
    ASSERT_EQ(texts(rows, "id"), (QStringList{"both"}))
        << "a day with only active energy has none of the asked fields";
    // The energies are added first and rounded after: 500.4 + 1600.2 = 2100.6 gives 2101. Rounding
    // each one first would give 500 + 1600 = 2100.
    EXPECT_EQ(rows[0].value(u"activity.calories_total"), Value(std::int64_t{2101}));
    // (60 + 61 + 90) / 3 = 70.33.
    EXPECT_EQ(rows[0].value(u"activity.daily_hr_average"), Value(std::int64_t{70}));
    EXPECT_EQ(rows[0].value(u"activity.daily_hr_max"), Value(std::int64_t{90}));
    EXPECT_EQ(rows[0].value(u"activity.daily_hr_min"), Value(std::int64_t{60}));
    EXPECT_EQ(rows[0].value(u"activity.hr_sample_count"), Value(std::int64_t{3}));

    // Steps are known on both days with a source, so the day without a total is a row now. The key
    // for the total is left out of it, unlike an unknown workout field, which is there with a
    // null. Activity days run oldest first, the reverse of the nights.
    const auto steps =
        query({QStringLiteral("activity.steps"), QStringLiteral("activity.calories_total")});
    ASSERT_EQ(texts(steps, "id"), (QStringList{"both", "active only"}));
    EXPECT_FALSE(steps[1].contains(u"activity.calories_total"));

    // Without a sample store the heart-rate fields are simply not there.
    m_samples = nullptr;
    // Both days are still rows because of their steps; losing the store costs fields, not rows.
    const auto withoutStore =
        query({QStringLiteral("activity.steps"), QStringLiteral("activity.daily_hr_max")});
    ASSERT_EQ(withoutStore.size(), 2u);
    EXPECT_FALSE(withoutStore[0].contains(u"activity.daily_hr_max"));
}

TEST_F(AppleHealthQueriesTest, BodyRowsHoldEachDaysLatestMeasurementPerType)
{
    const DateTime day = DateTime::local(2024, 3, 5);
    // The evening weight is inserted before the morning one, so keeping whichever came in last
    // would give 70.2. Only a comparison of the timestamps gives 71.0.
    measurement("apple_health_body_metrics",
                QStringLiteral("m1"),
                day.add(std::chrono::hours(20)),
                "Body Mass",
                71.0);
    measurement("apple_health_body_metrics",
                QStringLiteral("m2"),
                day.add(std::chrono::hours(7)),
                "Body Mass",
                70.2);
    measurement("apple_health_body_metrics",
                QStringLiteral("m3"),
                day.add(std::chrono::hours(7)),
                "Blood Pressure Systolic",
                121);
    measurement("apple_health_body_metrics",
                QStringLiteral("m4"),
                day.addCalendarDays(1),
                "Body Mass",
                70.8);
    const auto rows =
        query({QStringLiteral("body.body_mass"), QStringLiteral("body.blood_pressure_systolic")});
    // One row per day and type: weight and blood pressure on the 5th, weight on the 6th. The two
    // types of one day are not merged, so rows[0] holds the weight and rows[1] the pressure.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(texts(rows, "date"), (QStringList{"2024-03-05", "2024-03-05", "2024-03-06"}));
    EXPECT_EQ(rows[0].value(u"body.body_mass"), Value(71.0));
    EXPECT_EQ(rows[1].value(u"body.blood_pressure_systolic"), Value(121.0));
    // The key carries the domain's prefix here, where a night has plain integration.
    EXPECT_EQ(rows[0].value(u"body.integration"), Value("apple_health"));
    // A type nobody asked for is no row.
    EXPECT_EQ(query({QStringLiteral("body.blood_pressure_systolic")}).size(), 1u);

    // Letters go to lower case, each run of other characters becomes one underscore, and
    // underscores at the ends are dropped: "  body--fat %" becomes body_fat. A capital inside a
    // word starts no new part, so VO2Max is vo2max.
    const struct
    {
        const char *stored;
        const char *variable;
    } types[] = {{"Body Mass Index", "body_mass_index"},
                 {"  body--fat %", "body_fat"},
                 {"VO2Max", "vo2max"},
                 {"__Lean_Body_Mass__", "lean_body_mass"}};

    for (const auto &type : types)
        EXPECT_EQ(normalizeBodyDataType(QString::fromLatin1(type.stored)),
                  QString::fromLatin1(type.variable));
}

TEST_F(AppleHealthQueriesTest, SensingRowsAreDailyMeansOfTheAskedVitals)
{
    for (int day = 1; day <= 3; ++day) {
        // day + 1 puts the three days on 2, 3 and 4 March, inside the default range.
        const DateTime at = DateTime::local(2024, 3, day + 1, 6);
        measurement("apple_health_vitals", QStringLiteral("h%1a").arg(day), at, "hrv_sdnn", 40);
        measurement("apple_health_vitals",
                    QStringLiteral("h%1b").arg(day),
                    at.add(std::chrono::hours(1)),
                    "hrv_sdnn",
                    50);
        measurement(
            "apple_health_vitals", QStringLiteral("r%1").arg(day), at, "respiratory_rate", 14);
        measurement("apple_health_vitals", QStringLiteral("o%1").arg(day), at, "blood_oxygen", 97);
    }
    const auto rows =
        query({QStringLiteral("sensing.hrv_sdnn"), QStringLiteral("sensing.respiratory_rate")});
    // Three days times two asked vitals, each pair in a row of its own. Blood oxygen is stored for
    // the same days but was not asked for, otherwise there would be 9.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].value(u"date"), Value("2024-03-02"));
    // The mean of the day's two readings, (40 + 50) / 2.
    EXPECT_EQ(rows[0].value(u"sensing.hrv_sdnn"), Value(45.0));
    EXPECT_EQ(rows[1].value(u"sensing.respiratory_rate"), Value(14.0));
    EXPECT_FALSE(rows[0].contains(u"sensing.spo2_percentage"));
    // The variable is named differently from the stored type, blood_oxygen.
    EXPECT_EQ(query({QStringLiteral("sensing.spo2_percentage")}).size(), 3u);

    // A sensing variable of no vital reads nothing at all, not even a missing table.
    exec(QStringLiteral("DROP TABLE apple_health_vitals"));
    // The table is gone for the rest of the test, so checks that need vitals belong above.
    EXPECT_TRUE(query({QStringLiteral("sensing.vo2_max")}).empty());
}

TEST_F(AppleHealthQueriesTest, TheEngineSourceAnswersWhateverDomainAsks)
{
    measurement("apple_health_body_metrics",
                QStringLiteral("w"),
                DateTime::local(2024, 3, 5, 7),
                "weight",
                70.5);
    // The source gets the same stores as query(), but the range and variables arrive in one
    // request that also names the domain.
    AppleHealthDomainSource source(stores());
    const auto items = awaitTask(
        source.fetch({.domain = QStringLiteral("body"),
                      .range = {DateTime::local(2024, 3, 1), DateTime::local(2024, 3, 31)},
                      .fetchVariables = {QStringLiteral("body.weight")}}));
    ASSERT_EQ(items.size(), 1u);
    // An item can hold other things than a Row. std::get throws if it does, which fails the test.
    EXPECT_EQ(std::get<Row>(items[0]).value(u"body.weight"), Value(70.5));
}

} // namespace
} // namespace tavrolo::apple_health
