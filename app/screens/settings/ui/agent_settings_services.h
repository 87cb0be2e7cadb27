#pragma once

#include "features/agent/local_model_catalogue.h"
#include "features/agent/local_model_store.h"
#include "features/settings/local_agent_settings.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::agent_core {
class LLMProvider;
}

namespace tavrolo::common {
class NavigationContext;
}

namespace tavrolo::http {
class HttpCancelToken;
}

namespace tavrolo::platform {
class FilePicker;
class SecureStore;
} // namespace tavrolo::platform

namespace tavrolo::settings {
class SettingsNotifier;
}

namespace tavrolo::settings_ui {

/// What the on-device model card asks of the downloaded model files.
class BundledModelFiles
{
public:
    virtual ~BundledModelFiles() = default;

    /// Whether the file is present and intact.
    virtual QCoro::Task<bool> isDownloaded(agent::BundledModel model) = 0;
    /// Throws agent::ModelDownloadCancelled, agent::ModelDownloadCorrupted or any other error.
    virtual QCoro::Task<void> download(agent::BundledModel model,
                                       std::shared_ptr<http::HttpCancelToken> cancel,
                                       agent::LocalModelStore::ProgressFn onProgress) = 0;
    virtual void deleteModel(const agent::BundledModel &model) = 0;
};

/// The model store's files; none without a store.
[[nodiscard]] std::shared_ptr<BundledModelFiles>
bundledModelFilesOf(std::shared_ptr<agent::LocalModelStore> store);

/// A new provider for the settings (the key in `apiKey`); the caller disposes it.
using TestProviderFactory = std::function<QCoro::Task<std::shared_ptr<agent_core::LLMProvider>>(
    settings::LocalAgentSettings)>;

/// Everything the AI provider settings work with besides their own state.
struct AgentSettingsServices
{
    std::shared_ptr<settings::SettingsNotifier> settingsState{};
    std::shared_ptr<platform::SecureStore> secureStore{};
    /// The relay the cloud tab saves.
    QString cloudBaseUrl{};
    std::function<std::shared_ptr<common::NavigationContext>()> navigationContext{};
    /// None: the on-device operations say that the model files cannot be reached.
    std::shared_ptr<BundledModelFiles> modelFiles{};
    /// None: the test says that no provider can be built.
    TestProviderFactory createProvider{};
    /// The signed-in account's token, none when signed out.
    std::function<std::optional<QString>()> accountToken{};
    /// None: the process clock.
    std::shared_ptr<runtime::Clock> clock{};
    /// None: the platform's file picker at the time of the pick.
    std::shared_ptr<platform::FilePicker> filePicker{};
};

/// The services of the running application: the registered ones, the provider the agent would
/// run on and the signed-in account's token.
[[nodiscard]] AgentSettingsServices agentSettingsServicesFrom(runtime::ServiceRegistry &registry);

} // namespace tavrolo::settings_ui
