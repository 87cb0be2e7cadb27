/*
 * Exercises the tables behind saved routes: the routes, their sections, the efforts timed on a
 * section, the matches of sessions to routes, and route plans. The schema tests compare generated
 * text and validation results, and the copy tests work on plain rows. Tests on the fixture start
 * with route r1 and section c1 stored, because foreign keys tie sections and matches to a route
 * and efforts to a section. Multi-step changes such as ranking, saving an effort or deleting a
 * section go through run, which wraps them in a transaction, and the outcome is read back with
 * selects.
 */
#include "data/database/database_errors.h"
#include "data/database/route_plans_table.h"
#include "data/database/route_sections_table.h"
#include "data/database/route_session_matches_table.h"
#include "data/database/route_storage.h"
#include "data/database/saved_routes_table.h"
#include "data/database/section_efforts_table.h"
#include "data/database/tavrolo_database.h"
#include "database_file_fixture.h"
#include "schema_checks.h"
#include "support/await_task.h"
#include "table_test_values.h"

#include <gtest/gtest.h>

namespace tavrolo::database {
namespace {

using schema_checks::expectEachText;
using schema_checks::failedFields;
using schema_checks::TextCase;
using test_values::utcAt;

using common::DateTime;
using tavrolo::testing::awaitTask;

// Fills the nullable columns too, so that a test which clears one of them can tell a written null
// from a column that was never set.
SavedRoute route(const char *id)
{
    return {.id = QString::fromLatin1(id),
            .name = QStringLiteral("Harbour loop"),
            .sportType = QStringLiteral("running"),
            .sourceSessionId = QStringLiteral("s1"),
            .routeHash = QStringLiteral("abc123"),
            .totalDistance = 5'012.5,
            .elevationGain = 41.0,
            .elevationLoss = 40.5,
            .startLat = 60.1699,
            .startLon = 24.9384,
            .endLat = 60.1701,
            .endLon = 24.9390,
            .garminCourseId = QStringLiteral("course-1"),
            .createdAt = utcAt(0),
            .updatedAt = utcAt(0)};
}

// The route named by routeId must already be stored when this row is inserted, or the foreign key
// refuses it. Distance and elevation gain are null, the two nullable columns of the table.
RouteSection section(const char *id, const char *routeId)
{
    return {.id = QString::fromLatin1(id),
            .routeId = QString::fromLatin1(routeId),
            .name = QStringLiteral("Climb 1"),
            .startIndex = 10,
            .endIndex = 42,
            .startLat = 60.17,
            .startLon = 24.94,
            .endLat = 60.18,
            .endLon = 24.95,
            .distance = std::nullopt,
            .elevationGain = std::nullopt,
            .sortOrder = 0,
            .createdAt = utcAt(1)};
}

// Fields not set here keep the defaults of SectionEffort, which leaves the personal best and the
// rank to the ranking step. A duration of nullopt stands for an untimed effort.
SectionEffort sectionEffort(const char *id,
                            const char *sectionId,
                            const char *sessionId,
                            std::optional<std::int64_t> duration)
{
    SectionEffort row;
    row.id = QString::fromLatin1(id);
    row.sectionId = QString::fromLatin1(sectionId);
    row.sessionId = QString::fromLatin1(sessionId);
    row.durationSeconds = duration;
    row.createdAt = utcAt(2);
    return row;
}

// Route and session together form the key, so two calls with the same pair describe the same
// stored row, whatever their score and time.
RouteSessionMatch match(const char *routeId, const char *sessionId, double score, DateTime when)
{
    return {.routeId = QString::fromLatin1(routeId),
            .sessionId = QString::fromLatin1(sessionId),
            .similarityScore = score,
            .matchedAt = when};
}

// Gives the tests a database that already holds route r1 and section c1, the parents that new
// sections, matches and efforts must refer to.
class RouteTablesTest : public DatabaseFileTest
{
protected:
    void SetUp() override
    {
        // The route goes in first: the section's route_id refers to it, and the reverse order
        // would be refused.
        awaitTask(m_database.upsert(SavedRoutesCompanion::wholeRow(route("r1"))));
        awaitTask(m_database.upsert(RouteSectionsCompanion::wholeRow(section("c1", "r1"))));
    }

