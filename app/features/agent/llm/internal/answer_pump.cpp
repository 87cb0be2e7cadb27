#include "features/agent/llm/internal/answer_pump.h"

#include "http/http_cancel_token.h"
#include "runtime/clock.h"

namespace tavrolo::agent_llm::internal {

namespace {

/// The bytes the text would take in UTF-8, counted without converting it.
qint64 utf8Size(const QString &text)
{
    qint64 size = 0;
    for (const QChar unit : text) {
        const char16_t code = unit.unicode();
        if (code < 0x80)
            size += 1;
        else if (code < 0x800 || QChar::isSurrogate(code))
            size += 2; // each half of a surrogate pair: four bytes for the pair
        else
            size += 3;
    }
    return size;
}

qint64 textSizeOf(const agent_core::LLMStreamEvent &event)
{
    if (const auto *text = std::get_if<agent_core::LLMTextDeltaEvent>(&event))
        return utf8Size(text->text);
    if (const auto *thinking = std::get_if<agent_core::LLMThinkingDeltaEvent>(&event))
        return utf8Size(thinking->text);
    if (const auto *piece = std::get_if<agent_core::LLMToolCallDeltaEvent>(&event))
        return utf8Size(piece->argumentsDelta);
    if (const auto *start = std::get_if<agent_core::LLMToolCallStartEvent>(&event))
        return utf8Size(start->id) + utf8Size(start->name);
    return 0;
}

/// The context with the time the failure is worded at.
LLMFailureContext contextNow(const AnswerWatch &watch)
{
    LLMFailureContext context = watch.context;
    if (!context.now.isValid())
        context.now =
            watch.deadline ? watch.deadline->clock().now() : runtime::Clock::shared()->now();
    return context;
}

} // namespace

AnswerDeadline::AnswerDeadline(std::shared_ptr<runtime::Clock> clock,
                               std::chrono::milliseconds limit,
                               std::shared_ptr<http::HttpCancelToken> token)
    : m_clock(clock ? std::move(clock) : runtime::Clock::shared())
    , m_limit(limit)
{
    if (limit <= std::chrono::milliseconds::zero() || !token)
        return;
    const std::weak_ptr<http::HttpCancelToken> weak = token;
    m_timer = m_clock->startTimer(limit, [passed = m_passed, weak] {
        *passed = true;
        // Queued: the cancel finishes the reply, which resumes the reading coroutine; that must
        // not happen inside the clock's own callback.
        if (const auto held = weak.lock()) {
            QMetaObject::invokeMethod(
                held.get(),
                [weak] {
                    if (const auto token = weak.lock())
                        token->cancel();
                },
                Qt::QueuedConnection);
        }
    });
}

AnswerDeadline::~AnswerDeadline()
{
    if (m_timer != 0 && !*m_passed)
        m_clock->cancelTimer(m_timer);
}

LLMHttpException requestFailure(const http::HttpError &failure, const AnswerWatch &watch)
{
    if (watch.deadline && watch.deadline->passed())
        return LLMHttpException::answerTookTooLong(watch.deadline->limit());
    return LLMHttpException::fromHttpFailure(failure, contextNow(watch));
}

void failStream(LlmEventQueue &queue, std::exception_ptr error)
{
    queue.push(agent_core::LLMErrorEvent{std::move(error)});
    queue.close();
}

QCoro::Task<void> pumpAnswer(std::shared_ptr<http::HttpBodyStream> body,
                             std::shared_ptr<StreamParser> parser,
                             std::shared_ptr<LlmEventQueue> queue,
                             AnswerWatch watch)
{
    std::vector<agent_core::LLMStreamEvent> events;
    std::exception_ptr failure;
    qint64 textBytes = 0;
    while (!queue->isDone()) {
        const http::HttpBodyPiece piece = co_await http::HttpBodyStream::next(body);
        // Cancelled or dropped while waiting: nothing more is read or said.
        if (queue->isDone())
            co_return;
        try {
            if (piece.error && watch.deadline && watch.deadline->passed())
                throw LLMHttpException::answerTookTooLong(watch.deadline->limit());
            // A cancel is the caller's own stop: it stays the client's failure.
            if (piece.error && piece.error->kind == http::HttpErrorKind::Cancelled)
                throw http::HttpException(*piece.error);
            if (piece.error)
                throw LLMHttpException::fromStreamFailure(*piece.error, watch.context);
            if (piece.ended)
                parser->finishAtEnd(events);
            else
                parser->feed(piece.bytes, events);
        } catch (const AnswerTooLargeError &oversized) {
            failure = std::make_exception_ptr(LLMHttpException::answerTooLarge(oversized.limit()));
            events.clear();
        } catch (...) {
            failure = std::current_exception();
        }
        for (const auto &event : events)
            textBytes += textSizeOf(event);
        if (!failure && watch.limits.maxTextBytes > 0 && textBytes > watch.limits.maxTextBytes) {
            // The piece that went over is not handed on: what was read stays within the limit.
            events.clear();
            failure = std::make_exception_ptr(
                LLMHttpException::answerTooLarge(watch.limits.maxTextBytes));
        }
        for (auto &event : events)
            queue->push(std::move(event));
        events.clear();
        if (failure) {
            // Nothing more of the answer is fetched.
            if (watch.token)
                watch.token->cancel();
            failStream(*queue, failure);
            co_return;
        }
        if (piece.ended || parser->finished())
            break;
    }
    queue->close();
}

} // namespace tavrolo::agent_llm::internal
