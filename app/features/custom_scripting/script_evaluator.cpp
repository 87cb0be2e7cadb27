/*
 * Runs a user's script as part of a generated program and folds its value, log lines and errors
 * into one ScriptRunResult. Each public operation forwards to a coroutine that fills in the
 * parameters, awaits runOnce and then merges or checks the value that comes back. runOnce refuses
 * unusable names, compiles the program and calls its entry with a log function, a tool function
 * and the data. Refusals, compile errors and failed runs return as error texts, while exceptions
 * are caught one level up, around the call of runOnce.
 */
#include "features/custom_scripting/script_evaluator.h"

#include "core/metric_query/row_dates.h"
#include "core/metric_query/value_json.h"
#include "core/scripting/script_runner.h"
#include "features/agent/tool_executor.h"
#include "features/custom_metrics/script_error_message_formatter.h"
#include "features/custom_scripting/script_name_rule.h"
#include "features/custom_scripting/script_program.h"
#include "features/custom_scripting/script_tool_bridge.h"
#include "features/custom_scripting/session_map_values.h"
#include "interpreter/compile_error.h"
#include "interpreter/json_values.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <mutex>

namespace tavrolo::custom_scripting {

using custom_metrics::ScriptErrorMessageFormatter;
using scripting::CustomTavroloScript;
using scripting::ScriptRunResult;
using Json = nlohmann::ordered_json;

// Shared by the evaluator and its running coroutines, so the runner lives on while a run is
// awaited, even if the evaluator is gone. The registry is a plain pointer and gets no such
// protection.
struct ScriptEvaluator::State
{
    runtime::ServiceRegistry *registry = nullptr;
    std::shared_ptr<scripting::ScriptRunner> runner;
};

namespace {

using State = ScriptEvaluator::State;

QString jsonText(const Json &json)
{
    return QString::fromStdString(json.dump());
}

/// The program-language name of a value's type, for the messages about wrong results.
QString typeNameOf(const Json &json)
{
    switch (json.type()) {
    case Json::value_t::null:
        return QStringLiteral("Null");
    case Json::value_t::boolean:
        return QStringLiteral("bool");
    // The JSON library keeps signed and unsigned integers apart, but a script knows a single int
    // type, so both get the same name.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return QStringLiteral("int");
    case Json::value_t::number_float:
        return QStringLiteral("double");
    case Json::value_t::string:
        return QStringLiteral("String");
    case Json::value_t::array:
        return QStringLiteral("List<dynamic>");
    case Json::value_t::object:
        return QStringLiteral("_Map<String, dynamic>");
    default:
        return QStringLiteral("Object");
    }
}

/// The lines a run logs: written on its program thread, read on the GUI thread when it ends.
class LogLines final
{
public:
    void append(QString line)
    {
        const std::scoped_lock lock(m_mutex);
        m_lines.append(std::move(line));
    }

