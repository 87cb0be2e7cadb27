#pragma once

#include "agent_core/llm_provider.h"
#include "features/agent/llm/answer_limits.h"
#include "features/agent/llm/llm_http_exception.h"

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace tavrolo::http {
class HttpCancelToken;
class HttpClient;
} // namespace tavrolo::http

namespace tavrolo::agent_llm {

struct OpenAICompatibleConfig
{
    std::optional<QString> apiKey;
    /// As configured: a server root, or a root followed by "/v1".
    QString baseUrl;
    QString model;
    /// The connect time-out and the longest silence of the server.
    std::chrono::milliseconds timeout{std::chrono::seconds(120)};
    /// A server the user configured, unless the relay builds the provider.
    LLMServerRole serverRole = LLMServerRole::ownServer;
    AnswerLimits answerLimits{};

    /// The base URL trimmed, one trailing "/" dropped, and "/v1" added to a bare server root;
    /// none when it is not a URL.
    [[nodiscard]] std::optional<QString> normalizedBaseUrl() const;
};

/// Whether the model takes its limit as "max_completion_tokens" and no temperature.
[[nodiscard]] bool isOpenAiReasoningModel(const QString &model);

/// The streamed chat-completions request body.
[[nodiscard]] nlohmann::ordered_json
openAiRequestBody(const QString &model,
                  const std::vector<agent_core::LLMMessage> &messages,
                  const std::optional<std::vector<agent_core::LLMToolDefinition>> &tools,
                  const agent_core::LLMCompletionOptions &options);

/// Any server that offers the OpenAI chat-completions API (OpenAI, LM Studio, Ollama, ...).
class OpenAICompatibleProvider final : public agent_core::LLMProvider
{
public:
    /// Without a client, one is made for the normalised base URL, with the key as bearer token.
    explicit OpenAICompatibleProvider(OpenAICompatibleConfig config,
                                      std::shared_ptr<http::HttpClient> client = nullptr);
    ~OpenAICompatibleProvider() override;

    [[nodiscard]] const OpenAICompatibleConfig &config() const { return m_config; }

    [[nodiscard]] QString providerId() const override;
    QCoro::AsyncGenerator<agent_core::LLMStreamEvent>
    chatCompletion(std::vector<agent_core::LLMMessage> messages,
                   agent_core::LLMCompletionOptions options,
                   std::optional<std::vector<agent_core::LLMToolDefinition>> tools) override;
    QCoro::Task<agent_core::LLMMessage>
    complete(std::vector<agent_core::LLMMessage> messages,
             agent_core::LLMCompletionOptions options,
             std::optional<std::vector<agent_core::LLMToolDefinition>> tools) override;
    /// Cancels the latest request only.
    void cancel() override;
    /// Closes the client; the provider is unusable afterwards.
    void dispose() override;

private:
    OpenAICompatibleConfig m_config;
    std::optional<QString> m_normalizedBaseUrl;
    std::shared_ptr<http::HttpClient> m_client;
    std::shared_ptr<http::HttpCancelToken> m_currentToken;
};

/// The assistant message a provider's stream adds up to; throws the error the stream reported.
QCoro::Task<agent_core::LLMMessage>
collectAssistantMessage(QCoro::AsyncGenerator<agent_core::LLMStreamEvent> stream);

} // namespace tavrolo::agent_llm
