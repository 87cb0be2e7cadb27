/*
 * Supplies pass-through or empty defaults for the agent's seams and installs one wherever a seam
 * pointer is still null. fillDefaults does the installing through the fill template, and a seam
 * that is already set is kept, so a caller's own choice survives whether or not it is made before
 * the call. The tool list and the validator are built with the shared tool host, while the other
 * defaults defined here hold no state.
 */
#include "local_agent_core/agent_seams.h"

#include "local_agent_core/tool_host.h"
#include "local_agent_core/validation/tool_validator.h"

namespace tavrolo::agent_core {

using nlohmann::ordered_json;

namespace {

class AllRegisteredTools final : public ToolAdvertiser
{
public:
    explicit AllRegisteredTools(std::shared_ptr<LocalAgentToolHost> host)
        : m_host(std::move(host))
    {}

    std::vector<LLMToolDefinition> advertisedTools(const QString &,
                                                   const std::vector<LLMMessage> &) override
    {
        std::vector<LLMToolDefinition> tools;
        // The host is asked again on each call, so the list follows its current registrations.
        // Each tool gets a bare {"type":"object"} schema that names no parameters. The host is
        // used without a null check and must be set.
        for (const QString &name : m_host->registeredToolNames())
            tools.push_back(LLMToolDefinition{name, QString(), ordered_json{{"type", "object"}}});
        return tools;
    }

private:
    std::shared_ptr<LocalAgentToolHost> m_host;
};

class EmptyPrompt final : public PromptSource
{
public:
    QString systemPrompt(const QString &, const std::vector<LLMToolDefinition> &) override
    {
        return {};
    }
};

class KeepHistory final : public HistoryTrimmer
{
public:
    std::vector<LLMMessage> trim(std::vector<LLMMessage> history, int) override { return history; }
};

class NoTextRecovery final : public TextToolCallRecovery
{
public:
    std::vector<LLMToolCall> tryParse(const QString &, const QStringList &) override { return {}; }

    QString stripToolCallMarkup(const QString &text) override { return text; }
};

class NoPatterns final : public ToolCallPatterns
{
public:
    std::optional<std::vector<LLMToolCall>> normalize(const QString &, const LLMToolCall &) override
    {
        return std::nullopt;
    }
};

class NoInterpreters final : public ToolResultInterpreters
{
public:
    std::optional<QString> interpret(const QString &,
                                     const LLMToolCall &,
                                     const ordered_json &,
                                     const std::vector<LLMMessage> &) override
    {
        return std::nullopt;
    }
};

class WholeResults final : public ToolResultShaper
{
public:
    ordered_json shapeSuccess(const LLMToolCall &, ordered_json value) override { return value; }

    // Passes on only a textual error and drops the other fields: {"error":"bad id","code":7}
    // becomes {"error":"bad id"}, while {"error":{"code":7}} becomes the generic message. A result
    // that is not an object also ends there, because find then returns end().
    ordered_json shapeFailure(const LLMToolCall &, const ordered_json &result) override
    {
        const auto error = result.find("error");
        if (error != result.end() && error->is_string())
            return ordered_json{{"error", *error}};
        return ordered_json{{"error", "Tool execution failed"}};
    }
};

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
        return {};
    }
};

// Default is named by the caller; Seam and Args are deduced. The arguments are used only when the
// pointer is null, so a seam already set causes no construction.
template<typename Default, typename Seam, typename... Args>
void fill(std::shared_ptr<Seam> &seam, Args &&...args)
{
    if (!seam)
        seam = std::make_shared<Default>(std::forward<Args>(args)...);
}

} // namespace

void LocalAgentSeams::fillDefaults(std::shared_ptr<LocalAgentToolHost> host)
{
    // The host is passed as an lvalue and so copied, not moved, because the validator below needs
    // it too.
    fill<AllRegisteredTools>(advertiser, host);
    fill<EmptyPrompt>(prompt);
    fill<KeepHistory>(trimmer);
    fill<NoTextRecovery>(textRecovery);
    fill<NoPatterns>(patterns);
    fill<ToolValidatorSeam>(validator, host);
    fill<NoInterpreters>(interpreters);
    fill<WholeResults>(shaper);
    fill<NamesUnchanged>(names);
    fill<NoConfirmationRules>(confirmations);
}

} // namespace tavrolo::agent_core
