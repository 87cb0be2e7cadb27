#pragma once

#include <QString>

#include <optional>

namespace tavrolo::agent_core {

/// The built-in texts the system prompt is written from. The configurable ones stand in for an
/// agent configuration that is absent or leaves the module empty; the rest belong to the
/// builder alone.
enum class PromptText {
    core,
    toolCalling,
    queryRules,
    widgetEmbed,
    runCodeGuide,
    planning,
    widgetAttachment,
    entityEmbed,
    runCodeTrainingAddon,
    runCodeTagAddon,
    availableToolsHeader,
    toolCallingExamples,
    skillsHeader,
    userPreferencesHeading,
    dateHeading,
    dateClosing,
};

/// The text, read from the module's resources on first use and kept.
[[nodiscard]] const QString &builtInPromptText(PromptText text);

/// The built-in rule line of an intent kind ("visualization", "training_management",
/// "schedule_management", "analysis"); none for any other kind.
[[nodiscard]] std::optional<QString> builtInIntentRule(const QString &kind);

} // namespace tavrolo::agent_core
