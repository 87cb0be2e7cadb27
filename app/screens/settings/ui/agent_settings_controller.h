#pragma once

#include "features/agent/local_model_catalogue.h"
#include "features/agent/model_discovery.h"
#include "features/settings/local_agent_settings.h"
#include "runtime/rx.h"
#include "screens/settings/ui/agent_settings_draft.h"
#include "screens/settings/ui/agent_settings_services.h"
#include "screens/settings/ui/byok_presets.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::settings_ui {

/// The editable state of the AI provider settings: the tab, the API provider's fields and its
/// saved configurations, model discovery, the connection test, the on-device model and saving.
/// Keys stay in the secure store, one slot for the endpoint in use and one per saved
/// configuration; the key field only ever holds a newly typed key.
class AgentSettingsController final : public QObject
{
    Q_OBJECT

public:
    using Tab = AgentSettingsDraft::Tab;
    using CustomOption = AgentSettingsDraft::CustomOption;
    using NavigationContextSource = std::function<std::shared_ptr<common::NavigationContext>()>;

    AgentSettingsController(std::shared_ptr<settings::SettingsNotifier> settingsState,
                            std::shared_ptr<platform::SecureStore> secureStore,
                            QString cloudBaseUrl,
                            NavigationContextSource navigationContext,
                            QObject *parent = nullptr);
    explicit AgentSettingsController(AgentSettingsServices services, QObject *parent = nullptr);
    /// Cancels a running download.
    ~AgentSettingsController() override;

    /// Loads the fields from the stored section at once; completes when its key is read.
    QCoro::Task<void> init();

    runtime::Rx<Tab> selectedTab{Tab::tavroloCloud};
    runtime::Rx<CustomOption> advancedOption{CustomOption::apiProvider};
    runtime::Rx<QString> selectedPresetId{QStringLiteral("ollama")};
    runtime::Rx<settings::LocalAgentProviderType> wireFormat{
        settings::LocalAgentProviderType::openAICompatible};
    runtime::Rx<std::vector<settings::SavedApiProviderConfig>> savedApiProviders;
    runtime::Rx<std::optional<QString>> selectedSavedConfigId;
    runtime::Rx<std::optional<QString>> modelPathBookmark;
    runtime::Rx<bool> useBundledModel{true};
    runtime::Rx<QString> bundledModelId{
        QString::fromLatin1(settings::LocalAgentSettings::defaultBundledModelId)};
    runtime::Rx<std::optional<QString>> testResult;
    runtime::Rx<bool> showRestoredNotice{false};
    runtime::Rx<bool> formDirty{false};
    runtime::Rx<bool> isSaving{false};
    runtime::Rx<bool> isSavingConfig{false};
    runtime::Rx<bool> showApiKey{false};
    runtime::Rx<bool> isTesting{false};
    runtime::Rx<bool> isLoadingModels{false};
    runtime::Rx<std::vector<agent::LmStudioModel>> discoveredModels;
    runtime::Rx<std::optional<QString>> discoveryError;
    runtime::Rx<settings::LocalAgentProviderType> localEngine{
        settings::LocalAgentProviderType::onDevice};
    runtime::Rx<bool> isBundledDownloaded{false};
    runtime::Rx<bool> isDownloading{false};
    /// None while the download's size cannot be told.
    runtime::Rx<std::optional<double>> downloadProgress;

    // The five text fields; the form writes what the user types.
    runtime::Rx<QString> baseUrlText;
    runtime::Rx<QString> apiKeyText;
    runtime::Rx<QString> modelText;
    runtime::Rx<QString> contextSizeText;
    runtime::Rx<QString> modelPathText;

    [[nodiscard]] bool isCloudTab() const { return selectedTab() == Tab::tavroloCloud; }

    /// The signed-in account's token, none when signed out or when no sign-in is registered.
    [[nodiscard]] std::optional<QString> accountToken() const
    {
        return m_services.accountToken ? m_services.accountToken() : std::nullopt;
    }

    /// The catalogue entry chosen; the first one for an id the catalogue does not hold.
    [[nodiscard]] const agent::BundledModel &bundledModel() const
    {
        return agent::bundledModelById(bundledModelId());
    }

