/*
 * Sends conversations to the Anthropic messages endpoint, streamed or as one whole answer. Both
 * ways ask refusal first and build their body with anthropicRequestBody. A streamed call returns a
 * reader of an event queue at once, while the detached runStream sends the request and pumps the
 * answer through the stream parser into that queue; complete awaits the whole reply and reads it
 * with anthropicReply. The provider and its running streams share a slot, through which cancel
 * finds the newest stream.
 */
#include "features/agent/llm/anthropic_provider.h"

#include "agent_core/agent_errors.h"
#include "common/capped_json_parse.h"
#include "common/json_member.h"
#include "features/agent/llm/anthropic_stream_parser.h"
#include "features/agent/llm/internal/answer_pump.h"
#include "features/agent/llm/llm_event_queue.h"
#include "http/http_cancel_token.h"
#include "http/http_client.h"
#include "http/secret_transport.h"
#include "runtime/tasks.h"

namespace tavrolo::agent_llm {

using agent_core::LLMStreamEvent;
using nlohmann::ordered_json;

namespace {

constexpr char messagesPath[] = "/v1/messages";
// Used when the options set no limit, because the messages API requires max_tokens in a request.
constexpr int defaultMaxTokens = 4096;
/// A whole answer may be long; the reader's own default cap is meant for smaller documents.
constexpr std::size_t maxAnswerBytes = std::size_t{64} << 20;

std::string wireText(const QString &text)
{
    return text.toStdString();
}

// Key, version and content type become default headers, so the requests built further down need
// only a path and a body. A client handed to the constructor skips this function and keeps its own
// headers and time-outs.
std::shared_ptr<http::HttpClient> makeAnthropicClient(const AnthropicConfig &config)
{
    http::HttpClientOptions options;
    options.baseUrl = QUrl(config.baseUrl);
    options.connectTimeout = config.timeout;
    options.receiveTimeout = config.timeout;
    options.defaultHeaders.set("Content-Type", "application/json");
    options.defaultHeaders.set("x-api-key", config.apiKey.toUtf8());
    options.defaultHeaders.set("anthropic-version", config.anthropicVersion.toUtf8());
    return std::make_shared<http::HttpClient>(std::move(options));
}

// The API's word for a required tool is "any". The automatic case breaks out of the switch, so
// that it and a value outside the enum both end in "auto".
const char *toolChoiceType(agent_core::LLMToolChoice choice)
{
    switch (choice) {
    case agent_core::LLMToolChoice::automatic:
        break;
    case agent_core::LLMToolChoice::required:
        return "any";
    case agent_core::LLMToolChoice::none:
        return "none";
    }
    return "auto";
}

// A missing member and one that is not a text both read as an empty text, so they do not fail the
// reply.
QString blockText(const ordered_json &block, const char *key)
{
    const auto *it = common::jsonMember(block, key);
    return it && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

} // namespace

/// The stream started last and the token of its request; a finishing request clears only its
/// own.
struct AnthropicProvider::Active
{
    std::shared_ptr<LlmEventQueue> queue;
    std::shared_ptr<http::HttpCancelToken> token;
};

// Held through a shared pointer and not as a plain provider member, so that a stream finishing
// after the provider is destroyed can still clear it. The pointer inside is null while no stream
// is active.
struct AnthropicProvider::ActiveSlot
{
    std::shared_ptr<Active> active;
};

// The task is detached and may outlive the provider, so it is static and takes its arguments by
// value: they live in the coroutine's frame, whereas a reference or this could dangle after the
// first co_await.
QCoro::Task<void> AnthropicProvider::runStream(std::shared_ptr<http::HttpClient> client,
                                               http::HttpRequest request,
                                               QString model,
                                               std::shared_ptr<Active> mine,
                                               std::shared_ptr<ActiveSlot> slot,
                                               LLMFailureContext context,
                                               AnswerLimits limits)
{
    // Built before the request is sent, because the failure branch and the pump both need the same
    // context, limits and deadline.
    const internal::AnswerWatch watch{.context = std::move(context),
                                      .limits = limits,
                                      .deadline = std::make_shared<internal::AnswerDeadline>(
                                          client->options().clock, limits.timeLimit, mine->token),
                                      .token = mine->token};
    http::HttpStreamedResult answer = co_await client->sendStreamed(std::move(request));
    if (answer.isFailure()) {
        if (!mine->queue->isDone())
            internal::failStream(
                *mine->queue,
                std::make_exception_ptr(internal::requestFailure(*answer.errorOrNull(), watch)));
    } else {
        co_await internal::pumpAnswer(answer.dataOrNull()->body,
                                      std::make_shared<AnthropicStreamParser>(model),
                                      mine->queue,
                                      watch);
    }
    // If stream B started while A was running, the slot holds B. Clearing it without this
    // comparison when A ends would put B out of cancel's reach.
    if (slot->active == mine)
        slot->active.reset();
}

namespace {

// Being a coroutine, it delivers the refusal when the task is awaited, the way a failed request
// does, and not as a throw out of complete itself.
QCoro::Task<agent_core::LLMMessage> refusedReply(QString why)
{
    throw agent_core::AgentStateError(why.toStdString());
    // Never reached, but needed: a co_return or co_await in the body is what makes this function a
    // coroutine.
    co_return agent_core::LLMMessage{};
}

QCoro::Task<agent_core::LLMMessage> runWhole(std::shared_ptr<http::HttpClient> client,
                                             http::HttpRequest request,
                                             LLMFailureContext context)
{
    const http::HttpResult answer = co_await client->send(std::move(request));
    if (answer.isFailure())
        throw LLMHttpException::fromHttpFailure(*answer.errorOrNull(), context);
    const http::HttpResponse response = *answer.dataOrNull();
    // When the client already delivers a parsed object it is used directly; otherwise the raw body
    // is parsed here under the larger size cap.
    if (response.data.is_object())
        co_return anthropicReply(response.data);
    const std::string raw = response.rawBody.toStdString();
    auto parsed = common::parseCappedJson(raw, common::JsonCaps{maxAnswerBytes, 64});
    if (parsed.isFailure())
        throw agent_core::AgentStateError("The Anthropic answer is not JSON: "
                                          + *parsed.errorOrNull());
    co_return anthropicReply(*parsed.dataOrNull());
}

} // namespace

// The messages API takes the system prompt as a field of its own, so system texts are lifted out
// wherever they stand. For example, system "A", user "hi", system "B" gives the system text "A", a
// blank line and "B", plus one user message. A system message without content is dropped.
AnthropicConversation
splitAnthropicConversation(const std::vector<agent_core::LLMMessage> &messages)
{
    QStringList systemTexts;
    AnthropicConversation conversation;
    for (const auto &message : messages) {
        if (message.role != agent_core::LLMRole::system) {
            conversation.messages.push_back(message);
        } else if (message.content) {
            systemTexts.append(*message.content);
        }
    }
    if (!systemTexts.isEmpty())
        conversation.system = systemTexts.join(QStringLiteral("\n\n"));
    return conversation;
}

ordered_json
anthropicRequestBody(const QString &model,
                     const std::vector<agent_core::LLMMessage> &messages,
                     const std::optional<std::vector<agent_core::LLMToolDefinition>> &tools,
                     const agent_core::LLMCompletionOptions &options,
                     bool streamed)
{
    const AnthropicConversation conversation = splitAnthropicConversation(messages);
    ordered_json body{{"model", wireText(model)},
                      {"max_tokens", options.maxTokens.value_or(defaultMaxTokens)},
                      {"messages", agent_core::toAnthropicMessages(conversation.messages)}};
    if (streamed)
        body["stream"] = true;
    if (conversation.system)
        body["system"] = wireText(*conversation.system);
    if (options.temperature)
        body["temperature"] = *options.temperature;
    // An empty tool list is treated like none. The tool choice is set inside this block too, so a
    // choice in the options has no effect without tools.
    if (tools && !tools->empty()) {
        ordered_json list = ordered_json::array();
        for (const auto &tool : *tools) {
            list.push_back(ordered_json{{"name", wireText(tool.name)},
                                        {"description", wireText(tool.description)},
                                        {"input_schema", tool.parameters}});
        }
        body["tools"] = std::move(list);
        if (streamed)
            body["tool_choice"] = ordered_json{{"type",
                                                toolChoiceType(options.toolChoice.value_or(
                                                    agent_core::LLMToolChoice::automatic))}};
    }
    return body;
}

// Tool calls are taken only when the stop reason is "tool_use". With another reason, such as
// "max_tokens", tool blocks are passed over and toolCalls stays unset.
agent_core::LLMMessage anthropicReply(const ordered_json &answer)
{
    const auto *content = common::jsonMember(answer, "content");
    if (!content || !content->is_array())
        throw agent_core::AgentStateError("The Anthropic answer has no \"content\" list");
    const auto stop = answer.find("stop_reason");
    const bool toolUse =
        stop != answer.end() && stop->is_string() && stop->get<std::string>() == "tool_use";
    QString text;
    bool hasText = false;
    std::vector<agent_core::LLMToolCall> calls;
    for (const ordered_json &block : *content) {
        if (!block.is_object())
            throw agent_core::AgentStateError("The Anthropic answer holds a block that is not an "
                                              "object");
        const QString type = blockText(block, "type");
        // Text blocks are joined without a separator, so "Hel" and "lo" give "Hello". Blocks of a
        // type not handled here add nothing.
        if (type == QLatin1String("text")) {
            text += blockText(block, "text");
            hasText = true;
        } else if (toolUse && type == QLatin1String("tool_use")) {
            const auto input = block.find("input");
            // A call without input gets "{}", so its arguments are still a readable JSON object.
            calls.push_back(agent_core::LLMToolCall{
                blockText(block, "id"),
                blockText(block, "name"),
                QString::fromStdString(input == block.end() ? std::string("{}") : input->dump())});
        }
    }
    agent_core::LLMMessage reply;
    reply.role = agent_core::LLMRole::assistant;
    // An empty text block gives an empty content, while an answer without text blocks leaves the
    // content unset; the length of the text alone could not tell the two apart.
    if (hasText)
        reply.content = text;
    if (toolUse)
        reply.toolCalls = std::move(calls);
    return reply;
}

// The default client is built from m_config, not from the config argument, which has been moved
// from by then. This relies on m_config being declared before m_client in the class.
AnthropicProvider::AnthropicProvider(AnthropicConfig config,
                                     std::shared_ptr<http::HttpClient> client)
    : m_config(std::move(config))
    , m_client(client ? std::move(client) : makeAnthropicClient(m_config))
    , m_slot(std::make_shared<ActiveSlot>())
{}

// Does not stop a running stream: its task holds its own pointers to the client, queue and slot.
// Call cancel first to end it.
AnthropicProvider::~AnthropicProvider() = default;

QString AnthropicProvider::providerId() const
{
    return QStringLiteral("anthropic_") + m_config.model;
}

// Takes the time-out from the client and not from the config, since a client passed to the
// constructor may use another one. It dereferences m_client, so call it only after refusal has
// returned null.
LLMFailureContext AnthropicProvider::failureContext() const
{
    return {.role = m_config.serverRole,
            .receiveTimeout = m_client->options().receiveTimeout,
            .now = {}};
}

// Returns null when a request may go out, else the reason as text. The client is checked first, so
// a completion after dispose fails with a message and not on a null pointer. With an empty key
// there is no secret to protect, and the transport check is skipped.
const char *AnthropicProvider::refusal() const
{
    if (!m_client || m_client->isDisposed())
        return "The model provider was closed";
    if (!m_config.apiKey.isEmpty() && !http::maySendSecretTo(QUrl(m_config.baseUrl)))
        return http::secretNeedsHttpsMessage;
    return nullptr;
}

QCoro::AsyncGenerator<LLMStreamEvent>
AnthropicProvider::chatCompletion(std::vector<agent_core::LLMMessage> messages,
                                  agent_core::LLMCompletionOptions options,
                                  std::optional<std::vector<agent_core::LLMToolDefinition>> tools)
{
    auto active = std::make_shared<Active>(
        Active{std::make_shared<LlmEventQueue>(), std::make_shared<http::HttpCancelToken>()});
    // A refusal is reported through the stream, so the caller handles it like a failed request.
    // The refused stream does not enter the slot, which leaves one that is already running
    // reachable by cancel.
    if (const char *why = refusal()) {
        internal::failStream(*active->queue,
                             std::make_exception_ptr(agent_core::AgentStateError(why)));
        return LlmEventQueue::read(active->queue);
    }
    // From here on cancel reaches this stream; an earlier one that is still running keeps filling
    // its own queue.
    m_slot->active = active;
    http::HttpRequest request;
    request.method = "POST";
    request.path = QString::fromLatin1(messagesPath);
    request.body = anthropicRequestBody(m_config.model, messages, tools, options, true);
    request.cancelToken = active->token;
    active->queue->cancelOnAbandon(active->token);
    if (options.responseId)
        request.headers.set("X-Tavrolo-Response-Id", options.responseId->toUtf8());
    // Fills the queue independently of the reader returned below; the queue is all that joins the
    // two.
    runtime::fireAndForget(runStream(m_client,
                                     std::move(request),
                                     m_config.model,
                                     active,
                                     m_slot,
                                     failureContext(),
                                     m_config.answerLimits),
                           QStringLiteral("Anthropic completion"));
    return LlmEventQueue::read(active->queue);
}

QCoro::Task<agent_core::LLMMessage>
AnthropicProvider::complete(std::vector<agent_core::LLMMessage> messages,
                            agent_core::LLMCompletionOptions options,
                            std::optional<std::vector<agent_core::LLMToolDefinition>> tools)
{
    if (const char *why = refusal())
        return refusedReply(QString::fromLatin1(why));
    http::HttpRequest request;
    request.method = "POST";
    request.path = QString::fromLatin1(messagesPath);
    request.body = anthropicRequestBody(m_config.model, messages, tools, options, false);
    // This request has no cancel token and never enters the slot, so cancel does not affect it.
    return runWhole(m_client, std::move(request), failureContext());
}

void AnthropicProvider::cancel()
{
    // The slot is emptied before the queue and token are touched: a second cancel then finds
    // nothing to do, and a stream started in reaction to the closing is not wiped out.
    const auto active = std::exchange(m_slot->active, nullptr);
    if (!active)
        return;
    // The queue closes before the request is aborted, so that the failure caused by the abort
    // finds the stream already over and does not reach the reader as an error.
    active->queue->closeNow();
    active->token->cancel();
}

// Drops only the provider's own reference. A running stream keeps the client alive through its
// copy and can still be cancelled, because the slot is left as it is.
void AnthropicProvider::dispose()
{
    m_client.reset();
}

} // namespace tavrolo::agent_llm
