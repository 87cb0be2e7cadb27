#pragma once

#include "features/agent/llm/llm_event_queue.h"
#include "features/agent/llm/stream_parser.h"
#include "http/http_body_stream.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace tavrolo::agent_llm::internal {

/// Feeds the body's pieces to the parser and its events to the queue until the answer ends or
/// fails (then one error event) or nobody listens any more; closes the queue.
QCoro::Task<void> pumpAnswer(std::shared_ptr<http::HttpBodyStream> body,
                             std::shared_ptr<StreamParser> parser,
                             std::shared_ptr<LlmEventQueue> queue);

/// Ends the stream with one error event.
void failStream(LlmEventQueue &queue, std::exception_ptr error);

} // namespace tavrolo::agent_llm::internal
