/*
 * Drives a provider's stream from raw bytes to events and holds the helpers its wires share. Each
 * piece runs through the line reader, and its trimmed lines go to the subclass's handleLine, which
 * can call markFinished. That flag stops both the rest of the piece and later feeds. The tool call
 * buffers gather calls by index, while parseChunk and describeProviderError turn a server's JSON
 * into a value or a readable text.
 */
#include "features/agent/llm/stream_parser.h"

#include "common/capped_json_parse.h"
#include "common/json_member.h"

#include <algorithm>

namespace tavrolo::agent_llm {

namespace {
constexpr qsizetype maxChunkBytes = qsizetype{1} << 20;
} // namespace

void StreamParser::feed(QByteArrayView piece, std::vector<agent_core::LLMStreamEvent> &events)
{
    if (m_finished)
        return;
    m_lines.feed(piece, [this, &events](QByteArrayView line) {
        // The reader cuts at "\n" alone, so trimming also drops the "\r" of a "\r\n" ending, and
        // the blank line between two events becomes empty.
        const QByteArrayView trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            handleLine(trimmed, events);
        return !m_finished;
    });
}

ToolCallBuffer *ToolCallBuffers::find(int index)
{
    const auto it = std::find_if(m_buffers.begin(), m_buffers.end(), [index](const auto &buffer) {
        return buffer.index == index;
    });
    // The pointer leads into the vector, so a later start with a new index can invalidate it.
    return it == m_buffers.end() ? nullptr : &*it;
}

void ToolCallBuffers::start(int index, QString id, QString name)
{
    ToolCallBuffer fresh{index, std::move(id), std::move(name), QString()};
    if (ToolCallBuffer *existing = find(index)) {
        *existing = std::move(fresh);
        return;
    }
    m_buffers.push_back(std::move(fresh));
}

void ToolCallBuffers::endAll(std::vector<agent_core::LLMStreamEvent> &events) const
{
    for (const ToolCallBuffer &buffer : m_buffers)
        events.emplace_back(agent_core::LLMToolCallEndEvent{buffer.index});
}

QString describeProviderError(const QString &model, const nlohmann::ordered_json &error)
{
    QString text;
    if (error.is_string()) {
        text = QString::fromStdString(error.get<std::string>());
    } else if (error.is_object()) {
        for (const char *key : {"message", "detail", "error", "type"}) {
            const auto *it = common::presentJsonMember(error, key);
            if (!it)
                continue;
            // A value that is no text, such as a nested object, is shown as its JSON.
            text = QString::fromStdString(it->is_string() ? it->get<std::string>() : it->dump());
            break;
        }
    }
    // With no usable key the whole error is shown.
    if (text.trimmed().isEmpty())
        text = QString::fromStdString(error.dump());
    return QStringLiteral("Model provider error (") + model + QStringLiteral("): ")
           + text.trimmed();
}

common::Result<nlohmann::ordered_json, QString> parseChunk(QByteArrayView payload)
{
    if (payload.size() > maxChunkBytes)
        return common::Failure{QStringLiteral("the chunk is larger than a megabyte")};
    // A server's chunk is outside input: its error and usage values are written out again, so
    // the one capped reader bounds its depth as well as its size.
    auto read = common::parseCappedJson(
        std::string_view(payload.data(), static_cast<std::size_t>(payload.size())),
        {.maxBytes = static_cast<std::size_t>(maxChunkBytes)});
    if (!read)
        return common::Failure{QStringLiteral("not valid JSON")};
    nlohmann::ordered_json chunk = std::move(read).value();
    if (!chunk.is_object())
        return common::Failure{QStringLiteral("not a JSON object")};
    return common::Success{std::move(chunk)};
}

QString cutForLog(const QString &text, qsizetype limit)
{
    // With limit 5, "abcdefg" becomes "abcde...", which is 8 long.
    return text.size() > limit ? text.left(limit) + QStringLiteral("...") : text;
}

} // namespace tavrolo::agent_llm
