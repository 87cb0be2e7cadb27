#pragma once

#include "http/http_types.h"
#include "local_agent_core/llm_provider.h"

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
    std::chrono::milliseconds timeout{std::chrono::seconds(120)};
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
    /// Replaces the active stream; HTTP failures arrive as the client's own (http::HttpException).
    QCoro::AsyncGenerator<agent_core::LLMStreamEvent>
    chatCompletion(std::vector<agent_core::LLMMessage> messages,
                   agent_core::LLMCompletionOptions options,
                   std::optional<std::vector<agent_core::LLMToolDefinition>> tools) override;
    /// One request without streaming.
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
                                       std::shared_ptr<ActiveSlot> slot);
    [[nodiscard]] const char *refusal() const;

    AnthropicConfig m_config;
    std::shared_ptr<http::HttpClient> m_client;
    std::shared_ptr<ActiveSlot> m_slot;
};

} // namespace tavrolo::agent_llm
