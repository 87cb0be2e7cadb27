/*
 * Gathers what the settings form needs from the service registry into one AgentSettingsServices
 * value. Some services are looked up once, when the value is made; the navigation context, the
 * account token and the provider are obtained on each call through lambdas. Those lambdas hold a
 * plain pointer to the registry, so it must outlive the value and every copy of it. The model
 * store is wrapped in an adapter, which lets the form work against the BundledModelFiles
 * interface.
 */
#include "screens/settings/ui/agent_settings_services.h"

#include "authentication/auth_repository.h"
#include "common/navigation_context.h"
#include "config/tavrolo_config.h"
#include "features/agent/local_agent_transport.h"
#include "features/settings/settings_notifier.h"
#include "platform/secure_store.h"
#include "runtime/service_registry.h"

namespace tavrolo::settings_ui {

namespace {

// Forwards to a model store that is never null, since bundledModelFilesOf makes no adapter without
// one.
class StoreFiles final : public BundledModelFiles
{
public:
    explicit StoreFiles(std::shared_ptr<agent::LocalModelStore> store)
        : m_store(std::move(store))
    {}

    QCoro::Task<bool> isDownloaded(agent::BundledModel model) override
    {
        // The coroutine holds its own share: this adapter may be destroyed while the store is
        // still working.
        const auto store = m_store;
        co_return co_await store->isDownloaded(std::move(model));
    }

    QCoro::Task<void> download(agent::BundledModel model,
                               std::shared_ptr<http::HttpCancelToken> cancel,
                               agent::LocalModelStore::ProgressFn onProgress) override
    {
        const auto store = m_store;
        co_await store->download(std::move(model), std::move(cancel), std::move(onProgress));
    }

    void deleteModel(const agent::BundledModel &model) override { m_store->deleteModel(model); }

private:
    std::shared_ptr<agent::LocalModelStore> m_store;
};

// Resolves the settings first and builds the provider from the result, not from the settings
// passed in. They are taken by value because the coroutine outlives the call that starts it.
QCoro::Task<std::shared_ptr<agent_core::LLMProvider>>
registeredProvider(runtime::ServiceRegistry *registry, settings::LocalAgentSettings settings)
{
    const auto effective = co_await agent::resolveEffectiveSettings(std::move(settings));
    co_return agent::createProviderFromSettings(effective, *registry);
}

} // namespace

std::shared_ptr<BundledModelFiles>
bundledModelFilesOf(std::shared_ptr<agent::LocalModelStore> store)
{
    if (!store) {
        return nullptr;
    }
    return std::make_shared<StoreFiles>(std::move(store));
}

AgentSettingsServices agentSettingsServicesFrom(runtime::ServiceRegistry &registry)
{
    runtime::ServiceRegistry *services = &registry;
    return {
        .settingsState = registry.tryFind<settings::SettingsNotifier>(),
        .secureStore = registry.tryFind<platform::SecureStore>(),
        .cloudBaseUrl = config::apiBaseUrl(),
        .navigationContext = [services] { return services->tryFind<common::NavigationContext>(); },
        .modelFiles = bundledModelFilesOf(registry.tryFind<agent::LocalModelStore>()),
        .createProvider =
            [services](settings::LocalAgentSettings settings) {
                return registeredProvider(services, std::move(settings));
            },
        .accountToken = [services]() -> std::optional<QString> {
            // Looked up on each call, so a change of account shows at the next one. No repository
            // reads the same as no token.
            const auto auth = services->tryFind<authentication::AuthRepository>();
            return auth ? auth->getCurrentToken() : std::nullopt;
        },
        .clock = nullptr,
        .filePicker = nullptr,
    };
}

} // namespace tavrolo::settings_ui
