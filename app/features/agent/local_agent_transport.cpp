/*
 * Keeps the assistant's provider in step with the settings. A settings change, or a first turn of
 * the event loop, queues a step that reads the key and compares a fingerprint with the last one
 * applied. On a difference it builds a provider, hands it to the sink and the holder, and disposes
 * the one before. The steps share one Wiring and run one after another through its queue, so two
 * of them do not change that state across each other's suspensions. A step that fails is logged
 * and the wiring goes on.
 */
#include "features/agent/local_agent_transport.h"

#include "agent_core/agent_config_service.h"
#include "agent_core/agent_log.h"
#include "agent_core/confirmation_manager.h"
#include "agent_core/prompt/prompt_builder.h"
#include "agent_core/prompt/prompt_config.h"
#include "authentication/auth_notifier.h"
#include "authentication/auth_repository.h"
#include "config/tavrolo_config.h"
#include "core/metric_query/queryable_metric_catalogue.h"
#include "features/agent/llm/anthropic_provider.h"
#include "features/agent/llm/openai_compatible_provider.h"
#include "features/agent/local_agent_provider_holder.h"
#include "features/agent/not_ready_provider.h"
#include "features/agent/store/local_agent_secret_store.h"
#include "features/agent/store/skill_store.h"
#include "features/agent/tavrolo_backend_provider.h"
#include "features/settings/settings_notifier.h"
#include "logging/log_manager.h"
#include "platform/secure_store.h"
#include "runtime/serial_task_queue.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QTimer>
#include <QUrl>

#include <utility>

