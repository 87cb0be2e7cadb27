/*
 * Checks how mention suggestions are loaded when searches answer late, out of order, with an error
 * or after the source is gone. The fake search records each call and then waits at a gate of its
 * own, so a test decides when and in which order answers arrive. The pattern is to start a load,
 * open its gate by index and then await the task.
 */
#include "screens/agent_chat/ui/mention_suggestion_source.h"

#include "support/await_task.h"
#include "support/texts_of.h"

#include <QObject>
#include <qcoro/qcorosignal.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::agent_chat {
namespace {

using global_search::SearchDomain;
using global_search::SearchResult;
using testing::awaitTask;

// Holds a search back until the test lets it answer.
class Gate final : public QObject
{
    Q_OBJECT
signals:
    // A Q_OBJECT class inside a source file needs that file's generated .moc, which is why it is
    // included at the very end.
    void opened();
};

struct SearchCall
{
    SearchDomain domain;
    std::optional<QString> query;
    int limit;
};

// A search over a gate per call: each answers one hit named after its query.
struct GatedSearch
{
    std::vector<SearchCall> calls;
    std::vector<std::unique_ptr<Gate>> gates;
    // Copied into each search when it is called, so it must be set before the load; changing it
    // later does not affect a search already waiting.
    bool fails = false;

    // The returned function points back at this object, which therefore has to stay in place and
    // outlive the sources that use it.
    MentionItemSearch search()
    {
        return [this](SearchDomain domain, std::optional<QString> query, int limit) {
            calls.push_back({domain, query, limit});
            // Each gate has its own allocation, so a growing list does not move a gate that a
            // waiting search still points to.
            gates.push_back(std::make_unique<Gate>());
            return answer(gates.back().get(), query.value_or(QStringLiteral("all")), fails);
        };
    }

    // Static and with its text taken by value, so the waiting coroutine depends on nothing but the
    // gate.
    static QCoro::Task<std::vector<SearchResult>> answer(Gate *gate, QString id, bool fails)
    {
        // A signal is not remembered: the gate must be opened after the search has begun to wait.
        co_await qCoro(gate, &Gate::opened);
        if (fails)
            throw std::runtime_error("no database");
        co_return std::vector<SearchResult>{SearchResult{.id = id, .displayName = id}};
    }
};

QStringList ids(const std::vector<SearchResult> &results)
{
    return tavrolo::testing::textsOf(results, &SearchResult::id);
}

TEST(MentionSuggestionSource, ItemModeSearchesTheTypedDomainWithTheLimit)
{
    GatedSearch fake;
    MentionSuggestionSource source(AgentMentionConfig{}, fake.search());
    auto task = source.load(QStringLiteral("@training/ran"), -1);
    // The search has already been called when load() returns, so the call can be checked before
    // the task is awaited.
    ASSERT_EQ(fake.calls.size(), 1U);
    EXPECT_EQ(fake.calls[0].domain, SearchDomain::training);
    EXPECT_EQ(fake.calls[0].query, QStringLiteral("ran"));
    // 8 is the limit that comes with a default configuration.
    EXPECT_EQ(fake.calls[0].limit, 8);
    EXPECT_TRUE(source.isLoading());
    emit fake.gates[0]->opened();
    EXPECT_EQ(ids(awaitTask(std::move(task))), QStringList{"ran"});
    EXPECT_FALSE(source.isLoading());

    // The same key again answers the stored list without a new search.
    EXPECT_EQ(ids(awaitTask(source.load(QStringLiteral("@training/ran"), -1))), QStringList{"ran"});
    EXPECT_EQ(fake.calls.size(), 1U);

    // An empty item query lists the domain without a query; a non-keyword searches nothing.
    auto all = source.load(QStringLiteral("@planned/"), -1);
    ASSERT_EQ(fake.calls.size(), 2U);
    EXPECT_EQ(fake.calls[1].domain, SearchDomain::plannedSession);
    EXPECT_EQ(fake.calls[1].query, std::nullopt);
    emit fake.gates[1]->opened();
    EXPECT_EQ(ids(awaitTask(std::move(all))), QStringList{"all"});
    // The typed keyword is "planned"; the name of the enum value is not accepted in its place.
    EXPECT_TRUE(awaitTask(source.load(QStringLiteral("@plannedSession/"), -1)).empty());
    EXPECT_EQ(fake.calls.size(), 2U);

    // A blank ends the context and empties the list.
    EXPECT_TRUE(awaitTask(source.load(QStringLiteral("@training/ ran"), -1)).empty());
    EXPECT_FALSE(source.activeMentionParse().has_value());
    EXPECT_TRUE(source.mentionOptions().empty());
}

TEST(MentionSuggestionSource, ASearchThatAnswersAfterANewerOneIsDropped)
{
    GatedSearch fake;
    MentionSuggestionSource source(AgentMentionConfig{}, fake.search());
    auto older = source.load(QStringLiteral("@training/r"), -1);
    auto newer = source.load(QStringLiteral("@training/ru"), -1);
    ASSERT_EQ(fake.gates.size(), 2U);
    // The newer search answers first. The older task must then end with an empty list and leave
    // the stored options alone.
    emit fake.gates[1]->opened();
    EXPECT_EQ(ids(awaitTask(std::move(newer))), QStringList{"ru"});
    emit fake.gates[0]->opened();
    EXPECT_TRUE(awaitTask(std::move(older)).empty());
    EXPECT_EQ(ids(source.mentionOptions()), QStringList{"ru"});

    // A domain-mode load voids a search still out as well.
    auto voided = source.load(QStringLiteral("@sleep/n"), -1);
    EXPECT_EQ(ids(awaitTask(source.load(QStringLiteral("@sl"), -1))), QStringList{"domain:sleep"});
    // The domain-mode load ran no search, so gate 2 still belongs to the "@sleep/n" load.
    emit fake.gates[2]->opened();
    EXPECT_TRUE(awaitTask(std::move(voided)).empty());
    EXPECT_EQ(ids(source.mentionOptions()), QStringList{"domain:sleep"});
}

TEST(MentionSuggestionSource, AnswersAfterTheComposerIsGoneOrAFailedSearchChangeNothing)
{
    GatedSearch fake;
    auto source = std::make_unique<MentionSuggestionSource>(AgentMentionConfig{}, fake.search());
    auto orphan = source->load(QStringLiteral("@training/r"), -1);
    // The source is destroyed while its search still waits. The task must finish without touching
    // it and give an empty list.
    source.reset();
    emit fake.gates[0]->opened();
    EXPECT_TRUE(awaitTask(std::move(orphan)).empty());

    fake.fails = true;
    MentionSuggestionSource failing(AgentMentionConfig{}, fake.search());
    auto failed = failing.load(QStringLiteral("@training/r"), -1);
    // Gates are shared by all sources over this fake, and gate 0 went to the orphan. The thrown
    // error must not reach the caller, and the loading flag has to be cleared.
    emit fake.gates[1]->opened();
    EXPECT_TRUE(awaitTask(std::move(failed)).empty());
    EXPECT_FALSE(failing.isLoading());

    // Mentions off: nothing is ever suggested.
    MentionSuggestionSource off(std::nullopt, fake.search());
    // Without a configuration even a bare "@" offers no domains.
    EXPECT_TRUE(awaitTask(off.load(QStringLiteral("@"), -1)).empty());
}

} // namespace
} // namespace tavrolo::agent_chat

#include "mention_suggestion_source_test.moc"
