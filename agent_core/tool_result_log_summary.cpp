/*
 * Draws a short sketch of a tool result and writes it as one line of text. summarizeToolResult
 * picks the known fields, has summarizeForToolLog cut each of them, and dumps the outcome as JSON.
 * Three limits work together in the sketch: text length, entries per level and depth. If the dump
 * throws, the same sketch is written by textForm instead.
 */
#include "agent_core/tool_result_log_summary.h"

#include <QStringList>

namespace tavrolo::agent_core {

using nlohmann::ordered_json;

namespace {

constexpr qsizetype maxLogChars = 160;
constexpr std::size_t maxMapEntries = 12;
constexpr std::size_t maxListItems = 3;

QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// JSON-like text without quotes or escapes, such as {status: ok, ids: [1, 2]}. It does not dump
// strings or keys, so broken UTF-8 in them cannot make it throw.
QString textForm(const ordered_json &value)
{
    if (value.is_null())
        return QStringLiteral("null");
    if (value.is_string())
        return fromUtf8(value.get_ref<const std::string &>());
    if (value.is_array()) {
        QStringList items;
        for (const ordered_json &item : value)
            items.append(textForm(item));
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    if (value.is_object()) {
        QStringList entries;
        for (const auto &[key, item] : value.items())
            entries.append(fromUtf8(key) + QStringLiteral(": ") + textForm(item));
        return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    return fromUtf8(value.dump());
}

std::string logText(const QString &text)
{
    return truncateForToolLog(text).toStdString();
}

} // namespace

ordered_json summarizeForToolLog(const ordered_json &value, int depth)
{
    if (value.is_null())
        return value;
    // Lists and maps at depth 2 already end as one line of text, so the function's own recursion
    // does not get here; a caller that starts deeper does.
    if (depth > 2)
        return "…";
    if (value.is_string())
        return logText(fromUtf8(value.get_ref<const std::string &>()));
    if (value.is_number() || value.is_boolean())
        return value;
    if (value.is_array()) {
        if (value.empty())
            return "[]";
        if (depth >= 2)
            return "List(length=" + std::to_string(value.size()) + ")";
        // Four items at the top give {"length": 4} alone; three or fewer are listed as well.
        ordered_json out{{"length", value.size()}};
        if (value.size() <= maxListItems) {
            ordered_json items = ordered_json::array();
            for (const ordered_json &item : value)
                items.push_back(summarizeForToolLog(item, depth + 1));
            out["items"] = std::move(items);
        }
        return out;
    }
    if (value.is_object()) {
        if (value.empty())
            return "{}";
        if (depth >= 2) {
            QStringList keys;
            for (const auto &[key, _] : value.items()) {
                if (std::size_t(keys.size()) == maxMapEntries)
                    break;
                keys.append(fromUtf8(key));
            }
            return "Map(keys=[" + keys.join(QStringLiteral(", ")).toStdString() + "])";
        }
        ordered_json out = ordered_json::object();
        std::size_t shown = 0;
        for (const auto &[key, item] : value.items()) {
            if (shown == maxMapEntries)
                break;
            out[key] = summarizeForToolLog(item, depth + 1);
            ++shown;
        }
        // Fifteen entries give the first 12 and "...": "3 more".
        if (value.size() > maxMapEntries)
            out["..."] = std::to_string(value.size() - maxMapEntries) + " more";
        return out;
    }
    return logText(textForm(value));
}

QString truncateForToolLog(const QString &text)
{
    // Blanks are collapsed before measuring, so a long text that is mostly white space may stay
    // uncut. The mark comes on top of the limit: 161 characters at most.
    const QString simplified = text.simplified();
    if (simplified.size() <= maxLogChars)
        return simplified;
    // Half a surrogate pair at the cut would leave a broken character in the log.
    const qsizetype cut =
        simplified.at(maxLogChars - 1).isHighSurrogate() ? maxLogChars - 1 : maxLogChars;
    return simplified.left(cut) + QStringLiteral("…");
}

QString summarizeToolResult(const ordered_json &result)
{
    ordered_json summary = ordered_json::object();
    for (const char *key : {"tool_name",
                            "tool_call_id",
                            "status",
                            "success",
                            "error",
                            "timestamp",
                            "result",
                            "arguments"}) {
        // find on something other than an object returns end(), so the type test may come second.
        if (const auto found = result.find(key); result.is_object() && found != result.end())
            summary[key] = summarizeForToolLog(*found, 0);
    }
    // None of the known fields was there, so the whole value is sketched.
    if (summary.empty())
        return textForm(summarizeForToolLog(result, 0));
    try {
        return fromUtf8(summary.dump());
    } catch (const ordered_json::exception &) {
        // Text that is not UTF-8 cannot be written as JSON; the text form still can.
        return textForm(summary);
    }
}

} // namespace tavrolo::agent_core
