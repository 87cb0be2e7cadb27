#pragma once

#include "agent_core/agent_seams.h"
#include "agent_core/prompt/prompt_config.h"
#include "agent_core/prompt/prompt_metadata.h"
#include "agent_core/prompt/prompt_texts.h"
#include "agent_core/skills/agent_skill.h"
#include "runtime/clock.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::agent_core {

/// The metric keys the prompt names when neither the builder nor the configuration lists any.
[[nodiscard]] const QStringList &builtInMetricReferenceKeys();

/// What the budget rule left of a prompt.
struct BudgetedPrompt
{
    QString text;
    QStringList trimmedModules;
};

/// Drops the active-sources, sport-types and metric-reference pieces, in that order, while the
/// prompt is over the context size less 500 tokens; no other piece is ever dropped.
[[nodiscard]] BudgetedPrompt applyPromptBudget(const QString &prompt, int contextSize);

/// Writes the system prompt of a turn: fixed sections chosen by what the turn offers, each from
/// the configuration where it sets the module, else from the built-in texts. Immutable; every
/// build reads the clock once and calls the skills provider once when tools are offered.
class LocalPromptBuilder final : public PromptSource
{
public:
    /// The enabled skills; none counts as no skills.
    using SkillsProvider = std::function<std::optional<std::vector<AgentSkill>>()>;

    struct Options
    {
        std::optional<PromptConfig> config;
        /// Used only for the metadata.
        std::optional<QStringList> metricKeys;
        SkillsProvider skillsProvider;
        QString customInstructions;
        /// The process clock when absent.
        std::shared_ptr<runtime::Clock> clock;
    };

    LocalPromptBuilder() = default;
    explicit LocalPromptBuilder(Options options);

    [[nodiscard]] LocalPromptBuildResult buildPrompt(const PromptRequest &request) override;

private:
    [[nodiscard]] QStringList effectiveMetricKeys() const;
    [[nodiscard]] QString configured(QString PromptConfig::*module, PromptText builtIn) const;
    [[nodiscard]] QString dateText() const;

    Options m_options;
};

} // namespace tavrolo::agent_core
