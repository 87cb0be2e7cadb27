/*
 * Runs the route plan repository against a database in a temporary application folder and an
 * in-memory preferences store. Rows reach the table either through the repository or by a direct
 * upsert that leaves the repository out, and legacy plans are planted as JSON text under one
 * preferences key. No test calls the import by name: the first listing through the repository
 * performs it, so legacy text and rows must be in place before that call. A mark in the database
 * then records that the import is done, and the tests read it together with the captured log.
 */
#include "features/routes/route_plan_repository.h"

#include "data/database/import_markers.h"
#include "data/database/route_plans_table.h"
#include "data/database/tavrolo_database.h"
#include "features/training/capacity/uuid_generator.h"
#include "platform/preferences_store.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"
#include "support/texts_of.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::routes {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;

// Hands out predictable ids, so a test can name the exact id a new plan receives.
class SequentialUuid final : public training::UuidGenerator
{
public:
    QString v4() override { return QStringLiteral("new-%1").arg(++m_count); }

private:
    int m_count = 0;
};

// Runs inside a database read session and tells whether the route plan import has been marked as
// done.
struct PlanImportMarked
{
    bool operator()(database::Session &session) const
    {
        return database::isImportMarked(session,
                                        QString::fromLatin1(database::import_keys::routePlans));
    }
};

// Both stamps take `updatedSeconds`, the value the import compares when a row and a legacy plan
// share an id. Fields not set here keep the defaults of RoutePlan.
RoutePlan
storedPlan(const char *id, const char *routeId, qint64 startSeconds, qint64 updatedSeconds)
{
    RoutePlan plan;
    plan.id = QString::fromLatin1(id);
    plan.routeId = QString::fromLatin1(routeId);
    plan.title = QStringLiteral("Plan ") + plan.id;
    plan.startDate = DateTime::fromSecondsSinceEpoch(startSeconds);
    plan.createdAt = DateTime::fromSecondsSinceEpoch(updatedSeconds);
    plan.updatedAt = plan.createdAt;
    return plan;
}

class RoutePlanRepositoryTest : public ::testing::Test
{
protected:
    // Takes raw text rather than plans, so that blank and malformed values can be planted too.
    void setLegacy(const QString &text)
    {
        m_preferences->setValue(QString::fromLatin1(legacyRoutePlansKey), text);
    }

    // Writes the plans as one JSON array of their maps, the form the import accepts.
    void setLegacyPlans(const std::vector<RoutePlan> &plans)
    {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto &plan : plans)
            list.push_back(plan.toMap());
        setLegacy(QString::fromStdString(list.dump()));
    }

    /// A row written straight to the table.
    void store(const RoutePlan &plan)
    {
        // Goes around savePlan, which would set its own update stamp, so the row keeps exactly the
        // times the test chose. The entity is filled by position, so these values must follow its
        // field order.
        auto task = m_database->upsert(database::RoutePlanEntitiesCompanion::wholeRow(
            database::RoutePlanEntity{plan.id,
                                      plan.routeId,
                                      plan.routeName,
                                      plan.title,
                                      plan.startDate,
                                      plan.durationDays,
                                      plan.sessionsPerDay,
                                      plan.restDayEvery,
                                      routePlanFocusName(plan.focus),
                                      plan.createdAt,
                                      plan.updatedAt}));
        awaitTask(std::move(task));
    }

    // Asks the database directly, so that checking the mark does not itself go through the
    // repository.
    [[nodiscard]] bool isMarked() { return awaitTask(m_database->read(PlanImportMarked{})); }

    [[nodiscard]] std::vector<RoutePlan> all() { return awaitTask(m_repository.getAllPlans()); }

    // Members are built in this order and destroyed in reverse: the folder is there before the
    // database is made and is removed after it.
    tavrolo::testing::TempAppFolder m_folder;
    tavrolo::testing::LogCapture m_log;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<platform::InMemoryPreferencesStore> m_preferences =
        std::make_shared<platform::InMemoryPreferencesStore>();
    SqliteRoutePlanRepository m_repository{
        m_database, m_preferences, std::make_shared<SequentialUuid>()};
};

QStringList idsOf(const std::vector<RoutePlan> &plans)
{
    return tavrolo::testing::textsOf(plans, &RoutePlan::id);
}

TEST_F(RoutePlanRepositoryTest, ListsLatestStartFirstThenById)
{
    // Rows go in out of order, and "b" before "a", so neither insertion order nor its reverse
    // gives the expected list. "c" starts at 2000 and leads, "a" and "b" tie at 1000 and fall back
    // to the id, and "d" at 500 is last.
    store(storedPlan("b", "r1", 1000, 1));
    store(storedPlan("a", "r1", 1000, 1));
    store(storedPlan("c", "r2", 2000, 1));
    store(storedPlan("d", "r1", 500, 1));

    EXPECT_EQ(idsOf(all()), (QStringList{"c", "a", "b", "d"}));
    EXPECT_EQ(idsOf(awaitTask(m_repository.getPlansForRoute(QStringLiteral("r1")))),
              (QStringList{"a", "b", "d"}));
}

