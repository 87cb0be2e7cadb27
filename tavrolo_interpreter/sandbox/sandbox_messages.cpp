/*
 * Turns the sandbox's JSON messages into single lines and back. Writers end each message with one
 * newline; the parser caps size and depth and accepts objects alone, so callers can look up fields
 * without checking the shape first.
 */
#include "tavrolo_interpreter/sandbox/sandbox_messages.h"

#include "common/capped_json_parse.h"

namespace tavrolo::sandbox {

std::string messageLine(const nlohmann::ordered_json &message)
{
    // Indent -1 keeps the JSON on one line, and newlines inside strings are escaped, so the added
    // one is the sole line end. Invalid UTF-8 is replaced instead of throwing.
    std::string line = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line += '\n';
    return line;
}

std::optional<nlohmann::ordered_json> parseMessageLine(std::string_view line)
{
    // Values are walked recursively on both sides; the interpreter writes none deeper than this.
    auto message = common::parseCappedJson(
        line, common::JsonCaps{.maxBytes = maxMessageLineBytes, .maxDepth = maxMessageDepth});
    if (!message || !message->is_object())
        return std::nullopt;
    return std::move(*message);
}

nlohmann::ordered_json startMessage(const QString &source)
{
    return {{"source", source.toStdString()}};
}

std::string toolReplySuccessLine(std::int64_t id, const nlohmann::ordered_json &result)
{
    // Written by hand so that a large result is not first copied into an enclosing object.
    std::string line =
        R"({"type":"tool_reply","id":)" + std::to_string(id) + R"(,"success":true,"result":)";
    line += result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line += "}\n";
    return line;
}

nlohmann::ordered_json toolReplyFailure(std::int64_t id, const QString &error)
{
    return {{"type", "tool_reply"}, {"id", id}, {"success", false}, {"error", error.toStdString()}};
}

QString textField(const nlohmann::ordered_json &message, const char *key)
{
    const auto found = message.find(key);
    if (found == message.end() || !found->is_string())
        return {};
    return QString::fromStdString(found->get<std::string>());
}

} // namespace tavrolo::sandbox
