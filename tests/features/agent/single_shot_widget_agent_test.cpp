/*
 * Drives an agent that makes one model request for a dashboard widget, and checks both ends of it:
 * what is sent, and how a reply or an error becomes a SingleShotOutcome. The fixture's runWith
 * builds a fresh scripted provider and agent for a run and leaves the provider in a member, so a
 * test can read the recorded requests afterwards. The reply tests skip the agent and hand
 * assistant messages straight to parseSingleShotReply. The final test puts an OpenAI-compatible
 * provider and a local fake server in place of the script. awaitTask turns the agent's tasks into
 * plain values, and failureText makes outcomes comparable as text.
 */
#include "features/agent/single_shot_widget_agent.h"

#include "features/agent/llm/llm_http_exception.h"
#include "features/agent/llm/openai_compatible_provider.h"
#include "features/agent/prompt_catalog.h"
#include "loaded_prompt_catalog.h"
#include "runtime/clock.h"
#include "support/await_task.h"
#include "support/llm_preset.h"
#include "support/scripted_llm_provider.h"

#include <gtest/gtest.h>

namespace tavrolo::agent {
namespace {

using agent_core::LLMMessage;
using agent_core::LLMRole;
using agent_core::LLMToolCall;
using tavrolo::testing::awaitTask;
using tavrolo::testing::ScriptedLlmProvider;
using Json = widget_spec::Json;

// Serves both as text pasted into replies and, through Json::parse, as the expected value. The two
// raw literals join into one JSON object without a line break, so the text can sit inside a larger
// JSON document.
const char *const widgetJson =
    R"({"version":2,"title":"Sleep","kind":"visualization","data":{"type":"staticContent"},)"
    R"("presentation":{"view":"note"}})";

class SingleShotWidgetAgentTest : public ::testing::Test
{
protected:
    // Runs the agent once with the fixed input "weekly sleep" and preferences "Use km"; the
    // composed-message checks depend on both texts. The context size 16384 is the smallest the
    // agent takes, since 16383 is refused in the first test.
    SingleShotOutcome runWith(std::vector<ScriptedLlmProvider::Reply> replies,
                              WidgetSingleShotKind kind = WidgetSingleShotKind::generate,
                              std::optional<QString> attached = std::nullopt,
                              std::optional<std::vector<Json>> attachments = std::nullopt)
    {
        // A new provider for each run means requests() holds this run's requests alone. It must be
        // stored before the agent is built, because the agent is given this pointer.
        provider = std::make_shared<ScriptedLlmProvider>(std::move(replies));
        const SingleShotWidgetAgent agent(
            provider, catalog, QStringLiteral("Use km"), integrations);
        // awaitTask finishes the coroutine before returning, so the local agent outlives the task
        // that runs on it.
        return awaitTask(agent.run(16384,
                                   kind,
                                   QStringLiteral("weekly sleep"),
                                   std::move(attached),
                                   std::move(attachments)));
    }

