/*
 * Checks that the sport types of stored training sessions come back without duplicates and sorted,
 * and that a cache repeats its list for 30 seconds. Rows go through storeSession into the database
 * that both readers query, while the test moves the shared manual clock by hand, so no real
 * waiting is needed.
 */
#include "features/agent_chat/chat_sport_types.h"

#include "runtime/clock.h"
#include "support/await_task.h"
#include "support/bare_rows.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

using namespace std::chrono_literals;
using tavrolo::testing::awaitTask;

class ChatSportTypesTest : public ::testing::Test
{
protected:
    void storeSession(const QString &id, database::SqlValue sportType)
    {
        tavrolo::testing::storeBareRow(
            *database,
            QStringLiteral("training_sessions"),
            {{QStringLiteral("id"), id}, {QStringLiteral("type"), std::move(sportType)}});
    }

    // Declared before the database, so it is set up first and, as members are destroyed in reverse
    // order, removed last.
    tavrolo::testing::TempAppFolder folder;
    std::shared_ptr<database::TavroloDatabase> database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
};

TEST_F(ChatSportTypesTest, DistinctSortedAndReadOncePer30Seconds)
{
    storeSession(QStringLiteral("a"), QStringLiteral("Running"));
    storeSession(QStringLiteral("b"), QStringLiteral("Running"));
    storeSession(QStringLiteral("c"), QStringLiteral("Cycling"));
    const QStringList expected{QStringLiteral("Cycling"), QStringLiteral("Running")};
    EXPECT_EQ(awaitTask(getAllSportTypes(database)), expected);

    SportTypeCache cache(clock);
    EXPECT_EQ(awaitTask(cache.get(database)), expected);
    storeSession(QStringLiteral("e"), QStringLiteral("Swimming"));
    // Exactly 30 s is still inside the limit, so Swimming stays unseen; at 30.001 s the cache
    // reads again and finds three types.
    clock->advance(30s);
    EXPECT_EQ(awaitTask(cache.get(database)), expected) << "read again within 30 s";
    clock->advance(1ms);
    EXPECT_EQ(awaitTask(cache.get(database)).size(), 3);
}

} // namespace
} // namespace tavrolo::agent_chat
