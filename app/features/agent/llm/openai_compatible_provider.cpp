/*
 * Sends chat requests to a server with the OpenAI chat-completions API and hands the answer back
 * as a stream of events. A call to chatCompletion checks address, client and key, builds the JSON
 * body, then starts runRequest as a detached task; that task and the returned generator share one
 * LlmEventQueue. The task either fails the queue or pumps the response body through an
 * OpenAiStreamParser into it. One cancel token per request ties together the HTTP request, the
 * queue and the answer's time limit. complete runs the same path and lets collectAssistantMessage
 * fold the events into one message.
 */
#include "features/agent/llm/openai_compatible_provider.h"

#include "agent_core/agent_errors.h"
#include "common/json_array_of.h"
#include "features/agent/llm/internal/answer_pump.h"
#include "features/agent/llm/llm_event_queue.h"
#include "features/agent/llm/llm_http_exception.h"
#include "features/agent/llm/openai_stream_parser.h"
#include "http/http_cancel_token.h"
#include "http/http_client.h"
#include "http/redaction.h"
#include "http/secret_transport.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <map>

namespace tavrolo::agent_llm {

using agent_core::LLMStreamEvent;
using nlohmann::ordered_json;

namespace {

constexpr char responseIdHeader[] = "X-Tavrolo-Response-Id";

// An empty list counts as no tools, so neither "tools" nor a choice that presumes them is built
// from it.
bool hasTools(const std::optional<std::vector<agent_core::LLMToolDefinition>> &tools)
{
    return tools && !tools->empty();
}

// With no valid base URL the client is still made, without a base; chatCompletion refuses such a
// config before the client is used.
std::shared_ptr<http::HttpClient> makeOpenAiClient(const OpenAICompatibleConfig &config,
                                                   const std::optional<QString> &baseUrl)
{
    http::HttpClientOptions options;
    if (baseUrl)
        options.baseUrl = QUrl(*baseUrl, QUrl::StrictMode);
    options.connectTimeout = config.timeout;
    options.receiveTimeout = config.timeout;
    // A long prompt to a slow local server may take its time to go out.
    options.sendTimeout = std::chrono::hours(24);
    options.defaultHeaders.set("Content-Type", "application/json");
    // An empty key is treated like a missing one, so no bare "Bearer " header goes out to servers
    // that need no key.
    if (config.apiKey && !config.apiKey->isEmpty())
        options.defaultHeaders.set("Authorization", "Bearer " + config.apiKey->toUtf8());
    return std::make_shared<http::HttpClient>(std::move(options));
}

/// The failure's own words for a log, with any user info of the URL taken out.
QString loggableFailure(const http::HttpError &failure)
{
    QString message = failure.message;
    // The guard matters: with empty user info the text to remove would be a lone "@", and every
    // "@" in the message would vanish. With user info "u:p", "u:p@host" becomes "host".
    if (const QString userInfo = failure.request.url.userInfo(); !userInfo.isEmpty())
        message.replace(userInfo + u'@', QString());
    return http::toString(failure.kind) + QStringLiteral(": ") + message;
}

// A free coroutine that takes everything by value: its frame owns the client, queue and watch, so
// it can go on after chatCompletion has returned without touching the provider. It reports
// failures through the queue, as nobody awaits its result.
QCoro::Task<void> runRequest(std::shared_ptr<http::HttpClient> client,
                             http::HttpRequest request,
                             QString model,
                             std::shared_ptr<LlmEventQueue> queue,
                             internal::AnswerWatch watch)
{
    // Taken before the request is moved into the client, because the error log below still needs
    // the address.
    const QUrl url(request.path);
    http::HttpStreamedResult answer = co_await client->sendStreamed(std::move(request));
    // The queue may have been finished while the request was under way; then neither an error nor
    // an answer is passed on.
    if (queue->isDone())
        co_return;
    if (answer.isFailure()) {
        const http::HttpError failure = *answer.errorOrNull();
        // The watch carries the server role and time-outs that the failure is worded against. The
        // log gets both this wording and the client's own words.
        const LLMHttpException error = internal::requestFailure(failure, watch);
        logging::getLogger().error(QStringLiteral("OpenAI-compatible streaming request failed: "
                                                  "request=")
                                       + http::loggableUrl(url) + QStringLiteral(", ")
                                       + error.toString(),
                                   loggableFailure(failure));
        internal::failStream(*queue, std::make_exception_ptr(error));
        co_return;
    }
    co_await internal::pumpAnswer(answer.dataOrNull()->body,
                                  std::make_shared<OpenAiStreamParser>(model),
                                  queue,
                                  std::move(watch));
}

QString toolChoiceForLog(const std::optional<QString> &wire)
{
    return wire.value_or(QStringLiteral("-"));
}

} // namespace

std::optional<QString> OpenAICompatibleConfig::normalizedBaseUrl() const
{
    QString text = baseUrl.trimmed();
    if (text.endsWith(u'/'))
        text.chop(1);
    // Strict parsing refuses text that tolerant parsing would repair. The scheme and host tests
    // catch what still parses: "localhost:1234" reads as scheme "localhost" with no host, so it
    // gives none.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    // Only a bare root gains "/v1"; an address that already has a path, such as "/v1" or "/api",
    // keeps it unchanged.
    if (url.path().isEmpty() || url.path() == QLatin1String("/"))
        return text + QStringLiteral("/v1");
    return text;
}

bool isOpenAiReasoningModel(const QString &model)
{
    // The match ignores case and looks only at the beginning: "GPT-5-mini" and "o3-mini" match,
    // "gpt-4o" does not.
    const QString lower = model.toLower();
    for (const char *prefix : {"gpt-5", "o1", "o3", "o4"}) {
        if (lower.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

ordered_json
openAiRequestBody(const QString &model,
                  const std::vector<agent_core::LLMMessage> &messages,
                  const std::optional<std::vector<agent_core::LLMToolDefinition>> &tools,
                  const agent_core::LLMCompletionOptions &options)
{
    const bool reasoning = isOpenAiReasoningModel(model);
    ordered_json body{{"model", model.toStdString()}};
    body["messages"] =
        common::jsonArrayOf<ordered_json>(messages, &agent_core::LLMMessage::toOpenAI);
    body["stream"] = true;
    // A temperature the caller set is left out silently for a reasoning model, not reported as an
    // error.
    if (options.temperature && !reasoning)
        body["temperature"] = *options.temperature;
    // A limit of 500 becomes "max_completion_tokens": 500 for "o3-mini" and "max_tokens": 500 for
    // "gpt-4o". Without a limit neither key is sent.
    if (options.maxTokens)
        body[reasoning ? "max_completion_tokens" : "max_tokens"] = *options.maxTokens;
    if (hasTools(tools)) {
        ordered_json list = ordered_json::array();
        for (const auto &tool : *tools) {
            list.push_back(ordered_json{{"type", "function"},
                                        {"function",
                                         {{"name", tool.name.toStdString()},
                                          {"description", tool.description.toStdString()},
                                          {"parameters", tool.parameters}}}});
        }
        body["tools"] = std::move(list);
    }
    // The wire form depends on whether tools are sent as well as on the option; an unset option
    // counts as automatic. chatCompletion works out the same value for its log, so the two calls
    // must stay alike.
    const auto choice = agent_core::openAiToolChoiceWire(
        hasTools(tools), options.toolChoice.value_or(agent_core::LLMToolChoice::automatic));
    if (choice)
        body["tool_choice"] = choice->toStdString();
    return body;
}

// The initialisers depend on each other in the order the members are declared: the normalised
// address reads m_config, and a client made here reads both. Reordering the members would read
// them before they are built.
OpenAICompatibleProvider::OpenAICompatibleProvider(OpenAICompatibleConfig config,
                                                   std::shared_ptr<http::HttpClient> client)
    : m_config(std::move(config))
    , m_normalizedBaseUrl(m_config.normalizedBaseUrl())
    , m_client(client ? std::move(client) : makeOpenAiClient(m_config, m_normalizedBaseUrl))
{}

OpenAICompatibleProvider::~OpenAICompatibleProvider() = default;

QString OpenAICompatibleProvider::providerId() const
{
    return QStringLiteral("openai_compatible_") + m_config.baseUrl;
}

// This is a plain function, not a coroutine: its body runs at the call, before the caller reads
// the first event. Refusals also arrive through the returned stream, so callers handle them like
// any other failure.
QCoro::AsyncGenerator<LLMStreamEvent> OpenAICompatibleProvider::chatCompletion(
    std::vector<agent_core::LLMMessage> messages,
    agent_core::LLMCompletionOptions options,
    std::optional<std::vector<agent_core::LLMToolDefinition>> tools)
{
    auto queue = std::make_shared<LlmEventQueue>();
    // Replaces the token of an earlier request, which keeps running with its own copy but is out
    // of reach of cancel(). This happens even when the call is refused below.
    m_currentToken = std::make_shared<http::HttpCancelToken>();
    const auto refuse = [&queue](const char *why) {
        internal::failStream(*queue, std::make_exception_ptr(agent_core::AgentStateError(why)));
        return LlmEventQueue::read(queue);
    };
    if (!m_normalizedBaseUrl)
        return refuse("The model server's address is not a valid URL");
    if (m_client->isDisposed())
        return refuse("The model provider was closed");
    const QString url = *m_normalizedBaseUrl + QStringLiteral("/chat/completions");
    // Checked before anything is sent, against the full address the key would travel to. Without a
    // key the address is not held to this rule.
    if (m_config.apiKey && !m_config.apiKey->isEmpty() && !http::maySendSecretTo(QUrl(url)))
        return refuse(http::secretNeedsHttpsMessage);

    const auto choice = agent_core::openAiToolChoiceWire(
        hasTools(tools), options.toolChoice.value_or(agent_core::LLMToolChoice::automatic));
    logging::getLogger().debug(
        QStringLiteral("[OpenAI SSE] request: model=%1, messages=%2, tools=%3, toolChoice=%4, "
                       "maxTokens=%5")
            .arg(m_config.model)
            .arg(messages.size())
            .arg(tools ? tools->size() : 0)
            .arg(toolChoiceForLog(choice),
                 options.maxTokens ? QString::number(*options.maxTokens) : QStringLiteral("null")));

    http::HttpRequest request;
    request.method = "POST";
    request.path = url;
    request.body = openAiRequestBody(m_config.model, messages, tools, options);
    request.cancelToken = m_currentToken;
    // The request, the queue, the deadline and the watch all hold this same token, so cancelling
    // it concerns this request alone.
    queue->cancelOnAbandon(m_currentToken);
    if (options.responseId)
        request.headers.set(responseIdHeader, options.responseId->toUtf8());
    // The silence limit is read from the client rather than from m_config.timeout, since a client
    // passed in may have its own. The empty "now" leaves a "Retry-After" date to count from the
    // current time.
    internal::AnswerWatch watch{
        .context = {.role = m_config.serverRole,
                    .receiveTimeout = m_client->options().receiveTimeout,
                    .now = {}},
        .limits = m_config.answerLimits,
        .deadline = std::make_shared<internal::AnswerDeadline>(
            m_client->options().clock, m_config.answerLimits.timeLimit, m_currentToken),
        .token = m_currentToken};
    runtime::fireAndForget(
        runRequest(m_client, std::move(request), m_config.model, queue, std::move(watch)),
        QStringLiteral("OpenAI-compatible completion"));
    return LlmEventQueue::read(queue);
}

QCoro::Task<agent_core::LLMMessage>
OpenAICompatibleProvider::complete(std::vector<agent_core::LLMMessage> messages,
                                   agent_core::LLMCompletionOptions options,
                                   std::optional<std::vector<agent_core::LLMToolDefinition>> tools)
{
    return collectAssistantMessage(
        chatCompletion(std::move(messages), std::move(options), std::move(tools)));
}

void OpenAICompatibleProvider::cancel()
{
    // The member is emptied before the token is cancelled, so a second cancel() does nothing, and
    // code that runs during the cancellation finds no current request.
    if (const auto token = std::exchange(m_currentToken, nullptr))
        token->cancel();
}

void OpenAICompatibleProvider::dispose()
{
    // A client passed to the constructor is closed too, which affects anyone else who shares it.
    // Later calls to chatCompletion are refused with an error stream.
    m_client->dispose();
}

QCoro::Task<agent_core::LLMMessage>
collectAssistantMessage(QCoro::AsyncGenerator<LLMStreamEvent> stream)
{
    QString text;
    // Keeps the indexes in the order they first appear, which the maps would lose by sorting:
    // calls that arrive as 1, then 0, are listed as 1, 0.
    std::vector<int> order;
    std::map<int, std::pair<QString, QString>> idAndName;
    std::map<int, QString> arguments;
    std::exception_ptr failure;
    const auto listed = [&order](int index) {
        if (std::find(order.begin(), order.end(), index) == order.end())
            order.push_back(index);
    };
    for (auto it = co_await stream.begin(); it != stream.end(); co_await ++it) {
        const LLMStreamEvent &event = *it;
        if (const auto *delta = std::get_if<agent_core::LLMTextDeltaEvent>(&event)) {
            text += delta->text;
        } else if (const auto *start = std::get_if<agent_core::LLMToolCallStartEvent>(&event)) {
            idAndName[start->index] = {start->id, start->name};
            // Leaves argument text that is already there, so pieces that came before the start
            // event are kept.
            arguments.try_emplace(start->index);
            listed(start->index);
        } else if (const auto *piece = std::get_if<agent_core::LLMToolCallDeltaEvent>(&event)) {
            listed(piece->index);
            arguments[piece->index] += piece->argumentsDelta;
        } else if (const auto *error = std::get_if<agent_core::LLMErrorEvent>(&event)) {
            // The error is held until the stream has ended, and a later one replaces it. Text and
            // calls gathered so far are then dropped, because the rethrow below leaves no reply.
            failure = error->error;
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    std::vector<agent_core::LLMToolCall> calls;
    for (const int index : order) {
        const auto named = idAndName.find(index);
        // Pieces whose call never got a start event, or got an empty name, cannot be run as a tool
        // call and are skipped.
        if (named == idAndName.end() || named->second.second.isEmpty())
            continue;
        calls.push_back(
            agent_core::LLMToolCall{named->second.first, named->second.second, arguments[index]});
    }
    agent_core::LLMMessage reply;
    reply.role = agent_core::LLMRole::assistant;
    // Content and tool calls stay unset rather than empty, so a stream with neither gives a bare
    // assistant message.
    if (!text.isEmpty())
        reply.content = text;
    if (!calls.empty())
        reply.toolCalls = std::move(calls);
    co_return reply;
}

} // namespace tavrolo::agent_llm