namespace tavrolo::agent {

namespace {

using settings::LocalAgentProviderType;
using settings::LocalAgentSettings;

/// One wiring's state: the listener and each update step share it.
struct Wiring
{
    ProviderSink sink;
    // Not owned: the registry must outlive the queued steps, which look their services up again
    // each time they run.
    runtime::ServiceRegistry *registry = nullptr;
    TransportSources sources;
    // The holder of this start-up: after a soft restart a wiring left behind never reaches the
    // next start-up's holder.
    std::weak_ptr<LocalAgentProviderHolder> holder;
    // Empty without a registered secure store; reading a key then throws, except for the relay,
    // which needs none from here.
    std::shared_ptr<LocalAgentSecretStore> keys;
    // The provider a later step has to dispose when it replaces it; empty at first and after a
    // kind that cannot run here.
    std::shared_ptr<agent_core::LLMProvider> current;
    // Empty until a step has succeeded, so the first step differs from it and builds.
    std::optional<QString> lastFingerprint;
    runtime::SerialTaskQueue chain;
};

/// Everything the provider is built from, the key included; kept in memory only.
QString configurationFingerprint(const LocalAgentSettings &settings, const QString &key)
{
    nlohmann::ordered_json map = settings.toMap();
    // Left out, so that a change to these two entries alone gives the same text and rebuilds
    // nothing.
    map.erase("lastApiProvider");
    map.erase("savedApiProviders");
    // Erased before it is set again because the map keeps insertion order: the key then lands at
    // the end whether or not toMap wrote one, and equal settings give equal text.
    map.erase("apiKey");
    map["apiKey"] = key.toStdString();
    return QString::fromStdString(map.dump());
}

/// The endpoint as a log line may show it: without any user info.
QString loggableEndpoint(const QString &baseUrl)
{
    QUrl url(baseUrl);
    if (!url.isValid() || url.userInfo().isEmpty())
        return baseUrl;
    // Clears the name and the password together, so "user:pw@host" is logged as "host".
    url.setUserInfo(QString());
    return url.toString();
}

// A missing "localAgent" entry, or one that is no object, gives default settings, so a step has
// something to build from.
LocalAgentSettings readLocalAgent(const settings::SettingsNotifier &notifier)
{
    const nlohmann::ordered_json map = notifier.settings().toMap();
    const auto entry = map.find("localAgent");
    if (entry != map.end() && entry->is_object())
        return LocalAgentSettings::fromMap(*entry);
    return LocalAgentSettings{};
}

/// The key the provider is built with, and what the fingerprint records of it. The relay reads
/// the account's token at each request itself, so for it only whether someone is signed in
/// counts: a token refreshed in the background rebuilds nothing.
struct StepKey
{
    QString key;
    QString fingerprinted;
};

// Takes the wiring by value: a coroutine keeps its own copy of a value across suspensions, while a
// reference could dangle.
QCoro::Task<StepKey> readKey(std::shared_ptr<Wiring> wiring, LocalAgentProviderType kind)
{
    if (kind == LocalAgentProviderType::tavroloBackend) {
        std::optional<QString> token;
        if (wiring->sources.signInToken) {
            auto reading = wiring->sources.signInToken();
            token = co_await std::move(reading);
        } else if (const auto auth = wiring->registry->tryFind<authentication::AuthNotifier>()) {
            auto reading = auth->idToken();
            token = co_await std::move(reading);
        }
        // No source, no token and an empty token all count as signed out.
        const bool signedIn = token && !token->isEmpty();
        co_return StepKey{QString(),
                          signedIn ? QStringLiteral("signed-in") : QStringLiteral("signed-out")};
    }
    if (!wiring->keys)
        throw std::runtime_error("No secure store is registered");
    const auto stored = co_await wiring->keys->readApiKey();
    // A failed read ends the step before anything has changed, so the provider in use stays.
    if (stored.isFailure())
        throw std::runtime_error(stored.errorOrNull()->message.toStdString());
    const QString key = *stored.dataOrNull();
    co_return StepKey{key, key};
}

// Swallows what the holder or a listener throws: the sink already has the new provider, and an
// error passing through here would keep updateTransport from disposing the old one and returning
// the new one to be recorded.
void publish(const Wiring &wiring, std::shared_ptr<agent_core::LLMProvider> provider)
{
    try {
        if (const auto holder = wiring.holder.lock())
            holder->setProvider(std::move(provider));
    } catch (...) {
    }
}

// Fixes the metric names, the config and the custom instructions at the moment of building; the
// skills alone are asked for later.
std::shared_ptr<agent_core::LocalPromptBuilder>
promptBuilderFor(runtime::ServiceRegistry &registry,
                 const std::shared_ptr<const agent_core::AgentConfig> &config,
                 const LocalAgentSettings &settings)
{
    QStringList metricKeys;
    for (const auto &metric : metric_query::kQueryableMetrics().entries())
        metricKeys << metric.variable;
    agent_core::LocalPromptBuilder::Options options;
    if (config)
        options.config = agent_core::promptConfigFrom(*config);
    options.metricKeys = std::move(metricKeys);
    // Asked at every prompt, so the prompt lists the skills enabled at that moment.
    const std::weak_ptr<SkillStore> skills = registry.tryFind<SkillStore>();
    // Holds the store weakly, so the builder does not keep it alive; once the store is gone the
    // answer is nullopt, which differs from an empty list of enabled skills.
    options.skillsProvider = [skills]() -> std::optional<std::vector<AgentSkill>> {
        if (const auto store = skills.lock())
            return store->cachedEnabledSkills();
        return std::nullopt;
    };
    options.customInstructions = settings.customInstructions;
    return std::make_shared<agent_core::LocalPromptBuilder>(std::move(options));
}

/// The new provider handed to the assistant and the holder, or none when the kind cannot run
/// here. Builds the provider before touching anything, so a failure leaves all as it was.
QCoro::Task<std::shared_ptr<agent_core::LLMProvider>>
updateTransport(std::shared_ptr<Wiring> wiring, LocalAgentSettings settings, QString key)
{
    runtime::ServiceRegistry &registry = *wiring->registry;
    // Held here because the old provider stays in place until the new one has been handed out.
    const std::shared_ptr<agent_core::LLMProvider> previous = wiring->current;
    if (!settings::isAgentProviderAvailableInBuild(settings.provider)) {
        wiring->sink(ProviderUpdate{NotReadyProvider::instance(), std::nullopt, nullptr, nullptr});
        // Empties the holder, so the features that make their own requests see that there is no
        // provider to use.
        publish(*wiring, nullptr);
        if (previous)
            previous->dispose();
        // The caller records this null as the current provider, so a later step does not dispose
        // the shared not-ready instance.
        co_return std::shared_ptr<agent_core::LLMProvider>();
    }
    LocalAgentSettings effective = co_await resolveEffectiveSettings(settings);
    // The key read for this step replaces whatever the settings carried; for the relay it is
    // empty.
    effective.apiKey = key;
    auto provider = createProviderFromSettings(effective, registry);
    logging::getLogger().info(QStringLiteral("Activating local agent provider: provider=")
                              + settings::providerTypeName(effective.provider)
                              + QStringLiteral(", endpoint=") + loggableEndpoint(effective.baseUrl)
                              + QStringLiteral(", model=") + effective.model);
    const int contextSize = settings.provider == LocalAgentProviderType::tavroloBackend
                                ? cloudRelayContextSize
                                : static_cast<int>(settings.contextSize);
    std::shared_ptr<const agent_core::AgentConfig> config;
    if (const auto service = registry.tryFind<agent_core::AgentConfigService>())
        config = service->current();
    // The overrides count only for a store that is not loaded yet; a later step finds it loaded
    // and leaves it as it is.
    if (const auto skills = registry.tryFind<SkillStore>(); skills && !skills->isLoaded())
        skills->load(settings.skillEnabledOverrides);
    auto promptBuilder = promptBuilderFor(registry, config, settings);
    // Without a config service the default confirmation rules apply.
    auto confirmations = std::make_shared<agent_core::LocalConfirmationManager>(
        config ? config->confirmationRules : agent_core::AgentConfig::defaults().confirmationRules);
    // The order matters: the assistant and then the holder move to the new provider before the old
    // one is disposed, so neither is left pointing at a disposed one.
    wiring->sink(
        ProviderUpdate{provider, contextSize, std::move(promptBuilder), std::move(confirmations)});
    publish(*wiring, provider);
    if (previous)
        previous->dispose();
    co_return provider;
}

QCoro::Task<void> runStep(std::shared_ptr<Wiring> wiring, LocalAgentSettings settings)
{
    try {
        const StepKey key = co_await readKey(wiring, settings.provider);
        // Taken before the settings are moved into the update below.
        const QString fingerprint = configurationFingerprint(settings, key.fingerprinted);
        // Ends the step for a change that does not concern the provider, so a running provider is
        // not replaced without need.
        if (fingerprint == wiring->lastFingerprint)
            co_return;
        // The fingerprint is recorded after the update has returned. If the update throws, the old
        // value stays, and the next settings change tries again even when it describes the same
        // provider.
        wiring->current = co_await updateTransport(wiring, std::move(settings), key.key);
        wiring->lastFingerprint = fingerprint;
    } catch (...) {
        // Caught inside the step, so its task ends normally; the log is where a failure shows.
        logging::getLogger().error(QStringLiteral("Failed to update local agent transport"),
                                   runtime::errorMessage(std::current_exception()));
    }
}

void appendStep(const std::shared_ptr<Wiring> &wiring, LocalAgentSettings settings)
{
    // Each step waits for the one before it, also when that one failed.
    const auto step = [wiring, settings = std::move(settings)] {
        // The settings are those of the moment the step was queued. They are copied into the
        // coroutine, which then does not depend on this lambda living on.
        return runStep(wiring, settings);
    };
    runtime::fireAndForget(wiring->chain.enqueue(step),
                           QStringLiteral("Local agent transport update"));
}

} // namespace

std::shared_ptr<agent_core::LLMProvider>
createProviderFromSettings(const LocalAgentSettings &settings, runtime::ServiceRegistry &registry)
{
    switch (settings.provider) {
    case LocalAgentProviderType::openAICompatible:
        // An empty key goes in as nullopt, while the Anthropic branch passes it on as it is.
        return std::make_shared<agent_llm::OpenAICompatibleProvider>(
            agent_llm::OpenAICompatibleConfig{
                .apiKey = settings.apiKey.isEmpty() ? std::nullopt
                                                    : std::optional<QString>(settings.apiKey),
                .baseUrl = settings.baseUrl,
                .model = settings.model,
                .timeout = std::chrono::seconds(120)});
    case LocalAgentProviderType::anthropic:
        return std::make_shared<agent_llm::AnthropicProvider>(
            agent_llm::AnthropicConfig{.apiKey = settings.apiKey,
                                       .model = settings.model,
                                       .baseUrl = settings.baseUrl,
                                       .anthropicVersion = QStringLiteral("2023-06-01"),
                                       .timeout = std::chrono::seconds(120)});
    case LocalAgentProviderType::tavroloBackend:
        // Takes no key: the registered AuthRepository goes in instead, or null when there is none.
        return std::make_shared<TavroloBackendProvider>(
            TavroloBackendConfig{.baseUrl = settings.baseUrl,
                                 .model = settings.model,
                                 .format = tavroloFormatFromModel(settings.model),
                                 .timeout = std::chrono::seconds(120)},
            registry.tryFind<authentication::AuthRepository>());
    case LocalAgentProviderType::onDevice:
        // Leads to the throw below, which also catches a value outside the enum.
        break;
    }
    const QString refusal = settings::providerTypeName(settings.provider)
                            + QStringLiteral(" is only available in debug builds.");
    throw UnsupportedProviderError(refusal.toStdString());
}

QCoro::Task<LocalAgentSettings> resolveEffectiveSettings(LocalAgentSettings settings)
{
    // Trimmed for the test alone: an address of blanks counts as missing, while one that is set
    // keeps its exact text.
    if (settings.provider == LocalAgentProviderType::tavroloBackend
        && settings.baseUrl.trimmed().isEmpty())
        settings.baseUrl = config::apiBaseUrl();
    co_return settings;
}

void bridgeAgentCoreLogging()
{
    agent_core::setLocalAgentLogHook([](agent_core::LocalAgentLogLevel level,
                                        const QString &message,
                                        const std::optional<QString> &error,
                                        const std::optional<QString> &stackTrace) {
        // Indexed by the number of the core's level, so the order here must follow that enum:
        // value 2 gives Warning. A level added there needs an entry here, or the index runs past
        // the end.
        static constexpr logging::LogLevel levels[] = {logging::LogLevel::Debug,
                                                       logging::LogLevel::Info,
                                                       logging::LogLevel::Warning,
                                                       logging::LogLevel::Error};
        logging::getLogger().log(levels[static_cast<int>(level)], message, error, stackTrace);
    });
}

void setupLocalAgentTransport(ProviderSink sink,
                              runtime::ServiceRegistry &registry,
                              TransportSources sources)
{
    // Comes before the early return below, so the core's log is forwarded even when no settings
    // notifier is registered.
    bridgeAgentCoreLogging();
    auto wiring = std::make_shared<Wiring>();
    wiring->sink = std::move(sink);
    wiring->registry = &registry;
    wiring->sources = std::move(sources);
    wiring->holder = registry.tryFind<LocalAgentProviderHolder>();
    if (auto secureStore = registry.tryFind<platform::SecureStore>())
        wiring->keys = std::make_shared<LocalAgentSecretStore>(std::move(secureStore));
    try {
        const auto notifier = registry.tryFind<settings::SettingsNotifier>();
        // Returning drops the last owner of the wiring, so nothing of it stays behind.
        if (!notifier)
            return;
        const settings::SettingsNotifier *source = notifier.get();
        // The notifier is sender and context at once: Qt drops the connection, and with it this
        // share of the wiring, when the notifier is destroyed, so the raw pointer is valid
        // whenever the slot runs.
        QObject::connect(source, &settings::SettingsNotifier::changed, source, [wiring, source] {
            appendStep(wiring, readLocalAgent(*source));
        });
        // The first provider comes once the event loop is free: the start-up goes on at once.
        QTimer::singleShot(0, source, [wiring, settings = readLocalAgent(*notifier)] {
            appendStep(wiring, settings);
        });
    } catch (...) {
        // Without the settings the assistant stays on the not-ready provider.
    }
}

} // namespace tavrolo::agent
