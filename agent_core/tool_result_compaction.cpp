/*
 * Cuts tool results down in two passes and words failures for a retry. For a success, shapeSuccess
 * first lets the compaction replace long lists by statistics, and inner calls and charts by
 * counts, then turns the uniform lists still left into tabular text. That order matters: a list
 * already turned into text is a string, which the compaction would hand back uncut. Failures take
 * a separate path that picks a few fields out of the result. The functions keep no state between
 * calls and work on copies, so the caller's value stays as it was.
 */
#include "agent_core/tool_result_compaction.h"

#include "agent_core/model_json.h"

#include <QHash>
#include <QString>

#include <cmath>
#include <vector>

namespace tavrolo::agent_core {

using nlohmann::ordered_json;

namespace {

constexpr std::size_t maxWholeItems = 25;
constexpr std::size_t minTableRows = 8;

struct FieldStats
{
    std::string key;
    std::size_t count = 0;
    double sum = 0;
    // Kept as the JSON value found in the row, so an integer minimum is shown as 3 and not as 3.0.
    ordered_json min;
    ordered_json max;
};

// The mean as two-decimal text read back, as the model is shown it; huge magnitudes stay.
double roundedMean(double mean)
{
    if (!std::isfinite(mean) || std::fabs(mean) >= 1e21)
        return mean;
    return QString::number(mean, 'f', 2).toDouble();
}

// Goes through the rows once and gathers numbers under their key, in the order the keys first turn
// up. Other values are passed over, so a count can be below the number of rows: 4, null and 7
// under one key give count 2, mean 5.5, min 4 and max 7.
ordered_json fieldStatsOf(const std::vector<const ordered_json *> &rows)
{
    std::vector<FieldStats> fields;
    // Holds positions in fields rather than pointers, as push_back may move the entries.
    QHash<QString, std::size_t> indexOfKey;
    for (const ordered_json *row : rows) {
        for (const auto &[key, value] : row->items()) {
            if (!value.is_number())
                continue;
            const QString name = QString::fromStdString(key);
            auto found = indexOfKey.constFind(name);
            if (found == indexOfKey.constEnd()) {
                found = indexOfKey.insert(name, fields.size());
                fields.push_back(FieldStats{key, 0, 0, value, value});
            }
            FieldStats &field = fields[*found];
            const double number = value.get<double>();
            ++field.count;
            field.sum += number;
            if (number < field.min.get<double>())
                field.min = value;
            if (number > field.max.get<double>())
                field.max = value;
        }
    }
    ordered_json stats = ordered_json::object();
    for (const FieldStats &field : fields) {
        stats[field.key] = {{"count", field.count},
                            {"mean", roundedMean(field.sum / double(field.count))},
                            {"min", field.min},
                            {"max", field.max}};
    }
    return stats;
}

ordered_json firstItems(const ordered_json &list, std::size_t count)
{
    ordered_json out = ordered_json::array();
    for (std::size_t i = 0; i < list.size() && i < count; ++i)
        out.push_back(list[i]);
    return out;
}

// Reduces an inner call's result to a number of rows: 0 for none or null, the length of a list,
// the length of an object's rows or data list with rows tried first, and 1 for anything else.
// {"data": [a, b]} gives 2, {"total": 9} gives 1.
std::size_t rowCountOf(const ordered_json *result)
{
    if (!result || result->is_null())
        return 0;
    if (result->is_array())
        return result->size();
    if (!result->is_object())
        return 1;
    for (const char *key : {"rows", "data"}) {
        const auto found = result->find(key);
        if (found != result->end() && found->is_array())
            return found->size();
    }
    return 1;
}

// Keeps the name, row count, time and error of an inner call and leaves its result out. A call
// without a name gets a null tool_name, and something other than a list yields an empty list.
ordered_json innerCallRecords(const ordered_json &calls)
{
    ordered_json records = ordered_json::array();
    if (!calls.is_array())
        return records;
    for (const ordered_json &item : calls) {
        if (!item.is_object())
            continue;
        const ordered_json *name = findMember(item, "tool_name");
        if (!name)
            name = findMember(item, "toolName");
        ordered_json record{{"tool_name", name ? *name : ordered_json()},
                            {"row_count", rowCountOf(findMember(item, "result"))}};
        // The application hands milliseconds; a duration type does not cross into JSON.
        if (const ordered_json *time = findMember(item, "execution_time_ms"))
            record["execution_time_ms"] = *time;
        else if (const ordered_json *alt = findMember(item, "executionTime");
                 alt && alt->is_number())
            record["execution_time_ms"] = alt->get<std::int64_t>();
        if (const ordered_json *error = findMember(item, "error"))
            record["error"] = *error;
        records.push_back(std::move(record));
    }
    return records;
}

ordered_json visualizationRecords(const ordered_json &charts)
{
    ordered_json records = ordered_json::array();
    for (const ordered_json &item : charts) {
        if (!item.is_object())
            continue;
        const ordered_json *kind = findMember(item, "kind");
        const ordered_json *title = findMember(item, "title");
        const ordered_json *fields = findMember(item, "fields");
        const ordered_json *rows = findMember(item, "rows");
        records.push_back({{"kind", kind ? *kind : ordered_json("chart")},
                           {"title", title ? *title : ordered_json()},
                           {"fieldCount", fields && fields->is_array() ? fields->size() : 0},
                           {"rowCount", rows && rows->is_array() ? rows->size() : 0}});
    }
    return records;
}

// An object with inner calls qualifies at once; one with visualizations needs success or result
// beside it, so {"visualizations": []} alone is not an envelope.
bool isRunCodeEnvelope(const ordered_json &value)
{
    if (!value.is_object())
        return false;
    if (value.contains("tool_calls") || value.contains("toolCalls"))
        return true;
    return value.contains("visualizations")
           && (value.contains("success") || value.contains("result"));
}

// Works on bytes, so my-key becomes my_key and a two-byte letter becomes two underscores. A second
// run changes nothing, so a label may pass through here twice.
std::string cleanedLabel(const std::string &label)
{
    std::string out = label;
    for (char &c : out) {
        const bool kept =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!kept)
            c = '_';
    }
    return out.empty() ? std::string("rows") : out;
}

// True when the rows share the same keys in the same order, which rowText needs because it prints
// the first row's keys as the header for every row. {a, b} followed by {b, a} is not uniform. The
// values may be of any kind.
bool isUniform(const ordered_json &list)
{
    if (list.empty() || !list.front().is_object())
        return false;
    const ordered_json &first = list.front();
    for (const ordered_json &row : list) {
        if (!row.is_object() || row.size() != first.size())
            return false;
        // The sizes are equal here, so a cannot run past its end while b is walked.
        auto a = row.begin();
        for (auto b = first.begin(); b != first.end(); ++a, ++b) {
            if (a.key() != b.key())
                return false;
        }
    }
    return true;
}

// Quotes a text that would blur the table: an empty one, one with a comma, quote or line break, or
// one with a blank at either end. dump also escapes line breaks, which keeps a row on one line.
void appendTextCell(std::string &out, const std::string &text)
{
    const bool plain = !text.empty() && text.find_first_of(",\n\r\"") == std::string::npos
                       && text.front() != ' ' && text.back() != ' ';
    if (plain)
        out += text;
    else
        out += ordered_json(text).dump();
}

// Nested lists and objects are written as their JSON text, so [1,2] gets quotes because of its
// comma while [7] stays bare.
void appendCell(std::string &out, const ordered_json &value)
{
    if (value.is_null())
        out += "null";
    else if (value.is_number() || value.is_boolean())
        out += value.dump();
    else if (value.is_string())
        appendTextCell(out, value.get_ref<const std::string &>());
    else
        appendTextCell(out, value.dump());
}

// Needs at least one row, as the header comes from the first. Two rows with the keys date and km
// under the label runs start with runs[2]{date,km}: and each row follows on its own line, indented
// by two blanks.
std::string rowText(const ordered_json &rows, const std::string &label)
{
    std::string out = cleanedLabel(label) + "[" + std::to_string(rows.size()) + "]{";
    bool firstKey = true;
    for (const auto &[key, _] : rows.front().items()) {
        if (!firstKey)
            out += ',';
        out += key;
        firstKey = false;
    }
    out += "}:";
    for (const ordered_json &row : rows) {
        out += "\n  ";
        bool firstCell = true;
        for (const auto &[_, value] : row.items()) {
            if (!firstCell)
                out += ',';
            appendCell(out, value);
            firstCell = false;
        }
    }
    return out;
}

} // namespace

