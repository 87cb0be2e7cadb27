#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace tavrolo::settings {
struct LocalAgentSettings;
class SettingsNotifier;
} // namespace tavrolo::settings

namespace tavrolo::settings_ui {

class SettingsToggleRow;

/// The active provider's name: "Tavrolo Cloud", "Local Model", a preset's display name, or
/// "Custom Provider".
[[nodiscard]] QString currentAgentProviderLabel(const settings::LocalAgentSettings &settings);

/// Puts the AI part of the current settings on the clipboard as indented JSON (no key, no
/// address login) and tells the outcome in a notice over `context`.
void copyAiSettingsToClipboard(QWidget *context, const settings::SettingsNotifier &state);

/// The "Enable AI features" switch: through the settings state's own step.
void changeAiFeaturesEnabled(const std::shared_ptr<settings::SettingsNotifier> &state,
                             bool enabled);

/// The "Allow AI tool calls by default" switch: a settings save with the new value.
void changeAllowAiToolCalls(const std::shared_ptr<settings::SettingsNotifier> &state, bool allowed);

/// The two switches of both AI pages, showing nothing until their page syncs them.
[[nodiscard]] SettingsToggleRow *
makeAiFeaturesSwitch(const std::weak_ptr<settings::SettingsNotifier> &state);
[[nodiscard]] SettingsToggleRow *
makeAiToolCallsSwitch(const std::weak_ptr<settings::SettingsNotifier> &state);

/// "Includes Tavrolo AI chat, question prompts, and AI suggestions", in the active language.
[[nodiscard]] QString aiFeaturesSubtitle();

} // namespace tavrolo::settings_ui
