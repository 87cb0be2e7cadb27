/*
 * Supplies the built-in parts of a turn: fillDefaults puts a default into each seam the caller
 * left empty and leaves the others alone. Two small defaults live here, one passing tool names
 * through and one with no confirmation rules. Filling has an order, since some defaults are built
 * from a seam filled before them.
 */
#include "agent_core/agent_seams.h"

#include "agent_core/advertisement/tool_advertisement.h"
#include "agent_core/context/context_trimmer.h"
#include "agent_core/prompt/prompt_builder.h"
#include "agent_core/small_model/tool_call_patterns.h"
#include "agent_core/small_model/tool_result_interpreters.h"
#include "agent_core/text_tool_call_parser.h"
#include "agent_core/tool_host.h"
#include "agent_core/tool_result_compaction.h"
#include "agent_core/validation/tool_validator.h"

namespace tavrolo::agent_core {

using nlohmann::ordered_json;

ordered_json ConfirmationResponsePayload::toJson() const
{
    return {{"confirmationId", confirmationId.toStdString()}, {"optionId", optionId.toStdString()}};
}

namespace {

class NamesUnchanged final : public ToolNames
{
public:
    QString canonical(const QString &name) const override { return name; }
};

// No rules, so nothing is ever pending and every answer is refused.
class NoConfirmationRules final : public ConfirmationGate
{
public:
    std::optional<ConfirmationRequestData>
    requestFor(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }

    ConfirmationResolution resolve(const ConfirmationResponsePayload &, const QString &) override
    {
        // A default ConfirmationResolution has the outcome invalid and carries no message.
        return {};
    }
};

template<typename Default, typename Seam, typename... Args>
void fill(std::shared_ptr<Seam> &seam, Args &&...args)
{
    // A seam that is already set wins; the arguments then go unused.
    if (!seam)
        seam = std::make_shared<Default>(std::forward<Args>(args)...);
}

} // namespace

void LocalAgentSeams::fillDefaults(std::shared_ptr<LocalAgentToolHost> host,
                                   bool workaroundsOn,
                                   bool simplifyToolSchemas,
                                   std::shared_ptr<runtime::Clock> clock)
{
    // The host is not moved, because the validator below needs it as well.
    fill<LocalToolAdvertiser>(advertiser, host, nullptr, workaroundsOn, simplifyToolSchemas);
    LocalPromptBuilder::Options promptOptions;
    promptOptions.clock = std::move(clock);
    fill<LocalPromptBuilder>(prompt, std::move(promptOptions));
    fill<ContextTrimmer>(trimmer);
    fill<TextToolCallParserSeam>(textRecovery);
    // Must come before patterns and interpreters, which are built from it; in the other order they
    // would receive a null pointer when the caller gave no names.
    fill<NamesUnchanged>(names);
    // The loop asks these two only with the small-model workarounds on.
    fill<ToolCallPatternRegistry>(patterns, names);
    fill<ToolResultInterpreterRegistry>(interpreters, names);
    fill<ToolValidatorSeam>(validator, host);
    fill<CompactingResultShaper>(shaper);
    fill<NoConfirmationRules>(confirmations);
}

} // namespace tavrolo::agent_core
