/*
 * Runs whole agent turns against a scripted model and checks what the chat, the model and the log
 * each get to see. A turn is a stream of events: the model announces a tool call, the chat is
 * asked to approve it, the facade runs it, and the result goes back to the model in its next
 * request. FacadeFixture wires the parts together, chat() reads the stream and ChatTranscript
 * keeps what was seen. A fixture needs make() before run(), and a reply must be scripted for each
 * request the model is expected to get.
 */
#include "features/agent/agent_facade.h"

#include "agent_core/agent_log.h"
#include "agent_core/agent_seams.h"
#include "features/agent/mcp.h"
#include "features/agent/tool_override_scope.h"
#include "runtime/clock.h"
#include "runtime/tasks.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/scripted_llm_provider.h"
#include "support/wait_for.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace tavrolo::agent::facade_tests {
namespace {

using tavrolo::testing::awaitTask;
using tavrolo::testing::LogCapture;
using tavrolo::testing::ScriptedLlmProvider;
using tavrolo::testing::waitFor;

const QString widgetTool = QStringLiteral("create_or_update_dashboard_widget");
const QString weekQuery = QStringLiteral(R"({"dateRange":{"type":"pastRolling7Days"}})");

Json json(const char *text)
{
    return Json::parse(text);
}

// Goes through JSON to replace the id that create() gives, as tests look for a known id in the log
// and in the facade's state.
agent_chat::AgentConversation conversation(const QString &id)
{
    Json map = agent_chat::AgentConversation::create(QStringLiteral("Chat")).toJson();
    map["id"] = id.toStdString();
    return agent_chat::AgentConversation::fromJson(map);
}

// Takes the map by value so that it lives in the coroutine's own frame until the result is read.
QCoro::Task<ToolMap> answer(ToolMap value)
{
    co_return value;
}

/// A registered handler that counts its runs and answers with its own map.
struct CountingTool
{
    // Shared between the tool and its handlers, so copies of either count into one number and the
    // test can read it after the handler has moved into the registry.
    std::shared_ptr<int> runs = std::make_shared<int>(0);
    Json value;

    [[nodiscard]] ToolHandler handler() const
    {
        // A plain lambda that calls the coroutine, not a coroutine itself: a coroutine lambda
        // would read its captures through the lambda object, which may be gone when it resumes.
        return [runs = runs, value = value](ToolMap) {
            ++*runs;
            return answer(value);
        };
    }
};

/// What a chat saw of one turn: its events, the results of the calls the facade ran, how it
/// ended.
struct ChatTranscript
{
    std::vector<SSEEvent> events;
    std::vector<ToolExecutionResult> results;
    /// Calls rejected instead of run, with the user's instructions.
    std::map<QString, std::optional<QString>> rejections;
    /// Runs before each call's approval is answered; its index among the turn's calls.
    std::function<void(int)> beforeCall;
    /// The approvals asked, by call id.
    std::vector<QString> asked;
    // Stays empty when the stream ends normally, so an empty value together with finished means
    // the turn did not throw.
    std::optional<QString> failure;
    bool finished = false;

    // Yields one entry per event in the same order, so an index into this list is also valid for
    // events.
    [[nodiscard]] std::vector<SSEEventType> types() const
    {
        std::vector<SSEEventType> out;
        for (const SSEEvent &event : events)
            out.push_back(event.type);
        return out;
    }
};

/// The chat's answers: every call approved but the ones the transcript rejects.
class TranscriptApprovals final : public ApprovalAsker
{
public:
    explicit TranscriptApprovals(std::shared_ptr<ChatTranscript> transcript)
        : m_transcript(std::move(transcript))
    {}

