/*
 * Builds the log lines written around a tool call: one at the start, one at the end. Arguments,
 * results and metadata pass through the summarize functions, which keep chosen keys, cut their
 * values with agent_core::summarizeForToolLog and turn the small summary into text with encode().
 * logComplete() writes every end line; logFromExecutionResult() and logRejected() only prepare its
 * parameters. No state is kept between calls, so a start line and its end line are matched by the
 * toolCallId they both carry.
 */
#include "features/agent_chat/agent_tool_call_logger.h"

#include "agent_core/tool_result_log_summary.h"
#include "logging/log_manager.h"

#include <array>

namespace tavrolo::agent_chat {

namespace {

// Caps the key lists made by firstKeys() and the entries copied by summarizeMap(). It does not
// count the extra "..." entry, so a cut map shows 13 entries.
constexpr std::size_t kMaxKeys = 12;

// The argument keys that tell most about a call, in the order they are shown.
constexpr std::array<const char *, 19> kTellingArgumentKeys{"metrics",
                                                            "metric",
                                                            "dateRange",
                                                            "start",
                                                            "end",
                                                            "limit",
                                                            "orderBy",
                                                            "orderDirection",
                                                            "rollup",
                                                            "rollupType",
                                                            "rollupTimeframe",
                                                            "filters",
                                                            "integration",
                                                            "integrations",
                                                            "session_id",
                                                            "widget_type",
                                                            "widgetType",
                                                            "code",
                                                            "query"};

// Matches anywhere in the key and in any case, so "isVerbose" and "DEBUG_level" are both caught.
// Only argument summaries use it; the keys of a result are listed unfiltered.
bool isVerboseKey(const std::string &key)
{
    const QString lower = QString::fromStdString(key).toLower();
    return lower.contains(QLatin1String("verbose")) || lower.contains(QLatin1String("debug"));
}

QString encode(const Json &map)
{
    // dump() in its default strict mode throws on invalid UTF-8. The second try uses the same
    // compact layout but puts a replacement character where the bad bytes were, so a tool's odd
    // text cannot make logging throw here.
    try {
        return QString::fromStdString(map.dump());
    } catch (const Json::exception &) {
        // Text that is not UTF-8 cannot be written as JSON; the plain form still can.
        return QString::fromStdString(map.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
}

Json firstKeys(const Json &map, const auto &keep)
{
    Json keys = Json::array();
    for (const auto &[key, _] : map.items()) {
        // The limit counts kept keys, not visited ones: with 5 rejected keys ahead of 20 accepted
        // ones, the list still gets 12.
        if (keys.size() == kMaxKeys)
            break;
        if (keep(key))
            keys.push_back(key);
    }
    return keys;
}

} // namespace

QString AgentToolCallLogger::truncate(const QString &text)
{
    return agent_core::truncateForToolLog(text);
}

QString AgentToolCallLogger::summarizeArguments(const Json &arguments)
{
    // Null, an array, a scalar and an empty object all give the same "{}".
    if (!arguments.is_object() || arguments.empty())
        return QStringLiteral("{}");
    Json summary = Json::object();
    // Only these keys have their values logged. Any other argument appears by name alone, so a key
    // must be added to the array before its value shows up in the log.
    for (const char *key : kTellingArgumentKeys) {
        if (const auto found = arguments.find(key); found != arguments.end())
            summary[key] = agent_core::summarizeForToolLog(*found);
    }
    // No telling key was found, so the names of the arguments stand in for them, less the verbose
    // ones.
    if (summary.empty()) {
        summary["keys"] =
            firstKeys(arguments, [](const std::string &key) { return !isVerboseKey(key); });
    } else if (arguments.size() > summary.size()) {
        // So far the summary holds only keys taken from the arguments, so a smaller size means
        // some were left out. With {"limit": 5, "foo": 1, "debug": true} the result is limit plus
        // otherKeys ["foo"]; without "foo" the list would be empty. The right side is evaluated
        // before "otherKeys" is inserted, so the lambda sees the telling keys alone.
        summary["otherKeys"] = firstKeys(arguments, [&summary](const std::string &key) {
            return !summary.contains(key) && !isVerboseKey(key);
        });
    }
    return encode(summary);
}

// Picks the form by kind: null as a word, an array as its length only, a scalar as cut text, an
// object as its key names plus a few well-known fields.
QString AgentToolCallLogger::summarizeResult(const Json &result)
{
    if (result.is_null())
        return QStringLiteral("null");
    if (result.is_array())
        return QStringLiteral("List(length=%1)").arg(result.size());
    // A string is taken raw, so it is logged without JSON quotes or escapes. What reaches dump()
    // here is not a string, so the UTF-8 problem that encode() handles does not arise.
    if (!result.is_object())
        return truncate(result.is_string() ? QString::fromStdString(result.get<std::string>())
                                           : QString::fromStdString(result.dump()));
    // The double braces make an object with one member "keys", not an array, because the inner
    // list is a pair that starts with a string.
    Json summary{{"keys", firstKeys(result, [](const std::string &) { return true; })}};
    // A field that is present but null is still logged, since find() tests for the key and not for
    // its value.
    for (const char *key : {"count", "total", "rows", "data", "results", "error"}) {
        if (const auto found = result.find(key); found != result.end())
            summary[key] = agent_core::summarizeForToolLog(*found);
    }
    return encode(summary);
}

// Unlike the argument summary, this keeps values for whichever keys come first. A map of 15
// entries gives 12 of them and "...": "3 more"; one of exactly 12 gets no marker.
QString AgentToolCallLogger::summarizeMap(const Json &map)
{
    if (!map.is_object())
        return encode(agent_core::summarizeForToolLog(map));
    Json summary = Json::object();
    for (const auto &[key, value] : map.items()) {
        if (summary.size() == kMaxKeys)
            break;
        summary[key] = agent_core::summarizeForToolLog(value);
    }
    if (map.size() > kMaxKeys)
        summary["..."] = std::to_string(map.size() - kMaxKeys) + " more";
    return encode(summary);
}

void AgentToolCallLogger::logStart(const Json &arguments,
                                   const QString &messageId,
                                   const std::optional<QString> &messageToUser,
                                   const QString &toolCallId,
                                   const QString &tool)
{
    // All four texts go into one arg() call, which fills the places in a single pass. With chained
    // calls, a "%1" inside the tool name or the arguments would itself be replaced.
    QString line =
        QStringLiteral("[AgentToolCall] start tool=%1 toolCallId=%2 messageId=%3 args=%4")
            .arg(tool, toolCallId, messageId, summarizeArguments(arguments));
    // Tests presence, not content: an empty message still adds the label.
    if (messageToUser)
        line += QStringLiteral(" messageToUser=") + truncate(*messageToUser);
    logging::getLogger().info(line);
}

// The result is always part of the line, as "null" when the caller passes none, while error,
// metadata and transportSent appear only when there is something to show. success is logged as
// given and is not checked against error. Failed calls go out at info level too.
void AgentToolCallLogger::logComplete(std::int64_t durationMs,
                                      const std::optional<QString> &error,
                                      const Json &metadata,
                                      bool success,
                                      const QString &toolCallId,
                                      const QString &tool,
                                      const Json &result,
                                      std::optional<bool> transportSent)
{
    const auto flag = [](bool value) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    };
    QString line = QStringLiteral("[AgentToolCall] done tool=%1 toolCallId=%2 success=%3 "
                                  "durationMs=%4")
                       .arg(tool, toolCallId, flag(success), QString::number(durationMs));
    if (error)
        line += QStringLiteral(" error=") + truncate(*error);
    line += QStringLiteral(" result=") + summarizeResult(result);
    if (metadata.is_object() && !metadata.empty())
        line += QStringLiteral(" metadata=") + summarizeMap(metadata);
    // Three cases: sent, not sent, and unknown, which leaves the field out instead of logging
    // false.
    if (transportSent)
        line += QStringLiteral(" transportSent=") + flag(*transportSent);
    logging::getLogger().info(line);
}

// Success is derived from the outcome: any error, even an empty text, makes it false.
void AgentToolCallLogger::logFromExecutionResult(std::int64_t durationMs,
                                                 const ToolCallOutcome &outcome,
                                                 const QString &toolCallId,
                                                 const QString &tool,
                                                 std::optional<bool> transportSent)
{
    logComplete(durationMs,
                outcome.error,
                outcome.metadata,
                !outcome.error.has_value(),
                toolCallId,
                tool,
                outcome.result,
                transportSent);
}

void AgentToolCallLogger::logRejected(const QString &toolCallId,
                                      const QString &tool,
                                      const std::optional<QString> &userInstructions)
{
    // Stays an empty object when there are no instructions, and logComplete() then drops the
    // metadata part. The line reads success=false durationMs=0 error=rejected_by_user result=null,
    // followed by the instructions if given.
    Json metadata = Json::object();
    if (userInstructions)
        metadata["userInstructions"] = truncate(*userInstructions).toStdString();
    logComplete(0, QStringLiteral("rejected_by_user"), metadata, false, toolCallId, tool);
}

} // namespace tavrolo::agent_chat
