/*
 * Checks how the OpenAI, LM Studio and Ollama clients find, filter and sort the models a server
 * offers, and what they say when that fails. A local fake server hands out scripted responses and
 * records the requests, so a response has to be queued before the listing that consumes it.
 * Successful listings are flattened to "id=displayName" texts and failures to their message, which
 * lets the tests compare plain strings.
 */
#include "features/agent/model_discovery.h"

#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/texts_of.h"

#include <gtest/gtest.h>

namespace tavrolo::agent {
namespace {

using tavrolo::testing::awaitTask;
using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::ScriptedResponse;

/// The failure text of a listing, or "listed" when it succeeded.
template<typename Api>
QString failureOf(const Api &api, const QString &key, const QString &baseUrl)
{
    // The two failure types word themselves differently: the API exception goes through
    // toString(), the format error through what(). An exception of another type escapes and fails
    // the test.
    try {
        awaitTask(api.listModels(key, baseUrl));
        return QStringLiteral("listed");
    } catch (const LocalServerApiException &e) {
        return e.toString();
    } catch (const ModelDiscoveryFormatError &e) {
        return QString::fromUtf8(e.what());
    }
}

QStringList namesOf(const std::vector<LmStudioModel> &models)
{
    return tavrolo::testing::textsOf(models, [](const LmStudioModel &model) -> QString {
        return model.id + u'=' + model.displayName;
    });
}

// Covers how a typed base URL is tidied: outer spaces and a trailing slash go, a "/v1" already
// there is not doubled, and a query such as "?x=1" stays behind the path. LM Studio's list is
// under "/api/v1", so "/v1" is replaced there.
TEST(ModelDiscoveryTest, EachKindFindsItsListUnderItsOwnPath)
{
    struct Case
    {
        // A reference, so the three API objects are declared ahead of the table and outlive it.
        const ModelDiscoveryApi &api;
        const char *baseUrl;
        const char *expected;
    };

    const OpenAiApi openAi;
    const LmStudioApi lmStudio;
    const OllamaApi ollama;
    const Case cases[] = {
        {openAi, " https://api.openai.com ", "https://api.openai.com/v1/models"},
        {openAi, "https://h/openai/v1/", "https://h/openai/v1/models"},
        {ollama, "http://127.0.0.1:11434/?x=1", "http://127.0.0.1:11434/v1/models?x=1"},
        {lmStudio, "http://127.0.0.1:1234/v1", "http://127.0.0.1:1234/api/v1/models"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.api.modelsUri(QString::fromLatin1(c.baseUrl)).toString(),
                  QString::fromLatin1(c.expected))
            << c.baseUrl;
}

// Each listing has its own filter. From OpenAI's answer just gpt-4o and o3-mini remain, while LM
// Studio drops the entry typed "embedding" but keeps those without a type, using the key where the
// display name is empty.
TEST(ModelDiscoveryTest, EachKindKeepsItsModelsAndSortsThemByDisplayName)
{
    FakeHttpServer server;
    const QString base = server.baseUrl().toString(QUrl::StripTrailingSlash);
    server.enqueue(ScriptedResponse::json(
        200,
        R"({"data":[{"id":"gpt-4o"},{"id":"text-embedding-3-small"},{"id":"dall-e-3"},)"
        R"({"id":"o3-mini"},{"id":"o1"},"loose",{"id":""}]})"));
    EXPECT_EQ(namesOf(awaitTask(OpenAiApi().listModels(QStringLiteral(" sk "), base))),
              (QStringList{QStringLiteral("gpt-4o=gpt-4o"), QStringLiteral("o3-mini=o3-mini")}));
    // The key was passed as " sk ", so it is trimmed before it goes into the header.
    EXPECT_EQ(server.requests().back().header("Authorization"), QByteArray("Bearer sk"));

    server.enqueue(ScriptedResponse::json(
        200,
        R"({"models":[{"key":"alpha","display_name":"alpha"},{"key":"emb","type":"embedding"},)"
        R"({"key":"z","display_name":"Zeta","type":"llm"},{"key":"plain","display_name":""}]})"));
    // "Zeta" comes before "alpha" because the order is case-sensitive and capitals sort first.
    EXPECT_EQ(namesOf(awaitTask(LmStudioApi().listModels(QString(), base))),
              (QStringList{QStringLiteral("z=Zeta"),
                           QStringLiteral("alpha=alpha"),
                           QStringLiteral("plain=plain")}));
    EXPECT_FALSE(server.requests().back().hasHeader("Authorization"));
    EXPECT_EQ(server.requests().back().path(), QStringLiteral("/api/v1/models"));

    server.enqueue(ScriptedResponse::json(200, R"({"data":[{"id":"qwen3"},{"id":"Llama"}]})"));
    EXPECT_EQ(namesOf(awaitTask(OllamaApi().listModels(QString(), base))),
              (QStringList{QStringLiteral("Llama=Llama"), QStringLiteral("qwen3=qwen3")}));
}

TEST(ModelDiscoveryTest, FailuresNameTheServerAndTheRequestWithoutUserInfo)
{
    FakeHttpServer server;
    const QUrl base = server.baseUrl();
    const QString plain = base.toString(QUrl::StripTrailingSlash);
    QUrl withUser = base;
    withUser.setUserInfo(QStringLiteral("me:hunter2"));
    const QString models = plain + QStringLiteral("/api/v1/models");

    // An address without an http scheme is refused before anything is sent, as the empty request
    // list confirms.
    EXPECT_EQ(failureOf(OllamaApi(), QString(), QStringLiteral("localhost:11434")),
              QStringLiteral("Enter a valid Ollama base URL."));
    EXPECT_TRUE(server.requests().empty());

    server.enqueue(ScriptedResponse::json(500, "{}"));
    // The base URL carries "me:hunter2", yet the message must show the address without it.
    EXPECT_EQ(failureOf(LmStudioApi(), QString(), withUser.toString()),
              QStringLiteral("LM Studio returned HTTP 500. Request: ") + models);
    server.enqueue(ScriptedResponse::json(401, "{}"));
    EXPECT_EQ(failureOf(OpenAiApi(), QString(), plain),
              QStringLiteral("Invalid API key. Request: ") + plain + QStringLiteral("/v1/models"));
    // With an empty key the OpenAI client still sends the header, unlike LM Studio in the test
    // above.
    EXPECT_EQ(server.requests().back().header("Authorization"), QByteArray("Bearer"));
    // The status is fine but "data" is a map instead of a list, so this ends as a format error,
    // whose text has no request address.
    server.enqueue(ScriptedResponse::json(200, R"({"data":{}})"));
    EXPECT_EQ(failureOf(OllamaApi(), QString(), plain),
              QStringLiteral("Ollama returned an invalid models response."));
    const std::size_t sent = server.requests().size();

    // A key never crosses a network in the clear.
    EXPECT_EQ(failureOf(OpenAiApi(), QStringLiteral("sk"), QStringLiteral("http://example.com")),
              QStringLiteral("API keys are only sent over https or to this computer Request: "
                             "http://example.com/v1/models"));
    // An unchanged count shows that the refusal came before any request, not from a failed one.
    EXPECT_EQ(server.requests().size(), sent);

    QUrl closed = base;
    server.closeConnections();
    // Nothing is expected to listen on port 1, so the connection itself fails and no HTTP status
    // is involved.
    closed.setPort(1);
    EXPECT_EQ(failureOf(LmStudioApi(), QString(), closed.toString()),
              QStringLiteral("Could not connect to LM Studio. Request: ")
                  + closed.toString(QUrl::StripTrailingSlash) + QStringLiteral("/api/v1/models"));
}

} // namespace
} // namespace tavrolo::agent
