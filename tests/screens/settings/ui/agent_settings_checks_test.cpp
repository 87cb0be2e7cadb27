// Model discovery and the connection test of the AI provider settings, against scripted servers
// on 127.0.0.1 standing in for Ollama, LM Studio, OpenAI and Anthropic.
#include "agent_settings_fixture.h"
#include "screens/settings/ui/agent_settings_controller.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/llm_preset.h"
#include "support/scripted_llm_provider.h"

#include <gtest/gtest.h>

namespace tavrolo::settings_ui {
namespace {

using namespace agent_settings_testing;
using tavrolo::testing::awaitTask;
using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::LlmPreset;
using tavrolo::testing::ScriptedResponse;
using Tab = AgentSettingsController::Tab;

// The settings most cases start from. A model is already filled in, so a test about an empty model
// field has to clear it first.
LocalAgentSettings apiSection()
{
    LocalAgentSettings section;
    section.enabled = true;
    section.provider = LocalAgentProviderType::openAICompatible;
    section.baseUrl = "http://localhost:11434";
    section.model = "llama3.2";
    return section;
}

/// The controller on the API provider tab with `presetId`'s fields pointed at `baseUrl`.
void choose(Fixture &fixture, const QString &presetId, const QString &baseUrl)
{
    // The order matters: the controller is initialised first, then the preset is chosen, and the
    // address comes last so that it stands over whatever the preset puts in that field.
    awaitTask(fixture.controller->init());
    fixture.controller->onPresetChanged(byokPresetById(presetId));
    fixture.controller->baseUrlText.set(baseUrl);
}

TEST(AgentSettingsDiscovery, FillsAnEmptyModelFieldWithTheFirstModelAndKeepsAFilledOne)
{
    FakeHttpServer server;
    // Three entries, listed out of alphabetical order, one of them with a blank id.
    const QString models = R"({"data":[{"id":"qwen3"},{"id":"llama3.2"},{"id":" "}]})";
    Fixture fixture(apiSection());
    choose(fixture, "ollama", server.baseUrl().toString());
    fixture.controller->modelText.set("");

    server.enqueue(ScriptedResponse::json(200, models.toUtf8()));
    awaitTask(fixture.controller->refreshLocalServerModels());
    ASSERT_EQ(server.requests().size(), 1U);
    EXPECT_EQ(server.requests()[0].path(), "/v1/models");
    // The blank id is dropped and the rest are sorted, so the first model is "llama3.2" although
    // the server named "qwen3" first. That is the one the empty field receives.
    const std::vector<agent::LmStudioModel> found{{"llama3.2", "llama3.2"}, {"qwen3", "qwen3"}};
    EXPECT_EQ(fixture.controller->discoveredModels(), found);
    EXPECT_EQ(fixture.controller->modelText(), "llama3.2");
    EXPECT_FALSE(fixture.controller->discoveryError().has_value());
    EXPECT_FALSE(fixture.controller->isLoadingModels());

    // A model the user typed stays when the list is read again, even though the server does not
    // offer it.
    fixture.controller->modelText.set("mine");
    server.enqueue(ScriptedResponse::json(200, models.toUtf8()));
    awaitTask(fixture.controller->refreshLocalServerModels());
    EXPECT_EQ(fixture.controller->modelText(), "mine");

    // Picking from the list is a choice of the user, so unlike a refresh it does replace the typed
    // model.
    fixture.controller->onDiscoveredModelChanged(found[1]);
    EXPECT_EQ(fixture.controller->modelText(), "qwen3");
    // Another preset forgets what the last server offered.
    fixture.controller->onPresetChanged(byokPresetById(u"lm_studio"));
    EXPECT_TRUE(fixture.controller->discoveredModels().empty());
}

// The user's own address over the OpenAI wire lists every model it serves, under its own path;
// its failures name the model server.
TEST(AgentSettingsDiscovery, ACustomOpenAiAddressListsItsModelsUnderItsOwnPath)
{
    FakeHttpServer server;
    const QString root = server.baseUrl().toString();
    Fixture fixture(apiSection());
    // The address already ends in "/v1", and the request must go to "/v1/models" with that part
    // neither doubled nor lost.
    choose(fixture, "custom", root + "/v1");
    fixture.controller->onProviderTypeChanged(LocalAgentProviderType::openAICompatible);
    fixture.controller->modelText.set("");

    server.enqueue(ScriptedResponse::json(
        200, R"({"object":"list","data":[{"id":"scripted-7b"},{"id":"embed-small"}]})"));
    awaitTask(fixture.controller->refreshLocalServerModels());
    ASSERT_EQ(server.requests().size(), 1U);
    EXPECT_EQ(server.requests()[0].path(), "/v1/models");
    // No key was typed, so the header is left out altogether and not sent empty.
    EXPECT_FALSE(server.requests()[0].hasHeader("Authorization"));
    const std::vector<agent::LmStudioModel> found{{"embed-small", "embed-small"},
                                                  {"scripted-7b", "scripted-7b"}};
    EXPECT_EQ(fixture.controller->discoveredModels(), found);
    EXPECT_EQ(fixture.controller->modelText(), "embed-small");

    server.enqueue(ScriptedResponse::json(500, "{}"));
    awaitTask(fixture.controller->refreshLocalServerModels());
    EXPECT_EQ(fixture.controller->discoveryError(),
              std::optional<QString>("The model server returned HTTP 500. Request: " + root
                                     + "/v1/models"));
    // The two models found before are cleared by the failure, so the list does not show models
    // next to an error.
    EXPECT_TRUE(fixture.controller->discoveredModels().empty());
}

TEST(AgentSettingsDiscovery, FailuresAreShownInTheirOwnWords)
{
    FakeHttpServer server;
    const QString root = server.baseUrl().toString();
    const QString clearTextRoot = "http://0.0.0.0:" + QString::number(server.port());

    struct Case
    {
        // Printed by SCOPED_TRACE, so that a failure inside the loop tells which case it belongs
        // to.
        const char *what;
        QString preset;
        QString baseUrl;
        QString typedKey;
        // Without a value nothing is queued at the server, which fits the cases that must not send
        // a request.
        std::optional<ScriptedResponse> answer;
        QString error;
        // Whether a request has to reach the server. The error text alone would not show that a
        // refused key stayed at home.
        bool sent;
    };

    // The expected addresses also fix the path for each preset: LM Studio is asked under
    // "/api/v1/models", the others here under "/v1/models".
    const std::vector<Case> cases{
        {"OpenAI without a key asks nothing",
         "openai",
         root,
         "",
         std::nullopt,
         "Enter your OpenAI API key first. Request: " + root + "/v1/models",
         false},
        {"an empty list",
         "ollama",
         root,
         "",
         ScriptedResponse::json(200, R"({"data":[]})"),
         "No language models found.",
         true},
        {"a server error",
         "lm_studio",
         root,
         "",
         ScriptedResponse::json(500, "{}"),
         "LM Studio returned HTTP 500. Request: " + root + "/api/v1/models",
         true},
        {"an answer of the wrong shape",
         "ollama",
         root,
         "",
         ScriptedResponse::json(200, R"({"data":{}})"),
         "Could not load models from Ollama.",
         true},
        // 0.0.0.0 is no loopback name but reaches this server: a key sent would arrive.
        {"a key never goes over plain http to another address",
         "ollama",
         clearTextRoot,
         "sk-secret",
         std::nullopt,
         "API keys are only sent over https or to this computer Request: " + clearTextRoot
             + "/v1/models",
         false},
        {"without a key any address is asked",
         "ollama",
         clearTextRoot,
         "",
         ScriptedResponse::json(200, R"({"data":[]})"),
         "No language models found.",
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new controller for every case, so that no error or model list is carried over from the
        // one before.
        Fixture fixture(apiSection());
        choose(fixture, c.preset, c.baseUrl);
        fixture.controller->apiKeyText.set(c.typedKey);
        // The server is shared by all cases and keeps its earlier requests, so a new one shows
        // only as growth over this count.
        const std::size_t before = server.requests().size();
        if (c.answer) {
            server.enqueue(*c.answer);
        }
        awaitTask(fixture.controller->refreshLocalServerModels());
        EXPECT_EQ(fixture.controller->discoveryError(), std::optional<QString>(c.error));
        EXPECT_TRUE(fixture.controller->discoveredModels().empty());
        EXPECT_EQ(server.requests().size() > before, c.sent);
        EXPECT_FALSE(fixture.controller->isLoadingModels());
    }
}

TEST(AgentSettingsConnectionTest, AsksTheChosenServerForOneShortAnswerOnEitherWire)
{
    FakeHttpServer server;
    LlmPreset llm(server);
    const QString root = llm.rootUrl();

    // LM Studio: discovery first, then the completion, both with the typed key.
    Fixture lmStudio(apiSection());
    choose(lmStudio, "lm_studio", root);
    lmStudio.controller->apiKeyText.set("lm-key");
    // Replies are queued in the order the requests will come: the model list first, then the
    // streamed completion.
    server.enqueue(ScriptedResponse::json(200, R"({"models":[{"key":"qwen","type":"llm"}]})"));
    llm.enqueueStream(tavrolo::testing::OpenAiStreamBuilder().text("OK").done().bytes());
    awaitTask(lmStudio.controller->testConnection());
    EXPECT_EQ(lmStudio.controller->testResult(),
              std::optional<QString>("Model responded successfully"));
    EXPECT_TRUE(lmStudio.snackbars->shown.contains(
        "success|Connection Test: The selected model responded successfully."));
    ASSERT_EQ(server.requests().size(), 2U);
    EXPECT_EQ(server.requests()[0].path(), "/api/v1/models");
    EXPECT_EQ(server.requests()[1].header("Authorization"), QByteArray("Bearer lm-key"));
    // Request 0 was the discovery, so the completion is number 1.
    const auto body = llm.requestBody(1);
    // The tested model is the one discovery has just found and not the "llama3.2" from the
    // starting settings.
    EXPECT_EQ(body["model"], "qwen");
    EXPECT_EQ(body["temperature"], 0.0);
    EXPECT_EQ(body["messages"].back()["content"], "Reply with OK.");
    EXPECT_FALSE(lmStudio.controller->isTesting());

    // Anthropic's wire through the custom preset, which asks for no models.
    Fixture anthropic(apiSection());
    choose(anthropic, "custom", root);
    anthropic.controller->onProviderTypeChanged(LocalAgentProviderType::anthropic);
    anthropic.controller->modelText.set("claude-test");
    llm.enqueue(ScriptedResponse::json(
        200, R"({"content":[{"type":"text","text":"OK"}],"stop_reason":"end_turn"})"));
    awaitTask(anthropic.controller->testConnection());
    EXPECT_EQ(anthropic.controller->testResult(),
              std::optional<QString>("Model responded successfully"));
    // The server is still the one from the first half, with two requests on its list. Exactly one
    // more means that this test sent its message without asking for models first.
    ASSERT_EQ(server.requests().size(), 3U);
    EXPECT_EQ(server.requests()[2].path(), "/v1/messages");
    // The reply is capped at a few tokens, since a short "OK" is enough to prove the connection.
    EXPECT_EQ(llm.requestBody(2)["max_tokens"], 4);
}

TEST(AgentSettingsConnectionTest, ATestThatCannotStartSaysWhy)
{
    FakeHttpServer server;
    LlmPreset llm(server);

    Fixture noModel(apiSection());
    choose(noModel, "custom", llm.rootUrl());
    // Spaces alone count as no model. The same reason must appear twice, as the test result and as
    // a message to the user with its own heading.
    noModel.controller->modelText.set("  ");
    awaitTask(noModel.controller->testConnection());
    EXPECT_EQ(noModel.controller->testResult(),
              std::optional<QString>("Error: Bad state: Select or enter a model before testing."));
    EXPECT_TRUE(noModel.snackbars->shown.contains(
        "error|Connection Error: Failed to test connection: Bad state: Select or enter a model "
        "before testing."));

    // Discovery that fails ends the test with its text.
    Fixture noKey(apiSection());
    choose(noKey, "openai", llm.rootUrl());
    // No key was typed for this preset, so discovery stops before sending and the model itself is
    // not tried.
    awaitTask(noKey.controller->testConnection());
    EXPECT_EQ(noKey.controller->testResult(),
              std::optional<QString>("Error: Bad state: Enter your OpenAI API key first. Request: "
                                     + llm.rootUrl() + "/v1/models"));

    // 0.0.0.0 is no loopback name but reaches this server: a key sent would arrive.
    Fixture clearText(apiSection());
    choose(clearText, "custom", "http://0.0.0.0:" + QString::number(server.port()));
    clearText.controller->apiKeyText.set("sk-secret");
    // With a model filled in, the test gets past the missing-model check, and the refusal comes
    // from the key and the address.
    clearText.controller->modelText.set("gpt-4o");
    awaitTask(clearText.controller->testConnection());
    EXPECT_EQ(
        clearText.controller->testResult(),
        std::optional<QString>("Error: API keys are only sent over https or to this computer"));
    // One check for all three attempts: none of them may have sent anything, neither a model
    // request nor a completion.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(clearText.controller->isTesting());
}

TEST(AgentSettingsConnectionTest, TheCloudTabTestsTheAutoModelWithTheAccountsToken)
{
    // Runs once signed in and once signed out; the second round shows that a missing token does
    // not keep the test from starting.
    for (const std::optional<QString> &token :
         {std::optional<QString>("account-token"), std::optional<QString>()}) {
        SCOPED_TRACE(token.value_or("signed out").toStdString());
        Fixture fixture(cloudSection());
        // The token and the scripted provider are put in place before init(), so the controller
        // meets them from its first step.
        fixture.accountToken = token;
        fixture.scripted = std::make_shared<tavrolo::testing::ScriptedLlmProvider>(
            std::vector<tavrolo::testing::ScriptedLlmProvider::Reply>{
                tavrolo::testing::ScriptedLlmProvider::text({"OK"})});
        awaitTask(fixture.controller->init());
        ASSERT_TRUE(fixture.controller->isCloudTab());
        awaitTask(fixture.controller->testConnection());
        // builtWith collects the settings a provider was made from, and one connection test must
        // make exactly one provider.
        ASSERT_EQ(fixture.builtWith.size(), 1U);
        const LocalAgentSettings &built = fixture.builtWith[0];
        EXPECT_EQ(built.provider, LocalAgentProviderType::tavroloBackend);
        EXPECT_EQ(built.model, "auto");
        EXPECT_EQ(built.baseUrl, cloudUrl);
        // When signed out the key is empty; no leftover key from elsewhere may take its place.
        EXPECT_EQ(built.apiKey, token.value_or(QString()));
        // The settings for the test carry neither the enabled flag nor the saved providers, so
        // they are not simply a copy of a stored section.
        EXPECT_FALSE(built.enabled);
        EXPECT_TRUE(built.savedApiProviders.empty());
        EXPECT_EQ(fixture.controller->testResult(),
                  std::optional<QString>("Model responded successfully"));
    }
}

TEST(AgentSettingsConnectionTest, NoAnswerWithinThirtySecondsOnTheClockIsAnError)
{
    FakeHttpServer server;
    ScriptedResponse silent;
    // The server takes the request and leaves it without an answer, so only the time limit can end
    // the test.
    silent.hang = true;
    server.setHandler([silent](const auto &) { return silent; });
    Fixture fixture(apiSection());
    choose(fixture, "custom", server.baseUrl().toString());
    fixture.controller->modelText.set("slow-model");

    std::exception_ptr error;
    bool done = false;
    // Started without blocking: awaitTask would wait for the end here, while the clock only moves
    // when this test moves it. The outcome arrives in error and done.
    auto testing =
        tavrolo::testing::detail::capture(fixture.controller->testConnection(), error, done);
    // The clock may only move once the request has arrived. Time that passed before the limit was
    // running would not count towards it, and the test would hang short of the thirty seconds.
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(fixture.controller->isTesting());
    fixture.clock->advance(std::chrono::seconds(29));
    // Gives a timer that is already due the chance to run, so that done being false after 29
    // seconds really means the limit was not reached.
    QCoreApplication::processEvents();
    EXPECT_FALSE(done);
    // 29 + 1 makes the thirty seconds of the fixture's clock. The five seconds on the next line
    // are the limit for spinUntil and have nothing to do with the model's time.
    fixture.clock->advance(std::chrono::seconds(1));
    tavrolo::testing::detail::spinUntil(done, std::chrono::seconds(5));
    // Running out of time is reported as a test result the user can read, not as an exception that
    // leaves the coroutine.
    ASSERT_FALSE(error);
    EXPECT_EQ(fixture.controller->testResult(),
              std::optional<QString>("Error: The model did not answer within 30 seconds."));
    EXPECT_FALSE(fixture.controller->isTesting());
}

} // namespace
} // namespace tavrolo::settings_ui