// A list of 25 items comes back whole, one of 26 is summarized. Without a single object in it, it
// shrinks to its length and the first five items; otherwise the objects alone are counted and
// sampled.
ordered_json compactResultForModel(const ordered_json &value)
{
    if (!value.is_array() || value.size() <= maxWholeItems)
        return value;
    std::vector<const ordered_json *> rows;
    for (const ordered_json &item : value) {
        if (item.is_object())
            rows.push_back(&item);
    }
    if (rows.empty()) {
        return {
            {"_note",
             "Large result truncated for context (" + std::to_string(value.size()) + " items)."},
            {"rowCount", value.size()},
            {"sample", firstItems(value, 5)}};
    }
    ordered_json samples = ordered_json::array();
    for (std::size_t i = 0; i < rows.size() && i < 3; ++i)
        samples.push_back(*rows[i]);
    return {{"_note",
             "Large result (" + std::to_string(rows.size())
                 + " rows) summarized to per-field stats computed over ALL rows. Use these "
                   "aggregates (mean/min/max) to answer; do not recompute from the sample rows."},
            {"rowCount", rows.size()},
            {"fieldStats", fieldStatsOf(rows)},
            {"sampleRows", std::move(samples)}};
}

ordered_json compactRunCodeForModel(const ordered_json &value)
{
    if (!isRunCodeEnvelope(value))
        return value;
    ordered_json out = value;
    if (auto result = out.find("result"); result != out.end()) {
        if (result->is_array()) {
            *result = compactResultForModel(*result);
        } else if (result->is_object()) {
            // One level down and no further: a list under result.days is compacted, one under
            // result.days.items is not.
            for (auto &[_, item] : result->items())
                item = compactResultForModel(item);
        }
    }
    for (const char *key : {"tool_calls", "toolCalls"}) {
        if (auto calls = out.find(key); calls != out.end())
            *calls = innerCallRecords(*calls);
    }
    if (auto charts = out.find("visualizations");
        charts != out.end() && charts->is_array() && !charts->empty()) {
        *charts = visualizationRecords(*charts);
        // Adding a key can move the members of an ordered object and make charts invalid, so this
        // comes after its last use.
        out["visualization_emitted"] = true;
    }
    return out;
}

