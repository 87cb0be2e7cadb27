#pragma once

#include "agent_core/agent_seams.h"
#include "agent_core/query_classifier.h"

#include <memory>

namespace tavrolo::agent_core {

/// Prepared calls for a request a small model tends to answer with a weak first call.
class ToolCallPattern
{
public:
    virtual ~ToolCallPattern() = default;
    /// The calls that replace this one, or none when the pattern does not fit.
    [[nodiscard]] virtual std::optional<std::vector<LLMToolCall>> tryMatch(
        const QString &userMessage, const LLMToolCall &toolCall, const ToolNames &names) const = 0;
};

/// "this year vs last year" for running: the sport types and a query per year.
class ComparisonPattern final : public ToolCallPattern
{
public:
    /// Whether the message asks to compare running this year with last year.
    [[nodiscard]] static bool isRunningYearComparison(const QString &userMessage);

    std::optional<std::vector<LLMToolCall>> tryMatch(const QString &userMessage,
                                                     const LLMToolCall &toolCall,
                                                     const ToolNames &names) const override;
};

/// A request to create running workouts: three prepared templates (easy, tempo, intervals).
class TemplatePattern final : public ToolCallPattern
{
public:
    std::optional<std::vector<LLMToolCall>> tryMatch(const QString &userMessage,
                                                     const LLMToolCall &toolCall,
                                                     const ToolNames &names) const override;

private:
    LocalQueryClassifier m_classifier;
};

/// A request to calculate an average or total: one run_code call with a built-in program.
class RunCodePattern final : public ToolCallPattern
{
public:
    std::optional<std::vector<LLMToolCall>> tryMatch(const QString &userMessage,
                                                     const LLMToolCall &toolCall,
                                                     const ToolNames &names) const override;
};

/// The patterns in their fixed order; the first that fits replaces the call.
class ToolCallPatternRegistry final : public ToolCallPatterns
{
public:
    explicit ToolCallPatternRegistry(std::shared_ptr<const ToolNames> names);

    std::optional<std::vector<LLMToolCall>> normalize(const QString &userMessage,
                                                      const LLMToolCall &toolCall) override;

private:
    std::shared_ptr<const ToolNames> m_names;
    ComparisonPattern m_comparison;
    TemplatePattern m_template;
    RunCodePattern m_runCode;
};

} // namespace tavrolo::agent_core
