#pragma once

#include "agent_core/agent_event.h"
#include "agent_core/llm_messages.h"
#include "agent_core/prompt/prompt_metadata.h"
#include "runtime/clock.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::agent_core {

class LocalAgentToolHost;

// The parts of a turn that grow with the agent (tool routing, prompts, trimming, small-model
// aids, validation, result compaction). Each absent one gets the built-in one: advertiser, prompt
// builder, trimmer, text-call parser, validator, result compaction and the small-model aids (asked
// only with the workarounds on); tool names and confirmation rules pass through.

/// The tools of a turn: those the model sees, and the input schema of every tool it may call.
struct ToolSelection
{
    std::vector<LLMToolDefinition> advertised;
    /// Every loaded model-facing tool, advertised or not.
    std::map<QString, nlohmann::ordered_json> schemas;
    std::size_t loadedCount = 0;
    std::size_t selectedCount = 0;
    /// Whether the request read with its recent context holds a tool-intent word.
    bool toolIntent = false;
};

/// Which tools the model sees in a turn.
class ToolAdvertiser
{
public:
    virtual ~ToolAdvertiser() = default;
    [[nodiscard]] virtual ToolSelection selectTools(const QString &userMessage,
                                                    const std::vector<LLMMessage> &history) = 0;
};

/// The system prompt of a turn.
class PromptSource
{
public:
    virtual ~PromptSource() = default;
    [[nodiscard]] virtual LocalPromptBuildResult buildPrompt(const PromptRequest &request) = 0;
};

/// Cuts the history to a token budget.
class HistoryTrimmer
{
public:
    virtual ~HistoryTrimmer() = default;
    [[nodiscard]] virtual std::vector<LLMMessage> trim(std::vector<LLMMessage> history,
                                                       int budget) = 0;
};

/// Tool calls that a model wrote as text instead of structured calls.
class TextToolCallRecovery
{
public:
    virtual ~TextToolCallRecovery() = default;
    [[nodiscard]] virtual std::vector<LLMToolCall> tryParse(const QString &text,
                                                            const QStringList &toolNames) = 0;
    [[nodiscard]] virtual QString stripToolCallMarkup(const QString &text) = 0;

    /// Whether a text that gave no call still looks like an attempt at one (worth a warning).
    [[nodiscard]] virtual bool containsToolLikeMarkup(const QString &) { return false; }
};

/// Rewrites of calls small models get wrong in known ways; none when nothing matches.
class ToolCallPatterns
{
public:
    virtual ~ToolCallPatterns() = default;
    [[nodiscard]] virtual std::optional<std::vector<LLMToolCall>>
    normalize(const QString &userMessage, const LLMToolCall &call) = 0;
};

/// Checks a call against its tool's input schema (none when the tool has none).
class ToolCallValidator
{
public:
    virtual ~ToolCallValidator() = default;
    /// The error text, or none when the call is valid.
    [[nodiscard]] virtual std::optional<QString>
    validate(const LLMToolCall &call, const std::optional<nlohmann::ordered_json> &schema) = 0;
    /// The line of the repair message that tells the model how to correct the call.
    [[nodiscard]] virtual QString
    correctionLine(const LLMToolCall &call,
                   const QString &error,
                   const std::optional<nlohmann::ordered_json> &schema) = 0;
};

/// Puts a tool result into words for the user without another model step; none when it cannot.
class ToolResultInterpreters
{
public:
    virtual ~ToolResultInterpreters() = default;
    [[nodiscard]] virtual std::optional<QString>
    interpret(const QString &userMessage,
              const LLMToolCall &call,
              const nlohmann::ordered_json &result,
              const std::vector<LLMMessage> &messages) = 0;
};

/// Shrinks a tool result before the model reads it.
class ToolResultShaper
{
public:
    virtual ~ToolResultShaper() = default;
    [[nodiscard]] virtual nlohmann::ordered_json shapeSuccess(const LLMToolCall &call,
                                                              nlohmann::ordered_json value) = 0;
    [[nodiscard]] virtual nlohmann::ordered_json
    shapeFailure(const LLMToolCall &call, const nlohmann::ordered_json &result) = 0;
};

/// The current name of a tool, for names the model may use from older versions.
class ToolNames
{
public:
    virtual ~ToolNames() = default;
    [[nodiscard]] virtual QString canonical(const QString &name) const = 0;
};

/// The user's answer to a confirmation request.
struct ConfirmationResponsePayload
{
    QString confirmationId;
    QString optionId;

    bool operator==(const ConfirmationResponsePayload &) const = default;

    /// {"confirmationId", "optionId"}.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
};

enum class ConfirmationOutcome { approved, cancelled, invalid };

struct ConfirmationResolution
{
    ConfirmationOutcome outcome = ConfirmationOutcome::invalid;
    // With an invalid answer.
    std::optional<QString> message;
    // With an approved or cancelled answer.
    std::optional<QString> purpose = std::nullopt;
    std::optional<QString> selectedOptionId = std::nullopt;

    [[nodiscard]] bool isInvalid() const { return outcome == ConfirmationOutcome::invalid; }

    [[nodiscard]] bool isCancelled() const { return outcome == ConfirmationOutcome::cancelled; }
};

/// The confirmation rules: which calls the user must approve first, and what an answer means.
class ConfirmationGate
{
public:
    virtual ~ConfirmationGate() = default;
    /// A request for the user when a rule guards this tool for this message; none otherwise.
    [[nodiscard]] virtual std::optional<ConfirmationRequestData>
    requestFor(const QString &canonicalToolName,
               const QString &userMessage,
               const QString &conversationId) = 0;
    [[nodiscard]] virtual ConfirmationResolution
    resolve(const ConfirmationResponsePayload &response, const QString &conversationId) = 0;
};

/// The seams a loop is made with; each absent one gets its default.
struct LocalAgentSeams
{
    std::shared_ptr<ToolAdvertiser> advertiser;
    std::shared_ptr<PromptSource> prompt;
    std::shared_ptr<HistoryTrimmer> trimmer;
    std::shared_ptr<TextToolCallRecovery> textRecovery;
    std::shared_ptr<ToolCallPatterns> patterns;
    std::shared_ptr<ToolCallValidator> validator;
    std::shared_ptr<ToolResultInterpreters> interpreters;
    std::shared_ptr<ToolResultShaper> shaper;
    std::shared_ptr<ToolNames> names;
    std::shared_ptr<ConfirmationGate> confirmations;

    /// Fills every absent seam with its default; the advertiser offers the built-in catalogue's
    /// tools that the host runs, and the prompt's date is read from the clock (the process clock
    /// when absent).
    void fillDefaults(std::shared_ptr<LocalAgentToolHost> host,
                      bool workaroundsOn = true,
                      bool simplifyToolSchemas = true,
                      std::shared_ptr<runtime::Clock> clock = {});
};

} // namespace tavrolo::agent_core
