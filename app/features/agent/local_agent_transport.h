#pragma once

#include "agent_core/llm_provider.h"
#include "features/settings/local_agent_settings.h"
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tavrolo::agent_core {
class LocalConfirmationManager;
class LocalPromptBuilder;
} // namespace tavrolo::agent_core

namespace tavrolo::agent {

/// The context size the cloud relay's models get, whatever the settings say.
inline constexpr int cloudRelayContextSize = 128000;

/// A provider the settings describe but this build cannot make.
class UnsupportedProviderError final : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

/// A new provider for the settings (the key in `apiKey`); the caller owns and disposes it.
/// Throws UnsupportedProviderError for a kind that cannot be built.
[[nodiscard]] std::shared_ptr<agent_core::LLMProvider>
createProviderFromSettings(const settings::LocalAgentSettings &settings,
                           runtime::ServiceRegistry &registry);

/// The settings to build from: the cloud relay with a blank address gets the backend's.
[[nodiscard]] QCoro::Task<settings::LocalAgentSettings>
resolveEffectiveSettings(settings::LocalAgentSettings settings);

/// What the wiring hands the assistant when the provider changes. Without a context size,
/// prompt builder and confirmation manager the assistant keeps its own (the not-ready case).
struct ProviderUpdate
{
    std::shared_ptr<agent_core::LLMProvider> provider;
    std::optional<int> contextSize;
    std::shared_ptr<agent_core::LocalPromptBuilder> promptBuilder;
    std::shared_ptr<agent_core::LocalConfirmationManager> confirmationManager;
};

using ProviderSink = std::function<void(const ProviderUpdate &)>;

/// Where the wiring reads what it needs besides the settings.
struct TransportSources
{
    /// The signed-in account's token; the registered sign-in state's when unset.
    std::function<QCoro::Task<std::optional<QString>>()> signInToken;
};

/// Forwards the agent core's log lines into the application log at their own levels.
void bridgeAgentCoreLogging();

/// Keeps the assistant on the provider the settings describe for as long as the registered
/// settings notifier lives: builds the first one on a later turn of the event loop, then again
/// after each settings change that changes what the provider is built from, one change after
/// another. Publishes it in the LocalAgentProviderHolder registered at set-up and disposes the one
/// it replaced. Without a settings notifier nothing is wired.
void setupLocalAgentTransport(ProviderSink sink,
                              runtime::ServiceRegistry &registry,
                              TransportSources sources = {});

} // namespace tavrolo::agent
