#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrolo::agent_core {

/// One tool offered in a turn, as the prompt lists it.
struct PromptToolInfo
{
    QString name;
    /// The schema's required parameter names joined by ", "; empty when it has none.
    QString requiredParameters;
};

/// What went into a turn's system prompt, for the log and for sizing the history.
struct LocalPromptMetadata
{
    QStringList modules;
    QStringList metricReference;
    QStringList tools;
    std::optional<QStringList> integrations;
    std::optional<QStringList> sportTypes;
    std::optional<QStringList> intentRules;
    int chars = 0;
    int estTokens = 0;
    int tokenBudget = 0;
    bool trimmed = false;
    QStringList trimmedModules;

    [[nodiscard]] bool hasWidgetAttachment() const;
    /// One line: "modules=[…]", the optional parts when set, then the sizes.
    [[nodiscard]] QString toDebugString() const;
};

struct LocalPromptBuildResult
{
    QString prompt;
    LocalPromptMetadata metadata;
};

/// What one turn's prompt is built from.
struct PromptRequest
{
    std::optional<QStringList> integrations;
    bool hasWidgetAttachment = false;
    int contextSize = 0;
    std::optional<QStringList> sportTypes;
    std::vector<PromptToolInfo> tools;
    /// The user's message preceded by the texts of the recent messages.
    QString requestText;
};

} // namespace tavrolo::agent_core