    // Moves the body into a transaction, waits for it to finish and hands back the body's own
    // result, such as the bool of DeleteRouteSection.
    template<typename Body>
    auto run(Body body)
    {
        return awaitTask(m_database.transaction(std::move(body)));
    }

    /// The efforts of a section as "id:personalBest:rank", fastest stored order first.
    std::vector<std::string> standings(const char *sectionId)
    {
        std::vector<std::string> result;
        // Rows are sorted by id, not by time or rank, so expected lists follow the ids: a slower
        // "a:-:2" stands before a faster "b:pb:1".
        const Query query{.where =
                              equals(&SectionEffort::sectionId, QString::fromLatin1(sectionId)),
                          .orderBy = {orderBy(&SectionEffort::id)}};
        for (const SectionEffort &row : awaitTask(m_database.select(SectionEffortsTable{}, query)))
            result.push_back(row.id.toStdString() + ':' + (row.isPersonalBest ? "pb" : "-") + ':'
                             + (row.prRank ? std::to_string(*row.prRank) : "null"));
        return result;
    }

    // Keeps the order in which the select returns the rows, so callers can check a listing's sort
    // order from the ids alone.
    std::vector<QString> planIds(const Query &query)
    {
        std::vector<QString> ids;
        for (const RoutePlanEntity &plan :
             awaitTask(m_database.select(RoutePlanEntitiesTable{}, query)))
            ids.push_back(plan.id);
        return ids;
    }
};

TEST(RouteTablesSchema, CreateStatementsAreTheFileFormat)
{
    // The full text is compared, so a change in column order, type, nullability or default shows
    // up here. The session_id columns carry no REFERENCES clause, which is why other tests can use
    // session ids such as s1 without storing a session.
    const std::vector<TextCase> cases{
        {SavedRoutesTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "saved_routes" ()"
         R"("id" TEXT NOT NULL, )"
         R"("name" TEXT NOT NULL, )"
         R"("sport_type" TEXT NOT NULL, )"
         R"("source_session_id" TEXT NULL, )"
         R"("route_hash" TEXT NOT NULL, )"
         R"("total_distance" REAL NULL, )"
         R"("elevation_gain" REAL NULL, )"
         R"("elevation_loss" REAL NULL, )"
         R"("start_lat" REAL NULL, )"
         R"("start_lon" REAL NULL, )"
         R"("end_lat" REAL NULL, )"
         R"("end_lon" REAL NULL, )"
         R"("garmin_course_id" TEXT NULL, )"
         R"("created_at" INTEGER NOT NULL, )"
         R"("updated_at" INTEGER NOT NULL, )"
         R"(PRIMARY KEY ("id"));)"},
        {RouteSectionsTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "route_sections" ()"
         R"("id" TEXT NOT NULL, )"
         R"("route_id" TEXT NOT NULL REFERENCES saved_routes (id), )"
         R"("name" TEXT NOT NULL, )"
         R"("start_index" INTEGER NOT NULL, )"
         R"("end_index" INTEGER NOT NULL, )"
         R"("start_lat" REAL NOT NULL, )"
         R"("start_lon" REAL NOT NULL, )"
         R"("end_lat" REAL NOT NULL, )"
         R"("end_lon" REAL NOT NULL, )"
         R"("distance" REAL NULL, )"
         R"("elevation_gain" REAL NULL, )"
         R"("sort_order" INTEGER NOT NULL DEFAULT 0, )"
         R"("created_at" INTEGER NOT NULL, )"
         R"(PRIMARY KEY ("id"));)"},
        {SectionEffortsTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "section_efforts" ()"
         R"("id" TEXT NOT NULL, )"
         R"("section_id" TEXT NOT NULL REFERENCES route_sections (id), )"
         R"("session_id" TEXT NOT NULL, )"
         R"("start_time" INTEGER NULL, )"
         R"("end_time" INTEGER NULL, )"
         R"("duration_seconds" INTEGER NULL, )"
         R"("pace_average" REAL NULL, )"
         R"("speed_average" REAL NULL, )"
         R"("hr_average" INTEGER NULL, )"
         R"("hr_max" INTEGER NULL, )"
         R"("power_average" REAL NULL, )"
         R"("cadence_average" REAL NULL, )"
         R"("is_personal_best" INTEGER NOT NULL DEFAULT 0 )"
         R"(CHECK ("is_personal_best" IN (0, 1)), )"
         R"("pr_rank" INTEGER NULL, )"
         R"("created_at" INTEGER NOT NULL, )"
         R"(PRIMARY KEY ("id"));)"},
        {RouteSessionMatchesTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "route_session_matches" ()"
         R"("route_id" TEXT NOT NULL REFERENCES saved_routes (id), )"
         R"("session_id" TEXT NOT NULL, )"
         R"("similarity_score" REAL NULL, )"
         R"("matched_at" INTEGER NOT NULL, )"
         R"(PRIMARY KEY ("route_id", "session_id"));)"},
        {RoutePlanEntitiesTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "route_plans" ()"
         R"("id" TEXT NOT NULL, )"
         R"("route_id" TEXT NOT NULL, )"
         R"("route_name" TEXT NOT NULL, )"
         R"("title" TEXT NOT NULL, )"
         R"("start_date" INTEGER NOT NULL, )"
         R"("duration_days" INTEGER NOT NULL, )"
         R"("sessions_per_day" INTEGER NOT NULL, )"
         R"("rest_day_every" INTEGER NOT NULL, )"
         R"("focus" TEXT NOT NULL, )"
         R"("created_at" INTEGER NOT NULL, )"
         R"("updated_at" INTEGER NOT NULL, )"
         R"(PRIMARY KEY ("id"));)"},
    };
    expectEachText(cases);
}

TEST(RouteTablesSchema, AnEmptyInsertNamesExactlyTheRequiredFields)
{
    // A field is required on insert when its column is NOT NULL and has no default. That leaves
    // out sortOrder and isPersonalBest, which are NOT NULL but default to 0, as well as the
    // nullable columns. The names come in column order.
    const std::vector<TextCase> cases{
        {failedFields(SavedRoutesTable::validateIntegrity(SavedRoutesCompanion(), true)),
         "id,name,sportType,routeHash,createdAt,updatedAt"},
        {failedFields(RouteSectionsTable::validateIntegrity(RouteSectionsCompanion(), true)),
         "id,routeId,name,startIndex,endIndex,startLat,startLon,endLat,endLon,createdAt"},
        {failedFields(SectionEffortsTable::validateIntegrity(SectionEffortsCompanion(), true)),
         "id,sectionId,sessionId,createdAt"},
        {failedFields(
             RouteSessionMatchesTable::validateIntegrity(RouteSessionMatchesCompanion(), true)),
         "routeId,sessionId,matchedAt"},
        {failedFields(
             RoutePlanEntitiesTable::validateIntegrity(RoutePlanEntitiesCompanion(), true)),
         "id,routeId,routeName,title,startDate,durationDays,sessionsPerDay,restDayEvery,focus,"
         "createdAt,updatedAt"},
    };
    expectEachText(cases);
}

TEST(SavedRouteCopy, TheCourseIdIsReplacedOnlyWhenPresentAndUpdatedAtAlways)
{
    struct Case
    {
        const char *name;
        Value<std::optional<QString>> courseId;
        std::optional<QString> expected;
    };

    // The outer Value says whether the caller supplied the field, the inner optional whether the
    // supplied value is null. A plain optional could not tell "clear the course id" from "leave it
    // as it is".
    const std::vector<Case> cases{
        {"present text",
         Value<std::optional<QString>>(QStringLiteral("course-2")),
         QStringLiteral("course-2")},
        {"present null", Value<std::optional<QString>>(std::nullopt), std::nullopt},
        {"absent", Value<std::optional<QString>>::absent(), QStringLiteral("course-1")},
    };
    const SavedRoute original = route("r1");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SavedRoute copy = original.copyWith(c.courseId, utcAt(500));
        EXPECT_EQ(copy.garminCourseId, c.expected);
        EXPECT_EQ(copy.updatedAt, utcAt(500));
        // Comparing with the original changed in just these two fields shows that copyWith leaves
        // the other columns alone.
        SavedRoute expected = original;
        expected.garminCourseId = c.expected;
        expected.updatedAt = utcAt(500);
        EXPECT_TRUE(copy == expected);
    }
}

TEST(SectionEffortCopy, TheRankIsReplacedOnlyWhenPresentAndThePersonalBestAlways)
{
    SectionEffort original = sectionEffort("e1", "c1", "s1", 300);
    original.prRank = 2;
    // An absent rank keeps the stored 2, a present null clears it and a present 1 replaces it. The
    // personal best has no absent form, so callers must pass the value they want kept.
    EXPECT_EQ(original.copyWith(true, Value<std::optional<std::int64_t>>::absent()).prRank, 2);
    EXPECT_TRUE(
        original.copyWith(true, Value<std::optional<std::int64_t>>::absent()).isPersonalBest);
    EXPECT_EQ(original.copyWith(false, Value<std::optional<std::int64_t>>(std::nullopt)).prRank,
              std::nullopt);
    EXPECT_EQ(original.copyWith(false, Value<std::optional<std::int64_t>>(1)).prRank, 1);
}

TEST_F(RouteTablesTest, ARouteWrittenAgainReplacesEveryColumnNullsIncluded)
{
    SavedRoute edited = route("r1");
    edited.name = QStringLiteral("Harbour loop, long");
    edited.sourceSessionId = std::nullopt;
    edited.elevationGain = std::nullopt;
    edited.elevationLoss = std::nullopt;
    edited.garminCourseId = std::nullopt;
    // The column is NOT NULL, so a default-constructed QString has to be stored as empty text;
    // written as NULL, it would make the upsert fail.
    edited.routeHash = QString();
    edited.updatedAt = utcAt(60);
    // Since r1 is already stored by SetUp, this takes the update path of the upsert. wholeRow
    // marks null fields as present, which is what lets them overwrite the old elevations and ids.
    awaitTask(m_database.upsert(SavedRoutesCompanion::wholeRow(edited)));

    const auto rows = awaitTask(m_database.select(SavedRoutesTable{}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0] == edited);
    EXPECT_EQ(rows[0].routeHash, QString());
    EXPECT_EQ(rows[0].elevationGain, std::nullopt);
}

TEST_F(RouteTablesTest, ACourseExportRewritesTheWholeRow)
{
    // value() throws when no row is found, so a missing r1 ends the test here instead of passing
    // an empty row on.
    const SavedRoute stored = awaitTask(m_database.selectFirst(SavedRoutesTable{})).value();
    const SavedRoute exported =
        stored.copyWith(Value<std::optional<QString>>(QStringLiteral("course-9")), utcAt(900));
    EXPECT_TRUE(awaitTask(m_database.replace(exported)));
    // Starts from the exported copy, so the course id goes from course-1 to course-9 and then to
    // null. A replace that skipped nulls would leave course-9 behind.
    const SavedRoute cleared =
        exported.copyWith(Value<std::optional<QString>>(std::nullopt), utcAt(901));
    EXPECT_TRUE(awaitTask(m_database.replace(cleared)));
    const auto rows = awaitTask(m_database.select(SavedRoutesTable{}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0] == cleared);
    EXPECT_EQ(rows[0].garminCourseId, std::nullopt);
}

TEST_F(RouteTablesTest, RoutesMayShareTheirHash)
{
    SavedRoute twin = route("r2");
    // Just the id is a key of saved_routes. Two rows with an equal hash must both be stored, so a
    // lookup by hash can return more than one route.
    twin.routeHash = route("r1").routeHash;
    awaitTask(m_database.upsert(SavedRoutesCompanion::wholeRow(twin)));
    const auto rows = awaitTask(m_database.select(
        SavedRoutesTable{}, {.where = equals(&SavedRoute::routeHash, QStringLiteral("abc123"))}));
    EXPECT_EQ(rows.size(), 2u);
}

TEST_F(RouteTablesTest, DefaultsApplyWhenAnInsertLeavesThemOut)
{
    RouteSectionsCompanion second = RouteSectionsCompanion::insert(section("c2", "r1"));
    // The insert companion leaves the sort order out, so the 0 read back below comes from the
    // column default and not from the row passed in.
    EXPECT_FALSE(second.get(&RouteSection::sortOrder).isPresent());
    awaitTask(m_database.insert(second));
    // The effort refers to c2, so it can be inserted only after that section is stored.
    awaitTask(
        m_database.insert(SectionEffortsCompanion::insert(sectionEffort("e1", "c2", "s1", 300))));

    const auto stored = awaitTask(m_database.selectFirst(
        RouteSectionsTable{}, {.where = equals(&RouteSection::id, QStringLiteral("c2"))}));
    EXPECT_EQ(stored.value().sortOrder, 0);
    EXPECT_EQ(stored.value().distance, std::nullopt);
    // SetUp stores no efforts, so the first row without a condition is e1.
    const auto storedEffort = awaitTask(m_database.selectFirst(SectionEffortsTable{}));
    EXPECT_FALSE(storedEffort.value().isPersonalBest);
    EXPECT_EQ(storedEffort.value().hrAverage, std::nullopt);
    // The CHECK constraint admits 0 and 1 and nothing else, so even raw SQL cannot store a third
    // value in this flag.
    EXPECT_THROW(execute("UPDATE section_efforts SET is_personal_best = 2"), DatabaseException);
}

TEST_F(RouteTablesTest, ReferencesToMissingRoutesAndSectionsAreRefused)
{
    // The ids c9 and e9 are new, so it is the missing parent that causes the refusal and not a
    // duplicate key.
    EXPECT_THROW(awaitTask(m_database.insert(section("c9", "nope"))), DatabaseException);
    EXPECT_THROW(awaitTask(m_database.insert(sectionEffort("e9", "nope", "s1", 300))),
                 DatabaseException);
    EXPECT_THROW(awaitTask(m_database.insert(match("nope", "s1", 1.0, utcAt(3)))),
                 DatabaseException);
    // An empty Where places no condition, so the delete addresses all routes. It is refused
    // because section c1 still refers to r1, and the section must survive the failed attempt.
    EXPECT_THROW(awaitTask(m_database.deleteWhere(SavedRoutesTable{}, Where{})), DatabaseException);
    EXPECT_EQ(awaitTask(m_database.select(RouteSectionsTable{})).size(), 1u);
    EXPECT_TRUE(awaitTask(m_database.select(SectionEffortsTable{})).empty());
}

TEST_F(RouteTablesTest, RankingLeavesThePersonalBestAndThreeRanks)
{
    // Stored slowest first, so the ranking cannot lean on insertion order.
    const std::vector<std::pair<const char *, std::int64_t>> durations{
        {"e340", 340}, {"e330", 330}, {"e320", 320}, {"e310", 310}, {"e300", 300}};
    // The id doubles as the session id, which gives each effort a session of its own.
    for (const auto &[id, seconds] : durations)
        awaitTask(m_database.insert(sectionEffort(id, "c1", id, seconds)));
    run(RankSectionEfforts{QStringLiteral("c1")});
    // Ranks follow ascending duration: 300, 310 and 320 get 1, 2 and 3, and the first is also the
    // personal best. From the fourth effort on the rank stays null.
    EXPECT_EQ(standings("c1"),
              (std::vector<std::string>{
                  "e300:pb:1", "e310:-:2", "e320:-:3", "e330:-:null", "e340:-:null"}));
}

TEST_F(RouteTablesTest, RankingASingleEffortMakesItTheBestAndAnUntimedOneNeverRanks)
{
    // SQLite sorts NULL before numbers, so ordering by duration alone would put this untimed
    // effort first. The ranking has to pass over it.
    awaitTask(m_database.insert(sectionEffort("e1", "c1", "s1", std::nullopt)));
    run(RankSectionEfforts{QStringLiteral("c1")});
    EXPECT_EQ(standings("c1"), (std::vector<std::string>{"e1:-:null"}));

    // With a timed effort beside it, the untimed one still takes up no place: e2 gets rank 1, not
    // 2.
    awaitTask(m_database.insert(sectionEffort("e2", "c1", "s2", 400)));
    run(RankSectionEfforts{QStringLiteral("c1")});
    EXPECT_EQ(standings("c1"), (std::vector<std::string>{"e1:-:null", "e2:pb:1"}));
}

TEST_F(RouteTablesTest, SavingAnEffortKeepsOnePerSessionAndRanksTheSectionAgain)
{
    // Each save also ranks the section. After 320 for a and 310 for b, the personal best has moved
    // from a to b, so the earlier flag must be cleared as well as the new one set.
    run(SaveSectionEffort{sectionEffort("a", "c1", "s1", 320)});
    run(SaveSectionEffort{sectionEffort("b", "c1", "s2", 310)});
    EXPECT_EQ(standings("c1"), (std::vector<std::string>{"a:-:2", "b:pb:1"}));

    // The session's second pass replaces its first, under the first one's id.
    SectionEffort faster = sectionEffort("c", "c1", "s1", 290);
    faster.hrAverage = 151;
    // The new row arrives with id c, but session s1 already has effort a in this section. Its
    // values go into a, whose 290 now beats the 310 of b, and no row c appears.
    run(SaveSectionEffort{faster});
    EXPECT_EQ(standings("c1"), (std::vector<std::string>{"a:pb:1", "b:-:2"}));
    const auto stored = awaitTask(m_database.selectFirst(
        SectionEffortsTable{}, {.where = equals(&SectionEffort::id, QStringLiteral("a"))}));
    // Ranks alone would not show that the measured values were taken over too, so the duration and
    // the heart rate are read back.
    EXPECT_EQ(stored.value().durationSeconds, 290);
    EXPECT_EQ(stored.value().hrAverage, 151);
}

TEST_F(RouteTablesTest, DeletingASectionTakesItsEffortsAlongAndNoOthers)
{
    // A second section with an effort of the same session s1 shows that the delete goes by section
    // and not by session.
    awaitTask(m_database.upsert(RouteSectionsCompanion::wholeRow(section("c2", "r1"))));
    awaitTask(m_database.insert(sectionEffort("e1", "c1", "s1", 300)));
    awaitTask(m_database.insert(sectionEffort("e2", "c2", "s1", 200)));
    // On its own the section's delete is refused while efforts refer to it.
    EXPECT_THROW(awaitTask(m_database.deleteWhere(RouteSectionsTable{},
                                                  equals(&RouteSection::id, QStringLiteral("c1")))),
                 DatabaseException);

    // The efforts have to go before the section, since the foreign key refuses the reverse order.
    // The result tells whether a section was deleted, so repeating the call gives false and no
    // error.
    EXPECT_TRUE(run(DeleteRouteSection{QStringLiteral("c1")}));
    EXPECT_FALSE(run(DeleteRouteSection{QStringLiteral("c1")}));
    const auto sections = awaitTask(m_database.select(RouteSectionsTable{}));
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].id, QStringLiteral("c2"));
    EXPECT_EQ(standings("c1"), std::vector<std::string>{});
    EXPECT_EQ(standings("c2").size(), 1u);
}

