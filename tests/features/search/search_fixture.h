/*
 * Gives the search tests a real database to fill by hand, plus repository fakes that answer from
 * memory. The row writers of SearchStore go through insert(), which turns foreign keys off once
 * and hands the named columns to a helper that fills in the required rest; tags are written with
 * full SQL through exec() instead. Both ways block until the statement is done, so a test can
 * query as soon as a writer returns. FakeDashboards takes the place of the dashboard repository
 * and can be told to fail its load, while templates and planned sessions reuse the planning tests'
 * in-memory classes.
 */
#pragma once

#include "common/date_time.h"
#include "data/database/tavrolo_database.h"
#include "features/dashboard/dashboard_repository.h"
#include "features/planning/planning_repositories.h"
#include "support/await_task.h"
#include "support/required_columns_insert.h"
#include "support/temp_app_folder.h"
#include "tests/features/planning/planning_repository_stubs.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace tavrolo::global_search::testing {

using common::DateTime;
using database::SqlValue;
using tavrolo::testing::awaitTask;

// The integer date columns written here hold whole seconds since the epoch, so an expected value
// built with this function compares directly with a stored one.
inline std::int64_t seconds(const DateTime &dateTime)
{
    return dateTime.secondsSinceEpoch();
}

/// A database in a temporary folder with rows written column by column: every required
/// column the caller leaves out is 0 (or '' for text), so a row names only what a test reads.
class SearchStore
{
public:
    // Waits for the statement to finish before returning, so rows are written in the order of the
    // calls and an error surfaces in the test that caused it. The arguments bind to the question
    // marks by position.
    void exec(const QString &sql, std::vector<SqlValue> args = {})
    {
        awaitTask(database->customStatement(sql, std::move(args)));
    }

    // The writers below come through here, which makes it the one place where foreign keys are
    // switched off before a row goes in.
    void insert(const QString &table, std::map<QString, SqlValue> values)
    {
        if (!m_started) {
            exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
            m_started = true;
        }
        tavrolo::testing::insertWithRequiredColumns(*database, table, std::move(values));
    }

    // Without a start the column is left out of the map altogether, so the insert helper decides
    // what it holds. A given start is stored with its time of day, not cut to the day.
    void session(const QString &id, const QString &type, std::optional<DateTime> start)
    {
        std::map<QString, SqlValue> values{
            {QStringLiteral("id"), id},
            {QStringLiteral("type"), type},
            {QStringLiteral("integration"), QStringLiteral("garmin")}};
        if (start)
            values[QStringLiteral("start_time")] = seconds(*start);
        insert(QStringLiteral("training_sessions"), std::move(values));
    }

