/*
 * Replaces a model's tool call with prepared ones when the user's message and the canonical tool
 * name fit a keyword rule. The registry tries the comparison, template and code patterns in turn
 * and returns the first set of calls, or nullopt when none fits. Calls made as a group carry the
 * original id plus a suffix, and the result interpreters look for some of these suffixes to tell
 * when a group is complete, so a renamed suffix must be changed there too.
 */
#include "agent_core/small_model/tool_call_patterns.h"

#include "agent_core/small_model/built_in_programs.h"

namespace tavrolo::agent_core {

using nlohmann::ordered_json;

namespace {

const QString metricQuery = QStringLiteral("metric_query");
const QString createTemplate = QStringLiteral("create_training_template");

bool containsAny(const QString &text, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        if (text.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

// The suffix keeps ids distinct within a group: a call "c1" yields "c1_current_year" and
// "c1_previous_year". The arguments travel as JSON text, with keys in the order they are written
// here.
LLMToolCall replacement(const LLMToolCall &replaced,
                        const char *suffix,
                        const char *name,
                        const ordered_json &arguments)
{
    return LLMToolCall{replaced.id + QLatin1String(suffix),
                       QString::fromLatin1(name),
                       QString::fromStdString(arguments.dump())};
}

ordered_json runningFilter()
{
    return ordered_json::array(
        {{{"metric", "training.type"}, {"comparison", "="}, {"values", {"running"}}}});
}

ordered_json yearOfRunning(const char *rangeType)
{
    // nlohmann reads a braced list as an object only if every element is a two-item list starting
    // with a string. The dateRange braces therefore make an object, while the plain strings under
    // metrics make an array.
    return {{"dateRange", {{"type", rangeType}}},
            {"metrics",
             {"training.distance",
              "training.duration",
              "training.pace_average",
              "training.hr_average",
              "training.type"}},
            {"filters", runningFilter()}};
}

ordered_json runningTemplate(const char *title, const char *mainTarget)
{
    const auto step = [](const char *name, int minutes, const char *intensity, const char *target) {
        return ordered_json{{"name", name},
                            {"durationMinutes", minutes},
                            {"intensityClass", intensity},
                            {"intensityTarget", target}};
    };
    // The title doubles as the name of the active step, and the three steps add up to 10 + 25 + 10
    // = 45 minutes.
    return {{"title", title},
            {"workoutType", "run"},
            {"structure",
             ordered_json::array({step("Warm up", 10, "warmUp", "easy Zone 1-2"),
                                  step(title, 25, "active", mainTarget),
                                  step("Cool down", 10, "coolDown", "easy Zone 1")})}};
}

} // namespace

// The result interpreter calls this as well, so the message that triggers the replacement is
// judged by the same rule when the answer is worded. The three phrases may stand in any order.
bool ComparisonPattern::isRunningYearComparison(const QString &userMessage)
{
    const QString lower = userMessage.toLower();
    // "this years" and "last years" contain the shorter forms.
    return lower.contains(QLatin1String("running")) && lower.contains(QLatin1String("this year"))
           && lower.contains(QLatin1String("last year"));
}

std::optional<std::vector<LLMToolCall>> ComparisonPattern::tryMatch(const QString &userMessage,
                                                                    const LLMToolCall &toolCall,
                                                                    const ToolNames &names) const
{
    if (names.canonical(toolCall.name) != metricQuery || !isRunningYearComparison(userMessage))
        return std::nullopt;
    // The previous-year query stays last: its result triggers the comparison table, which takes
    // this year's figures from the messages already in the history.
    return std::vector<LLMToolCall>{
        replacement(toolCall, "_sport_types", "list_sport_types", ordered_json::object()),
        replacement(
            toolCall, "_current_year", "metric_query", yearOfRunning("currentCalendarYear")),
        replacement(
            toolCall, "_previous_year", "metric_query", yearOfRunning("previousCalendarYear"))};
}

std::optional<std::vector<LLMToolCall>> TemplatePattern::tryMatch(const QString &userMessage,
                                                                  const LLMToolCall &toolCall,
                                                                  const ToolNames &names) const
{
    const QString lower = userMessage.toLower();
    // "run" also matches inside other words ("brunch"), as the rule has always read.
    if (!lower.contains(QLatin1String("run")))
        return std::nullopt;
    const QString name = names.canonical(toolCall.name);
    // A query call is replaced only if the message has a creating verb and a workout noun and asks
    // for no graph: "build me a running workout" fits, "make a running workout chart" does not. A
    // template call already shows the intent, so "run" in the message is enough.
    if (name == metricQuery) {
        if (!containsAny(lower, {"create", "build", "make"})
            || !containsAny(lower, {"template", "workout", "session"})
            || m_classifier.isGraphRequest(userMessage))
            return std::nullopt;
    } else if (name != createTemplate) {
        return std::nullopt;
    }
    // The interval template comes last because the summary of all three is given on the result
    // whose id holds "interval_template".
    return std::vector<LLMToolCall>{
        replacement(toolCall,
                    "_easy_template",
                    "create_training_template",
                    runningTemplate("Easy Recovery Run", "Zone 1-2 easy")),
        replacement(toolCall,
                    "_tempo_template",
                    "create_training_template",
                    runningTemplate("Tempo Run", "Zone 3 tempo / threshold")),
        replacement(toolCall,
                    "_interval_template",
                    "create_training_template",
                    runningTemplate("Speed Intervals", "Zone 4-5 high intensity"))};
}

std::optional<std::vector<LLMToolCall>> RunCodePattern::tryMatch(const QString &userMessage,
                                                                 const LLMToolCall &toolCall,
                                                                 const ToolNames &names) const
{
    const QString lower = userMessage.toLower();
    if (names.canonical(toolCall.name) != metricQuery || !lower.contains(QLatin1String("calculate"))
        || !containsAny(lower, {"average", "total"}))
        return std::nullopt;
    // The phrase "daily steps" selects the seven-day step program; otherwise the 14-day running
    // program is used.
    const QString &program =
        lower.contains(QLatin1String("daily steps")) ? dailyStepsProgram : runningPaceProgram;
    // The empty suffix keeps the original id, which is possible because one call replaces one
    // call.
    return std::vector<LLMToolCall>{replacement(
        toolCall, "", "run_code", ordered_json{{"mode", "data"}, {"code", program.toStdString()}})};
}

ToolCallPatternRegistry::ToolCallPatternRegistry(std::shared_ptr<const ToolNames> names)
    : m_names(std::move(names))
{}

std::optional<std::vector<LLMToolCall>>
ToolCallPatternRegistry::normalize(const QString &userMessage, const LLMToolCall &toolCall)
{
    // The order decides when several patterns fit: "create a running workout and calculate the
    // total" on a query call gets the templates, not the program.
    for (const ToolCallPattern *pattern :
         std::initializer_list<const ToolCallPattern *>{&m_comparison, &m_template, &m_runCode}) {
        if (auto calls = pattern->tryMatch(userMessage, toolCall, *m_names);
            calls && !calls->empty())
            return calls;
    }
    return std::nullopt;
}

} // namespace tavrolo::agent_core