    [[nodiscard]] const ByokPreset &selectedPreset() const
    {
        return byokPresetById(selectedPresetId());
    }

    /// The custom tab's API provider option restores the last API provider (the returned task).
    QCoro::Task<void> onTabChanged(Tab tab);
    QCoro::Task<void> onAdvancedOptionChanged(CustomOption option);
    void onPresetChanged(const ByokPreset &preset);
    void onProviderTypeChanged(settings::LocalAgentProviderType kind);
    QCoro::Task<void> onSavedApiProviderChanged(settings::SavedApiProviderConfig config);
    void onDiscoveredModelChanged(const agent::LmStudioModel &model);

    /// Asks the preset's server for its models; an empty model field takes the first.
    QCoro::Task<void> refreshLocalServerModels();
    /// One short completion with the fields' provider, within 30 s on the clock.
    QCoro::Task<void> testConnection();

    QCoro::Task<void> onBundledModelChanged(QString id);
    QCoro::Task<void> refreshBundledStatus();
    /// Whether the chosen catalogue model is ready afterwards.
    QCoro::Task<bool> downloadBundledModel();
    void cancelDownload();
    void deleteBundledModel();
    QCoro::Task<void> pickCustomModelFile();

    [[nodiscard]] settings::LocalAgentSettings buildLocalAgentSettingsForSave() const;
    /// Whether the user changed the form since it loaded or was last saved: a typed key, or a
    /// section to save other than the one the form would have saved then. Unlike formDirty it
    /// is false as the form loads, even over a section the form would write differently.
    [[nodiscard]] bool hasEditsSinceLoad() const;
    [[nodiscard]] QString effectiveApiKey() const;

    /// Stores the key slots that need it and the section.
    QCoro::Task<void> saveSettings();
    /// Saves the fields as the configuration named `enteredName` (replacing one of that name).
    QCoro::Task<void> saveCurrentApiProviderConfigNamed(QString enteredName);

private:
    void applyApiProviderConfig(const settings::ApiProviderConfig &config,
                                const std::optional<QString> &savedConfigId);
    QCoro::Task<void> hydrateApiProviderDraftIfNeeded();
    void invalidateConnectionTest();
    void clearSelectedSavedApiProvider();
    void recomputeFormDirty();
    [[nodiscard]] AgentSettingsDraft draft() const;
    [[nodiscard]] const settings::LocalAgentSettings &storedSection() const;
    [[nodiscard]] std::shared_ptr<common::NavigationContext> currentNavigationContext() const;
    enum class Notice { success, error, info };
    QCoro::Task<void> showSnackbar(bool success, QString message);
    QCoro::Task<void> showNotice(Notice kind, QString title, QString message);
    /// Shows the notice without waiting for it.
    void notify(Notice kind, QString title, QString message);
    void handleModelPathChanged();
    [[nodiscard]] settings::LocalAgentSettings settingsForTest(const QString &model) const;
    [[nodiscard]] std::shared_ptr<runtime::Clock> clock() const;
    QCoro::Task<void> refreshBundledStatusInBackground();

    std::shared_ptr<settings::SettingsNotifier> m_settingsState;
    std::shared_ptr<platform::SecureStore> m_secureStore;
    QString m_cloudBaseUrl;
    NavigationContextSource m_navigationContext;
    AgentSettingsServices m_services;
    agent::OpenAiApi m_openAi;
    agent::LmStudioApi m_lmStudio;
    agent::OllamaApi m_ollama;
    agent::OpenAiCompatibleApi m_openAiCompatible;
    std::optional<QString> m_pickedModelPath;
    /// The section the form would save as it loaded or was last saved; none while it loads.
    std::optional<settings::LocalAgentSettings> m_loadedSave;
    std::shared_ptr<http::HttpCancelToken> m_downloadCancel;

    QString m_storedApiKey;
    std::optional<QString> m_storedApiKeyConfigId;
    QString m_persistedBaseUrl;
    settings::LocalAgentProviderType m_persistedProvider =
        settings::LocalAgentProviderType::tavroloBackend;
    bool m_applyingConfig = false;
    bool m_apiDraftReady = false;
};

} // namespace tavrolo::settings_ui