    // The hook runs before the id is noted, so it gets 0 for the first call, and before the answer
    // is given, so a test can cancel the turn or change the provider while the call still waits
    // for its approval.
    QCoro::Task<ToolApproval> askApproval(SSEEvent call) override
    {
        const QString id = call.toolCallId.value_or(QString());
        if (m_transcript->beforeCall)
            m_transcript->beforeCall(static_cast<int>(m_transcript->asked.size()));
        m_transcript->asked.push_back(id);
        // The presence of the id decides the rejection; the mapped value is only the instructions
        // and may be empty or missing.
        const auto rejected = m_transcript->rejections.find(id);
        if (rejected != m_transcript->rejections.end())
            co_return ToolApproval{.userInstructions = rejected->second};
        co_return ToolApproval{.approved = true};
    }

private:
    std::shared_ptr<ChatTranscript> m_transcript;
};

/// The chat's side of a turn: its events read, the results of the runs kept.
QCoro::Task<void> chat(QCoro::AsyncGenerator<SSEEvent> turn,
                       std::shared_ptr<ChatTranscript> transcript)
{
    try {
        // The turn does nothing until begin() is awaited; each increment lets it run on to its
        // next event.
        for (auto it = co_await turn.begin(); it != turn.end(); co_await ++it) {
            // Copied before the iterator moves on. The reference taken next holds until the next
            // push_back, which comes only in the next round.
            transcript->events.push_back(*it);
            const SSEEvent &event = transcript->events.back();
            // Only a finish event can carry a result, and one without a result is passed over, so
            // results may be shorter than the list of finish events.
            if (event.type == SSEEventType::toolFinished && event.toolResult)
                transcript->results.push_back(*event.toolResult);
        }
    } catch (...) {
        // Must be called inside the handler, where the exception is still the current one.
        transcript->failure = runtime::errorMessage();
    }
    // Set after a failure as well; otherwise a test whose turn throws would wait until waitFor
    // gives up.
    transcript->finished = true;
}

// Holds the parts a facade is built from and plays the chat for it. The agent is declared last and
// so destroyed first, while the provider, the registry and the context it refers to still exist.
// The context source keeps a pointer to the fixture, so a fixture must not be moved once make()
// has run.
struct FacadeFixture
{
    std::shared_ptr<MCP> mcp = std::make_shared<MCP>();
    std::shared_ptr<OwnerScopedToolOverrides> overrides =
        std::make_shared<OwnerScopedToolOverrides>();
    std::shared_ptr<ScriptedLlmProvider> provider;
    TurnContext context;
    std::unique_ptr<AgentFacade> agent;

    explicit FacadeFixture(std::vector<ScriptedLlmProvider::Reply> replies)
        : provider(std::make_shared<ScriptedLlmProvider>(std::move(replies)))
    {}

    /// Registers "metric_query" answering `result`; the returned tool counts its runs.
    CountingTool addMetricQuery(const char *result = R"({"rows": 3})")
    {
        CountingTool tool{.value = json(result)};
        mcp->registerTool(QStringLiteral("metric_query"), tool.handler());
        return tool;
    }

    AgentFacade &make()
    {
        // The context is read when a turn asks for it, not when the facade is built, so a test may
        // set it before or after make().
        auto source = [this]() { return answerContext(context); };
        agent = std::make_unique<AgentFacade>(AgentFacadeParts{.mcp = mcp,
                                                               .provider = provider,
                                                               .toolOverrides = overrides,
                                                               .turnContext = source,
                                                               .clock = {}});
        return *agent;
    }

    // A static coroutine with a copy of the context, so a turn keeps its values even if the
    // fixture's are changed meanwhile.
    static QCoro::Task<TurnContext> answerContext(TurnContext context) { co_return context; }

    // Plays one turn to its end. It dereferences agent, so make() must have been called. The given
    // transcript is filled in place and returned, which lets a test set its hook or rejections
    // beforehand.
    std::shared_ptr<ChatTranscript>
    run(const QString &message,
        std::shared_ptr<ChatTranscript> transcript = std::make_shared<ChatTranscript>(),
        const QString &conversationId = QStringLiteral("conversation-1"),
        ChatHistory history = {})
    {
        // The task is kept in a variable so that the coroutine stays owned while waitFor runs the
        // event loop.
        auto task = chat(agent->runTurn(std::nullopt,
                                        conversation(conversationId),
                                        std::move(history),
                                        message,
                                        std::make_shared<TranscriptApprovals>(transcript)),
                         transcript);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(waitFor([&transcript]() { return transcript->finished; }));
        return transcript;
    }

