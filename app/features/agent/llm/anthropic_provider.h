#pragma once

#include "agent_core/llm_provider.h"
#include "features/agent/llm/answer_limits.h"
#include "features/agent/llm/llm_http_exception.h"
#include "http/http_types.h"

#include <QString>

#include <chrono>
#include <memory>

namespace tavrolo::http {
class HttpClient;
}

namespace tavrolo::agent_llm {

struct AnthropicConfig
{
    QString apiKey;
    /// Sent unchanged (the relay's carries its "anthropic:" prefix).
    QString model;
    /// The client's base URL, used as it is.
    QString baseUrl;
    QString anthropicVersion = QStringLiteral("2023-06-01");
    /// The connect time-out and the longest silence of the server.
    std::chrono::milliseconds timeout{std::chrono::seconds(120)};
    /// A server the user configured, unless the relay builds the provider.
    LLMServerRole serverRole = LLMServerRole::ownServer;
    AnswerLimits answerLimits{};
};

/// The system texts joined by a blank line (none when there are none) and the other messages.
struct AnthropicConversation
{
    std::optional<QString> system;
    std::vector<agent_core::LLMMessage> messages;
};

[[nodiscard]] AnthropicConversation
splitAnthropicConversation(const std::vector<agent_core::LLMMessage> &messages);

/// The messages request body; streamed, it also asks for the stream and names the tool choice.
[[nodiscard]] nlohmann::ordered_json
anthropicRequestBody(const QString &model,
                     const std::vector<agent_core::LLMMessage> &messages,
                     const std::optional<std::vector<agent_core::LLMToolDefinition>> &tools,
                     const agent_core::LLMCompletionOptions &options,
                     bool streamed);

/// The assistant message of a whole (not streamed) answer; throws when it has no content list.
[[nodiscard]] agent_core::LLMMessage anthropicReply(const nlohmann::ordered_json &answer);

/// The Anthropic messages API, with the user's key or inside the cloud relay.
class AnthropicProvider final : public agent_core::LLMProvider
{
public:
    explicit AnthropicProvider(AnthropicConfig config,
                               std::shared_ptr<http::HttpClient> client = nullptr);
    ~AnthropicProvider() override;

    [[nodiscard]] QString providerId() const override;
    /// Replaces the active stream. A refused or failed request ends it in an LLMHttpException
    /// with the status and the server's own words, as an answer that stops early does.
    QCoro::AsyncGenerator<agent_core::LLMStreamEvent>
    chatCompletion(std::vector<agent_core::LLMMessage> messages,
                   agent_core::LLMCompletionOptions options,
                   std::optional<std::vector<agent_core::LLMToolDefinition>> tools) override;
    /// One request without streaming; a refused request throws an LLMHttpException.
    QCoro::Task<agent_core::LLMMessage>
    complete(std::vector<agent_core::LLMMessage> messages,
             agent_core::LLMCompletionOptions options,
             std::optional<std::vector<agent_core::LLMToolDefinition>> tools) override;
    /// Ends the active stream at once, without a further event, and aborts its request.
    void cancel() override;
    /// Lets go of the client; later completions fail.
    void dispose() override;

private:
    struct Active;
    struct ActiveSlot;

    static QCoro::Task<void> runStream(std::shared_ptr<http::HttpClient> client,
                                       http::HttpRequest request,
                                       QString model,
                                       std::shared_ptr<Active> mine,
                                       std::shared_ptr<ActiveSlot> slot,
                                       LLMFailureContext context,
                                       AnswerLimits limits);
    [[nodiscard]] const char *refusal() const;
    [[nodiscard]] LLMFailureContext failureContext() const;

    AnthropicConfig m_config;
    std::shared_ptr<http::HttpClient> m_client;
    std::shared_ptr<ActiveSlot> m_slot;
};

} // namespace tavrolo::agent_llm
