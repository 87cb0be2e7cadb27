#pragma once

#include "agent_core/llm_provider.h"
#include "features/agent/llm/llm_http_exception.h"
#include "http/http_body_stream.h"
#include "support/await_task.h"

#include <QStringList>

#include <exception>
#include <optional>
#include <ostream>
#include <vector>

/// Event lines read in a failure message.
inline void PrintTo(const QStringList &lines, std::ostream *out)
{
    *out << '[' << lines.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace tavrolo::agent_llm::testing {

/// A stream as a service sends it, and the event lines (see describe) a provider makes of it.
struct StreamCase
{
    const char *name;
    QByteArray events;
    QStringList expected;
};

/// Every event of a stream, read to its end.
inline QCoro::Task<std::vector<agent_core::LLMStreamEvent>>
readEvents(QCoro::AsyncGenerator<agent_core::LLMStreamEvent> stream)
{
    std::vector<agent_core::LLMStreamEvent> events;
    for (auto it = co_await stream.begin(); it != stream.end(); co_await ++it)
        events.push_back(*it);
    co_return events;
}

inline std::vector<agent_core::LLMStreamEvent>
awaitEvents(QCoro::AsyncGenerator<agent_core::LLMStreamEvent> stream)
{
    return tavrolo::testing::awaitTask(readEvents(std::move(stream)));
}

/// The error's own words: its what(), or the client's failure kind for an HTTP one.
inline QString errorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const http::HttpException &failure) {
        return QStringLiteral("http ") + http::toString(failure.error().kind);
    } catch (const std::exception &failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

/// One line per event: "text Hel", "start 0 c1 name", "delta 0 {", "end 0", "done 1/2/3",
/// "done -", "error <words>"; a missing count reads "?".
inline QString describe(const agent_core::LLMStreamEvent &event)
{
    const auto count = [](const std::optional<int> &n) {
        return n ? QString::number(*n) : QStringLiteral("?");
    };
    if (const auto *text = std::get_if<agent_core::LLMTextDeltaEvent>(&event))
        return QStringLiteral("text ") + text->text;
    if (const auto *thinking = std::get_if<agent_core::LLMThinkingDeltaEvent>(&event))
        return QStringLiteral("thinking ") + thinking->text;
    if (const auto *start = std::get_if<agent_core::LLMToolCallStartEvent>(&event))
        return QStringLiteral("start %1 %2 %3").arg(start->index).arg(start->id, start->name);
    if (const auto *delta = std::get_if<agent_core::LLMToolCallDeltaEvent>(&event))
        return QStringLiteral("delta %1 %2").arg(delta->index).arg(delta->argumentsDelta);
    if (const auto *end = std::get_if<agent_core::LLMToolCallEndEvent>(&event))
        return QStringLiteral("end %1").arg(end->index);
    if (const auto *done = std::get_if<agent_core::LLMDoneEvent>(&event)) {
        if (!done->usage)
            return QStringLiteral("done -");
        return QStringLiteral("done ") + count(done->usage->promptTokens) + u'/'
               + count(done->usage->completionTokens) + u'/' + count(done->usage->totalTokens);
    }
    return QStringLiteral("error ") + errorText(std::get<agent_core::LLMErrorEvent>(event).error);
}

inline QStringList describe(const std::vector<agent_core::LLMStreamEvent> &events)
{
    QStringList lines;
    for (const auto &event : events)
        lines.append(describe(event));
    return lines;
}

/// The one tool the provider tests advertise: "metric_query", taking any object.
inline std::vector<agent_core::LLMToolDefinition> metricQueryTool()
{
    return {agent_core::LLMToolDefinition{QStringLiteral("metric_query"),
                                          QStringLiteral("Reads metrics"),
                                          nlohmann::ordered_json{{"type", "object"}}}};
}

/// The error of a stream's last event (null when it did not end in one).
inline std::exception_ptr finalError(const std::vector<agent_core::LLMStreamEvent> &events)
{
    if (events.empty())
        return nullptr;
    const auto *error = std::get_if<agent_core::LLMErrorEvent>(&events.back());
    return error ? error->error : nullptr;
}

/// The LLMHttpException a stream ended in; none when it ended otherwise.
inline std::optional<LLMHttpException>
httpFailureOf(const std::vector<agent_core::LLMStreamEvent> &events)
{
    try {
        if (const auto error = finalError(events))
            std::rethrow_exception(error);
    } catch (const LLMHttpException &failure) {
        return failure;
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace tavrolo::agent_llm::testing