    /// The content of the last user message of a request to the model.
    [[nodiscard]] QString userText(std::size_t request) const
    {
        // A request that was never sent makes at() throw, so a wrong index fails the test instead
        // of reading past the end.
        const auto &messages = provider->requests().at(request).messages;
        // Searched from the back, since the request may hold earlier user messages from the
        // history.
        for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
            if (it->role == agent_core::LLMRole::user)
                return it->content.value_or(QString());
        }
        return {};
    }

    /// What the model was told of a call in its next request.
    [[nodiscard]] QString toolAnswer(std::size_t request, const QString &toolCallId) const
    {
        // Results reach the model as tool messages matched by call id. The answer to a call made
        // in request 0 is found in request 1. An empty text means that no such message was sent.
        for (const auto &message : provider->requests().at(request).messages) {
            if (message.role == agent_core::LLMRole::tool && message.toolCallId == toolCallId)
                return message.content.value_or(QString());
        }
        return {};
    }
};

ScriptedLlmProvider::Reply calling(const QString &id, const QString &tool, const QString &args)
{
    return ScriptedLlmProvider::toolCall(id, tool, args);
}

ScriptedLlmProvider::Reply saying(const QString &text)
{
    return ScriptedLlmProvider::text({text});
}

/// A model that asks for the past week's figures once, then says `answer`.
std::vector<ScriptedLlmProvider::Reply> weekQueryThen(const QString &answer)
{
    // Two replies serve two requests: the first is answered with the call c1, the second, which
    // carries the result, with the closing text. A test that ends the turn early leaves the second
    // one unused.
    return {calling(QStringLiteral("c1"), QStringLiteral("metric_query"), weekQuery),
            saying(answer)};
}

TEST(AgentFacadeTest, ATurnRunsTheAnnouncedCallAndTheModelReadsItsResult)
{
    FacadeFixture fixture(weekQueryThen(QStringLiteral("You ran 3 times.")));
    const CountingTool tool = fixture.addMetricQuery();
    AgentFacade &agent = fixture.make();

    const auto transcript = fixture.run(QStringLiteral("How often did I run?"));
    EXPECT_EQ(transcript->failure, std::nullopt);
    EXPECT_EQ(*tool.runs, 1);
    ASSERT_EQ(transcript->results.size(), 1u);
    EXPECT_TRUE(transcript->results[0].success());
    EXPECT_EQ(transcript->results[0].result, json(R"({"rows": 3})"));
    // One request brought the call and one carried its result; a third would mean that the loop
    // went on after the final text.
    ASSERT_EQ(fixture.provider->requests().size(), 2u);
    // The result is sent as compact JSON, so the space of the registered text is gone.
    EXPECT_EQ(fixture.toolAnswer(1, QStringLiteral("c1")), QStringLiteral(R"({"rows":3})"));
    const std::vector<SSEEventType> types = transcript->types();
    ASSERT_FALSE(types.empty());
    EXPECT_NE(std::ranges::find(types, SSEEventType::toolInstruction), types.end());
    EXPECT_EQ(types.back(), SSEEventType::done);
    EXPECT_EQ(agent.activeConversationId(), QStringLiteral("conversation-1"));
}