TEST_F(RouteTablesTest, AMatchStoredTwiceKeepsOneRowWithTheLaterValues)
{
    awaitTask(m_database.upsert(
        RouteSessionMatchesCompanion::wholeRow(match("r1", "s1", 0.8, utcAt(10)))));
    // Same route and session as before, so the score goes from 0.8 to 1.0 and the time from 10 to
    // 20 in the existing row.
    awaitTask(m_database.upsert(
        RouteSessionMatchesCompanion::wholeRow(match("r1", "s1", 1.0, utcAt(20)))));
    // The route has to exist before a match can refer to it.
    awaitTask(m_database.upsert(SavedRoutesCompanion::wholeRow(route("r2"))));
    awaitTask(m_database.upsert(
        RouteSessionMatchesCompanion::wholeRow(match("r2", "s1", 0.0, utcAt(30)))));

    const auto rows = awaitTask(
        m_database.select(RouteSessionMatchesTable{},
                          {.where = equals(&RouteSessionMatch::sessionId, QStringLiteral("s1")),
                           .orderBy = {orderBy(&RouteSessionMatch::routeId)}}));
    // One session may match several routes: the pair r1 and s1 has collapsed into one row, while
    // r2 and s1 has its own. The score 0.0 must come back as a number, distinct from the null that
    // the column also allows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0] == match("r1", "s1", 1.0, utcAt(20)));
    EXPECT_TRUE(rows[1] == match("r2", "s1", 0.0, utcAt(30)));
    EXPECT_EQ(RouteSessionMatchesTable::primaryKey(),
              (std::vector<QString>{QStringLiteral("route_id"), QStringLiteral("session_id")}));
}

