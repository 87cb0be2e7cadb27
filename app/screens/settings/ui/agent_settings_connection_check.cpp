// The controller's checks of the chosen provider: model discovery and the connection test.
#include "agent_core/llm_provider.h"
#include "features/agent/local_agent_transport.h"
#include "features/agent/model_discovery.h"
#include "runtime/clock.h"
#include "runtime/one_shot.h"
#include "runtime/tasks.h"
#include "screens/settings/ui/agent_settings_controller.h"

#include <QPointer>

#include <exception>
#include <stdexcept>

namespace tavrolo::settings_ui {

namespace {

using settings::LocalAgentProviderType;
using settings::LocalAgentSettings;

// completeWithin() repeats this limit as the words "30 seconds" in its error text, so the two have
// to change together.
constexpr std::chrono::seconds connectionTestTimeout{30};

/// A test step that cannot go on; its text reads "Bad state: " and the reason.
class BadState final : public std::runtime_error
{
public:
    explicit BadState(const QString &reason)
        : std::runtime_error(reason.toStdString())
    {}
};

// How the request ended, in the form both racers hand over. The default value means success: no
// error and no time-out. completeInto() fills in only the error and the timer sets only timedOut,
// so the two are not set together.
struct CompletionOutcome
{
    std::exception_ptr error;
    bool timedOut = false;
};

using CompletionShot = runtime::OneShot<CompletionOutcome>;

// Runs the request apart from its caller, so it takes shared pointers by value and its own frame
// keeps the provider and both shots alive. Whatever complete() throws is stored in the outcome,
// because an exception leaving here would skip the two set() calls and leave completeWithin()
// waiting.
QCoro::Task<void> completeInto(std::shared_ptr<agent_core::LLMProvider> provider,
                               std::shared_ptr<CompletionShot> answered,
                               std::shared_ptr<CompletionShot> ended)
{
    CompletionOutcome outcome;
    try {
        agent_core::LLMMessage ask;
        ask.role = agent_core::LLMRole::user;
        ask.content = QStringLiteral("Reply with OK.");
        agent_core::LLMCompletionOptions options;
        options.temperature = 0.0;
        // The reply itself is not looked at: a completion that ends without throwing counts as
        // success, so a few tokens are enough.
        options.maxTokens = 4;
        options.toolChoice = agent_core::LLMToolChoice::automatic;
        std::vector<agent_core::LLMMessage> messages{ask};
        co_await provider->complete(std::move(messages), std::move(options), std::nullopt);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    // The timer may already have settled the first shot. The second is set nowhere else, so
    // waiting on it means waiting for the request itself to be over.
    answered->set(outcome);
    ended->set(outcome);
}

/// One completion, or an error when none arrives within the time-out on the clock.
QCoro::Task<void> completeWithin(std::shared_ptr<agent_core::LLMProvider> provider,
                                 std::shared_ptr<runtime::Clock> clock)
{
    // Two shots are needed because the timer and the request race for the first one. After a
    // time-out that shot no longer tells whether the request is still running; the second one
    // does.
    auto shot = std::make_shared<CompletionShot>();
    auto ended = std::make_shared<CompletionShot>();
    CompletionShot::timeOutAfter(shot,
                                 std::move(clock),
                                 connectionTestTimeout,
                                 CompletionOutcome{.error = nullptr, .timedOut = true});
    runtime::fireAndForget(completeInto(provider, shot, ended),
                           QStringLiteral("Agent settings connection test"));
    const CompletionOutcome outcome = co_await CompletionShot::wait(shot);
    if (outcome.timedOut) {
        // The request ends before its provider is disposed, so nothing is left waiting on it.
        provider->cancel();
        co_await CompletionShot::wait(ended);
        throw std::runtime_error("The model did not answer within 30 seconds.");
    }
    // The request failed in a separate task, so its exception is carried over in the outcome and
    // thrown again here, where the awaiting caller can catch it.
    if (outcome.error) {
        std::rethrow_exception(outcome.error);
    }
}

/// The failure's text as the test result shows it.
QString testFailureText(const std::exception_ptr &error)
{
    // Throwing the stored exception again is what allows sorting by type. BadState("No language
    // models found.") gives "Bad state: No language models found.", while the time-out, a plain
    // runtime_error, falls through to the last branch.
    try {
        std::rethrow_exception(error);
    } catch (const BadState &state) {
        return QStringLiteral("Bad state: ") + QString::fromStdString(state.what());
    } catch (const agent::UnsupportedProviderError &unsupported) {
        return QStringLiteral("Unsupported operation: ")
               + QString::fromStdString(unsupported.what());
    } catch (...) {
        return runtime::errorMessage(std::current_exception());
    }
}

// Takes the place of a missing createProvider service. Its null result leads testConnection() to
// the "No provider can be built here" error.
QCoro::Task<std::shared_ptr<agent_core::LLMProvider>> unbuiltProvider(LocalAgentSettings)
{
    co_return std::shared_ptr<agent_core::LLMProvider>();
}

} // namespace

std::shared_ptr<runtime::Clock> AgentSettingsController::clock() const
{
    return m_services.clock ? m_services.clock : runtime::Clock::shared();
}

// Asks the server of the selected preset for its models and publishes either the list or an error
// text. It does not throw for a failed load: callers read discoveryError afterwards, as
// testConnection() does. A call made while a load is running returns at once without waiting for
// that load.
QCoro::Task<void> AgentSettingsController::refreshLocalServerModels()
{
    if (isLoadingModels()) {
        co_return;
    }
    QPointer<AgentSettingsController> self(this);
    isLoadingModels.set(true);
    discoveryError.set(std::nullopt);
    // Preset, key and address are read once, before the wait, so edits made during the request
    // cannot mix into it or into the failure text.
    const ByokPreset preset = selectedPreset();
    const QString key = effectiveApiKey();
    const QString baseUrl = baseUrlText();
    std::vector<agent::LmStudioModel> models;
    std::optional<QString> failure;
    try {
        // Only this preset is stopped for lack of a key; the others go on with an empty one.
        // Throwing here sends the message through the same handler as an error from the server.
        if (preset.id == u"openai" && key.isEmpty()) {
            throw agent::LocalServerApiException(
                m_openAi.modelsUri(baseUrl), QStringLiteral("Enter your OpenAI API key first."));
        }
        const agent::ModelDiscoveryApi *client = nullptr;
        if (preset.id == u"ollama") {
            client = &m_ollama;
        } else if (preset.id == u"lm_studio") {
            client = &m_lmStudio;
        } else if (preset.id == u"openai") {
            client = &m_openAi;
        } else if (listsServerModels(preset, wireFormat())) {
            client = &m_openAiCompatible;
        }
        // A preset that matches no client skips the request. The list stays empty without a
        // failure, and the user sees "No language models found."
        if (client) {
            // The client copies what it needs before its first suspension.
            models = co_await client->listModels(key, baseUrl);
        }
    } catch (const agent::LocalServerApiException &error) {
        failure = error.toString();
    } catch (...) {
        failure = QStringLiteral("Could not load models from ") + preset.displayName + u'.';
    }
    // The failure was kept in a local because the controller may have been deleted during the
    // wait. No member may be touched before this check.
    if (!self) {
        co_return;
    }
    // A failed load also drops the models of an earlier one, so the list never belongs to another
    // server than the error.
    if (failure) {
        discoveredModels.set({});
        discoveryError.set(failure);
    } else {
        discoveredModels.set(models);
        if (models.empty()) {
            // The first model is filled in only when the field is blank. A typed name stays, even
            // if the server does not list it.
            discoveryError.set(QStringLiteral("No language models found."));
        } else if (modelText().trimmed().isEmpty()) {
            modelText.set(models.front().id);
        }
    }
    isLoadingModels.set(false);
}

// Builds settings for one test from the form as it stands, without storing them. It starts from a
// default object and not from the stored section, so a field not set here has its default value.
LocalAgentSettings AgentSettingsController::settingsForTest(const QString &model) const
{
    LocalAgentSettings settings;
    settings.enabled = false;
    settings.customInstructions.clear();
    settings.model = model;
    settings.contextSize = wholeNumberOr(contextSizeText(), contextSizeWhenSaving);
    const QString path = modelPathText().trimmed();
    settings.modelPath = path;
    // The bookmark goes along only while the path is still the one it was recorded with. After a
    // picked "/a/x" is edited to "/a/y", the test runs without a bookmark.
    settings.modelPathBookmark = m_pickedModelPath == path ? modelPathBookmark() : std::nullopt;
    settings.useBundledModel = useBundledModel();
    settings.bundledModelId = bundledModelId();
    if (isCloudTab()) {
        settings.provider = LocalAgentProviderType::tavroloBackend;
        settings.baseUrl = m_cloudBaseUrl;
        // A missing token source and a source without a token both end as an empty key.
        const auto token = m_services.accountToken ? m_services.accountToken() : std::nullopt;
        settings.apiKey = token.value_or(QString());
    } else if (advancedOption() == CustomOption::apiProvider) {
        settings.provider = wireFormat();
        settings.baseUrl = baseUrlText().trimmed();
        // An API provider may fall back on the key held from the store, so the test works with an
        // empty key field. The local engine branch below passes on just what was typed.
        settings.apiKey = effectiveApiKey();
    } else {
        settings.provider = localEngine();
        settings.baseUrl = baseUrlText().trimmed();
        settings.apiKey = apiKeyText();
    }
    return settings;
}

// Goes through download, model discovery, building the provider and one short completion. The
// steps report failure by throwing or through downloadFailed, and the result is published in one
// place at the end, after the provider is disposed.
QCoro::Task<void> AgentSettingsController::testConnection()
{
    QPointer<AgentSettingsController> self(this);
    isTesting.set(true);
    testResult.set(std::nullopt);
    // Copied into the coroutine's frame so that the steps after a wait can use them without
    // reaching through this.
    const auto createProvider = m_services.createProvider;
    const auto timing = clock();
    std::shared_ptr<agent_core::LLMProvider> provider;
    std::exception_ptr failure;
    bool downloadFailed = false;
    try {
        if (!isCloudTab() && advancedOption() == CustomOption::localModel
            && localEngine() == LocalAgentProviderType::onDevice && useBundledModel()
            && !isBundledDownloaded()) {
            notify(Notice::info,
                   QStringLiteral("Downloading model"),
                   bundledModel().displayName + QStringLiteral(" is missing. Downloading it now."));
            const bool ready = co_await downloadBundledModel();
            if (!self) {
                co_return;
            }
            // A failed download skips the remaining steps and gets its own result text below,
            // without going through the exception path.
            downloadFailed = !ready;
        }
        if (!downloadFailed) {
            if (draft().usesApiProvider() && supportsModelDiscovery(selectedPreset())) {
                co_await refreshLocalServerModels();
                if (!self) {
                    co_return;
                }
                // Discovery leaves its error in a field, so it is turned into an exception here.
                // An empty model list also sets that field and therefore stops the test.
                if (const auto error = discoveryError()) {
                    throw BadState(*error);
                }
            }
            // Read after discovery, which may just have filled an empty model field.
            const QString model = isCloudTab()
                                      ? QString::fromLatin1(LocalAgentSettings::defaultModel)
                                      : modelText().trimmed();
            if (model.isEmpty()) {
                throw BadState(QStringLiteral("Select or enter a model before testing."));
            }
            const auto settings = settingsForTest(model);
            auto building = createProvider ? createProvider(settings) : unbuiltProvider(settings);
            // self is not checked between here and the end of the completion, because those steps
            // use locals only. Code added here that reads a member needs the check first.
            provider = co_await std::move(building);
            if (!provider) {
                throw std::runtime_error("No provider can be built here");
            }
            co_await completeWithin(provider, timing);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Comes before the self check, so the provider is disposed even when the controller has gone.
    // The earlier returns happen before a provider exists.
    if (provider) {
        provider->dispose();
    }
    if (!self) {
        co_return;
    }
    if (downloadFailed) {
        testResult.set(QStringLiteral("Model download failed"));
    } else if (failure) {
        const QString text = testFailureText(failure);
        testResult.set(QStringLiteral("Error: ") + text);
        notify(Notice::error,
               QStringLiteral("Connection Error"),
               QStringLiteral("Failed to test connection: ") + text);
    } else {
        testResult.set(QStringLiteral("Model responded successfully"));
        notify(Notice::success,
               QStringLiteral("Connection Test"),
               QStringLiteral("The selected model responded successfully."));
    }
    // Observers of the result and the notice run code outside this method, so the controller is
    // checked again before the busy flag is cleared.
    if (!self) {
        co_return;
    }
    isTesting.set(false);
}

} // namespace tavrolo::settings_ui
