#pragma once

#include "local_agent_core/agent_seams.h"

#include <memory>

namespace tavrolo::agent_core {

/// Words the result of a prepared call as the final answer, so a small model need not.
class ToolResultInterpreter
{
public:
    virtual ~ToolResultInterpreter() = default;
    [[nodiscard]] virtual std::optional<QString>
    tryInterpret(const QString &userMessage,
                 const LLMToolCall &toolCall,
                 const nlohmann::ordered_json &result,
                 const std::vector<LLMMessage> &history,
                 const ToolNames &names) const = 0;
};

/// After the last of the three prepared running templates: what was created.
class TemplateResultInterpreter final : public ToolResultInterpreter
{
public:
    std::optional<QString> tryInterpret(const QString &userMessage,
                                        const LLMToolCall &toolCall,
                                        const nlohmann::ordered_json &result,
                                        const std::vector<LLMMessage> &history,
                                        const ToolNames &names) const override;
};

/// After the previous year's prepared query: a table of both years of running.
class ComparisonResultInterpreter final : public ToolResultInterpreter
{
public:
    std::optional<QString> tryInterpret(const QString &userMessage,
                                        const LLMToolCall &toolCall,
                                        const nlohmann::ordered_json &result,
                                        const std::vector<LLMMessage> &history,
                                        const ToolNames &names) const override;
};

/// After a run_code program that returned pace or step figures: those figures in words.
class RunCodeResultInterpreter final : public ToolResultInterpreter
{
public:
    std::optional<QString> tryInterpret(const QString &userMessage,
                                        const LLMToolCall &toolCall,
                                        const nlohmann::ordered_json &result,
                                        const std::vector<LLMMessage> &history,
                                        const ToolNames &names) const override;
};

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
    TemplateResultInterpreter m_template;
    ComparisonResultInterpreter m_comparison;
    RunCodeResultInterpreter m_runCode;
};

} // namespace tavrolo::agent_core