    // Returns a copy made under the lock, so the caller's list stays as it is even if the program
    // thread appends another line afterwards.
    [[nodiscard]] QStringList lines() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_lines;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_lines;
};

// The function shares ownership of the lines: the program thread may still hold it after the
// awaiting coroutine has finished and released its own pointer.
interpreter::Value logFunction(std::shared_ptr<LogLines> lines)
{
    return interpreter::Value::ofHostFunction(
        QStringLiteral("logCallback"),
        [lines = std::move(lines)](const std::vector<interpreter::Value> &arguments) {
            // A call without an argument, or with null, adds no line at all rather than an empty
            // one.
            if (arguments.empty() || arguments.front().isNull())
                return interpreter::Value::null();
            const interpreter::Value &line = arguments.front();
            lines->append(line.kind == interpreter::Value::Kind::String ? line.string()
                                                                        : line.text());
            return interpreter::Value::null();
        });
}

// Session runs pass an object and date runs an array; a bare number, text or other scalar reaches
// the script as null.
interpreter::Value parametersValue(const Json &data)
{
    if (data.is_object() || data.is_array())
        return interpreter::valueFromJson(data, interpreter::ConversionMode::Script);
    return interpreter::Value::null();
}

// JSON objects take only text keys, so a script map such as {1: 5} is kept with its key turned
// into text, and each such key is reported by a warning.
Json resultJson(const interpreter::Value &value)
{
    return interpreter::jsonFromValue(value, [](const QString &type, const QString &key) {
        logging::getLogger().warning(QStringLiteral("Map key was not a String (type: ") + type
                                     + QStringLiteral("), converted to String: \"") + key + u'"');
    });
}

// The empty object only fills the field. Callers test the errors first and keep a value of their
// own, so it is not laid over their output.
ScriptRunResult failedRun(QString error, QStringList logs)
{
    return ScriptRunResult{
        .value = Json::object(), .errors = {std::move(error)}, .logs = std::move(logs)};
}

// A program that does not compile, told in the script's own lines: the wrappers before the
// source would shift every line the interpreter names.
ScriptRunResult compileFailure(const QString &scriptName,
                               const ScriptProgram &built,
                               const interpreter::CompileError &error)
{
    const int lastLine = built.sourceFirstLine + built.sourceLines - 1;
    const bool inSource = error.line >= built.sourceFirstLine && error.line <= lastLine;
    // The entry after the source calls the script's function: failing there, it found none.
    const bool noFunction =
        error.line > lastLine && error.declaration == scriptEntryName(scriptName);
    // Typical of an unclosed bracket: the parser reads past the script and stumbles in the
    // wrapper. The error is then placed on the script's last line, the nearest one the user can
    // see.
    const bool afterSource = error.line > lastLine && !noFunction;
    // Stays empty for an error before the source and for a missing function, since no line of the
    // script is to blame; the formatter then gets 0 for line and column.
    std::optional<scripting::ScriptSourcePosition> at;
    if (inSource)
        at = scripting::ScriptSourcePosition{error.line - built.sourceFirstLine + 1, error.column};
    else if (afterSource)
        at = scripting::ScriptSourcePosition{built.sourceLines, 1};
    QString reason = error.message;
    if (noFunction) {
        reason = QStringLiteral("The script has no function named \"") + scriptName
                 + QStringLiteral("\", which a run calls");
    } else if (const qsizetype expected = reason.indexOf(QStringLiteral("', expected "));
               afterSource && reason.startsWith(u"Unexpected token '") && expected > 0) {
        // The token met is the program's own, after the script: what was due is the news.
        reason = reason.mid(expected + 3);
    }
    const QString text = ScriptErrorMessageFormatter::formatCompileError(
        reason, at ? at->line : 0, at ? at->column : 0, afterSource);
    logging::getLogger().error(QStringLiteral("Script execution error: ") + text, error.text());
    ScriptRunResult failed = failedRun(text, {});
    failed.errorAt = at;
    return failed;
}

// One run of the script's program: compiled (trees of a text seen before are reused), called on
// a program thread of its own with a fresh runtime, stopped at the time limit.
QCoro::Task<ScriptRunResult>
runOnce(std::shared_ptr<State> state, CustomTavroloScript script, ScriptMode mode, Json data)
{
    auto &log = logging::getLogger();
    // The name is pasted into the program: one that is no function name is refused first.
    if (const auto valid = ScriptNameRule::validateNewName(script.name); !valid) {
        // Being storable is not enough: the scripts file may hold a name like "my-run", but "-"
        // cannot be part of a function name.
        co_return failedRun(ScriptErrorMessageFormatter::formatExecutionError(
                                QStringLiteral("Script name \"") + script.name
                                    + QStringLiteral("\" cannot be run: ") + valid.error(),
                                script.name),
                            {});
    }
    const ScriptProgram built = scriptProgram(script.name, script.source, mode);
    auto program = interpreter::compileProgram(
        {{QStringLiteral("custom_script"), {{QStringLiteral("main.dart"), built.text}}}});
    // A compile error ends here, before a run is prepared, so its result has no log lines.
    if (!program)
        co_return compileFailure(script.name, built, program.error());
    const auto lines = std::make_shared<LogLines>();
    // Prepared ahead of the call because the tool function is made from this run and belongs to
    // it; the same run is then handed to the runner.
    const std::shared_ptr<scripting::ScriptRun> run = state->runner->prepare();
    auto executor = state->registry->tryFind<agent::AgentToolExecutor>();
    const interpreter::Value tool = run->postedHostFunction(
        QStringLiteral("toolCallback"), [executor = std::move(executor)](Json arguments) {
            return callScriptTool(executor, std::move(arguments));
        });
    // The arguments are positional: log function, tool function, data. The order has to match the
    // parameters of the entry function in the generated program.
    scripting::ScriptCall call{std::move(*program),
                               scriptLibraryUri(),
                               scriptEntryName(script.name),
                               {logFunction(lines), tool, parametersValue(data)},
                               {}};
    const auto limit = std::chrono::duration_cast<runtime::Milliseconds>(script.executionTimeout);
    const std::shared_ptr<scripting::ScriptRunner> runner = state->runner;
    const scripting::ScriptResult result = co_await runner->run(run, std::move(call), limit);
    if (!result) {
        const scripting::ScriptFailure &failure = result.error();
        // A timeout gets a fixed text and no entry in the error log, unlike the failures below.
        // Lines logged before the limit are still returned, which helps to find where the script
        // hung.
        if (failure.timedOut) {
            co_return failedRun(
                ScriptErrorMessageFormatter::formatExecutionError(QStringLiteral("timed out"), {}),
                lines->lines());
        }
        // The stack trace goes to the log only; the result carries just the message.
        log.error(QStringLiteral("Script execution error: ") + failure.error.message,
                  failure.error.message,
                  failure.error.stackTrace.join(u'\n'));
        co_return failedRun(
            ScriptErrorMessageFormatter::formatExecutionError(failure.error.message, {}),
            lines->lines());
    }
    Json value = resultJson(*result);
    // Session values are merged by key, so a bare 42 becomes {"result": 42}. Date values stay as
    // they are, because takeDateValue has to see the type that the script really returned.
    if (mode == ScriptMode::Session && !value.is_object())
        value = Json{{"result", std::move(value)}};
    co_return ScriptRunResult{.value = std::move(value), .errors = {}, .logs = lines->lines()};
}

Json completedParameters(const CustomTavroloScript &script, Json map)
{
    if (!map.is_object())
        map = Json::object();
    // The session's own values go in before the zeros. The other way round, a zero would already
    // occupy the key of a metric that the session can supply.
    addSessionOwnValues(map, script.usedMetrics);
    for (const QString &metric : script.usedMetrics) {
        const std::string key = metric.toStdString();
        // Tests for the key, not its value: a metric that is present as null stays null, and only
        // a missing one becomes 0.0.
        if (!map.contains(key))
            map[key] = 0.0;
    }
    return map;
}

// Both sides must be objects, which runOnce ensures for session values by wrapping the others. An
// entry with a known key replaces the old value, so a script can overwrite a parameter; other
// parameters are untouched.
void putOver(Json &output, const Json &entries)
{
    for (const auto &[key, value] : entries.items())
        output[key] = value;
}

std::optional<common::DateTime> dateOf(const Json &map)
{
    const auto date =
        metric_query::getSuitableDateTimeFromDataPoint(metric_query::rowFromJson(map));
    // A row whose date lookup fails and a row without a date are treated alike: both count as
    // undated.
    return date ? *date : std::nullopt;
}

// A stable merge sort by date, in which a map without a date is equal to every map: no ordering
// that a library sort could rely on, so the merge is written out.
Json sortedByDate(const Json &history)
{
    // Each date is worked out once here and travels with its map, so the comparisons do not have
    // to convert rows again.
    std::vector<std::pair<std::optional<common::DateTime>, Json>> items;
    for (const Json &map : history)
        items.emplace_back(dateOf(map), map);
    // True when b must come before a, that is, when both have dates and b's is strictly earlier.
    // Equal or missing dates give false, so the left item goes first and the order of such maps is
    // kept.
    const auto before = [](const auto &a, const auto &b) {
        return a.first && b.first && *b.first < *a.first;
    };
    std::vector<std::pair<std::optional<common::DateTime>, Json>> merged(items.size());
    // Merges neighbouring runs of 1, 2, 4 and so on. For day 3, undated, day 1, the first pass
    // changes nothing and the second puts day 1 in front: day 1, day 3, undated. Lists of zero or
    // one item skip the loop.
    for (std::size_t width = 1; width < items.size(); width *= 2) {
        for (std::size_t start = 0; start < items.size(); start += 2 * width) {
            // The limits are cut to the list's size. With 5 items and width 2, the block at 4 has
            // middle and end both 5, so its right run is empty and the item is just moved over.
            const std::size_t middle = std::min(start + width, items.size());
            const std::size_t end = std::min(start + 2 * width, items.size());
            std::size_t left = start;
            std::size_t right = middle;
            std::size_t out = start;
            while (left < middle && right < end)
                merged[out++] =
                    std::move(before(items[left], items[right]) ? items[right++] : items[left++]);
            // At most one of the two runs has items left by now, so the order of these two loops
            // does not matter.
            while (left < middle)
                merged[out++] = std::move(items[left++]);
            while (right < end)
                merged[out++] = std::move(items[right++]);
        }
        // Each pass writes every slot of the target, so the moved-out items swapped into it here
        // are overwritten in the next pass before anything reads them.
        items.swap(merged);
    }
    Json sorted = Json::array();
    for (auto &item : items)
        sorted.push_back(std::move(item.second));
    return sorted;
}

Json preparedHistory(const CustomTavroloScript &script, const Json &history)
{
    // Sorted before the maps are completed, so the dates come from the rows as given and not from
    // filled-in values. A history that is no array becomes an empty one, and the script still
    // runs.
    Json prepared = sortedByDate(history.is_array() ? history : Json::array());
    for (Json &map : prepared) {
        // An item that is no map stays in its place unchanged, so the script gets as many items as
        // the history has.
        if (map.is_object())
            map = completedParameters(script, std::move(map));
    }
    return prepared;
}

// A date script's value: a map, or the maps of a list (anything else in it is an error).
void takeDateValue(const CustomTavroloScript &script, Json value, ScriptRunResult &outcome)
{
    if (value.is_object()) {
        outcome.value = std::move(value);
        return;
    }
    if (value.is_array()) {
        Json maps = Json::array();
        for (Json &item : value) {
            if (item.is_object()) {
                maps.push_back(std::move(item));
                continue;
            }
            // A wrong item is left out and adds one error, while the good maps stay: [{"fitness":
            // 60}, 5] gives [{"fitness": 60}] and an error naming int. A result can thus have both
            // a value and errors.
            outcome.errors.append(ScriptErrorMessageFormatter::formatExecutionError(
                QStringLiteral("Date script returned a list with an item of type ")
                    + typeNameOf(item) + QStringLiteral(", but each item must be a Map."),
                script.name));
        }
        outcome.value = std::move(maps);
        return;
    }
    const QString error = QStringLiteral("Date script \"") + script.name
                          + QStringLiteral("\" was expected to return a Map or List<Map>, but "
                                           "returned ")
                          + typeNameOf(value) + u'.';
    logging::getLogger().error(error);
    outcome.errors.append(ScriptErrorMessageFormatter::formatDateScriptError(error, script.name));
    outcome.value = Json::object();
}

// Arguments are taken by value, here and in the coroutines below, because they must survive in the
// coroutine while it is suspended and its caller may have moved on.
QCoro::Task<ScriptRunResult>
evaluateSingleWith(std::shared_ptr<State> state, CustomTavroloScript script, Json map)
{
    auto &log = logging::getLogger();
    log.debug(QStringLiteral("Evaluating script (simplified signature): ") + script.name);
    // Kept unchanged through the run: it is the script's input, the base of the result and the
    // value to fall back on after an exception.
    const Json completed = completedParameters(script, std::move(map));
    ScriptRunResult outcome{.value = completed, .errors = {}, .logs = {}};
    try {
        ScriptRunResult run = co_await runOnce(state, script, ScriptMode::Session, completed);
        outcome.logs = std::move(run.logs);
        // The value still holds only the completed parameters here, so a failed run returns them
        // without script entries, along with its logs and error position.
        if (!run.errors.isEmpty()) {
            outcome.errors = std::move(run.errors);
            outcome.errorAt = run.errorAt;
            co_return outcome;
        }
        log.debug(QStringLiteral("Captured %1 logs from single script").arg(outcome.logs.size()));
        // The merge must precede the move in the next line, which empties the run's value.
        putOver(outcome.value, run.value);
        outcome.output = std::move(run.value);
    } catch (...) {
        const QString error = runtime::errorMessage();
        log.error(QStringLiteral("Failed to evaluate script \"") + script.name
                  + QStringLiteral("\" for parameters: ") + jsonText(completed)
                  + QStringLiteral(". Error: ") + error);
        // Restores the parameters in case the exception came while the script's entries were being
        // merged.
        outcome.value = completed;
        outcome.errors.append(
            ScriptErrorMessageFormatter::formatExecutionError(error, script.name));
    }
    co_return outcome;
}

QCoro::Task<ScriptRunResult> evaluateSessionScriptWith(std::shared_ptr<State> state,
                                                       CustomTavroloScript script,
                                                       Json parameters,
                                                       Json preCalculated)
{
    auto &log = logging::getLogger();
    if (!parameters.is_array())
        parameters = Json::array();
    log.debug(
        QStringLiteral("Evaluating script %1 on %2 parameter maps with %3 pre-calculated "
                       "values")
            .arg(script.name)
            .arg(parameters.size())
            .arg(preCalculated.is_array() || preCalculated.is_object() ? preCalculated.size() : 0));
    ScriptRunResult outcome{
        .value = Json::array(), .errors = {}, .logs = {}, .output = Json::array()};
    // The runs go one after another, and the time limit applies to each alone: ten maps with a
    // limit of two seconds can take about twenty seconds.
    for (Json &map : parameters) {
        Json completed = completedParameters(script, std::move(map));
        // Copied before the completed map is moved into the run, since it is the base for the
        // merge and the whole output if the run fails.
        Json output = completed;
        // Null marks a failed run in the output list. With three maps of which the second fails,
        // the output is a map, null and a map, while the value still has three maps.
        Json own = nullptr;
        try {
            ScriptRunResult run =
                co_await runOnce(state, script, ScriptMode::Session, std::move(completed));
            outcome.logs.append(run.logs);
            if (run.errors.isEmpty()) {
                putOver(output, run.value);
                own = std::move(run.value);
            } else {
                // One failed map does not stop the others: errors add up over the runs, but only
                // the first known position is kept.
                outcome.errors.append(run.errors);
                if (!outcome.errorAt)
                    outcome.errorAt = run.errorAt;
            }
        } catch (...) {
            const QString error = runtime::errorMessage();
            log.error(QStringLiteral("Failed to evaluate script \"") + script.name
                      + QStringLiteral("\" Error: ") + error);
            outcome.errors.append(
                ScriptErrorMessageFormatter::formatExecutionError(error, script.name));
        }
        // Both lists grow by one for each parameter map, whatever the run's outcome, so an index
        // means the same map in the parameters, the value and the output.
        outcome.value.push_back(std::move(output));
        outcome.output.push_back(std::move(own));
    }
    if (!outcome.errors.isEmpty()) {
        log.error(QStringLiteral("Finished evaluating script \"%1\" for %2 items with %3 errors.")
                      .arg(script.name)
                      .arg(outcome.value.size())
                      .arg(outcome.errors.size()));
    }
    co_return outcome;
}

QCoro::Task<ScriptRunResult>
evaluateDateScriptWith(std::shared_ptr<State> state, CustomTavroloScript script, Json history)
{
    // Checked before any work, so a script of another type is neither compiled nor run.
    if (script.type != scripting::ScriptType::Date) {
        co_return ScriptRunResult{
            .value = Json::object(),
            .errors = {QStringLiteral("Script type must be date for historical data evaluation")},
            .logs = {}};
    }
    auto &log = logging::getLogger();
    // Taken up front because the message in the catch block needs it as well.
    const auto count = history.is_array() ? history.size() : 0;
    log.debug(QStringLiteral("Evaluating date script with historical data: ") + script.name
              + QStringLiteral(", data points: ") + QString::number(count));
    ScriptRunResult outcome{.value = Json::object(), .errors = {}, .logs = {}};
    try {
        Json prepared = preparedHistory(script, history);
        log.debug(QStringLiteral("eval date script ") + script.name
                  + QStringLiteral(" with historical points: ") + QString::number(prepared.size()));
        // A single run gets the whole history, so the time limit covers all days together.
        ScriptRunResult run =
            co_await runOnce(state, script, ScriptMode::Date, std::move(prepared));
        outcome.logs = std::move(run.logs);
        if (!run.errors.isEmpty()) {
            outcome.errors = std::move(run.errors);
            outcome.errorAt = run.errorAt;
            co_return outcome;
        }
        log.debug(QStringLiteral("Captured %1 logs from date script").arg(outcome.logs.size()));
        takeDateValue(script, std::move(run.value), outcome);
        // Nothing is merged into a date script's value, so its output is the same checked map or
        // list, without the items refused above.
        outcome.output = outcome.value;
    } catch (...) {
        const QString error = runtime::errorMessage();
        log.error(QStringLiteral("Failed to evaluate date script \"") + script.name
                  + QStringLiteral("\" for data length: ") + QString::number(count)
                  + QStringLiteral(" Error: ") + error
                  + QStringLiteral(",\n Make sure you return a Map or List<Map> from the script"));
        // Drops a value that may have been set before the exception, so that a failure ends with
        // an empty map.
        outcome.value = Json::object();
        outcome.errors.append(
            ScriptErrorMessageFormatter::formatDateScriptError(error, script.name));
    }
    co_return outcome;
}

} // namespace

// One runner, with the given clock, serves all runs of this evaluator.
ScriptEvaluator::ScriptEvaluator(runtime::ServiceRegistry &registry,
                                 std::shared_ptr<runtime::Clock> clock)
    : m_state(std::make_shared<State>(
        State{&registry, std::make_shared<scripting::ScriptRunner>(std::move(clock))}))
{}

ScriptEvaluator::~ScriptEvaluator() = default;

// Passes the shared state and not the evaluator itself, as the two operations below do, so the
// coroutine does not depend on this object once started.
QCoro::Task<ScriptRunResult> ScriptEvaluator::evaluateSingle(CustomTavroloScript script, Json map)
{
    return evaluateSingleWith(m_state, std::move(script), std::move(map));
}

QCoro::Task<ScriptRunResult> ScriptEvaluator::evaluateDateScript(CustomTavroloScript script,
                                                                 Json history)
{
    return evaluateDateScriptWith(m_state, std::move(script), std::move(history));
}

QCoro::Task<ScriptRunResult> ScriptEvaluator::evaluateSessionScript(CustomTavroloScript script,
                                                                    Json parameters,
                                                                    Json preCalculated)
{
    return evaluateSessionScriptWith(
        m_state, std::move(script), std::move(parameters), std::move(preCalculated));
}

} // namespace tavrolo::custom_scripting