// The facade runs the call itself, and only once the chat approved it: the chat reads the
// announcement, then the run between its start and finish.
TEST(AgentFacadeTest, AnAnnouncedCallRunsOnlyAfterItsApprovalBetweenItsStartAndFinish)
{
    FacadeFixture fixture(weekQueryThen(QStringLiteral("You ran 3 times.")));
    const CountingTool tool = fixture.addMetricQuery();
    fixture.make();
    auto transcript = std::make_shared<ChatTranscript>();
    std::vector<int> runsWhenAsked;
    // Notes the count at the moment of asking; 0 there and 1 at the end proves that the run came
    // after the approval.
    transcript->beforeCall = [&](int) { runsWhenAsked.push_back(*tool.runs); };

    fixture.run(QStringLiteral("How often did I run?"), transcript);
    EXPECT_EQ(transcript->asked, std::vector<QString>{QStringLiteral("c1")});
    EXPECT_EQ(runsWhenAsked, std::vector<int>{0});
    EXPECT_EQ(*tool.runs, 1);
    const std::vector<SSEEventType> types = transcript->types();
    const auto announced = std::ranges::find(types, SSEEventType::toolInstruction);
    // Guards the two std::next calls and the index below: the announcement, the start and the
    // finish need three events.
    ASSERT_GE(std::distance(announced, types.end()), 3);
    EXPECT_EQ(*std::next(announced), SSEEventType::toolStarted);
    EXPECT_EQ(*std::next(announced, 2), SSEEventType::toolFinished);
    // The position of the announcement plus 2 is the finish event, as types and events run in
    // parallel.
    const SSEEvent &finished = transcript->events[std::distance(types.begin(), announced) + 2];
    EXPECT_EQ(finished.toolCallId, QStringLiteral("c1"));
    EXPECT_EQ(finished.tool, QStringLiteral("metric_query"));
    ASSERT_TRUE(finished.toolResult.has_value());
    EXPECT_EQ(finished.toolResult->result, json(R"({"rows": 3})"));
}

// With no one to approve, every call is refused: the model hears a rejection, nothing runs.
TEST(AgentFacadeTest, ATurnWithoutApprovalsRefusesEveryCall)
{
    FacadeFixture fixture(weekQueryThen(QStringLiteral("OK.")));
    const CountingTool tool = fixture.addMetricQuery();
    AgentFacade &agent = fixture.make();
    auto transcript = std::make_shared<ChatTranscript>();
    // Calls runTurn directly, as run() always hands over approvals; here the pointer is null.
    auto task = chat(agent.runTurn(std::nullopt,
                                   conversation(QStringLiteral("c-1")),
                                   {},
                                   QStringLiteral("distance"),
                                   nullptr),
                     transcript);
    ASSERT_TRUE(waitFor([&transcript]() { return transcript->finished; }));
    EXPECT_EQ(*tool.runs, 0);
    const std::vector<SSEEventType> types = transcript->types();
    EXPECT_EQ(std::ranges::find(types, SSEEventType::toolStarted), types.end());
    ASSERT_EQ(fixture.provider->requests().size(), 2u);
    // The model gets the same text as for a call the user rejected without instructions, and the
    // turn goes on to its second request.
    EXPECT_EQ(fixture.toolAnswer(1, QStringLiteral("c1")),
              QStringLiteral(R"({"error":"Tool call rejected by user"})"));
}

// The loop hears "status" "success" also from a tool that failed; its "success" and "error"
// entries tell the model what went wrong.
TEST(AgentFacadeTest, AFailingToolReachesTheModelAsItsErrorUnderTheStatusSuccess)
{
    LogCapture log;
    QStringList loopLines;
    agent_core::setLocalAgentLogHook(
        [&loopLines](agent_core::LocalAgentLogLevel,
                     const QString &message,
                     const std::optional<QString> &,
                     const std::optional<QString> &) { loopLines << message; });
    // The hook is global and refers to loopLines. The guard is declared after the list, so it
    // removes the hook before the list is destroyed, also when an ASSERT leaves the test early.
    const auto unhook = qScopeGuard([]() { agent_core::setLocalAgentLogHook({}); });
    FacadeFixture fixture(weekQueryThen(QStringLiteral("Sorry.")));
    // The tool returns normally; only the "success" entry in its map marks the failure.
    const CountingTool tool =
        fixture.addMetricQuery(R"({"success": false, "error": "no rows stored"})");
    fixture.make();

    const auto transcript = fixture.run(QStringLiteral("distance"));
    ASSERT_EQ(transcript->results.size(), 1u);
    EXPECT_FALSE(transcript->results[0].success());
    EXPECT_EQ(transcript->results[0].error, QStringLiteral("no rows stored"));
    // The model reads the error alone, without the "success" entry.
    EXPECT_EQ(fixture.toolAnswer(1, QStringLiteral("c1")),
              QStringLiteral(R"({"error":"no rows stored"})"));
    // Status here says that the call was completed, not that the tool succeeded, so the loop and
    // the facade both log success for this failed run.
    EXPECT_EQ(
        loopLines.filter(QStringLiteral("Tool result for metric_query: status=success")).size(), 1);
    EXPECT_EQ(log.messages(logging::LogLevel::Debug)
                  .filter(QStringLiteral("[Agent] Completing tool result: toolCallId=c1, "
                                         "status=success, resultType=object"))
                  .size(),
              1);
}

