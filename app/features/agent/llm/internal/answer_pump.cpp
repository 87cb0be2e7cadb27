#include "features/agent/llm/internal/answer_pump.h"

namespace tavrolo::agent_llm::internal {

void failStream(LlmEventQueue &queue, std::exception_ptr error)
{
    queue.push(agent_core::LLMErrorEvent{std::move(error)});
    queue.close();
}

QCoro::Task<void> pumpAnswer(std::shared_ptr<http::HttpBodyStream> body,
                             std::shared_ptr<StreamParser> parser,
                             std::shared_ptr<LlmEventQueue> queue)
{
    std::vector<agent_core::LLMStreamEvent> events;
    std::exception_ptr failure;
    while (!queue->isDone()) {
        const http::HttpBodyPiece piece = co_await http::HttpBodyStream::next(body);
        // Cancelled or dropped while waiting: nothing more is read or said.
        if (queue->isDone())
            co_return;
        try {
            if (piece.error)
                throw http::HttpException(*piece.error);
            if (piece.ended)
                parser->finishAtEnd(events);
            else
                parser->feed(piece.bytes, events);
        } catch (...) {
            failure = std::current_exception();
        }
        for (auto &event : events)
            queue->push(std::move(event));
        events.clear();
        if (failure) {
            failStream(*queue, failure);
            co_return;
        }
        if (piece.ended || parser->finished())
            break;
    }
    queue->close();
}

} // namespace tavrolo::agent_llm::internal
