/*
 * Constructs the stream's errors and wraps the callback feed for callers that want whole lines
 * back.
 */
#include "features/agent/llm/sse_line_reader.h"

namespace tavrolo::agent_llm {

MalformedStreamError::MalformedStreamError()
    : std::runtime_error("The model's answer is not valid UTF-8")
{}

AnswerTooLargeError::AnswerTooLargeError(qint64 limit)
    : std::runtime_error("The model's answer is larger than its limit")
    , m_limit(limit)
{}

std::vector<QByteArray> SseLineReader::feed(QByteArrayView piece)
{
    std::vector<QByteArray> lines;
    // A throw on a later line loses the lines gathered before it.
    feed(piece, [&lines](QByteArrayView line) {
        lines.emplace_back(line.toByteArray());
        return true;
    });
    return lines;
}

} // namespace tavrolo::agent_llm