TEST(AgentFacadeTest, ARejectedCallTellsTheModelTheUsersInstructions)
{
    struct Case
    {
        std::optional<QString> instructions;
        const char *told;
    };

    // An empty text and no text at all give the same answer; only real instructions add the second
    // sentence.
    const Case cases[] = {
        {QStringLiteral("use 5 km"),
         R"({"error":"Tool call rejected by user. Additional instructions: use 5 km"})"},
        {QString(), R"({"error":"Tool call rejected by user"})"},
        {std::nullopt, R"({"error":"Tool call rejected by user"})"},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.told);
        FacadeFixture fixture(weekQueryThen(QStringLiteral("OK.")));
        const CountingTool tool = fixture.addMetricQuery();
        fixture.make();
        auto transcript = std::make_shared<ChatTranscript>();
        // Assigning a missing value still creates the key, and the key is what rejects the call in
        // askApproval.
        transcript->rejections[QStringLiteral("c1")] = entry.instructions;

        fixture.run(QStringLiteral("distance"), transcript);
        EXPECT_EQ(*tool.runs, 0);
        ASSERT_EQ(fixture.provider->requests().size(), 2u);
        EXPECT_EQ(fixture.toolAnswer(1, QStringLiteral("c1")), QString::fromUtf8(entry.told));
    }
}

// A call the loop no longer waits for (Stop pressed, or timed out) must not run behind the
// model's back.
TEST(AgentFacadeTest, ACallTheTurnNoLongerWaitsForIsNotRun)
{
    FacadeFixture fixture(weekQueryThen(QStringLiteral("unused")));
    const CountingTool tool = fixture.addMetricQuery();
    AgentFacade &agent = fixture.make();
    auto transcript = std::make_shared<ChatTranscript>();
    // The cancel comes while the approval is pending, and the approval is then still given. The
    // facade must therefore look again after the answer, not only before the question.
    transcript->beforeCall = [&agent](int) { agent.cancel(); };

    fixture.run(QStringLiteral("distance"), transcript);
    EXPECT_EQ(*tool.runs, 0);
    // The cancelled call still ends with one failed result for the chat, while the model gets no
    // second request.
    ASSERT_EQ(transcript->results.size(), 1u);
    EXPECT_FALSE(transcript->results[0].success());
    EXPECT_EQ(fixture.provider->requests().size(), 1u);
}

// Three calls of one tool trace who answers: c1 goes to A, c2 still to A after a clear by B, and
// c3 to the registered tool after A has cleared its own override.
TEST(AgentFacadeTest, TheOwnersOverrideRunsBeforeTheRegisteredToolUntilItsOwnerClearsIt)
{
    const auto widgetCall = [](const char *id) {
        return calling(
            QString::fromLatin1(id),
            widgetTool,
            QStringLiteral(
                R"({"tavrolo_widget":{"version":2,"title":"HR","kind":"visualization"}})"));
    };
    FacadeFixture fixture(
        {widgetCall("c1"), widgetCall("c2"), widgetCall("c3"), saying(QStringLiteral("Done"))});
    CountingTool registered{.value = json(R"({"by": "registered"})")};
    CountingTool ownersA{.value = json(R"({"by": "A"})")};
    CountingTool ownersB{.value = json(R"({"by": "B"})")};
    fixture.mcp->registerTool(widgetTool, registered.handler());
    fixture.overrides->install(QStringLiteral("A"), {{widgetTool, ownersA.handler()}});
    fixture.make();
    auto transcript = std::make_shared<ChatTranscript>();
    // The hook runs before each approval is answered, so the change made at index 1 already
    // applies to c2. The handler is thus looked up when the call runs, not when the turn starts.
    transcript->beforeCall = [&fixture](int call) {
        if (call == 1)
            fixture.overrides->clear(QStringLiteral("B"));
        if (call == 2)
            fixture.overrides->clear(QStringLiteral("A"));
    };

    fixture.run(QStringLiteral("add a widget"), transcript);
    ASSERT_EQ(transcript->results.size(), 3u);
    EXPECT_EQ(transcript->results[0].result, json(R"({"by": "A"})"));
    // A clear from an owner other than the one installed leaves the override in place.
    EXPECT_EQ(transcript->results[1].result, json(R"({"by": "A"})"));
    EXPECT_EQ(transcript->results[2].result, json(R"({"by": "registered"})"));
    EXPECT_EQ(*ownersB.runs, 0);
}