TEST_F(RoutePlanRepositoryTest, SavingANewPlanGivesItAnIdAndEqualStamps)
{
    // An empty id marks the plan as new, which makes the repository draw one from the generator.
    RoutePlan plan = storedPlan("", "r1", 1000, 1);
    plan.focus = RoutePlanFocus::Endurance;
    const RoutePlan saved = awaitTask(m_repository.savePlan(plan));
    EXPECT_EQ(saved.id, QStringLiteral("new-1"));
    EXPECT_EQ(saved.createdAt, saved.updatedAt);
    // Stamps are whole seconds, so no fraction of a second is left over.
    EXPECT_EQ(saved.createdAt.microsecondsSinceEpoch() % 1'000'000, 0);
    ASSERT_EQ(all().size(), 1U);
    EXPECT_EQ(all()[0], saved);

    RoutePlan edited = saved;
    // A stale stamp from the caller must not survive the save.
    edited.updatedAt = DateTime::fromSecondsSinceEpoch(1);
    const RoutePlan again = awaitTask(m_repository.savePlan(edited));
    EXPECT_EQ(again.id, saved.id);
    EXPECT_EQ(again.createdAt, saved.createdAt);
    // Two saves can fall in the same whole second, so the new stamp may equal the old one and the
    // check is "not before" rather than "after".
    EXPECT_FALSE(again.updatedAt.isBefore(saved.updatedAt));
    EXPECT_NE(again.updatedAt, edited.updatedAt);
    EXPECT_EQ(all().size(), 1U);
}

TEST_F(RoutePlanRepositoryTest, DeletesByIdAndIgnoresUnknownIds)
{
    store(storedPlan("a", "r1", 1000, 1));
    awaitTask(m_repository.deletePlan(QStringLiteral("zzz")));
    EXPECT_EQ(all().size(), 1U);
    awaitTask(m_repository.deletePlan(QStringLiteral("a")));
    EXPECT_TRUE(all().empty());
}

TEST_F(RoutePlanRepositoryTest, ImportsLegacyPlansOnceAndKeepsNewerRows)
{
    // Both rows were updated at 500. The legacy "kept" also says 500, and on a tie the row wins,
    // so its start stays 1000. The legacy "replaced" says 600, which is newer, so its start
    // becomes 2000.
    store(storedPlan("kept", "r1", 1000, 500));
    store(storedPlan("replaced", "r1", 1000, 500));
    setLegacyPlans({storedPlan("new", "r1", 3000, 100),
                    storedPlan("kept", "r1", 2000, 500),
                    storedPlan("replaced", "r1", 2000, 600)});

    const auto plans = all();

    EXPECT_EQ(idsOf(plans), (QStringList{"new", "replaced", "kept"}));
    EXPECT_EQ(plans[2].startDate, DateTime::fromSecondsSinceEpoch(1000));
    EXPECT_TRUE(isMarked());
    // The count is of legacy plans read, so it includes "kept" although its row did not change.
    EXPECT_TRUE(m_log.messages(logging::LogLevel::Info)
                    .contains(QStringLiteral("Imported 3 route plans from preferences to SQLite")));
    EXPECT_TRUE(m_preferences->contains(QString::fromLatin1(legacyRoutePlansKey)));

    // The legacy value is still in the preferences, so only the mark stops the next listing from
    // bringing the deleted plan back.
    awaitTask(m_repository.deletePlan(QStringLiteral("new")));
    EXPECT_EQ(all().size(), 2U);
}

TEST_F(RoutePlanRepositoryTest, OneLegacyPlanBecomesARow)
{
    setLegacyPlans({storedPlan("one", "r1", 3000, 100)});
    EXPECT_EQ(idsOf(all()), QStringList{"one"});
    EXPECT_TRUE(m_log.messages(logging::LogLevel::Info)
                    .contains(QStringLiteral("Imported 1 route plans from preferences to SQLite")));
}

TEST_F(RoutePlanRepositoryTest, NoLegacyValueImportsNothing)
{
    // A null text stands for a key that was never set. The second pass upserts the same id, so the
    // count stays at one.
    for (const QString &text : {QString(), QStringLiteral("   ")}) {
        if (!text.isNull())
            setLegacy(text);
        store(storedPlan("a", "r1", 1000, 1));
        EXPECT_EQ(all().size(), 1U);
        EXPECT_FALSE(isMarked());
    }
}

TEST_F(RoutePlanRepositoryTest, AMalformedLegacyValueIsSkippedAndRecorded)
{
    // This is valid JSON, but an object where a list is expected. The import gives up with one
    // warning, leaves the existing row alone and still sets the mark.
    setLegacy(QStringLiteral(R"({"startDate": 1})"));
    store(storedPlan("a", "r1", 1000, 1));
    EXPECT_EQ(all().size(), 1U);
    EXPECT_TRUE(isMarked());
    EXPECT_EQ(m_log.messages(logging::LogLevel::Warning).size(), 1);
    EXPECT_TRUE(m_preferences->contains(QString::fromLatin1(legacyRoutePlansKey)));
}

TEST_F(RoutePlanRepositoryTest, LegacyElementsThatAreNotPlansAreSkipped)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    list.push_back(storedPlan("good", "r1", 1000, 1).toMap());
    // A map without a start date and a bare number are each skipped with their own warning, which
    // makes two, while the good plan beside them is still imported.
    list.push_back({{"id", "no-start"}});
    list.push_back(7);
    setLegacy(QString::fromStdString(list.dump()));

    EXPECT_EQ(idsOf(all()), QStringList{"good"});
    EXPECT_EQ(m_log.messages(logging::LogLevel::Warning).size(), 2);
    EXPECT_TRUE(isMarked());
}

} // namespace
} // namespace tavrolo::routes
