#pragma once

#include "agent_core/llm_provider.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>

namespace tavrolo::authentication {
class AuthRepository;
}

namespace tavrolo::agent {

/// The wire the cloud relay is spoken in, chosen by the model name.
enum class TavroloBackendFormat { openAI, anthropic };

/// "openAI", "anthropic"
[[nodiscard]] QString formatName(TavroloBackendFormat format);
/// "TavroloBackendFormat.openAI", ...
[[nodiscard]] QString toString(TavroloBackendFormat format);
/// The Anthropic wire for a model named "anthropic:…" (exactly so, lower case); else OpenAI.
[[nodiscard]] TavroloBackendFormat tavroloFormatFromModel(const QString &model);

struct TavroloBackendConfig
{
    /// The relay's address; the backend's when the settings leave it blank.
    QString baseUrl;
    /// Sent unchanged, an "anthropic:" prefix included.
    QString model;
    TavroloBackendFormat format = TavroloBackendFormat::openAI;
    std::chrono::milliseconds timeout{std::chrono::seconds(120)};
};

/// The cloud AI relay of the backend, reached with the signed-in account instead of an API
/// key. Every operation goes to an inner OpenAI-compatible or Anthropic provider whose client
/// adds the account's token and the accepted disclosure version, and which clears a consent the
/// relay refuses with 428. The token goes only to the backend's own origin: a relay address
/// elsewhere is sent no token.
class TavroloBackendProvider final : public agent_core::LLMProvider
{
public:
    /// backendOrigin: where the account's token may go (the production backend when empty).
    TavroloBackendProvider(TavroloBackendConfig config,
                           std::shared_ptr<authentication::AuthRepository> authRepository,
                           QUrl backendOrigin = {});
    ~TavroloBackendProvider() override;

    [[nodiscard]] const TavroloBackendConfig &config() const { return m_config; }

    [[nodiscard]] QString providerId() const override;
    QCoro::AsyncGenerator<agent_core::LLMStreamEvent>
    chatCompletion(std::vector<agent_core::LLMMessage> messages,
                   agent_core::LLMCompletionOptions options,
                   std::optional<std::vector<agent_core::LLMToolDefinition>> tools) override;
    QCoro::Task<agent_core::LLMMessage>
    complete(std::vector<agent_core::LLMMessage> messages,
             agent_core::LLMCompletionOptions options,
             std::optional<std::vector<agent_core::LLMToolDefinition>> tools) override;
    void cancel() override;
    void dispose() override;

private:
    TavroloBackendConfig m_config;
    std::unique_ptr<agent_core::LLMProvider> m_delegate;
};

} // namespace tavrolo::agent