    // Already loaded, so prompts can be read at once. The catalogue error test builds an unloaded
    // one to show the difference.
    std::shared_ptr<PromptCatalog> catalog = testing::loadedPromptCatalog();
    std::shared_ptr<ScriptedLlmProvider> provider;
    // Used twice: passed to the agent and used to build the expected catalogue text. The order
    // counts, since the prompt is expected to read "garmin, wahoo_fitness".
    QStringList integrations{QStringLiteral("garmin"), QStringLiteral("wahoo_fitness")};
};

// Reduces an outcome to one string, so that tests can compare it and print it when an assertion
// fails. It accepts a successful outcome too, which lets it stand behind any ASSERT_TRUE.
QString failureText(const SingleShotOutcome &outcome)
{
    // The success case has to leave first: error() may be read only when the outcome holds a
    // failure.
    if (outcome)
        return QStringLiteral("succeeded");
    return std::visit(
        [](const auto &failure) -> QString {
            // Chosen at compile time for each failure type in the variant. A type without a
            // message must have a contextSize or this does not compile; a refused size of 16383
            // then reads "too small: 16383".
            if constexpr (requires { failure.message; })
                return failure.message;
            else
                return QStringLiteral("too small: %1").arg(failure.contextSize);
        },
        outcome.error());
}

// Covers the checks made before any request: context size, blank input, and the context that the
// copy flow needs. One provider is shared by the three runs, so a single look at its requests at
// the end covers them all.
TEST_F(SingleShotWidgetAgentTest, TheRequestChecksComeFirstAndSendNothing)
{
    provider = std::make_shared<ScriptedLlmProvider>();
    const SingleShotWidgetAgent agent(provider, catalog, {});
    // Both the size and the input are bad here. Getting the size failure shows that the size is
    // checked before the text.
    const auto tooSmall =
        awaitTask(agent.run(16383, WidgetSingleShotKind::generate, QStringLiteral("  ")));
    ASSERT_FALSE(tooSmall);
    ASSERT_TRUE(std::holds_alternative<SingleShotContextTooSmallFailure>(tooSmall.error()));
    EXPECT_EQ(std::get<SingleShotContextTooSmallFailure>(tooSmall.error()).contextSize, 16383);

    // The size is now just large enough, so the run reaches the input check. Input made only of
    // spaces and line breaks counts as empty.
    const auto blank =
        awaitTask(agent.run(16384, WidgetSingleShotKind::generate, QStringLiteral(" \n ")));
    ASSERT_FALSE(blank);
    EXPECT_TRUE(std::holds_alternative<SingleShotApiFailure>(blank.error()));
    EXPECT_EQ(failureText(blank), QStringLiteral("User input cannot be empty"));
    // The optional is present but holds an empty string, and the copy flow still refuses it:
    // having a value is not enough, it must have text.
    EXPECT_EQ(failureText(awaitTask(
                  agent.run(16384, WidgetSingleShotKind::copy, QStringLiteral("red"), QString()))),
              QStringLiteral("attachedContextJson is required for the copy flow"));
    EXPECT_TRUE(provider->requests().empty());
    EXPECT_EQ(toString(WidgetSingleShotKind::copy), QStringLiteral("WidgetSingleShotKind.copy"));
}

TEST_F(SingleShotWidgetAgentTest, OneRequestForcesTheWidgetToolWithTheComposedMessages)
{
    // The type key is put before the id, and the user message below is compared as text, so the
    // agent must keep this key order when it writes the attachments.
    const std::vector<Json> attachments{Json{{"type", "sleep_data"}, {"id", "n1"}}};
    const auto outcome =
        runWith({ScriptedLlmProvider::toolCall(
                    "c1",
                    "create_or_update_dashboard_widget",
                    QStringLiteral(R"({"tavrolo_widget":%1})").arg(QLatin1String(widgetJson)))},
                WidgetSingleShotKind::generate,
                std::nullopt,
                attachments);
    ASSERT_TRUE(outcome) << failureText(outcome).toStdString();
    EXPECT_EQ(outcome->toolName, QStringLiteral("create_or_update_dashboard_widget"));
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    EXPECT_EQ(outcome->arguments, (Json{{"tavrolo_widget", Json::parse(widgetJson)}}));

    // These size checks are ASSERTs because the lines after them index into the list; carrying on
    // after a failure would read past its end.
    ASSERT_EQ(provider->requests().size(), 1U);
    const auto &sent = provider->requests().front();
    ASSERT_EQ(sent.messages.size(), 2U);
    EXPECT_EQ(sent.messages[0].role, LLMRole::system);
    const QString system = sent.messages[0].content.value_or(QString());
    EXPECT_TRUE(system.startsWith(catalog->widgetGeneratePrompt()));
    // The line "Use km" comes from the preferences text that runWith gives to the agent's
    // constructor.
    EXPECT_TRUE(system.contains(QStringLiteral("<user_preferences>\nUse km\n")));
    // Only the widget tool is offered: nothing sends the model to a query or discovery tool,
    // and the catalogue names the stored data's integrations.
    EXPECT_TRUE(system.contains(catalog->metricsCatalog(
        {.integrations = integrations,
         .offeredTools = {QStringLiteral("create_or_update_dashboard_widget")}})));
    EXPECT_TRUE(system.contains(
        QStringLiteral("- Active integrations for this user: garmin, wahoo_fitness\n")));
    EXPECT_FALSE(system.contains(QStringLiteral("list_metrics"))) << system.toStdString();
    EXPECT_FALSE(system.contains(QStringLiteral("metric_query"))) << system.toStdString();
    EXPECT_TRUE(system.contains(QStringLiteral("\n\nCurrent date: ")));
    // The input and the attachments travel in one user message, each in its own tag, with the
    // attachments written as compact JSON under an "attachments" key.
    EXPECT_EQ(sent.messages[1].content,
              QStringLiteral("<user_input>weekly sleep</user_input><user_attached_context>"
                             R"({"attachments":[{"type":"sleep_data","id":"n1"}]})"
                             "</user_attached_context>"));
    EXPECT_EQ(sent.options.temperature, 0.0);
    EXPECT_EQ(sent.options.maxTokens, 4096);
    // With the tool choice set to required and a single tool offered, the request leaves the model
    // no other tool to call.
    EXPECT_EQ(sent.options.toolChoice, agent_core::LLMToolChoice::required);
    ASSERT_TRUE(sent.tools);
    ASSERT_EQ(sent.tools->size(), 1U);
    EXPECT_EQ(sent.tools->front().name, QStringLiteral("create_or_update_dashboard_widget"));
    // The tool's schema asks for one "arguments" key around the payload. This is why replies can
    // arrive wrapped in it, as the reply table below covers.
    EXPECT_EQ(sent.tools->front().parameters["required"], Json::array({"arguments"}));
}

TEST_F(SingleShotWidgetAgentTest, TheCopyFlowSendsTheExistingWidgetBeforeTheRequest)
{
    // The reply is plain text holding a bare widget instead of a tool call, so this run also takes
    // the agent through the text reading of parseSingleShotReply.
    const auto outcome = runWith({ScriptedLlmProvider::text({QString::fromLatin1(widgetJson)})},
                                 WidgetSingleShotKind::copy,
                                 QStringLiteral(R"({"id":"w1"})"));
    ASSERT_TRUE(outcome) << failureText(outcome).toStdString();
    const auto &sent = provider->requests().front();
    EXPECT_TRUE(sent.messages[0].content->startsWith(catalog->widgetCopyPrompt()));
    // The attached context is passed on as given, ahead of the user input. With no attachments the
    // <user_attached_context> block is left out altogether.
    EXPECT_EQ(sent.messages[1].content,
              QStringLiteral("Existing Widget Context (TavroloWidgetSpecV2):\n{\"id\":\"w1\"}\n\n"
                             "<user_input>weekly sleep</user_input>"));
}

// Two different sources of error, the provider's call and the prompt catalogue, must both come
// back as a failed outcome with the "Agent error: " prefix and not escape as an exception.
TEST_F(SingleShotWidgetAgentTest, AProviderOrCatalogueErrorIsANetworkFailure)
{
    provider = std::make_shared<ScriptedLlmProvider>();
    provider->failAtCall(QStringLiteral("Agent provider not ready"));
    const SingleShotWidgetAgent agent(provider, catalog, {});
    const auto failed =
        awaitTask(agent.run(16384, WidgetSingleShotKind::generate, QStringLiteral("x")));
    ASSERT_FALSE(failed);
    EXPECT_TRUE(std::holds_alternative<SingleShotNetworkFailure>(failed.error()));
    EXPECT_EQ(failureText(failed), QStringLiteral("Agent error: Agent provider not ready"));

    // This catalogue was never loaded, so the run fails on reading its prompt. Only the start of
    // the message is compared, which leaves room for more text after it.
    const SingleShotWidgetAgent unloaded(
        std::make_shared<ScriptedLlmProvider>(), std::make_shared<PromptCatalog>(), {});
    EXPECT_TRUE(failureText(awaitTask(unloaded.run(
                                16384, WidgetSingleShotKind::generate, QStringLiteral("x"))))
                    .startsWith(QStringLiteral("Agent error: PromptCatalog.widgetGenerate "
                                               "accessed before ensureLoaded() completed.")));
}

TEST_F(SingleShotWidgetAgentTest, ARequestPastItsTimeLimitIsATimeOutFailure)
{
    // Runs the agent against a provider that fails with the given HTTP error kind and returns the
    // failure text. The error message is the same for every kind, so a different prefix can come
    // only from the kind.
    const auto failureOfKind = [this](http::HttpErrorKind kind) {
        provider = std::make_shared<ScriptedLlmProvider>();
        http::HttpError error;
        error.kind = kind;
        error.message = QStringLiteral("no answer");
        // The error is handed over as an exception object, so the agent meets an LLMHttpException
        // with its kind and not just a text.
        provider->failAtCallWith(
            std::make_exception_ptr(agent_llm::LLMHttpException::fromHttpFailure(error)));
        const SingleShotWidgetAgent agent(provider, catalog, {});
        return failureText(
            awaitTask(agent.run(16384, WidgetSingleShotKind::generate, QStringLiteral("x"))));
    };
    for (const auto kind : {http::HttpErrorKind::ConnectionTimeout,
                            http::HttpErrorKind::SendTimeout,
                            http::HttpErrorKind::ReceiveTimeout}) {
        EXPECT_TRUE(failureOfKind(kind).startsWith(QStringLiteral("Agent request timed out: ")))
            << http::toString(kind).toStdString();
    }
    // The counterexample: a connection error is no time-out and keeps the general prefix, so not
    // every HTTP failure is reported as a time limit passed.
    EXPECT_TRUE(failureOfKind(http::HttpErrorKind::ConnectionError)
                    .startsWith(QStringLiteral("Agent error: ")));
}

// An assistant message with calls and no content, so the parser has nothing but the calls to go
// by.
LLMMessage withCalls(std::vector<LLMToolCall> calls)
{
    return LLMMessage{LLMRole::assistant, std::nullopt, std::move(calls), {}, {}};
}

// An assistant message with text and no calls, which makes the parser look for the widget in the
// text.
LLMMessage withText(const QString &text)
{
    return LLMMessage{LLMRole::assistant, text, {}, {}, {}};
}

// One table for the shapes in which a widget call may arrive. Whatever the shape, a success must
// give the same tool name and the unwrapped arguments.
TEST(SingleShotReplyTest, ToolCallsAreTakenByNameAndTheirArgumentsUnwrapped)
{
    const QString widget = QString::fromLatin1(widgetJson);
    const Json inner{{"tavrolo_widget", Json::parse(widgetJson)}};

    // A row with arguments expects success and its failure text is not looked at; a row with
    // nullopt expects a SingleShotToolNotCalledFailure with exactly that text.
    struct Case
    {
        const char *name;
        LLMMessage reply;
        std::optional<Json> arguments;
        QString failure;
    };

    const QString wrapped = QStringLiteral(R"({"arguments":{"tavrolo_widget":%1}})").arg(widget);
    // Dumped twice on purpose: the inner object becomes a JSON string, so the value under
    // "arguments" is escaped text that has to be parsed a second time.
    const QString wrappedText = QString::fromStdString(Json{{"arguments", inner.dump()}}.dump());
    // The second key "x" means the object is no longer a pure wrapper. Unwrapping it would lose x,
    // so the expected result is the whole object.
    const QString wrappedWithMore =
        QStringLiteral(R"({"arguments":{"tavrolo_widget":%1},"x":1})").arg(widget);
    // Two rows are easy to misread. Calls are picked by name, so a leading show_widget call is
    // passed over. A widget call whose arguments cannot be parsed, such as "{oops", still
    // succeeds, with an empty object as its arguments.
    const Case cases[] = {
        {"the second call is the widget tool",
         withCalls(
             {{"a", "show_widget", "{}"},
              {"b", "create_or_update_dashboard_widget", QString::fromStdString(inner.dump())}}),
         inner,
         {}},
        {"another tool only",
         withCalls({{"a", "run_code", R"({"code": "1"})"}}),
         std::nullopt,
         QStringLiteral("Model emitted tool \"run_code\" instead of "
                        "\"create_or_update_dashboard_widget\". Raw arguments: {\"code\": \"1\"}")},
        {"arguments under one key",
         withCalls({{"a", "create_or_update_dashboard_widget", wrapped}}),
         inner,
         {}},
        {"arguments under one key as JSON text",
         withCalls({{"a", "create_or_update_dashboard_widget", wrappedText}}),
         inner,
         {}},
        {"arguments beside another key stay",
         withCalls({{"a", "create_or_update_dashboard_widget", wrappedWithMore}}),
         Json::parse(wrappedWithMore.toStdString()),
         {}},
        {"arguments that are no JSON",
         withCalls({{"a", "create_or_update_dashboard_widget", "{oops"}}),
         Json::object(),
         {}},
        {"nothing at all",
         withText(QStringLiteral("  \n")),
         std::nullopt,
         QStringLiteral("Model returned no content and no tool call")},
        {"a Hermes call in the text",
         withText(QStringLiteral("Here it is.\n<tool_call>\n{\"name\": "
                                 "\"create_or_update_dashboard_widget\", \"arguments\": %1}\n"
                                 "</tool_call>")
                      .arg(QString::fromStdString(inner.dump()))),
         inner,
         {}},
        {"a bare widget in the text", withText(widget), inner, {}},
        {"a fenced widget",
         withText(QStringLiteral("Done:\n```json\n%1\n```\nEnjoy.").arg(widget)),
         inner,
         {}},
        {"a fenced wrapped widget",
         withText(QStringLiteral("```\n%1\n```").arg(QString::fromStdString(inner.dump()))),
         inner,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SingleShotOutcome outcome = parseSingleShotReply(c.reply);
        if (c.arguments) {
            ASSERT_TRUE(outcome) << failureText(outcome).toStdString();
            EXPECT_EQ(outcome->toolName, QStringLiteral("create_or_update_dashboard_widget"));
            EXPECT_EQ(outcome->arguments, *c.arguments);
        } else {
            ASSERT_FALSE(outcome);
            EXPECT_TRUE(std::holds_alternative<SingleShotToolNotCalledFailure>(outcome.error()));
            EXPECT_EQ(failureText(outcome), c.failure);
        }
    }
}

// When no call can be found, the failure quotes the trimmed reply, cut at 200 characters.
TEST(SingleShotReplyTest, TextWithoutACallIsQuotedUpTo200Characters)
{
    const QString prefix =
        QStringLiteral("Model did not emit a recognizable create_or_update_dashboard_widget call. "
                       "First 200 chars: ");
    const QString longText = QString(500, u'x');
    const QString shortText = QString(150, u'y');
    // The 500 x's are cut to 200; the 150 y's lose the spaces and line break around them and are
    // quoted whole. The last two are valid JSON but not taken as a widget, one having only a
    // version and the other an array under tavrolo_widget, and they are quoted as they came, fence
    // included.
    const std::pair<QString, QString> cases[] = {
        {longText, longText.left(200)},
        {QStringLiteral("  ") + shortText + QStringLiteral("\n"), shortText},
        {QStringLiteral("```json\n{\"version\": 1}\n```"),
         QStringLiteral("```json\n{\"version\": 1}\n```")},
        {QStringLiteral(R"({"tavrolo_widget": [1], "version": 1})"),
         QStringLiteral(R"({"tavrolo_widget": [1], "version": 1})")},
    };
    for (const auto &[text, quoted] : cases) {
        SCOPED_TRACE(text.toStdString());
        const SingleShotOutcome outcome = parseSingleShotReply(withText(text));
        ASSERT_FALSE(outcome);
        EXPECT_EQ(failureText(outcome), prefix + quoted);
    }
}

// The agent over a real provider of the OpenAI wire, answered by a scripted server on this
// computer: a tool call streamed in pieces arrives whole.
TEST(SingleShotOverTheWireTest, AStreamedToolCallOfARealProviderIsRead)
{
    tavrolo::testing::FakeHttpServer server;
    tavrolo::testing::LlmPreset preset(server);
    const QString arguments =
        QString::fromStdString(Json{{"tavrolo_widget", Json::parse(widgetJson)}}.dump());
    // Both pieces carry index 0. The first has the id, the name and the first 20 characters of the
    // arguments, the second only the rest, so the provider must join them by index before the
    // arguments can be parsed.
    preset.enqueueStream(tavrolo::testing::OpenAiStreamBuilder()
                             .toolCall(0,
                                       QStringLiteral("call_1"),
                                       QStringLiteral("create_or_update_dashboard_widget"),
                                       arguments.left(20))
                             .toolCall(0, std::nullopt, std::nullopt, arguments.mid(20))
                             .done()
                             .bytes(),
                         16);
    const auto provider = std::make_shared<agent_llm::OpenAICompatibleProvider>(
        agent_llm::OpenAICompatibleConfig{std::nullopt, preset.rootUrl(), QStringLiteral("m")});
    const SingleShotWidgetAgent agent(provider, testing::loadedPromptCatalog(), {});
    const auto outcome =
        awaitTask(agent.run(32768, WidgetSingleShotKind::generate, QStringLiteral("sleep")));
    ASSERT_TRUE(outcome) << failureText(outcome).toStdString();
    EXPECT_EQ(outcome->arguments, (Json{{"tavrolo_widget", Json::parse(widgetJson)}}));
    // Reads back what went over the wire, which shows that the forced tool choice and the zero
    // temperature survive the provider's own encoding.
    const Json body = preset.requestBody(0);
    EXPECT_EQ(body["tool_choice"], "required");
    EXPECT_EQ(body["temperature"], 0.0);
    EXPECT_EQ(body["messages"].size(), 2U);
}

} // namespace
} // namespace tavrolo::agent
