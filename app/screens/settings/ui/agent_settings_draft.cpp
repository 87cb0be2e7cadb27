/*
 * Builds the settings section that Save stores from the form's draft, and decides whether the form
 * is dirty by building that same section and comparing it with the stored one. Because both go
 * through one function, a change to what a save writes changes the dirty check with it.
 */
#include "screens/settings/ui/agent_settings_draft.h"

#include "screens/settings/ui/agent_settings_rules.h"

namespace tavrolo::settings_ui {

namespace {
using settings::LocalAgentProviderType;
using settings::LocalAgentSettings;

constexpr std::int64_t cloudContextSize = 128000;
} // namespace

LocalAgentSettings localAgentSettingsForSave(const LocalAgentSettings &stored,
                                             const AgentSettingsDraft &draft,
                                             const QString &cloudBaseUrl)
{
    const bool cloud = draft.tab == AgentSettingsDraft::Tab::tavroloCloud;
    const auto baseUrl = cloud ? cloudBaseUrl : draft.baseUrlText.trimmed();
    const auto model =
        cloud ? QString::fromLatin1(LocalAgentSettings::defaultModel) : draft.modelText.trimmed();
    // The cloud tab ignores the text fields: with "8192" typed on the custom tab, a save from the
    // cloud tab still writes 128000.
    const auto contextSize =
        cloud ? cloudContextSize : wholeNumberOr(draft.contextSizeText, contextSizeWhenSaving);
    auto provider = LocalAgentProviderType::tavroloBackend;
    if (!cloud) {
        provider = draft.customOption == AgentSettingsDraft::CustomOption::apiProvider
                       ? draft.wireFormat
                       : draft.localEngine;
    }
    // Starting from the stored value keeps the last API provider through a save from the cloud tab
    // or with a local model.
    auto lastApiProvider = stored.lastApiProvider;
    if (draft.usesApiProvider()) {
        settings::ApiProviderConfig last;
        last.baseUrl = baseUrl;
        last.model = model;
        last.wireFormat = provider;
        last.contextSize = contextSize;
        lastApiProvider = last;
    }
    return stored.copyWith({
        .apiKey = QString(),
        .baseUrl = baseUrl,
        .savedApiProviders = draft.savedApiProviders,
        .enabled = true,
        .provider = provider,
        .model = model,
        .contextSize = contextSize,
        .lastApiProvider = lastApiProvider,
        .modelPath = draft.modelPathText.trimmed(),
        // No bookmark stays none: an empty one would differ from every stored section without
        // a picked file and make an untouched form dirty.
        .modelPathBookmark = draft.modelPathBookmark,
        .useBundledModel = draft.useBundledModel,
        .bundledModelId = draft.bundledModelId,
    });
}

bool isAgentFormDirty(const LocalAgentSettings &stored,
                      const AgentSettingsDraft &draft,
                      const QString &cloudBaseUrl)
{
    // The typed key needs its own check, since the section to save carries a blank key and the
    // comparison can't see it. Spaces alone don't count as a key.
    return !draft.apiKeyText.trimmed().isEmpty()
           || !(localAgentSettingsForSave(stored, draft, cloudBaseUrl) == stored);
}

} // namespace tavrolo::settings_ui
