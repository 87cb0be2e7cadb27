/*
 * Asks a language model once for a dashboard widget and turns its reply into tool arguments or a
 * typed failure. run() checks the input and copies what the request needs into one struct;
 * request() builds a system and a user message from it, awaits the provider and converts
 * exceptions into failures. parseSingleShotReply() then looks for the widget in three places: real
 * tool calls, a tool call written as text, and a bare definition in the text. Whichever matches,
 * the result has the same form, since all of them end in succeeded().
 */
#include "features/agent/single_shot_widget_agent.h"

#include "agent_core/text_tool_call_parser.h"
#include "common/capped_json_parse.h"
#include "features/agent/llm/llm_http_exception.h"
#include "features/agent/prompt_catalog.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QRegularExpression>

namespace tavrolo::agent {

namespace {

using agent_core::LLMMessage;
using agent_core::LLMRole;
using widget_spec::Json;

// The catalogue reader, the tool definition and the reply parser share this one name; a call is
// recognised by exact comparison with it.
const QString widgetTool = QStringLiteral("create_or_update_dashboard_widget");

QString kindName(WidgetSingleShotKind kind)
{
    return kind == WidgetSingleShotKind::copy ? QStringLiteral("copy") : QStringLiteral("generate");
}

SingleShotOutcome failed(SingleShotFailure failure)
{
    return common::Failure<SingleShotFailure>{std::move(failure)};
}

SingleShotOutcome notCalled(const QString &message)
{
    return failed(SingleShotToolNotCalledFailure{message});
}

// Gives nothing for text that the capped parser rejects and for JSON that is not an object, such
// as "[1]" or "3".
std::optional<Json> decodedObject(const QString &text)
{
    auto decoded = common::parseCappedJson(text.toStdString());
    if (!decoded || !decoded->is_object())
        return std::nullopt;
    return std::move(*decoded);
}

/// {"arguments": {...}} or {"arguments": "<JSON of a map>"} alone is unwrapped; every other
/// map stays as it is.
Json unwrapToolArguments(Json arguments)
{
    // The tool's own schema nests everything under "arguments", so a model that follows it sends
    // this wrapper. {"arguments": {"tavrolo_widget": {}}} becomes {"tavrolo_widget": {}}, while a
    // map with a second key beside "arguments" is left alone. One layer is removed, not more.
    if (!arguments.is_object() || arguments.size() != 1 || !arguments.contains("arguments"))
        return arguments;
    const Json &inner = arguments["arguments"];
    if (inner.is_object())
        return inner;
    if (inner.is_string()) {
        if (auto decoded = decodedObject(QString::fromStdString(inner.get<std::string>())))
            return std::move(*decoded);
    }
    // Reached when the inner value is neither an object nor the text of one; the wrapper is then
    // kept.
    return arguments;
}

// Success means that a widget call was found. The arguments are not compared with the widget
// specification here.
SingleShotOutcome succeeded(const QString &toolName, Json arguments)
{
    return SingleShotResult{toolName, unwrapToolArguments(std::move(arguments))};
}

/// A widget written into the reply text: inside a fenced block or as the whole text, either
/// {"tavrolo_widget": {...}} or the definition itself.
std::optional<Json> tryParseBareTavroloWidget(const QString &text)
{
    // The dot also matches line breaks, so the block may span lines. The lazy match still gets
    // past inner braces, because it can only end at a brace followed by the closing fence: for
    // {"a": {"b": 1}} it captures the whole object. Only the first such block is looked at.
    static const QRegularExpression fenced(QStringLiteral("```(?:json)?\\s*(\\{.*?\\})\\s*```"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QString candidate = text;
    if (const QRegularExpressionMatch match = fenced.match(text); match.hasMatch())
        candidate = match.captured(1);
    candidate = candidate.trimmed();
    // Turns away prose before any JSON is parsed: without a fence, the object has to be the whole
    // text.
    if (!candidate.startsWith(u'{') || !candidate.endsWith(u'}'))
        return std::nullopt;
    const auto map = decodedObject(candidate);
    if (!map)
        return std::nullopt;
    // The wrapper is tested first and needs no version; a bare definition is recognised only by
    // its version.
    if (const auto widget = map->find("tavrolo_widget");
        widget != map->end() && widget->is_object())
        return *widget;
    // Both 2 and 2.0 pass, but the string "2" does not.
    if (const auto version = map->find("version");
        version != map->end() && version->is_number() && version->get<double>() == 2.0)
        return map;
    return std::nullopt;
}

// Each kind uses only its own context: a copy puts the existing widget before the request and
// ignores the attachments, while a generation puts the attachments after it and ignores the widget
// text.
QString userContent(WidgetSingleShotKind kind,
                    const QString &userInput,
                    const std::optional<QString> &attachedContextJson,
                    const std::optional<std::vector<Json>> &attachments)
{
    const QString request =
        QStringLiteral("<user_input>") + userInput + QStringLiteral("</user_input>");
    if (kind == WidgetSingleShotKind::copy) {
        return QStringLiteral("Existing Widget Context (TavroloWidgetSpecV2):\n")
               + attachedContextJson.value_or(QString()) + QStringLiteral("\n\n") + request;
    }
    if (!attachments || attachments->empty())
        return request;
    const Json context{{"attachments", Json(*attachments)}};
    // Invalid UTF-8 in an attachment is replaced in the output; with the default handler dump()
    // would throw and the whole request would fail.
    return request + QStringLiteral("<user_attached_context>")
           + QString::fromStdString(context.dump(-1, ' ', false, Json::error_handler_t::replace))
           + QStringLiteral("</user_attached_context>");
}

// Holds values and shared pointers only, so a suspended request depends on nothing that its caller
// owns. run() fills it by position, so the order of the fields matters.
struct RunInputs
{
    std::shared_ptr<agent_core::LLMProvider> provider;
    std::shared_ptr<const PromptCatalog> catalog;
    QString customInstructions;
    std::optional<QStringList> activeIntegrations;
    WidgetSingleShotKind kind = WidgetSingleShotKind::generate;
    QString userInput;
    std::optional<QString> attachedContextJson;
    std::optional<std::vector<Json>> attachments;
};

// Needs a catalogue and a provider that are not null. Throws PromptCatalogNotLoaded when the base
// prompt is neither configured nor loaded, which request() reports as an agent error.
std::vector<LLMMessage> buildMessages(const RunInputs &inputs)
{
    const PromptCatalog &catalog = *inputs.catalog;
    const QString base = inputs.kind == WidgetSingleShotKind::copy ? catalog.widgetCopyPrompt()
                                                                   : catalog.widgetGeneratePrompt();
    // The widget tool is the only one offered: the catalogue sends the model to no other.
    const QString metrics = catalog.metricsCatalog(
        {.integrations = inputs.activeIntegrations, .offeredTools = {widgetTool}});
    const QString system =
        PromptCatalog::composeSystemPrompt(inputs.customInstructions, metrics, base);
    const QString user =
        userContent(inputs.kind, inputs.userInput, inputs.attachedContextJson, inputs.attachments);
    const QString kind = kindName(inputs.kind);
    // Logs sizes and names only, not the text of the prompts or of the user.
    logging::getLogger().debug(
        QStringLiteral("SingleShotWidgetAgent: invoking ") + inputs.provider->providerId()
        + QStringLiteral(" for ") + kind
        + QStringLiteral(" (%1 chars input), promptModules=[widget_").arg(inputs.userInput.size())
        + kind
        + QStringLiteral(", metrics_catalog, current_date], systemPromptChars=%1, "
                         "metricsCatalogChars=%2, userChars=%3")
              .arg(system.size())
              .arg(metrics.size())
              .arg(user.size()));
    return {LLMMessage{LLMRole::system, system, {}, {}, {}},
            LLMMessage{LLMRole::user, user, {}, {}, {}}};
}

// Exceptions from building the messages, from the provider and from parsing the reply all end as a
// SingleShotNetworkFailure, so a caller handles outcomes and needs no catch of its own for them.
QCoro::Task<SingleShotOutcome> request(RunInputs inputs)
{
    std::optional<QString> error;
    bool timedOut = false;
    try {
        const auto provider = inputs.provider;
        // Thrown inside the try block so that a missing provider is reported in the same way as a
        // failed request.
        if (!provider)
            throw std::runtime_error("no language model provider");
        std::vector<LLMMessage> messages = buildMessages(inputs);
        std::vector<agent_core::LLMToolDefinition> tools{
            SingleShotWidgetAgent::widgetToolDefinition()};
        const LLMMessage reply = co_await provider->complete(
            std::move(messages), SingleShotWidgetAgent::completionOptions(), std::move(tools));
        co_return parseSingleShotReply(reply);
    } catch (const agent_llm::LLMHttpException &failure) {
        // Only the HTTP exception can tell a timeout from other errors. The text is copied out, as
        // the exception is gone once the handler ends.
        timedOut = failure.timedOut();
        error = QString::fromUtf8(failure.what());
    } catch (...) {
        error = runtime::errorMessage();
    }
    // A timeout gets its own wording and no error entry in the log; the other failures are logged
    // as unexpected.
    if (timedOut) {
        co_return failed(
            SingleShotNetworkFailure{QStringLiteral("Agent request timed out: ") + *error});
    }
    logging::getLogger().error(QStringLiteral("SingleShotWidgetAgent: unexpected error"), *error);
    co_return failed(SingleShotNetworkFailure{QStringLiteral("Agent error: ") + *error});
}

} // namespace

QString toString(WidgetSingleShotKind kind)
{
    return QStringLiteral("WidgetSingleShotKind.") + kindName(kind);
}

SingleShotWidgetAgent::SingleShotWidgetAgent(std::shared_ptr<agent_core::LLMProvider> provider,
                                             std::shared_ptr<const PromptCatalog> promptCatalog,
                                             QString customInstructions,
                                             std::optional<QStringList> activeIntegrations)
    : m_provider(std::move(provider))
    , m_promptCatalog(std::move(promptCatalog))
    , m_customInstructions(std::move(customInstructions))
    , m_activeIntegrations(std::move(activeIntegrations))
{}

QCoro::Task<SingleShotOutcome>
SingleShotWidgetAgent::run(int contextSize,
                           WidgetSingleShotKind kind,
                           QString userInput,
                           std::optional<QString> attachedContextJson,
                           std::optional<std::vector<Json>> attachments) const
{
    // Everything the request needs is copied here: the agent may be gone when the model answers.
    if (contextSize < minimumContextSize)
        co_return failed(SingleShotContextTooSmallFailure{contextSize});
    // The checks run before anything is sent, and the first that fails decides the outcome: a
    // small context is reported even when the input is empty as well.
    if (userInput.trimmed().isEmpty())
        co_return failed(SingleShotApiFailure{QStringLiteral("User input cannot be empty")});
    // A copy has nothing to start from without the existing widget. A generation passes this check
    // without a context.
    if (kind == WidgetSingleShotKind::copy
        && (!attachedContextJson || attachedContextJson->isEmpty())) {
        co_return failed(SingleShotApiFailure{
            QStringLiteral("attachedContextJson is required for the copy flow")});
    }
    // The members are copied, since the agent keeps them for further runs, and the parameters are
    // moved. From here on no member is read.
    RunInputs inputs{m_provider,
                     m_promptCatalog,
                     m_customInstructions,
                     m_activeIntegrations,
                     kind,
                     std::move(userInput),
                     std::move(attachedContextJson),
                     std::move(attachments)};
    auto requested = request(std::move(inputs));
    co_return co_await std::move(requested);
}

// The schema has one required property, "arguments", that holds the real content;
// unwrapToolArguments() takes this layer off again.
agent_core::LLMToolDefinition SingleShotWidgetAgent::widgetToolDefinition()
{
    return {
        widgetTool,
        QStringLiteral("Create or update a widget on a dashboard. Creates new widget if ID does "
                       "not exist, updates if it does. Uses current active dashboard if "
                       "dashboard_name not specified."),
        Json{{"type", "object"},
             {"properties",
              {{"arguments",
                {{"type", "object"},
                 {"description",
                  "Tool-specific arguments. Must contain an `tavrolo_widget` key whose value "
                  "is a complete TavroloWidgetSpecV2 (version: 2) JSON object."}}}}},
             {"required", Json::array({"arguments"})}}};
}

agent_core::LLMCompletionOptions SingleShotWidgetAgent::completionOptions()
{
    agent_core::LLMCompletionOptions options;
    options.temperature = 0.0;
    options.maxTokens = 4096;
    // Tells the provider that a tool has to be called, and request() offers just one. A model may
    // still answer in text, which parseSingleShotReply() allows for.
    options.toolChoice = agent_core::LLMToolChoice::required;
    return options;
}

SingleShotOutcome parseSingleShotReply(const agent_core::LLMMessage &reply)
{
    if (reply.toolCalls && !reply.toolCalls->empty()) {
        // The first call with the right name wins, wherever it stands: after a call to another
        // tool it is still found, and later widget calls are ignored.
        for (const agent_core::LLMToolCall &call : *reply.toolCalls) {
            if (call.name == widgetTool)
                return succeeded(call.name, call.parsedArguments());
        }
        const agent_core::LLMToolCall &first = reply.toolCalls->front();
        // Once the reply has calls but none to the widget tool, its text is not searched; the
        // message quotes the first call.
        return notCalled(QStringLiteral("Model emitted tool \"") + first.name
                         + QStringLiteral("\" instead of \"") + widgetTool
                         + QStringLiteral("\". Raw arguments: ") + first.arguments);
    }
    const QString text = reply.content.value_or(QString()).trimmed();
    if (text.isEmpty())
        return notCalled(QStringLiteral("Model returned no content and no tool call"));
    // A model without proper tool calling may write the call into its text. This is tried before
    // the bare definition, and only the first call found is used.
    const auto written = agent_core::TextToolCallParser::tryParse(text, {widgetTool}, false);
    if (!written.empty())
        return succeeded(written.front().name, written.front().parsedArguments());
    // The bare definition is put under the key that the tool's arguments would have. Its only key
    // is not "arguments", so unwrapping leaves it as it is.
    if (auto widget = tryParseBareTavroloWidget(text))
        return succeeded(widgetTool, Json{{"tavrolo_widget", std::move(*widget)}});
    // The excerpt is cut so that a long reply does not fill the message.
    return notCalled(QStringLiteral("Model did not emit a recognizable ") + widgetTool
                     + QStringLiteral(" call. First 200 chars: ") + text.left(200));
}

} // namespace tavrolo::agent
