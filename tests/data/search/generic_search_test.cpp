/*
 * Runs performGenericSearch against a real database in a temporary folder and checks which
 * sessions come back and in what order. The fixture writes rows with plain SQL, so a test controls
 * what the search can match: a session's type, its start time or a tag whose time span covers it.
 * Every helper waits for its database task to end before it returns, so rows are in place when the
 * search starts. The last test goes through SearchController instead and watches its published
 * result list.
 */
#include "data/search/generic_search.h"

#include "common/date_time.h"
#include "data/database/tavrolo_database.h"
#include "data/search/search_controller.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

namespace tavrolo::search {
namespace {

using common::DateTime;
using database::SqlValue;
using tavrolo::testing::awaitTask;

// Stored times are whole seconds, so the integer division drops any fraction: 1'500'000
// microseconds become 1.
std::int64_t seconds(const DateTime &dateTime)
{
    return dateTime.microsecondsSinceEpoch() / 1'000'000;
}

// The search reads what these helpers insert through the same database object, so no reopening or
// flushing is needed between storing and searching.
class GenericSearchTest : public ::testing::Test
{
protected:
    void exec(const QString &sql, std::vector<SqlValue> args = {})
    {
        awaitTask(m_database->customStatement(sql, std::move(args)));
    }

    // A bare session: required columns 0, then the values the search reads.
    void storeSession(const QString &id, const QString &type, std::optional<DateTime> start)
    {
        // The column list comes from the live schema, so a new required column is filled here
        // without a change to the helper.
        const auto columns = awaitTask(
            m_database->customSelect(QStringLiteral("PRAGMA table_info(training_sessions)")));
        QStringList names{QStringLiteral("id"), QStringLiteral("type")};
        for (const auto &column : columns) {
            const auto name = std::get<QString>(column.value(QStringLiteral("name")));
            if (!names.contains(name)
                && std::get<std::int64_t>(column.value(QStringLiteral("notnull"))) != 0)
                names << name;
        }
        // The first two placeholders are bound to id and type, which stand first in names; the
        // loop therefore starts at 2 and adds literals for the other required columns. With one
        // more required column the values read "?, ?, 0".
        QStringList values{QStringLiteral("?"), QStringLiteral("?")};
        for (qsizetype i = 2; i < names.size(); ++i)
            values << (names.at(i) == u"integration" ? QStringLiteral("'garmin'")
                                                     : QStringLiteral("0"));
        exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        exec(QStringLiteral("INSERT INTO training_sessions (") + names.join(u", ") + u") VALUES ("
                 + values.join(u", ") + u")",
             {id, type});
        if (start)
            exec(QStringLiteral("UPDATE training_sessions SET start_time = ? WHERE id = ?"),
                 {seconds(*start), id});
    }

    // Uses the fixed ids a1 and t1, so it is called at most once per test. The day columns hold
    // the start of the day of each end of the span.
    void storeTag(const QString &name, const DateTime &start, const DateTime &end)
    {
        exec(QStringLiteral(
                 "INSERT INTO abstract_tags (id, tag_type_code, custom_name, integration, "
                 "color) VALUES ('a1', 'custom', ?, 'tavrolo', '#ff0000')"),
             {name});
        exec(
            QStringLiteral(
                "INSERT INTO tags (id, abstract_tag_id, start_time, end_time, start_day, "
                "end_day, integration) VALUES ('t1', 'a1', ?, ?, ?, ?, 'tavrolo')"),
            {seconds(start), seconds(end), seconds(start.startOfDay()), seconds(end.startOfDay())});
    }

    // Keeps the order of the results, so comparing the list also checks the sorting. A result
    // without an id throws.
    QStringList ids(const std::vector<Json> &results)
    {
        QStringList list;
        for (const Json &result : results)
            list << QString::fromStdString(result.at("id").get<std::string>());
        return list;
    }

