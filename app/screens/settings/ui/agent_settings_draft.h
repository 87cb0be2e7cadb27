#pragma once

#include "features/settings/local_agent_settings.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::settings_ui {

/// The provider form's fields and choices, as the form holds them before a save.
struct AgentSettingsDraft
{
    enum class Tab { tavroloCloud, custom };
    enum class CustomOption { apiProvider, localModel };

    Tab tab = Tab::tavroloCloud;
    CustomOption customOption = CustomOption::apiProvider;
    settings::LocalAgentProviderType wireFormat =
        settings::LocalAgentProviderType::openAICompatible;
    settings::LocalAgentProviderType localEngine = settings::LocalAgentProviderType::onDevice;
    QString baseUrlText;
    QString apiKeyText;
    QString modelText;
    QString contextSizeText;
    QString modelPathText;
    std::optional<QString> modelPathBookmark;
    bool useBundledModel = true;
    QString bundledModelId =
        QString::fromLatin1(settings::LocalAgentSettings::defaultBundledModelId);
    std::vector<settings::SavedApiProviderConfig> savedApiProviders;

    [[nodiscard]] bool usesApiProvider() const
    {
        return tab == Tab::custom && customOption == CustomOption::apiProvider;
    }
};

/// The section the form's Save writes over `stored`. The cloud tab writes the relay at
/// `cloudBaseUrl` with the "auto" model; the key is never part of it.
[[nodiscard]] settings::LocalAgentSettings
localAgentSettingsForSave(const settings::LocalAgentSettings &stored,
                          const AgentSettingsDraft &draft,
                          const QString &cloudBaseUrl);

/// A typed key, or a section to save that differs from the stored one.
[[nodiscard]] bool isAgentFormDirty(const settings::LocalAgentSettings &stored,
                                    const AgentSettingsDraft &draft,
                                    const QString &cloudBaseUrl);

} // namespace tavrolo::settings_ui