TEST(AgentFacadeTest, TheLoopReadsTheMessageWithTheUsersIntegrationsAndSportTypes)
{
    const std::vector<std::pair<QString, QStringList>> sports{
        {QStringLiteral("garmin"), {QStringLiteral("cycling"), QStringLiteral("running")}},
        {QStringLiteral("polar"), {QStringLiteral("running")}}};

    struct Case
    {
        TurnContext context;
        const char *loopText;
    };

    // Integrations come first in each context and sport types second. With both empty the message
    // goes to the model bare; with either one it is wrapped and the filled lists follow it,
    // integrations before sport types, and an empty list is left out.
    const std::vector<Case> cases{
        {{{QStringLiteral("garmin"), QStringLiteral("polar")}, {}},
         "<user_query>hi</user_query> integrations: garmin, polar"},
        {{{}, {}}, "hi"},
        {{{}, sports},
         "<user_query>hi</user_query> sport_types: {garmin: [cycling, running], polar: [running]}"},
        {{{QStringLiteral("garmin")}, sports},
         "<user_query>hi</user_query> integrations: garmin sport_types: {garmin: [cycling, "
         "running], polar: [running]}"},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.loopText);
        FacadeFixture fixture({saying(QStringLiteral("Hello"))});
        fixture.context = entry.context;
        fixture.make();
        fixture.run(QStringLiteral("hi"));
        // The count is asserted first, as userText(0) needs that request to exist.
        ASSERT_EQ(fixture.provider->requests().size(), 1u);
        EXPECT_EQ(fixture.userText(0), QString::fromUtf8(entry.loopText));
    }
}

TEST(AgentFacadeTest, ATurnStartsOnlyWhenReadAndLogsItsStartAndEndUnderTheShortId)
{
    // The short id is the first 8 characters: the 36 characters of the second id become 01234567,
    // while an id of 5 characters stays whole.
    const std::pair<const char *, const char *> ids[] = {
        {"abcde", "abcde"},
        {"0123456789abcdef0123456789abcdef0123", "01234567"},
    };
    for (const auto &[id, shortId] : ids) {
        SCOPED_TRACE(id);
        LogCapture log;
        FacadeFixture fixture({saying(QStringLiteral("Hello"))});
        AgentFacade &agent = fixture.make();
        {
            // The turn is created and dropped at the end of the block without being read. It must
            // neither ask the model nor become the active conversation.
            auto unread =
                agent.runTurn(std::nullopt, conversation(QString::fromLatin1(id)), {}, {}, nullptr);
        }
        EXPECT_TRUE(fixture.provider->requests().empty());
        EXPECT_EQ(agent.activeConversationId(), std::nullopt);

        // The values give the logged counts: "hi" is messageChars=2, one earlier message is
        // history=1 and the reply "Hello" is textChars=5.
        fixture.run(QStringLiteral("hi"),
                    std::make_shared<ChatTranscript>(),
                    QString::fromLatin1(id),
                    {json(R"({"role": "user", "content": "before"})")});
        const QString prefix = QStringLiteral("[Agent][") + QLatin1String(shortId) + u']';
        const QStringList debug = log.messages(logging::LogLevel::Debug);
        EXPECT_EQ(debug
                      .filter(prefix
                              + QStringLiteral(" Turn started: messageChars=2, history=1, "
                                               "integrations=[], sportTypes={}"))
                      .size(),
                  1);
        // The capture began before the unread turn, which had the same id, so a count of exactly 1
        // also shows that dropping that turn logged no end.
        EXPECT_EQ(debug.filter(prefix + QStringLiteral(" Turn ended: elapsedMs=")).size(), 1);
        EXPECT_EQ(debug.filter(QStringLiteral("textChars=5, toolCalls=0, events={")).size(), 1);
        // The model's stream must be closed by the end of the turn, not left open until the facade
        // goes.
        EXPECT_EQ(fixture.provider->openStreams(), 0);
    }
}

