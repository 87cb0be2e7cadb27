/*
 * Loads the stored agent section into observable form fields, follows the user's edits and writes
 * the section and its API keys back. init() has to run first: it fills the fields, then connects
 * the change handlers, then records the snapshot that later edits are measured against. Edits lead
 * to recomputeFormDirty(), which compares draft() with the stored section. The stored key is kept
 * outside the visible key field, together with the id of the configuration it belongs to, and
 * effectiveApiKey() brings the two sources together. Where a coroutine checks a QPointer after a
 * wait, it is because the controller can be deleted meanwhile.
 */
#include "screens/settings/ui/agent_settings_controller.h"

#include "common/navigation_context.h"
#include "features/agent/store/local_agent_secret_store.h"
#include "features/settings/settings_notifier.h"
#include "http/http_cancel_token.h"
#include "runtime/rx_changes.h"
#include "runtime/tasks.h"
#include "screens/settings/ui/agent_settings_rules.h"

#include <QDateTime>
#include <QPointer>

#include <exception>
#include <stdexcept>

namespace tavrolo::settings_ui {

namespace {
using settings::ApiProviderConfig;
using settings::LocalAgentProviderType;
using settings::LocalAgentSettings;
using settings::SavedApiProviderConfig;

// Tells whether a stored section describes an API connection. init() relies on it to decide if the
// URL and model fields already form a usable API draft.
bool isApiProviderKind(LocalAgentProviderType kind)
{
    return kind == LocalAgentProviderType::openAICompatible
           || kind == LocalAgentProviderType::anthropic;
}

// Maps every kind other than anthropic to openAICompatible, so a stored onDevice section still
// gives the wire format field a value that fits an API provider.
LocalAgentProviderType wireFormatOf(LocalAgentProviderType kind)
{
    return kind == LocalAgentProviderType::anthropic ? LocalAgentProviderType::anthropic
                                                     : LocalAgentProviderType::openAICompatible;
}

// Puts the section into the shape findSavedApiProvider() compares. The provider is copied
// unmapped, so init() calls this only after isApiProviderKind() has accepted it.
ApiProviderConfig connectionOf(const LocalAgentSettings &section)
{
    ApiProviderConfig connection;
    connection.baseUrl = section.baseUrl;
    connection.model = section.model;
    connection.wireFormat = section.provider;
    connection.contextSize = section.contextSize;
    return connection;
}

// A failed read is treated like a missing key: the form carries on with an empty one and shows no
// error.
QString readKeyOrEmpty(const platform::SecureStoreResult<QString> &result)
{
    return result ? result.value() : QString();
}

} // namespace

// Services not named here keep their defaults; without a clock, for instance, clock() uses the
// shared one.
AgentSettingsController::AgentSettingsController(
    std::shared_ptr<settings::SettingsNotifier> settingsState,
    std::shared_ptr<platform::SecureStore> secureStore,
    QString cloudBaseUrl,
    NavigationContextSource navigationContext,
    QObject *parent)
    : AgentSettingsController(
        AgentSettingsServices{.settingsState = std::move(settingsState),
                              .secureStore = std::move(secureStore),
                              .cloudBaseUrl = std::move(cloudBaseUrl),
                              .navigationContext = std::move(navigationContext)},
        parent)
{}

// The single members are copied from services before it is moved from. Members are initialised in
// the order the class declares them, so m_services has to stay declared after the others.
AgentSettingsController::AgentSettingsController(AgentSettingsServices services, QObject *parent)
    : QObject(parent)
    , m_settingsState(services.settingsState)
    , m_secureStore(services.secureStore)
    , m_cloudBaseUrl(services.cloudBaseUrl)
    , m_navigationContext(services.navigationContext)
    , m_services(std::move(services))
{}

// Runs while the members still exist, which cancelDownload() may need.
AgentSettingsController::~AgentSettingsController()
{
    cancelDownload();
}

const LocalAgentSettings &AgentSettingsController::storedSection() const
{
    return m_settingsState->settings().localAgent();
}

QCoro::Task<void> AgentSettingsController::init()
{
    // A copy, because this coroutine goes on across waits and a save can replace the stored
    // document meanwhile.
    const LocalAgentSettings stored = storedSection();
    selectedTab.set(stored.provider == LocalAgentProviderType::tavroloBackend ? Tab::tavroloCloud
                                                                              : Tab::custom);
    advancedOption.set(stored.provider == LocalAgentProviderType::onDevice
                           ? CustomOption::localModel
                           : CustomOption::apiProvider);
    wireFormat.set(wireFormatOf(stored.provider));
    baseUrlText.set(stored.baseUrl);
    modelText.set(stored.model);
    savedApiProviders.set(stored.savedApiProviders);
    selectedPresetId.set(matchByokPreset(stored.baseUrl, stored.provider).id);
    // The address and provider the stored key goes with. saveSettings() compares them with the
    // form to see whether the endpoint has changed, and effectiveApiKey() receives them as well.
    m_persistedBaseUrl = stored.baseUrl;
    m_persistedProvider = stored.provider;
    // When the stored connection equals a saved configuration, that one is selected and its id
    // decides which key is read below. Without a match the id is empty and the key stored without
    // an id is read.
    if (isApiProviderKind(stored.provider)) {
        const auto match = findSavedApiProvider(stored.savedApiProviders, connectionOf(stored));
        selectedSavedConfigId.set(match ? std::optional(match->id) : std::nullopt);
        m_storedApiKeyConfigId = selectedSavedConfigId();
    }
    // False for a cloud or on-device section, whose address and model are no API draft.
    // hydrateApiProviderDraftIfNeeded() then fills the fields when the API form is first opened.
    m_apiDraftReady = isApiProviderKind(stored.provider);
    useBundledModel.set(stored.useBundledModel);
    bundledModelId.set(stored.bundledModelId.isEmpty()
                           ? QString::fromLatin1(LocalAgentSettings::defaultBundledModelId)
                           : stored.bundledModelId);
    localEngine.set(LocalAgentProviderType::onDevice);
    // Remembers which path the bookmark belongs to, so that settingsForTest() can leave the
    // bookmark out once the path differs.
    m_pickedModelPath = stored.modelPath;
    modelPathText.set(stored.modelPath);
    modelPathBookmark.set(stored.modelPathBookmark);
    contextSizeText.set(QString::number(stored.contextSize));

    // Connected only after the fields are filled. Otherwise setting the stored address above would
    // count as an edit and clear the saved configuration just selected.
    connect(&baseUrlText, &runtime::RxNotifier::changed, this, [this] {
        invalidateConnectionTest();
        clearSelectedSavedApiProvider();
    });
    // Edits to these fields make the last test result stale but keep the saved configuration
    // selected; only a new address drops it.
    runtime::connectChanges(
        {&apiKeyText, &modelText, &contextSizeText}, this, [this] { invalidateConnectionTest(); });
    connect(
        &modelPathText, &runtime::RxNotifier::changed, this, [this] { handleModelPathChanged(); });
    runtime::connectChanges({&modelPathText,
                             &localEngine,
                             &selectedTab,
                             &selectedPresetId,
                             &wireFormat,
                             &useBundledModel,
                             &bundledModelId,
                             &modelPathBookmark},
                            this,
                            [this] { recomputeFormDirty(); });
    // What the user changes from here on is an edit; the key field is emptied below.
    m_loadedSave = buildLocalAgentSettingsForSave();

    QPointer<AgentSettingsController> self(this);
    agent::LocalAgentSecretStore keys(m_secureStore);
    // Copied before the wait, as the user may select another configuration while the key is being
    // read.
    const auto keyConfigId = m_storedApiKeyConfigId;
    const auto key = readKeyOrEmpty(co_await keys.readApiKey(keyConfigId));
    if (!self) {
        co_return;
    }
    // The key is held here and the visible field stays empty, so an empty field means "keep the
    // stored key" and any text in it counts as an edit.
    m_storedApiKey = key;
    apiKeyText.set({});
    if (selectedTab() == Tab::custom) {
        co_await refreshBundledStatus();
        if (!self) {
            co_return;
        }
    }
    recomputeFormDirty();
}

void AgentSettingsController::onDiscoveredModelChanged(const agent::LmStudioModel &model)
{
    modelText.set(model.id);
}

// Drops what was said about the earlier values: a test result or a restored notice no longer fits
// once a field has changed.
void AgentSettingsController::invalidateConnectionTest()
{
    testResult.set(std::nullopt);
    showRestoredNotice.set(false);
    recomputeFormDirty();
}

void AgentSettingsController::clearSelectedSavedApiProvider()
{
    // applyApiProviderConfig() sets the address itself, which triggers the address handler.
    // Without this guard, applying a saved configuration would deselect it.
    if (m_applyingConfig) {
        return;
    }
    selectedSavedConfigId.set(std::nullopt);
    m_storedApiKeyConfigId.reset();
}

// Copies the fields into plain values, so the form rules can work on one consistent state without
// the observables.
AgentSettingsDraft AgentSettingsController::draft() const
{
    AgentSettingsDraft draft;
    draft.tab = selectedTab();
    draft.customOption = advancedOption();
    draft.wireFormat = wireFormat();
    draft.baseUrlText = baseUrlText();
    draft.apiKeyText = apiKeyText();
    draft.modelText = modelText();
    draft.contextSizeText = contextSizeText();
    draft.modelPathText = modelPathText();
    draft.modelPathBookmark = modelPathBookmark();
    draft.localEngine = localEngine();
    draft.useBundledModel = useBundledModel();
    draft.bundledModelId = bundledModelId();
    draft.savedApiProviders = savedApiProviders();
    return draft;
}

// The load snapshot, the edit check and the save all go through this one conversion, so comparing
// their results with == is meaningful.
LocalAgentSettings AgentSettingsController::buildLocalAgentSettingsForSave() const
{
    return localAgentSettingsForSave(storedSection(), draft(), m_cloudBaseUrl);
}

// False until init() has taken its snapshot. A typed key counts by itself, whatever the comparison
// says, but a key of blanks does not.
bool AgentSettingsController::hasEditsSinceLoad() const
{
    return m_loadedSave
           && (!apiKeyText().trimmed().isEmpty()
               || !(buildLocalAgentSettingsForSave() == *m_loadedSave));
}

// Compares with the section stored now, whereas hasEditsSinceLoad() compares with the snapshot
// taken at load or save.
void AgentSettingsController::recomputeFormDirty()
{
    formDirty.set(isAgentFormDirty(storedSection(), draft(), m_cloudBaseUrl));
}

// Gathers what the free function needs to choose between the typed and the stored key. The ids and
// the persisted endpoint show whether the stored key belongs to what the form has selected. The
// namespace is spelled out because this method hides the function of the same name.
QString AgentSettingsController::effectiveApiKey() const
{
    return settings_ui::effectiveApiKey({
        .typedKey = apiKeyText(),
        .storedKey = m_storedApiKey,
        .storedKeyConfigId = m_storedApiKeyConfigId,
        .selectedConfigId = selectedSavedConfigId(),
        .baseUrl = baseUrlText(),
        .persistedBaseUrl = m_persistedBaseUrl,
        .wireFormat = wireFormat(),
        .persistedProvider = m_persistedProvider,
    });
}

// Puts a configuration into the form and drops the models discovered for the previous one. The key
// fields are left to the callers, since the key has to be read from the store.
void AgentSettingsController::applyApiProviderConfig(const ApiProviderConfig &config,
                                                     const std::optional<QString> &savedConfigId)
{
    // Has to be set before the address changes and cleared after it, because the address handler
    // runs during that call.
    m_applyingConfig = true;
    wireFormat.set(wireFormatOf(config.wireFormat));
    baseUrlText.set(config.baseUrl);
    modelText.set(config.model);
    selectedPresetId.set(matchByokPreset(config.baseUrl, config.wireFormat).id);
    selectedSavedConfigId.set(savedConfigId);
    discoveredModels.set({});
    discoveryError.set(std::nullopt);
    m_applyingConfig = false;
}

QCoro::Task<void> AgentSettingsController::hydrateApiProviderDraftIfNeeded()
{
    if (m_apiDraftReady) {
        co_return;
    }
    // Set before any wait, so a second tab change during the key read does not apply the
    // configuration again over new edits.
    m_apiDraftReady = true;
    const auto last = storedSection().lastApiProvider;
    // With no earlier API provider the fields start from a default configuration, and no restored
    // notice is shown because nothing was restored.
    if (!last) {
        applyApiProviderConfig(ApiProviderConfig{}, std::nullopt);
        showRestoredNotice.set(false);
        co_return;
    }
    const auto match = findSavedApiProvider(savedApiProviders(), *last);
    const auto matchId = match ? std::optional(match->id) : std::nullopt;
    applyApiProviderConfig(*last, matchId);
    contextSizeText.set(QString::number(last->contextSize));
    // A connection that matches no saved configuration has no id to read a key under. The held key
    // is cleared so that it is not taken for this connection's key.
    if (!matchId) {
        m_storedApiKey.clear();
        m_storedApiKeyConfigId.reset();
        apiKeyText.set({});
    } else {
        QPointer<AgentSettingsController> self(this);
        agent::LocalAgentSecretStore keys(m_secureStore);
        const auto key = readKeyOrEmpty(co_await keys.readApiKey(matchId));
        if (!self) {
            co_return;
        }
        // A late answer counts only while its configuration is still the selected one.
        if (selectedSavedConfigId() == matchId) {
            m_storedApiKey = key;
            m_storedApiKeyConfigId = matchId;
        }
    }
    // Must come last: the field changes above run invalidateConnectionTest(), which hides this
    // notice.
    showRestoredNotice.set(true);
}

QCoro::Task<void> AgentSettingsController::onTabChanged(Tab tab)
{
    selectedTab.set(tab);
    invalidateConnectionTest();
    if (tab != Tab::custom) {
        co_return;
    }
    // Runs in the background so that switching tabs does not wait for the model status.
    runtime::fireAndForget(refreshBundledStatusInBackground(),
                           QStringLiteral("On-device model status"));
    if (advancedOption() == CustomOption::apiProvider) {
        co_await hydrateApiProviderDraftIfNeeded();
    }
}

QCoro::Task<void> AgentSettingsController::onAdvancedOptionChanged(CustomOption option)
{
    advancedOption.set(option);
    invalidateConnectionTest();
    if (option == CustomOption::apiProvider) {
        co_await hydrateApiProviderDraftIfNeeded();
    } else {
        runtime::fireAndForget(refreshBundledStatusInBackground(),
                               QStringLiteral("On-device model status"));
    }
}

// Switches the form to another provider. The typed key and the discovered models go, as they
// belong to the previous one.
void AgentSettingsController::onPresetChanged(const ByokPreset &preset)
{
    clearSelectedSavedApiProvider();
    selectedPresetId.set(preset.id);
    apiKeyText.set({});
    discoveredModels.set({});
    discoveryError.set(std::nullopt);
    invalidateConnectionTest();
    // The "custom" preset only changes the selection: address, model and wire format stay as they
    // are for the user to edit.
    if (preset.id != u"custom") {
        baseUrlText.set(preset.baseUrl);
        modelText.set(preset.defaultModel);
        wireFormat.set(preset.kind);
    }
}

void AgentSettingsController::onProviderTypeChanged(LocalAgentProviderType kind)
{
    // Done explicitly, because the change handler of the wire format only recomputes the dirty
    // state and would leave the saved configuration selected.
    clearSelectedSavedApiProvider();
    wireFormat.set(kind);
    invalidateConnectionTest();
}

// Takes the configuration by value, so the coroutine owns it whatever happens to the list it came
// from.
QCoro::Task<void> AgentSettingsController::onSavedApiProviderChanged(SavedApiProviderConfig config)
{
    const std::optional<QString> id = config.id;
    applyApiProviderConfig(config, id);
    apiKeyText.set({});
    // Cleared before the read, so a test or save started meanwhile does not use the previous
    // configuration's key under the new id.
    m_storedApiKey.clear();
    m_storedApiKeyConfigId = id;
    QPointer<AgentSettingsController> self(this);
    agent::LocalAgentSecretStore keys(m_secureStore);
    const auto key = readKeyOrEmpty(co_await keys.readApiKey(id));
    // If the user picks A and then B, A's late answer finds B selected and is dropped.
    if (!self || selectedSavedConfigId() != id) {
        co_return;
    }
    m_storedApiKey = key;
    showRestoredNotice.set(false);
    recomputeFormDirty();
}

std::shared_ptr<common::NavigationContext> AgentSettingsController::currentNavigationContext() const
{
    return m_navigationContext ? m_navigationContext() : nullptr;
}

// Not a coroutine itself: it hands back the task of showNotice(), with an empty title.
QCoro::Task<void> AgentSettingsController::showSnackbar(bool success, QString message)
{
    return showNotice(success ? Notice::success : Notice::error, {}, std::move(message));
}

// For callers that must not wait for the snackbar; the arguments are moved into the task, so
// nothing of the caller's has to outlive the call.
void AgentSettingsController::notify(Notice kind, QString title, QString message)
{
    runtime::fireAndForget(showNotice(kind, std::move(title), std::move(message)),
                           QStringLiteral("Agent settings notice"));
}

QCoro::Task<void> AgentSettingsController::showNotice(Notice kind, QString title, QString message)
{
    // Held for the whole call, so the context lives until the snackbar task ends. Without a
    // context the notice is dropped silently.
    const auto context = currentNavigationContext();
    if (!context) {
        co_return;
    }
    switch (kind) {
    case Notice::success:
        co_await context->showSuccessSnackbar(std::move(title), std::move(message));
        break;
    case Notice::error:
        co_await context->showErrorSnackbar(std::move(title), std::move(message));
        break;
    case Notice::info:
        co_await context->showInfoSnackbar(std::move(title), std::move(message));
        break;
    }
}

// Writes the key first and the settings document second, so a key that cannot be stored leaves the
// document as it was. On success the stored values become the new baseline for later edits.
QCoro::Task<void> AgentSettingsController::saveSettings()
{
    QPointer<AgentSettingsController> self(this);
    // Held as locals so that the save can go on with them when the controller is deleted during a
    // wait.
    const auto state = m_settingsState;
    const auto secureStore = m_secureStore;
    isSaving.set(true);
    // Fixed before the first wait. Edits made while saving are not part of it and show up as dirty
    // in the recomputation at the end.
    const auto next = buildLocalAgentSettingsForSave();
    QString failure;
    try {
        if (draft().usesApiProvider()) {
            const auto typed = apiKeyText().trimmed();
            const auto selected = selectedSavedConfigId();
            const bool endpointUnchanged = next.baseUrl == m_persistedBaseUrl.trimmed()
                                           && next.provider == m_persistedProvider;
            // Changing only the model, with no typed key and no saved configuration selected,
            // leaves the key store untouched. A typed key, a selection or a new endpoint each
            // cause a write.
            if (!typed.isEmpty() || selected || !endpointUnchanged) {
                const auto key = typed.isEmpty() ? effectiveApiKey() : typed;
                agent::LocalAgentSecretStore keys(secureStore);
                auto written = co_await keys.saveApiKey(key);
                // A selected configuration keeps its own copy of the key, written only after the
                // general one has succeeded. Both are needed, as init() reads one or the other
                // depending on whether a configuration matches.
                if (written && selected) {
                    written = co_await keys.saveApiKey(key, selected);
                }
                if (!written) {
                    throw std::runtime_error(written.error().message.toStdString());
                }
                // A failed write throws before this point, but the handler touches only locals and
                // self is checked again after it.
                if (!self) {
                    co_return;
                }
                m_storedApiKey = key;
                m_storedApiKeyConfigId = selected;
            }
        }
        // Read after the key writes, so changes made to other settings meanwhile are kept and only
        // the agent section is replaced.
        auto document = state->settings();
        document = document.copyWith({.localAgent = next});
        // Named first: g++ 12 destroys a temporary made inside a co_await's operands twice.
        const auto context = currentNavigationContext();
        co_await state->saveSettings(std::move(document), context);
        if (!self) {
            co_return;
        }
        // The settings state keeps its current document on a refused store and says so itself.
        if (!(state->settings().localAgent() == next)) {
            // No success message here, and the key field and the snapshot stay as they were, so
            // the user can try again.
            isSaving.set(false);
            recomputeFormDirty();
            co_return;
        }
        m_persistedBaseUrl = next.baseUrl;
        m_persistedProvider = next.provider;
        m_loadedSave = next;
        apiKeyText.set({});
        showRestoredNotice.set(false);
        // The API fields now match what is stored. Without this, opening the API form later could
        // replace them with the last provider.
        if (draft().usesApiProvider()) {
            m_apiDraftReady = true;
        }
    } catch (const std::exception &error) {
        failure = QString::fromStdString(error.what());
    }
    if (!self) {
        co_return;
    }
    // A null text means that no exception was caught.
    if (failure.isNull()) {
        co_await showSnackbar(true, QStringLiteral("Agent settings saved successfully"));
    } else {
        co_await showSnackbar(false, QStringLiteral("Failed to save agent settings: ") + failure);
    }
    // The snackbar is awaited, so the controller may be gone by now, and the busy flag stays set
    // until the message call has finished.
    if (!self) {
        co_return;
    }
    isSaving.set(false);
    recomputeFormDirty();
}

// Stores the current API connection and its key under a name, without saving the rest of the form.
// A call during a running save is ignored.
QCoro::Task<void> AgentSettingsController::saveCurrentApiProviderConfigNamed(QString enteredName)
{
    if (isSavingConfig()) {
        co_return;
    }
    QPointer<AgentSettingsController> self(this);
    const auto name = enteredName.trimmed();
    // A name of blanks only is refused before anything is written.
    if (name.isEmpty()) {
        co_await showSnackbar(false, QStringLiteral("Enter a configuration name"));
        co_return;
    }
    ApiProviderConfig connection;
    connection.baseUrl = baseUrlText().trimmed();
    connection.model = modelText().trimmed();
    connection.wireFormat = wireFormat();
    connection.contextSize =
        wholeNumberOr(contextSizeText(), ApiProviderConfig::defaultContextSize);
    // Milliseconds times 1000: 1700000000000 gives "api-1700000000000000". The steps stay one
    // millisecond long, so two ids made within the same millisecond are equal.
    const QString newId =
        QStringLiteral("api-")
        + QString::number(QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000);
    // The rule function decides which id the entry ends up with, so the code below uses
    // result.saved.id and not newId.
    const auto result = saveApiProviderByName(savedApiProviders(), name, connection, newId);
    const auto key = effectiveApiKey();
    const auto state = m_settingsState;
    isSavingConfig.set(true);
    QString failure;
    try {
        agent::LocalAgentSecretStore keys(m_secureStore);
        // The key is written under the entry's id before the list names that entry. If this fails,
        // the settings document is not touched.
        const auto written = co_await keys.saveApiKey(key, result.saved.id);
        if (!written) {
            throw std::runtime_error(written.error().message.toStdString());
        }
        auto document = state->settings();
        // Only the list of saved configurations is replaced in the stored section. Other edits in
        // the form stay unsaved and keep it dirty.
        const auto section = document.localAgent().copyWith({.savedApiProviders = result.list});
        document = document.copyWith({.localAgent = section});
        // Named first: g++ 12 destroys a temporary made inside a co_await's operands twice.
        const auto context = currentNavigationContext();
        co_await state->saveSettings(std::move(document), context);
        if (!self) {
            co_return;
        }
        savedApiProviders.set(result.list);
        // The stored list is the form's own now, not an edit.
        if (m_loadedSave)
            m_loadedSave->savedApiProviders = result.list;
        // The new entry becomes the selected one and the held key takes the same id, so
        // effectiveApiKey() sees them as belonging together once the typed key is cleared.
        selectedSavedConfigId.set(result.saved.id);
        m_storedApiKeyConfigId = result.saved.id;
        m_storedApiKey = key;
        apiKeyText.set({});
    } catch (const std::exception &error) {
        failure = QString::fromStdString(error.what());
    }
    if (!self) {
        co_return;
    }
    if (failure.isNull()) {
        co_await showSnackbar(true, QStringLiteral("API configuration saved"));
    } else {
        co_await showSnackbar(false,
                              QStringLiteral("Failed to save API configuration: ") + failure);
    }
    if (!self) {
        co_return;
    }
    isSavingConfig.set(false);
    recomputeFormDirty();
}

} // namespace tavrolo::settings_ui
