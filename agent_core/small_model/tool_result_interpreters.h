#pragma once

#include "agent_core/agent_seams.h"

#include <memory>

namespace tavrolo::agent_core {

/// What an interpreter reads of a finished prepared call.
struct ToolResultSeen
{
    const QString &userMessage;
    const LLMToolCall &toolCall;
    const nlohmann::ordered_json &result;
    const std::vector<LLMMessage> &history;
    const ToolNames &names;
};

// The prepared interpreters: each words the result of its own prepared call as the final
// answer, so a small model need not, and gives nullopt for any other call.

/// After the last of the three prepared running templates: what was created.
[[nodiscard]] std::optional<QString> interpretTemplateResult(const ToolResultSeen &seen);
/// After the previous year's prepared query: a table of both years of running.
[[nodiscard]] std::optional<QString> interpretComparisonResult(const ToolResultSeen &seen);
/// After a run_code program that returned pace or step figures: those figures in words.
[[nodiscard]] std::optional<QString> interpretRunCodeResult(const ToolResultSeen &seen);

/// The interpreters in their fixed order; the first answer wins.
class ToolResultInterpreterRegistry final : public ToolResultInterpreters
{
public:
    explicit ToolResultInterpreterRegistry(std::shared_ptr<const ToolNames> names);

    std::optional<QString> interpret(const QString &userMessage,
                                     const LLMToolCall &call,
                                     const nlohmann::ordered_json &result,
                                     const std::vector<LLMMessage> &messages) override;

private:
    std::shared_ptr<const ToolNames> m_names;
};

} // namespace tavrolo::agent_core