    // Declared before the database so that it is created first and removed last.
    tavrolo::testing::TempAppFolder m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
};

TEST_F(GenericSearchTest, TermMatchesTextsCaseInsensitivelyNewestFirstUndatedLast)
{
    storeSession(QStringLiteral("s1"), QStringLiteral("Running"), DateTime::local(2024, 5, 3, 8));
    storeSession(QStringLiteral("s2"), QStringLiteral("trail_run"), DateTime::local(2024, 6, 1, 8));
    storeSession(QStringLiteral("s3"), QStringLiteral("Run"), std::nullopt);
    // The newest session of all, but its type lacks the term, so it must not appear.
    storeSession(QStringLiteral("s4"), QStringLiteral("Cycling"), DateTime::local(2024, 7, 1, 8));
    const auto results = awaitTask(performGenericSearch(*m_database, QStringLiteral("run")));
    EXPECT_EQ(ids(results),
              (QStringList{QStringLiteral("s2"), QStringLiteral("s1"), QStringLiteral("s3")}));
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.front().at("resultType"), "training");
    EXPECT_TRUE(results.front().at("tags").empty());
}

TEST_F(GenericSearchTest, TagNameFindsSessionsInItsTimeSpanWithTheTagAttached)
{
    // Neither type contains "holi", so a hit can come only through the tag: 3 May lies within 1 to
    // 5 May, 9 May does not.
    storeSession(
        QStringLiteral("inside"), QStringLiteral("Cycling"), DateTime::local(2024, 5, 3, 8));
    storeSession(
        QStringLiteral("outside"), QStringLiteral("Cycling"), DateTime::local(2024, 5, 9, 8));
    storeTag(
        QStringLiteral("Holiday"), DateTime::local(2024, 5, 1, 0), DateTime::local(2024, 5, 5, 23));
    const auto results = awaitTask(performGenericSearch(*m_database, QStringLiteral("holi")));
    ASSERT_EQ(ids(results), QStringList{QStringLiteral("inside")});
    EXPECT_TRUE(results.front().at("tags").empty()); // its day is not the tag's first day
}

TEST_F(GenericSearchTest, ATermMatchingThousandsOfTagsStillSearches)
{
    storeSession(QStringLiteral("kept"), QStringLiteral("Rowing"), DateTime::local(2024, 1, 10, 7));
    storeSession(
        QStringLiteral("missed"), QStringLiteral("Rowing"), DateTime::local(2023, 1, 10, 7));
    storeTag(QStringLiteral("Camp"), DateTime::local(2020, 1, 1), DateTime::local(2020, 1, 1, 1));
    // One transaction around the loop spares a separate commit for each of the 1200 inserts.
    exec(QStringLiteral("BEGIN"));
    for (int i = 0; i < 1200; ++i) {
        // The remainder spreads the tags over 300 days, four to a day. 10 January gets i = 9, 309,
        // 609 and 909, yet the session at 7:00 must be listed once.
        const DateTime day = DateTime::local(2024, 1, 1).addCalendarDays(i % 300);
        exec(QStringLiteral("INSERT INTO tags (id, abstract_tag_id, start_time, end_time, "
                            "start_day, end_day, integration) VALUES (?, 'a1', ?, ?, ?, ?, "
                            "'tavrolo')"),
             {QStringLiteral("camp-%1").arg(i),
              seconds(day),
              seconds(day.add(std::chrono::hours(12))),
              seconds(day),
              seconds(day)});
    }
    exec(QStringLiteral("COMMIT"));
    const auto results = awaitTask(performGenericSearch(*m_database, QStringLiteral("camp")));
    EXPECT_EQ(ids(results), QStringList{QStringLiteral("kept")});
}

TEST_F(GenericSearchTest, SqlTextInTheTermIsOnlyAPattern)
{
    storeSession(QStringLiteral("s1"), QStringLiteral("Running"), DateTime::local(2024, 5, 3, 8));
    // As live wildcards, "%" and "_" would both match "Running"; the quoted term would match every
    // row if it were pasted into the SQL.
    for (const char *term : {"' OR 1=1 --", "%", "_"}) {
        SCOPED_TRACE(term);
        EXPECT_TRUE(awaitTask(performGenericSearch(*m_database, QString::fromUtf8(term))).empty());
    }
}

TEST_F(GenericSearchTest, ControllerPublishesTheResultsOnce)
{
    storeSession(QStringLiteral("s1"), QStringLiteral("Running"), DateTime::local(2024, 5, 3, 8));
    SearchController controller(m_database, nullptr);
    int notifications = 0;
    // Connected before the search starts so that no change is missed; publishing in two steps
    // would count 2.
    QObject::connect(
        &controller.results, &runtime::RxNotifier::changed, [&notifications] { ++notifications; });
    awaitTask(controller.search(QStringLiteral("run")));
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(ids(controller.results.value()), QStringList{QStringLiteral("s1")});
}

} // namespace
} // namespace tavrolo::search
