#pragma once

#include "agent_core/agent_errors.h"
#include "agent_core/llm_provider.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace tavrolo::testing {

/// A language model played from a script, in process: each completion streams (or, through
/// complete, returns whole) the next reply
/// (the last one again once the script runs out, when asked to repeat it). Records every request
/// and counts the streams still open, so a test sees that a listener which stopped reading
/// ended the subscription.
class ScriptedLlmProvider final : public agent_core::LLMProvider
{
public:
    using Reply = std::vector<agent_core::LLMStreamEvent>;

    struct Request
    {
        std::vector<agent_core::LLMMessage> messages;
        agent_core::LLMCompletionOptions options;
        std::optional<std::vector<agent_core::LLMToolDefinition>> tools;
    };

    explicit ScriptedLlmProvider(std::vector<Reply> replies = {}, bool repeatLast = false)
        : m_replies(std::move(replies))
        , m_repeatLast(repeatLast)
    {}

    static Reply text(const QStringList &pieces)
    {
        Reply reply;
        for (const QString &piece : pieces)
            reply.emplace_back(agent_core::LLMTextDeltaEvent{piece});
        reply.emplace_back(agent_core::LLMDoneEvent{});
        return reply;
    }

    static Reply toolCall(const QString &id, const QString &name, const QString &arguments)
    {
        return {agent_core::LLMToolCallStartEvent{id, name, 0},
                agent_core::LLMToolCallDeltaEvent{0, arguments},
                agent_core::LLMToolCallEndEvent{},
                agent_core::LLMDoneEvent{}};
    }

    /// The next completion is refused at the call with this state error.
    void failAtCall(QString message) { m_failure = std::move(message); }

    /// The next call throws this error itself (a provider's own exception type).
    void failAtCallWith(std::exception_ptr error) { m_thrownFailure = std::move(error); }

    [[nodiscard]] const std::vector<Request> &requests() const { return m_requests; }

    [[nodiscard]] int cancelCount() const { return m_cancels; }

    [[nodiscard]] int openStreams() const { return *m_openStreams; }

    QString providerId() const override { return QStringLiteral("scripted/test-model"); }

    QCoro::AsyncGenerator<agent_core::LLMStreamEvent>
    chatCompletion(std::vector<agent_core::LLMMessage> messages,
                   agent_core::LLMCompletionOptions options,
                   std::optional<std::vector<agent_core::LLMToolDefinition>> tools) override
    {
        m_requests.push_back(Request{std::move(messages), options, std::move(tools)});
        if (m_failure)
            throw agent_core::AgentStateError(
                std::exchange(m_failure, std::nullopt)->toStdString());
        if (m_thrownFailure)
            std::rethrow_exception(std::exchange(m_thrownFailure, nullptr));
        Reply reply;
        const std::size_t index = m_requests.size() - 1;
        if (index < m_replies.size())
            reply = m_replies[index];
        else if (m_repeatLast && !m_replies.empty())
            reply = m_replies.back();
        return play(std::move(reply), m_openStreams);
    }

    /// The next scripted reply as one assistant message: its text pieces joined, its tool calls
    /// by index in the order they started. A reply that ends in an error event throws it.
    QCoro::Task<agent_core::LLMMessage>
    complete(std::vector<agent_core::LLMMessage> messages,
             agent_core::LLMCompletionOptions options,
             std::optional<std::vector<agent_core::LLMToolDefinition>> tools) override
    {
        auto stream = chatCompletion(std::move(messages), options, std::move(tools));
        QString text;
        std::vector<agent_core::LLMToolCall> calls;
        std::exception_ptr failure;
        for (auto it = co_await stream.begin(); it != stream.end(); co_await ++it) {
            const agent_core::LLMStreamEvent &event = *it;
            if (const auto *delta = std::get_if<agent_core::LLMTextDeltaEvent>(&event))
                text += delta->text;
            else if (const auto *start = std::get_if<agent_core::LLMToolCallStartEvent>(&event))
                callAt(calls, start->index) = {start->id, start->name, QString()};
            else if (const auto *piece = std::get_if<agent_core::LLMToolCallDeltaEvent>(&event))
                callAt(calls, piece->index).arguments += piece->argumentsDelta;
            else if (const auto *error = std::get_if<agent_core::LLMErrorEvent>(&event))
                failure = error->error;
        }
        if (failure)
            std::rethrow_exception(failure);
        agent_core::LLMMessage reply{agent_core::LLMRole::assistant, text, {}, {}, {}};
        if (!calls.empty())
            reply.toolCalls = std::move(calls);
        co_return reply;
    }

    void cancel() override { ++m_cancels; }

    void dispose() override {}

private:
    /// The call that stream index `index` builds; the scripts number their calls 0, 1, ...
    static agent_core::LLMToolCall &callAt(std::vector<agent_core::LLMToolCall> &calls, int index)
    {
        if (index >= static_cast<int>(calls.size()))
            calls.resize(static_cast<std::size_t>(index) + 1);
        return calls[static_cast<std::size_t>(index)];
    }

    struct OpenStream
    {
        std::shared_ptr<int> count;

        explicit OpenStream(std::shared_ptr<int> c)
            : count(std::move(c))
        {
            ++*count;
        }

        ~OpenStream() { --*count; }

        OpenStream(const OpenStream &) = delete;
        OpenStream &operator=(const OpenStream &) = delete;
    };

    static QCoro::AsyncGenerator<agent_core::LLMStreamEvent> play(Reply reply,
                                                                  std::shared_ptr<int> openStreams)
    {
        const OpenStream open(std::move(openStreams));
        for (agent_core::LLMStreamEvent &event : reply)
            co_yield event;
    }

    std::vector<Reply> m_replies;
    bool m_repeatLast = false;
    std::optional<QString> m_failure;
    std::exception_ptr m_thrownFailure;
    std::vector<Request> m_requests;
    int m_cancels = 0;
    std::shared_ptr<int> m_openStreams = std::make_shared<int>(0);
};

} // namespace tavrolo::testing
