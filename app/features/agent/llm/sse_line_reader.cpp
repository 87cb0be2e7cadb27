#include "features/agent/llm/sse_line_reader.h"

namespace tavrolo::agent_llm {

MalformedStreamError::MalformedStreamError()
    : std::runtime_error("The model's answer is not valid UTF-8")
{}

QStringList SseLineReader::feed(QByteArrayView piece)
{
    m_pending += m_decoder.decode(piece);
    if (m_decoder.hasError())
        throw MalformedStreamError();
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype end = m_pending.indexOf(u'\n', m_scanned); end >= 0;
         end = m_pending.indexOf(u'\n', start)) {
        lines.append(m_pending.mid(start, end - start));
        start = end + 1;
    }
    if (start > 0)
        m_pending.remove(0, start);
    m_scanned = m_pending.size();
    return lines;
}

} // namespace tavrolo::agent_llm