TEST_F(RouteTablesTest, PlansListByStartDateDescendingThenId)
{
    // The start is given in whole days and multiplied by 86'400, the seconds in a day, so plans
    // with the same startDay tie exactly.
    const auto plan = [](const char *id, const char *routeId, std::int64_t startDay) {
        return RoutePlanEntity{.id = QString::fromLatin1(id),
                               .routeId = QString::fromLatin1(routeId),
                               .routeName = QStringLiteral("Harbour loop"),
                               .title = QStringLiteral("Build-up"),
                               .startDate = utcAt(startDay * 86'400),
                               .durationDays = 14,
                               .sessionsPerDay = 1,
                               .restDayEvery = 3,
                               .focus = QStringLiteral("endurance"),
                               .createdAt = utcAt(0),
                               .updatedAt = utcAt(0)};
    };
    // The route ids name no saved route: plans have no foreign key.
    for (const RoutePlanEntity &row :
         {plan("p3", "r1", 5), plan("p1", "r1", 5), plan("p2", "r2", 9), plan("p0", "gone", 1)})
        awaitTask(m_database.upsert(RoutePlanEntitiesCompanion::wholeRow(row)));

    // The latest start comes first: p2 on day 9, then p1 and p3 on day 5, then p0 on day 1. The
    // tie is settled by ascending id, and p3 was stored before p1, so insertion order would give a
    // different list.
    EXPECT_EQ(planIds(routePlanListing()),
              (std::vector<QString>{QStringLiteral("p2"),
                                    QStringLiteral("p1"),
                                    QStringLiteral("p3"),
                                    QStringLiteral("p0")}));
    // Given a route id, the listing keeps the same order but leaves out the plans of other routes.
    EXPECT_EQ(planIds(routePlanListing(QStringLiteral("r1"))),
              (std::vector<QString>{QStringLiteral("p1"), QStringLiteral("p3")}));

    // Saving again replaces every column, the creation time and any focus text included.
    RoutePlanEntity again = plan("p1", "r2", 30);
    again.focus = QStringLiteral("sightseeing");
    again.createdAt = utcAt(77);
    awaitTask(m_database.upsert(RoutePlanEntitiesCompanion::wholeRow(again)));
    const auto stored = awaitTask(m_database.selectFirst(
        RoutePlanEntitiesTable{}, {.where = equals(&RoutePlanEntity::id, QStringLiteral("p1"))}));
    EXPECT_TRUE(stored.value() == again);
}

} // namespace
} // namespace tavrolo::database
