/*
 * Keeps one fixed table of language-model providers and answers lookups and capability questions
 * about its entries. Lookups by id, or by address and kind, hand out references into that table
 * and end at its last entry when nothing fits. Stored settings pass a provider check before their
 * address is matched, so a section of another kind yields no preset at all.
 */
#include "screens/settings/ui/byok_presets.h"

#include <algorithm>

namespace tavrolo::settings_ui {

namespace {

using settings::LocalAgentProviderType;

constexpr auto customId = u"custom";

} // namespace

const std::vector<ByokPreset> &byokPresets()
{
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid. "custom" has to stay last, because both lookups fall back to presets.back().
    static const std::vector<ByokPreset> presets{
        {"ollama",
         "Ollama",
         "http://localhost:11434",
         "llama3.2",
         LocalAgentProviderType::openAICompatible,
         false},
        {"lm_studio",
         "LM Studio",
         "http://localhost:1234",
         "",
         LocalAgentProviderType::openAICompatible,
         false},
        {"openai",
         "OpenAI",
         "https://api.openai.com",
         "gpt-4o",
         LocalAgentProviderType::openAICompatible,
         true},
        {"anthropic",
         "Anthropic",
         "https://api.anthropic.com",
         "claude-sonnet-4-5-20251001",
         LocalAgentProviderType::anthropic,
         true},
        {"google",
         "Google AI",
         "https://generativelanguage.googleapis.com/v1beta/openai",
         "gemini-2.5-flash",
         LocalAgentProviderType::openAICompatible,
         true},
        {"mistral",
         "Mistral",
         "https://api.mistral.ai/v1",
         "mistral-small-latest",
         LocalAgentProviderType::openAICompatible,
         true},
        {"custom", "Custom", "", "", LocalAgentProviderType::openAICompatible, false},
    };
    return presets;
}

const ByokPreset &byokPresetById(QStringView id)
{
    const auto &presets = byokPresets();
    const auto found = std::ranges::find(presets, id, &ByokPreset::id);
    return found != presets.end() ? *found : presets.back();
}

const ByokPreset &matchByokPreset(const QString &baseUrl, LocalAgentProviderType kind)
{
    const auto &presets = byokPresets();
    const auto found = std::ranges::find_if(presets, [&](const ByokPreset &preset) {
        return preset.id != customId && preset.baseUrl == baseUrl && preset.kind == kind;
    });
    return found != presets.end() ? *found : presets.back();
}

std::optional<ByokPreset> byokPresetForLocalAgent(const settings::LocalAgentSettings &settings)
{
    if (settings.provider != LocalAgentProviderType::openAICompatible
        && settings.provider != LocalAgentProviderType::anthropic) {
        return std::nullopt;
    }
    // An unknown address under the anthropic provider also gives "custom", whose own kind is
    // openAICompatible, so the wire format must be read from the settings, not from the returned
    // preset.
    return matchByokPreset(settings.baseUrl, settings.provider);
}

bool supportsModelDiscovery(const ByokPreset &preset)
{
    // These ids repeat the table's, so renaming one there turns discovery off here.
    return preset.id == u"ollama" || preset.id == u"lm_studio" || preset.id == u"openai";
}

bool listsServerModels(const ByokPreset &preset, LocalAgentProviderType wireFormat)
{
    // The wire format counts for "custom" alone; a discovery preset passes whatever format is
    // given.
    return supportsModelDiscovery(preset)
           || (preset.id == customId && wireFormat == LocalAgentProviderType::openAICompatible);
}

} // namespace tavrolo::settings_ui