TEST(AgentFacadeTest, AFailedTurnReachesTheReaderAfterItIsLogged)
{
    LogCapture log;
    FacadeFixture fixture({saying(QStringLiteral("unused"))});
    // Throws when the turn asks for its context, which comes before the first request to the
    // model.
    auto failing = []() -> QCoro::Task<TurnContext> {
        throw std::runtime_error("database closed");
    };
    // Built by hand, because make() always uses the fixture's own context source.
    AgentFacade failingAgent(
        AgentFacadeParts{.mcp = fixture.mcp, .provider = fixture.provider, .turnContext = failing});
    auto transcript = std::make_shared<ChatTranscript>();
    auto task = chat(
        failingAgent.runTurn(std::nullopt, conversation(QStringLiteral("c-42")), {}, {}, nullptr),
        transcript);
    ASSERT_TRUE(waitFor([&transcript]() { return transcript->finished; }));
    // The reader gets the message of the original exception. The failure is logged as an error,
    // and the turn still logs its normal end, so each start has an end in the log.
    EXPECT_EQ(transcript->failure, QStringLiteral("database closed"));
    EXPECT_EQ(log.messages(logging::LogLevel::Error)
                  .filter(QStringLiteral("[Agent][c-42] Turn stream failed after "))
                  .size(),
              1);
    EXPECT_EQ(log.messages(logging::LogLevel::Debug)
                  .filter(QStringLiteral("[Agent][c-42] Turn ended"))
                  .size(),
              1);
    EXPECT_TRUE(fixture.provider->requests().empty());
}

TEST(AgentFacadeTest, AProviderChangeKeepsTheContextSizeGivenBefore)
{
    FacadeFixture fixture({});
    AgentFacade &agent = fixture.make();
    // 8192 holds as long as no provider change has given a size. A change without a size keeps the
    // current one, so after 32768 was given once, a later plain change does not fall back to 8192.
    EXPECT_EQ(agent.loopContextSize(), 8192);
    agent.updateProvider(std::make_shared<ScriptedLlmProvider>());
    EXPECT_EQ(agent.loopContextSize(), 8192);
    agent.updateProvider(std::make_shared<ScriptedLlmProvider>(), {.contextSize = 32768});
    EXPECT_EQ(agent.loopContextSize(), 32768);
    agent.updateProvider(std::make_shared<ScriptedLlmProvider>());
    EXPECT_EQ(agent.loopContextSize(), 32768);
}

/// A gate that asks nothing and answers every confirmation with a cancel.
class RecordingGate final : public agent_core::ConfirmationGate
{
public:
    std::vector<std::pair<agent_core::ConfirmationResponsePayload, QString>> answers;

    std::optional<agent_core::ConfirmationRequestData>
    requestFor(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }

    agent_core::ConfirmationResolution
    resolve(const agent_core::ConfirmationResponsePayload &response,
            const QString &conversationId) override
    {
        // The conversation id is kept beside the payload, so the test can check that the answer
        // was passed on under the right conversation.
        answers.emplace_back(response, conversationId);
        // Without a message from the gate, the chat is told the agent's own wording, which the
        // test below compares.
        return {.outcome = agent_core::ConfirmationOutcome::cancelled, .message = std::nullopt};
    }
};

