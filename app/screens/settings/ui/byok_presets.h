#pragma once

#include "features/settings/local_agent_settings.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace tavrolo::settings_ui {

/// A language-model provider reached with the user's own key, with the fields it fills in.
struct ByokPreset
{
    QString id;
    QString displayName;
    QString baseUrl;
    QString defaultModel;
    settings::LocalAgentProviderType kind = settings::LocalAgentProviderType::openAICompatible;
    /// Only chooses the key field's placeholder; an empty key is never refused.
    bool apiKeyRequired = false;

    bool operator==(const ByokPreset &other) const { return id == other.id; }
};

/// The seven presets in the order the picker lists them; "custom" is last.
[[nodiscard]] const std::vector<ByokPreset> &byokPresets();

/// The preset with `id`; "custom" for an unknown id.
[[nodiscard]] const ByokPreset &byokPresetById(QStringView id);

/// The first preset (but "custom") whose base URL and kind equal the given ones exactly, no
/// trimming or case folding; "custom" otherwise.
[[nodiscard]] const ByokPreset &matchByokPreset(const QString &baseUrl,
                                                settings::LocalAgentProviderType kind);

/// The preset of an API provider section; none for the cloud relay and the on-device engine.
[[nodiscard]] std::optional<ByokPreset>
byokPresetForLocalAgent(const settings::LocalAgentSettings &settings);

/// Whether the connection test asks the preset's server for its models first.
[[nodiscard]] bool supportsModelDiscovery(const ByokPreset &preset);

/// Whether the form offers the models the server lists: the presets of discovery, and an
/// address of the user's own over the OpenAI wire.
[[nodiscard]] bool listsServerModels(const ByokPreset &preset,
                                     settings::LocalAgentProviderType wireFormat);

} // namespace tavrolo::settings_ui
