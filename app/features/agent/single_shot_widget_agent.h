#pragma once

#include "agent_core/llm_provider.h"
#include "common/result.h"
#include "core/widget_spec/model_read_error.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace tavrolo::agent {

class PromptCatalog;

enum class WidgetSingleShotKind { generate, copy };

/// "WidgetSingleShotKind.generate", "WidgetSingleShotKind.copy".
[[nodiscard]] QString toString(WidgetSingleShotKind kind);

/// The tool call the model answered with, its arguments unwrapped.
struct SingleShotResult
{
    QString toolName;
    widget_spec::Json arguments;
};

struct SingleShotApiFailure
{
    QString message;
};

struct SingleShotContextTooSmallFailure
{
    int contextSize = 0;
};

struct SingleShotToolNotCalledFailure
{
    QString message;
};

struct SingleShotNetworkFailure
{
    QString message;
};

using SingleShotFailure = std::variant<SingleShotApiFailure,
                                       SingleShotContextTooSmallFailure,
                                       SingleShotToolNotCalledFailure,
                                       SingleShotNetworkFailure>;

using SingleShotOutcome = common::Result<SingleShotResult, SingleShotFailure>;

/// One request, without the agent loop, for one widget definition: a new widget from a request
/// (generate) or a changed copy of an existing one (copy). Forces one call of the widget tool
/// and digs its arguments out of whatever the model answered: a proper tool call, a tool call
/// written as text, or a bare widget JSON. Keeps no state between runs.
class SingleShotWidgetAgent final
{
public:
    /// The smallest context window the two prompts fit in.
    static constexpr int minimumContextSize = 16384;

    /// `activeIntegrations`: the integrations the user's stored data comes from, which the
    /// metrics catalogue names; none when they could not be read.
    SingleShotWidgetAgent(std::shared_ptr<agent_core::LLMProvider> provider,
                          std::shared_ptr<const PromptCatalog> promptCatalog,
                          QString customInstructions,
                          std::optional<QStringList> activeIntegrations = std::nullopt);

    /// Never throws: every failure is a returned value. The copy flow passes the existing widget
    /// as attachedContextJson; the generate flow may pass the context forms of attachments.
    [[nodiscard]] QCoro::Task<SingleShotOutcome>
    run(int contextSize,
        WidgetSingleShotKind kind,
        QString userInput,
        std::optional<QString> attachedContextJson = std::nullopt,
        std::optional<std::vector<widget_spec::Json>> attachments = std::nullopt) const;

    /// The one tool offered to the model.
    [[nodiscard]] static agent_core::LLMToolDefinition widgetToolDefinition();
    /// Temperature 0, at most 4096 tokens, a tool call required.
    [[nodiscard]] static agent_core::LLMCompletionOptions completionOptions();

private:
    std::shared_ptr<agent_core::LLMProvider> m_provider;
    std::shared_ptr<const PromptCatalog> m_promptCatalog;
    QString m_customInstructions;
    std::optional<QStringList> m_activeIntegrations;
};

/// How a reply becomes the run's outcome (exposed for its tests): the first call of the widget
/// tool, else one written in the text, else a bare widget in the text.
[[nodiscard]] SingleShotOutcome parseSingleShotReply(const agent_core::LLMMessage &reply);

} // namespace tavrolo::agent
