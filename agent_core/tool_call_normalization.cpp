/*
 * Brings the arguments of a metric query into the shapes its schema asks for, then fills in a
 * year, range or sort order that the user's message names. The arguments are parsed once into a
 * single JSON object, which a fixed chain of passes edits in place; each pass reports whether it
 * made a change that counts. The passes that turn text into arrays and objects come first, because
 * the later ones skip values that still have another shape. Removing repeated calls is a separate
 * step that shares no state with the chain.
 */
#include "agent_core/tool_call_normalization.h"

#include "agent_core/agent_log.h"
#include "agent_core/model_json.h"

#include <QRegularExpression>

#include <set>

namespace tavrolo::agent_core {

using nlohmann::ordered_json;

namespace {

// Text that does not decode gives a JSON null, so callers can go straight to is_array() or
// is_object() with no failure branch of their own.
ordered_json decodeText(const std::string &text)
{
    return decodeModelJson(QString::fromStdString(text)).value_or(ordered_json());
}

// A decoded array is taken only if all its items are texts. Otherwise the raw text is cut at
// commas: "sleep.hr_min, activity.steps," gives two metrics, and the empty part after the last
// comma is dropped.
bool normalizeMetricsText(ordered_json &args)
{
    if (!args.contains("metrics") || !args["metrics"].is_string())
        return false;
    const std::string text = args["metrics"].get<std::string>();
    const ordered_json decoded = decodeText(text);
    bool allText = decoded.is_array();
    if (allText) {
        for (const auto &item : decoded)
            allText = allText && item.is_string();
    }
    if (allText) {
        args["metrics"] = decoded;
        return true;
    }
    ordered_json parts = ordered_json::array();
    for (const QString &part : QString::fromStdString(text).split(QLatin1Char(','))) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            parts.push_back(trimmed.toStdString());
    }
    args["metrics"] = std::move(parts);
    return true;
}

bool normalizeFiltersText(ordered_json &args)
{
    if (!args.contains("filters") || !args["filters"].is_string())
        return false;
    const QString text = QString::fromStdString(args["filters"].get<std::string>());
    auto decoded = decodeModelJson(text);
    if (!decoded) {
        // Matches a stray equals sign between a key and its text: {"metric": = "tags"} becomes
        // {"metric":"tags"} and is decoded a second time.
        static const QRegularExpression looseEquals(QStringLiteral(R"re(:\s*=\s*")re"));
        QString repaired = text;
        repaired.replace(looseEquals, QStringLiteral(":\""));
        if (repaired != text)
            decoded = decodeModelJson(repaired);
    }
    if (decoded && decoded->is_array()) {
        args["filters"] = *decoded;
    } else if (decoded && decoded->is_object()) {
        // A lone filter object is wrapped, since the later passes only look at filters that form
        // an array.
        args["filters"] = ordered_json::array({*decoded});
    } else {
        getLogger().w(QStringLiteral("[LocalAgent] Stripping unparseable filters: ") + text);
        args.erase("filters");
    }
    return true;
}

bool normalizeDateRangeText(ordered_json &args)
{
    if (!args.contains("dateRange") || !args["dateRange"].is_string())
        return false;
    const std::string text = args["dateRange"].get<std::string>();
    const ordered_json decoded = decodeText(text);
    // A bare word is taken as the type of the range, so "allTime" becomes {"type": "allTime"}.
    args["dateRange"] = decoded.is_object() ? decoded : ordered_json{{"type", text}};
    return true;
}

bool isTextWith(const ordered_json &value, const char *key)
{
    return value.is_object() && value.contains(key) && value[key].is_string();
}

// Changes only the metric name; the comparison and values of the filter are kept. Must run before
// promoteBuriedMetrics and the sleep pass, so that they see the final names.
bool renameSportFilters(ordered_json &args)
{
    if (!args.contains("filters") || !args["filters"].is_array())
        return false;
    bool changed = false;
    ordered_json rebuilt = ordered_json::array();
    for (const auto &filter : args["filters"]) {
        if (!filter.is_object()) {
            rebuilt.push_back(ordered_json::object());
            continue;
        }
        ordered_json copy = filter;
        if (isTextWith(filter, "metric") && filter["metric"] == "training.sport") {
            copy["metric"] = "training.type";
            changed = true;
        }
        rebuilt.push_back(std::move(copy));
    }
    args["filters"] = std::move(rebuilt);
    return changed;
}

bool metricsMissing(const ordered_json &args)
{
    if (!args.contains("metrics"))
        return true;
    const ordered_json &metrics = args["metrics"];
    return (metrics.is_array() && metrics.empty())
           || (metrics.is_string()
               && QString::fromStdString(metrics.get<std::string>()).trimmed().isEmpty());
}

// Without metrics, a filter on a metric key is read as the metric to query, and its comparison and
// values are dropped. Filters on sleep.hr_min and training.type become metrics ["sleep.hr_min"]
// and one remaining filter on training.type.
bool promoteBuriedMetrics(ordered_json &args)
{
    if (!metricsMissing(args) || !args.contains("filters") || !args["filters"].is_array())
        return false;
    ordered_json metrics = ordered_json::array();
    ordered_json rest = ordered_json::array();
    for (const auto &filter : args["filters"]) {
        if (isTextWith(filter, "metric")) {
            const std::string metric = filter["metric"].get<std::string>();
            // The dot tells a metric key from a plain field such as integration. The training type
            // has a dot too but is something to filter by, so it stays a filter.
            if (metric.find('.') != std::string::npos && metric != "training.type"
                && metric != "training.sport" && metric != "tags") {
                // A metric named by two filters is added once, yet both filters leave the list.
                if (std::find(metrics.begin(), metrics.end(), metric) == metrics.end())
                    metrics.push_back(metric);
                continue;
            }
        }
        rest.push_back(filter);
    }
    if (metrics.empty())
        return false;
    getLogger().d(QStringLiteral("[LocalAgent] Promoted buried filter metric(s) to metrics: ")
                  + QString::fromStdString(metrics.dump()));
    args["metrics"] = std::move(metrics);
    args["filters"] = std::move(rest);
    return true;
}

bool startsWith(const ordered_json &value, const char *prefix)
{
    return value.is_string() && value.get<std::string>().starts_with(prefix);
}

// Acts only if all metrics are sleep metrics; a single other one leaves the filters alone. Running
// after the promotion, it also covers metrics just taken out of filters.
bool dropTrainingFiltersOfSleepQueries(ordered_json &args)
{
    if (!args.contains("metrics") || !args["metrics"].is_array() || args["metrics"].empty()
        || !args.contains("filters") || !args["filters"].is_array())
        return false;
    for (const auto &metric : args["metrics"]) {
        if (!startsWith(metric, "sleep."))
            return false;
    }
    ordered_json kept = ordered_json::array();
    for (const auto &filter : args["filters"]) {
        if (filter.is_object()
            && !(filter.contains("metric") && startsWith(filter["metric"], "training.")))
            kept.push_back(filter);
    }
    // The loop can only leave entries out, so comparing sizes is enough to detect a change.
    const bool changed = kept.size() != args["filters"].size();
    args["filters"] = std::move(kept);
    return changed;
}

// Looks at the first 20xx year in the message and needs a lead word before it: "runs in 2023"
// gives 2023-01-01 to 2023-12-31, while "2023 runs" changes nothing.
bool applyNamedYear(ordered_json &args, const QString &userMessage, const QString &lower)
{
    static const QRegularExpression yearPattern(QStringLiteral(R"(\b(20\d{2})\b)"));
    const auto match = yearPattern.match(userMessage);
    if (!match.hasMatch())
        return false;
    const QString year = match.captured(1);
    bool named = false;
    for (const char *lead : {"year ", "in ", "for ", "for year "})
        named = named || lower.contains(QLatin1String(lead) + year);
    if (!named || !args.contains("dateRange"))
        return false;
    const ordered_json &range = args["dateRange"];
    // Only a range given by type is replaced; one with its own start is already explicit and
    // stays.
    if (!range.is_object() || !isTextWith(range, "type") || range["type"].get<std::string>().empty()
        || range.contains("start"))
        return false;
    args["dateRange"] = ordered_json{{"type", "custom"},
                                     {"start", year.toStdString() + "-01-01"},
                                     {"end", year.toStdString() + "-12-31"}};
    return true;
}

bool applyAllTime(ordered_json &args, const QString &lower)
{
    // The lookarounds keep "every" and "never" from matching "ever", and the Unicode option makes
    // letters beyond ASCII count as word characters too.
    static const QRegularExpression allTime(
        QStringLiteral(R"((?<![\w])(ever|all time|lifetime)(?![\w]))"),
        QRegularExpression::UseUnicodePropertiesOption);
    if (!allTime.match(lower).hasMatch() || !args.contains("dateRange"))
        return false;
    const ordered_json &range = args["dateRange"];
    if (!range.is_object() || (range.contains("type") && range["type"] == "allTime"))
        return false;
    // Replaces a range with explicit dates as well. As this pass follows the year pass, it wins
    // when the message matches both.
    args["dateRange"] = ordered_json{{"type", "allTime"}};
    return true;
}

bool applySuperlative(ordered_json &args, const QString &lower)
{
    static const QRegularExpression superlative(
        QStringLiteral(R"(\b(best|worst|highest|lowest|longest|shortest|top|maximum|minimum)\b)"));
    if (!superlative.match(lower).hasMatch() || args.contains("orderBy")
        || !args.contains("metrics") || !args["metrics"].is_array() || args["metrics"].empty()
        || !args["metrics"][0].is_string())
        return false;
    bool ascending = false;
    for (const char *word : {"lowest", "worst", "shortest", "minimum"})
        ascending = ascending || lower.contains(QLatin1String(word));
    // Sorting goes by the first metric: "longest run" with ["training.distance"] gives orderBy
    // training.distance, desc, limit 1. A limit already in the call is kept.
    args["orderBy"] = args["metrics"][0];
    args["orderDirection"] = ascending ? "asc" : "desc";
    if (!args.contains("limit"))
        args["limit"] = 1;
    return true;
}

bool typeCustomRanges(ordered_json &args)
{
    if (!args.contains("dateRange"))
        return false;
    const ordered_json &range = args["dateRange"];
    if (!range.is_object() || !range.contains("start") || range.contains("type"))
        return false;
    ordered_json typed{{"type", "custom"}};
    // Starting from the type and copying the rest puts "type" first, as ordered_json keeps
    // insertion order.
    for (const auto &[key, value] : range.items())
        typed[key] = value;
    args["dateRange"] = std::move(typed);
    return true;
}

} // namespace

LLMToolCall postProcessToolCall(const QString &userMessage,
                                const LLMToolCall &call,
                                bool workaroundsOn,
                                const ToolNames &names)
{
    // The canonical name decides, so a call made under an alias is repaired too; the result keeps
    // the id and name it came with.
    if (!workaroundsOn || names.canonical(call.name) != QStringLiteral("metric_query"))
        return call;
    ordered_json args = call.parsedArguments();
    const QString lower = userMessage.toLower();
    bool changed = false;
    // Each rewrite runs, whether or not an earlier one changed something.
    changed |= normalizeMetricsText(args);
    changed |= normalizeFiltersText(args);
    changed |= normalizeDateRangeText(args);
    changed |= renameSportFilters(args);
    changed |= promoteBuriedMetrics(args);
    changed |= dropTrainingFiltersOfSleepQueries(args);
    changed |= applyNamedYear(args, userMessage, lower);
    changed |= applyAllTime(args, lower);
    changed |= applySuperlative(args, lower);
    changed |= typeCustomRanges(args);
    // With no change reported, the argument text goes back exactly as received instead of being
    // dumped again.
    if (!changed)
        return call;
    return LLMToolCall{call.id, call.name, QString::fromStdString(args.dump())};
}

std::vector<LLMToolCall> deduplicateToolCalls(const std::vector<LLMToolCall> &calls,
                                              const ToolNames &names)
{
    std::set<std::string> seen;
    std::vector<LLMToolCall> kept;
    for (const LLMToolCall &call : calls) {
        // The key is built from parsed arguments, so spacing and key order make no difference. The
        // set only answers whether a key was seen; the order of the result comes from the input.
        const std::string key = names.canonical(call.name).toStdString() + ":"
                                + canonicalJson(call.parsedArguments()).dump();
        if (seen.insert(key).second)
            kept.push_back(call);
    }
    return kept;
}

} // namespace tavrolo::agent_core