// The user's answer reaches the confirmation manager of the last provider change that gave one.
TEST(AgentFacadeTest, AConfirmationAnswerReachesTheStoredConfirmationManager)
{
    FacadeFixture fixture({});
    AgentFacade &agent = fixture.make();
    auto gate = std::make_shared<RecordingGate>();
    // The first change gives the gate and the second gives none; the gate must survive the second
    // one to receive the answer.
    agent.updateProvider(fixture.provider, {.confirmationManager = gate});
    agent.updateProvider(fixture.provider);

    auto transcript = std::make_shared<ChatTranscript>();
    auto task = chat(
        agent.runTurn(ConfirmationResponsePayload{QStringLiteral("conf-1"), QStringLiteral("no")},
                      conversation(QStringLiteral("c-9")),
                      {},
                      QStringLiteral("No"),
                      nullptr),
        transcript);
    ASSERT_TRUE(waitFor([&transcript]() { return transcript->finished; }));
    ASSERT_EQ(gate->answers.size(), 1u);
    EXPECT_EQ(
        gate->answers[0].first,
        (agent_core::ConfirmationResponsePayload{QStringLiteral("conf-1"), QStringLiteral("no")}));
    EXPECT_EQ(gate->answers[0].second, QStringLiteral("c-9"));
    ASSERT_GE(transcript->events.size(), 2u);
    // The cancel text is the second event of the turn; the size check above keeps this index in
    // range.
    EXPECT_EQ(transcript->events[1].delta,
              QStringLiteral("Okay, I won't make that change. Let me know if you'd like to adjust "
                             "the request."));
    // A cancelled confirmation is answered without the model, so the provider sees no request.
    EXPECT_TRUE(fixture.provider->requests().empty());
}

// A provider change stops the running turn; the new provider answers the next one.
TEST(AgentFacadeTest, AProviderChangeStopsTheRunningTurnAndTheNextTurnUsesTheNewProvider)
{
    FacadeFixture fixture(weekQueryThen(QStringLiteral("unused")));
    const CountingTool tool = fixture.addMetricQuery();
    AgentFacade &agent = fixture.make();
    auto next = std::make_shared<ScriptedLlmProvider>(
        std::vector<ScriptedLlmProvider::Reply>{saying(QStringLiteral("From the new one"))});
    auto transcript = std::make_shared<ChatTranscript>();
    // The change happens while the call waits for its approval. The approval is then given, but it
    // belongs to a stopped turn, so the tool stays unrun and the old provider gets no second
    // request.
    transcript->beforeCall = [&agent, next](int) { agent.updateProvider(next); };

    fixture.run(QStringLiteral("distance"), transcript);
    EXPECT_EQ(*tool.runs, 0);
    EXPECT_EQ(fixture.provider->requests().size(), 1u);

    // The same facade takes a new turn after the change, and its single request goes to the new
    // provider.
    fixture.run(QStringLiteral("hi"));
    ASSERT_EQ(next->requests().size(), 1u);
}

// Tool work a stopped turn leaves outside the loop (a code run's process) is ended with it; a
// provider change, which comes at start-up too, leaves it to its own time-out.
TEST(AgentFacadeTest, StoppingTheTurnOrEndingTheFacadeEndsTheToolWorkLeftRunning)
{
    FacadeFixture fixture({});
    auto stops = std::make_shared<int>(0);
    // Built by hand to pass the stop hook, which make() does not set. The counter is shared with
    // the hook, so it can still be read after the facade is gone.
    fixture.agent =
        std::make_unique<AgentFacade>(AgentFacadeParts{.mcp = fixture.mcp,
                                                       .provider = fixture.provider,
                                                       .stopRunningTools = [stops] { ++*stops; }});
    // No turn is running here, and the hook is called all the same.
    fixture.agent->cancel();
    EXPECT_EQ(*stops, 1);
    fixture.agent->updateProvider(fixture.provider);
    EXPECT_EQ(*stops, 1);
    // Destroying the facade calls the hook once more, which brings the count from 1 to 2; the
    // provider change before it added nothing.
    fixture.agent.reset();
    EXPECT_EQ(*stops, 2);
}

} // namespace
} // namespace tavrolo::agent::facade_tests
