/*
 * Runs the item search against a test database reached through the service registry, with the
 * suggestion source on top, so that a typed mention goes all the way to stored rows.
 */
#include "screens/agent_chat/ui/mention_item_search.h"

#include "runtime/service_registry.h"
#include "tests/features/search/search_fixture.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

using common::DateTime;
using global_search::SearchDomain;
using tavrolo::testing::awaitTask;

TEST(MentionItemSearch, SearchesOneDomainOfTheRegisteredDatabaseUpToTheLimit)
{
    runtime::ServiceRegistry empty;
    // Without a database in the registry the search function itself is empty, which callers can
    // test.
    EXPECT_FALSE(registeredMentionItemSearch(empty));

    global_search::testing::SearchStore store;
    // Nine runs and one ride make ten training sessions, above the limit of 8; the night belongs
    // to another domain and must not appear.
    for (int day = 1; day <= 9; ++day) {
        store.session(QStringLiteral("r%1").arg(day),
                      QStringLiteral("running"),
                      DateTime::local(2024, 3, day));
    }
    store.session(QStringLiteral("c1"), QStringLiteral("cycling"), DateTime::local(2024, 3, 10));
    store.ouraNight(QStringLiteral("o1"), QDate(2024, 3, 10));
    runtime::ServiceRegistry registry;
    registry.put(store.database);

    MentionSuggestionSource source(AgentMentionConfig{}, registeredMentionItemSearch(registry));
    const auto all = awaitTask(source.load(QStringLiteral("@training/"), -1));
    ASSERT_EQ(all.size(), 8U);
    for (const auto &result : all)
        EXPECT_EQ(result.domain, SearchDomain::training);
    // The ride has the latest date, so the newest comes first.
    EXPECT_EQ(all.front().id, "c1");

    // "cycl" is a part of "cycling" and must be enough to find it.
    const auto cycling = awaitTask(source.load(QStringLiteral("look @training/cycl"), -1));
    ASSERT_EQ(cycling.size(), 1U);
    EXPECT_EQ(cycling[0].id, "c1");
}

} // namespace
} // namespace tavrolo::agent_chat
