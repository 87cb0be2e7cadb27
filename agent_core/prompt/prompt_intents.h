#pragma once

#include "agent_core/prompt/prompt_config.h"
#include "agent_core/prompt/prompt_metadata.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace tavrolo::agent_core {

/// Whether the trimmed request asks for a graph, chart, plot, visualisation or widget.
[[nodiscard]] bool isVisualizationRequest(const QString &requestText);

/// The intent kinds of a request: from the configuration's tool module map when it names any
/// module, else from keywords; none when there are none.
[[nodiscard]] std::optional<QStringList>
detectIntentRuleKinds(const QString &requestText,
                      const std::vector<PromptToolInfo> &tools,
                      const PromptConfig *config);

/// "## Request-specific rules" and one rule line a kind, the configured line where there is one.
[[nodiscard]] QString intentRulesText(const QStringList &kinds, const PromptConfig *config);

} // namespace tavrolo::agent_core