// Walks the value from the top and stops at a list that makes a table; lists inside its cells end
// up as JSON text. Lists that make no table are rebuilt item by item, and scalars return as they
// are.
ordered_json encodeLargeUniformListsAsToon(const ordered_json &value, const std::string &label)
{
    if (value.is_array()) {
        if (value.size() >= minTableRows && isUniform(value))
            return rowText(value, label);
        ordered_json out = ordered_json::array();
        for (const ordered_json &item : value)
            out.push_back(encodeLargeUniformListsAsToon(item, "rows"));
        return out;
    }
    if (value.is_object()) {
        ordered_json out = ordered_json::object();
        for (const auto &[key, item] : value.items())
            out[key] = encodeLargeUniformListsAsToon(item, cleanedLabel(key));
        return out;
    }
    return value;
}

// Looks for the details in result first and falls back to metadata.run_code_result when result is
// no object. The top-level error wins over the one in the details, and a fixed text stands in when
// both are absent or null.
ordered_json runCodeErrorForModel(const ordered_json &result)
{
    const ordered_json *payload = findMember(result, "result");
    if (payload && !payload->is_object())
        payload = nullptr;
    if (!payload) {
        const ordered_json *metadata = findMember(result, "metadata");
        const ordered_json *inner = metadata ? findMember(*metadata, "run_code_result") : nullptr;
        payload = inner && inner->is_object() ? inner : nullptr;
    }
    ordered_json structured = ordered_json::array();
    if (const ordered_json *errors = payload ? findMember(*payload, "structured_errors") : nullptr;
        errors && errors->is_array()) {
        for (const ordered_json &item : *errors) {
            // Counts the errors taken, so entries that are no objects do not use up one of the
            // three places.
            if (structured.size() == 3)
                break;
            if (!item.is_object())
                continue;
            ordered_json reduced = ordered_json::object();
            for (const char *key : {"type", "message", "line", "code_snippet", "fix_suggestion"}) {
                if (const ordered_json *field = findMember(item, key); field && !field->is_null())
                    reduced[key] = *field;
            }
            structured.push_back(std::move(reduced));
        }
    }
    const ordered_json *error = findMember(result, "error");
    if (!error || error->is_null())
        error = payload ? findMember(*payload, "error") : nullptr;
    ordered_json out{
        {"error", error && !error->is_null() ? *error : ordered_json("run_code failed")}};
    if (!structured.empty())
        out["structured_errors"] = std::move(structured);
    out["retry_instruction"] =
        "Retry run_code once with simpler Dart. Use explicit for loops instead of iterable "
        "callbacks. For numeric row values, use a nullable cast such as `final value = "
        "row['metric'] as num?;` and skip or provide a fallback when it is null. Do not use a "
        "direct `as num` cast on potentially sparse query rows.";
    return out;
}

ordered_json CompactingResultShaper::shapeSuccess(const LLMToolCall &call, ordered_json value)
{
    const bool runCode = call.name == QStringLiteral("run_code");
    return encodeLargeUniformListsAsToon(runCode ? compactRunCodeForModel(value)
                                                 : compactResultForModel(value));
}

ordered_json CompactingResultShaper::shapeFailure(const LLMToolCall &call,
                                                  const ordered_json &result)
{
    if (call.name == QStringLiteral("run_code"))
        return runCodeErrorForModel(result);
    // An error that is no text is replaced by the fixed message.
    const ordered_json *error = findMember(result, "error");
    if (error && error->is_string())
        return ordered_json{{"error", *error}};
    return ordered_json{{"error", "Tool execution failed"}};
}

} // namespace tavrolo::agent_core
