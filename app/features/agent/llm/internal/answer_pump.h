#pragma once

#include "features/agent/llm/answer_limits.h"
#include "features/agent/llm/llm_event_queue.h"
#include "features/agent/llm/llm_http_exception.h"
#include "features/agent/llm/stream_parser.h"
#include "http/http_body_stream.h"
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace tavrolo::http {
class HttpCancelToken;
}

namespace tavrolo::agent_llm::internal {

/// Cancels a request once its whole answer has taken the time limit, and remembers that it did;
/// its timer goes with it.
class AnswerDeadline final
{
public:
    AnswerDeadline(std::shared_ptr<runtime::Clock> clock,
                   std::chrono::milliseconds limit,
                   std::shared_ptr<http::HttpCancelToken> token);
    ~AnswerDeadline();
    AnswerDeadline(const AnswerDeadline &) = delete;
    AnswerDeadline &operator=(const AnswerDeadline &) = delete;

    [[nodiscard]] bool passed() const { return *m_passed; }

    [[nodiscard]] std::chrono::milliseconds limit() const { return m_limit; }

    [[nodiscard]] runtime::Clock &clock() const { return *m_clock; }

private:
    std::shared_ptr<runtime::Clock> m_clock;
    std::chrono::milliseconds m_limit;
    std::shared_ptr<bool> m_passed = std::make_shared<bool>(false);
    int m_timer = 0;
};

/// What one answer is watched by while it streams in.
struct AnswerWatch
{
    LLMFailureContext context;
    AnswerLimits limits;
    std::shared_ptr<AnswerDeadline> deadline;
    /// The request's own token: a failure while reading cancels the rest of the transfer.
    std::shared_ptr<http::HttpCancelToken> token;
};

/// The error a request that failed before its answer began ends the stream with: the deadline's
/// when it cut the request off, else the failure worded for the server's role.
[[nodiscard]] LLMHttpException requestFailure(const http::HttpError &failure,
                                              const AnswerWatch &watch);

/// Feeds the body's pieces to the parser and its events to the queue until the answer ends or
/// fails (then one error event) or nobody listens any more; closes the queue. An answer that
/// breaks off, falls silent, outlasts its time limit or outgrows its size limit ends in the
/// LLMHttpException that says so.
QCoro::Task<void> pumpAnswer(std::shared_ptr<http::HttpBodyStream> body,
                             std::shared_ptr<StreamParser> parser,
                             std::shared_ptr<LlmEventQueue> queue,
                             AnswerWatch watch);

/// Ends the stream with one error event.
void failStream(LlmEventQueue &queue, std::exception_ptr error);

} // namespace tavrolo::agent_llm::internal
