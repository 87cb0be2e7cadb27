#pragma once

#include "features/settings/local_agent_settings.h"
#include "features/settings/ui/agent_settings_draft.h"
#include "features/settings/ui/byok_presets.h"
#include "runtime/rx.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::common {
class NavigationContext;
}

namespace tavrolo::platform {
class SecureStore;
}

namespace tavrolo::settings {
class SettingsNotifier;
}

namespace tavrolo::settings_ui {

/// The editable state of the AI provider settings: the tab, the API provider's fields and its
/// saved configurations, and saving. Keys stay in the secure store, one slot for the endpoint in
/// use and one per saved configuration; the key field only ever holds a newly typed key.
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

    // The five text fields; the form writes what the user types.
    runtime::Rx<QString> baseUrlText;
    runtime::Rx<QString> apiKeyText;
    runtime::Rx<QString> modelText;
    runtime::Rx<QString> contextSizeText;
    runtime::Rx<QString> modelPathText;

    [[nodiscard]] bool isCloudTab() const { return selectedTab() == Tab::tavroloCloud; }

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

    [[nodiscard]] settings::LocalAgentSettings buildLocalAgentSettingsForSave() const;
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
    QCoro::Task<void> showSnackbar(bool success, QString message);

    std::shared_ptr<settings::SettingsNotifier> m_settingsState;
    std::shared_ptr<platform::SecureStore> m_secureStore;
    QString m_cloudBaseUrl;
    NavigationContextSource m_navigationContext;

    QString m_storedApiKey;
    std::optional<QString> m_storedApiKeyConfigId;
    QString m_persistedBaseUrl;
    settings::LocalAgentProviderType m_persistedProvider =
        settings::LocalAgentProviderType::tavroloBackend;
    bool m_applyingConfig = false;
    bool m_apiDraftReady = false;
};

} // namespace tavrolo::settings_ui
