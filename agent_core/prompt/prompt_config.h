#pragma once

#include <QString>
#include <QStringList>

#include <map>

namespace tavrolo::agent_core {

struct AgentConfig;

/// What the prompt builder reads of the agent configuration. An empty text or map means the
/// configuration leaves that module to the built-in text.
struct PromptConfig
{
    /// The core module's minimal text; its full text is not part of the chat prompt.
    QString coreMinimal;
    QString toolCalling;
    QString queryRules;
    QString widgetEmbed;
    QString runCodeGuide;
    QString planning;
    /// Intent kind to rule line.
    std::map<QString, QString> intentRules;
    QStringList metricKeys;
    /// Tool name to client module name ("widgets", "training", "schedule", …).
    std::map<QString, QString> toolModuleMap;
};

/// The modules of an agent configuration the prompt reads; a name listed twice keeps its first
/// text.
[[nodiscard]] PromptConfig promptConfigFrom(const AgentConfig &config);

} // namespace tavrolo::agent_core