    // The night is filed under the day it ends on: for 2024-05-06 the bedtime is an hour before
    // that day's local midnight, 23:00 on the 5th. The default 27000 seconds are 7.5 hours of
    // sleep.
    void ouraNight(const QString &id, const QDate &day, std::int64_t totalSeconds = 27000)
    {
        insert(
            QStringLiteral("oura_sleeps"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("day"), day.toString(Qt::ISODate)},
             {QStringLiteral("type"), QStringLiteral("long_sleep")},
             {QStringLiteral("bedtime_start"),
              seconds(
                  DateTime::local(day.year(), day.month(), day.day()).add(-std::chrono::hours(1)))},
             {QStringLiteral("total_sleep_duration"), totalSeconds},
             {QStringLiteral("sleep_score"), std::int64_t{80}}});
    }

    // Nights carry their date as ISO text, as in ouraNight(), while the activity rows below store
    // seconds. No id is named here, so the device and the date tell one night from another.
    void polarNight(const QDate &day)
    {
        insert(QStringLiteral("polar_sleeps"),
               {{QStringLiteral("date"), day.toString(Qt::ISODate)},
                {QStringLiteral("device_id"), QStringLiteral("H10")},
                {QStringLiteral("deep_sleep"), std::int64_t{100}},
                {QStringLiteral("light_sleep"), std::int64_t{200}},
                {QStringLiteral("rem_sleep"), std::int64_t{90}},
                {QStringLiteral("sleep_score"), std::int64_t{70}}});
    }

    // Here the day is an integer, the seconds of its local midnight, although the column has the
    // same name as the text one in oura_sleeps.
    void ouraDay(const QString &id, const QDate &day)
    {
        insert(
            QStringLiteral("oura_activity_summary"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("day"), seconds(DateTime::local(day.year(), day.month(), day.day()))},
             {QStringLiteral("steps"), std::int64_t{9000}},
             {QStringLiteral("total_calories"), std::int64_t{2400}}});
    }

    // The id is a number here and text in ouraDay(), so a test has to expect a different id type
    // for each provider.
    void polarDay(std::int64_t id, const QDate &day)
    {
        insert(
            QStringLiteral("polar_activity_summary"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("date"), seconds(DateTime::local(day.year(), day.month(), day.day()))},
             {QStringLiteral("active_steps"), std::int64_t{7000}},
             {QStringLiteral("calories"), std::int64_t{2100}}});
    }

    /// A catalogue tag and one assignment of it.
    void tag(const QString &id,
             const QString &name,
             std::optional<DateTime> start,
             std::optional<DateTime> end,
             std::optional<QString> sessionId = {})
    {
        // A name is catalogued at its first use. Its catalogue id is derived from the name, so a
        // second tag() with the same name finds that row again instead of inserting the same id
        // twice.
        if (!m_catalogued.contains(name)) {
            m_catalogued << name;
            exec(QStringLiteral("INSERT INTO abstract_tags (id, tag_type_code, custom_name, "
                                "integration, color) VALUES (?, 'custom', ?, 'tavrolo', "
                                "'#ff0000')"),
                 {QStringLiteral("catalogue-") + name, name});
        }
        // Turns an optional time into a bound value: an absent one gives an empty SqlValue, a
        // present one its seconds, cut to the start of its day for the two day columns. A start at
        // 14:30 thus fills start_time with 14:30 and start_day with 00:00.
        const auto bound = [](const std::optional<DateTime> &value, bool day) -> SqlValue {
            if (!value)
                return {};
            return seconds(day ? value->startOfDay() : *value);
        };
        exec(QStringLiteral("INSERT INTO tags (id, abstract_tag_id, start_time, end_time, "
                            "start_day, end_day, session_id, integration) VALUES (?, ?, ?, ?, "
                            "?, ?, ?, 'tavrolo')"),
             {id,
              QStringLiteral("catalogue-") + name,
              bound(start, false),
              bound(end, false),
              bound(start, true),
              bound(end, true),
              sessionId ? SqlValue(*sessionId) : SqlValue()});
    }

    // Declared before the database, so the folder exists when the database is constructed and is
    // removed after this object has let go of it.
    tavrolo::testing::TempAppFolder folder;
    std::shared_ptr<database::TavroloDatabase> database =
        std::make_shared<database::TavroloDatabase>();

private:
    bool m_started = false;
    // Names that already have a row in abstract_tags.
    QStringList m_catalogued;
};

// Loads answer from the public vector, which a test fills directly. The writing methods complete
// without touching it, so a save or delete through this fake doesn't change what a later load
// returns.
class FakeDashboards final : public dashboard::AbstractDashboardRepository
{
public:
    std::vector<dashboard::Dashboard> dashboards;
    bool fails = false;

    QCoro::Task<std::vector<dashboard::Dashboard>> loadDashboards() override
    {
        // The throw happens inside a coroutine, so it is kept in the task and reaches whoever
        // awaits it, not the place where loadDashboards() was called.
        if (fails)
            throw std::runtime_error("dashboards unreadable");
        // A copy: g++ 12 moves a member named in co_return.
        std::vector<dashboard::Dashboard> copy = dashboards;
        co_return copy;
    }

    QCoro::Task<void> saveDashboards(std::vector<dashboard::Dashboard>) override { co_return; }

    QCoro::Task<void> saveSingleDashboard(dashboard::Dashboard) override { co_return; }

    QCoro::Task<bool> deleteDashboard(QString) override { co_return false; }

    QCoro::Task<void> replaceDashboard(QString, dashboard::Dashboard) override { co_return; }

    QCoro::Task<std::optional<dashboard::Dashboard>> getDashboardByName(QString) override
    {
        co_return std::nullopt;
    }
};

using FakeTemplates = planning::testing::TemplatesInMemory;

using FakePlannedSessions = planning::testing::PlannedSessionsInMemory;

} // namespace tavrolo::global_search::testing
