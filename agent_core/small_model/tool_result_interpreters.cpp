/*
 * Words answers directly from the results of certain tool calls. The registry gathers message,
 * call, result and history into one value and offers it to the template, comparison and run_code
 * interpreters in turn; the first text wins and nullopt means that none applied. The first two
 * recognise their call by an id suffix set in the call patterns, the third by the keys in the
 * program's return value, so both places must stay in step with this one.
 */
#include "agent_core/small_model/tool_result_interpreters.h"

#include "agent_core/model_json.h"
#include "agent_core/small_model/tool_call_patterns.h"

#include <QStringList>

#include <cmath>

namespace tavrolo::agent_core {

using nlohmann::ordered_json;

namespace {

// A result without a status counts as a success; one with a status must say exactly "success".
bool succeeded(const ordered_json &result)
{
    const ordered_json *status = findMember(result, "status");
    return !status || *status == "success";
}

// Texts without quotes, a missing value as null, anything else as JSON.
QString plain(const ordered_json *value)
{
    if (!value || value->is_null())
        return QStringLiteral("null");
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    return QString::fromStdString(value->dump());
}

QString plain(const ordered_json &object, const char *key)
{
    return plain(findMember(object, key));
}

// Unlike plain, which prints "null", this puts the fallback in for an absent or null value, so it
// suits words in a sentence rather than figures.
QString orDefault(const ordered_json &object, const char *key, const QString &fallback)
{
    const ordered_json *value = findMember(object, key);
    return value && !value->is_null() ? plain(value) : fallback;
}

std::optional<ordered_json> metadataOfThisYear(const std::vector<LLMMessage> &history,
                                               const QString &queryTool,
                                               const ToolNames &names)
{
    // Walks from the newest message back, so the latest usable query result wins. The year itself
    // is not checked: the function relies on this year's result being the most recent one from the
    // query tool.
    for (auto message = history.rbegin(); message != history.rend(); ++message) {
        if (message->role != LLMRole::tool || !message->toolName
            || names.canonical(*message->toolName) != queryTool)
            continue;
        // A message whose content cannot be decoded or holds no metadata object is passed over,
        // and the search goes on to older ones.
        const auto content = decodeModelJson(message->content.value_or(QString()));
        const ordered_json *metadata = content ? findMember(*content, "metadata") : nullptr;
        if (metadata && metadata->is_object())
            return *metadata;
    }
    return std::nullopt;
}

// The cells must keep the order of the table header in interpretComparisonResult. A figure that is
// absent shows as "null" rather than dropping the row.
QString yearRow(const char *label, const ordered_json &figures)
{
    return QStringLiteral("| ") + QLatin1String(label) + QStringLiteral(" | ")
           + plain(figures, "total_sessions") + QStringLiteral(" | ")
           + plain(figures, "total_distance") + QStringLiteral(" km | ")
           + plain(figures, "total_duration") + QStringLiteral(" min | ")
           + plain(figures, "avg_pace") + QStringLiteral(" min/km |");
}

QString stepsBar(const ordered_json &row)
{
    const ordered_json *value = findMember(row, "steps");
    // The fraction is cut before the bar is sized: 7500.9 steps become 7500, then 7.5 thousands,
    // which round to 8 hashes beside the text 7500. A value that is not a number counts as 0, and
    // the lower limit of 0 keeps a negative figure from giving a negative length.
    const double steps = value && value->is_number() ? std::trunc(value->get<double>()) : 0;
    // std::round rounds half away from zero.
    const auto hashes = qsizetype(std::max(0.0, std::round(steps / 1000)));
    // "day" is preferred and "date" steps in when it is absent or null; with neither, the bar is
    // drawn with an empty label.
    const ordered_json *day = findMember(row, "day");
    if (!day || day->is_null())
        day = findMember(row, "date");
    const QString label = day && !day->is_null() ? plain(day) : QString();
    return label + QStringLiteral(" | ") + QString(hashes, QLatin1Char('#')) + QLatin1Char(' ')
           + QString::number(qint64(steps));
}

std::optional<QString> paceAnswer(const ordered_json &program)
{
    // The figures appear as the program returned them, so any rounding has to happen in the
    // program.
    return QStringLiteral("For ")
           + orDefault(program, "period", QStringLiteral("the requested period"))
           + QStringLiteral(": average running pace was ") + plain(program, "avgPace")
           + QStringLiteral(" min/km, total distance was ") + plain(program, "totalDistanceKm")
           + QStringLiteral(" km, across ") + plain(program, "workoutCount")
           + QStringLiteral(" runs.");
}

std::optional<QString> dailyStepsAnswer(const ordered_json &program)
{
    QStringList lines;
    if (const ordered_json *chart = findMember(program, "chart"); chart && chart->is_array()) {
        // The program has already drawn these lines with bar and count, so they are joined
        // unchanged.
        for (const ordered_json &line : *chart)
            lines.append(plain(&line));
    }
    return QStringLiteral("Daily steps for ")
           + orDefault(program, "period", QStringLiteral("the requested period"))
           + QStringLiteral(":\n\n") + lines.join(QLatin1Char('\n')) + QStringLiteral("\n\nTotal: ")
           + plain(program, "totalSteps") + QStringLiteral(" steps\nAverage: ")
           + plain(program, "averageSteps") + QStringLiteral(" steps/day\nDays at or above 10k: ")
           + plain(program, "daysAt10k");
}

// Serves a result that carries raw rows instead of finished chart lines, so the bars are drawn
// here. Its keys differ from those of the daily steps answer: "avgSteps" and "goalMetDays" in
// place of "averageSteps" and "daysAt10k".
std::optional<QString> stepGoalAnswer(const ordered_json &program)
{
    QStringList lines;
    if (const ordered_json *data = findMember(program, "data"); data && data->is_array()) {
        // Rows that are not objects are skipped; with no usable rows the chart part stays empty
        // and the totals still follow.
        for (const ordered_json &row : *data) {
            if (row.is_object())
                lines.append(stepsBar(row));
        }
    }
    return orDefault(program, "title", QStringLiteral("Daily steps")) + QStringLiteral(":\n\n")
           + lines.join(QLatin1Char('\n')) + QStringLiteral("\n\nTotal: ")
           + plain(program, "totalSteps") + QStringLiteral(" steps\nAverage: ")
           + plain(program, "avgSteps") + QStringLiteral(" steps/day\nDays at or above 10k: ")
           + plain(program, "goalMetDays") + QStringLiteral("\nHighest day: ")
           + plain(program, "highestDay");
}

} // namespace

std::optional<QString> interpretTemplateResult(const ToolResultSeen &seen)
{
    // The results of the easy and tempo calls give no answer, so the summary appears once, on the
    // last call of the group.
    if (seen.toolCall.name != QStringLiteral("create_training_template")
        || !seen.toolCall.id.contains(QStringLiteral("interval_template"))
        || !succeeded(seen.result))
        return std::nullopt;
    // The text is fixed and not read from the result, so it has to follow the titles and zones set
    // in TemplatePattern.
    return QStringLiteral(
        "Created 3 running templates:\n\n"
        "- Easy Recovery Run: warm-up, easy Zone 1-2 active block, cool-down.\n"
        "- Tempo Run: warm-up, Zone 3 tempo/threshold active block, cool-down.\n"
        "- Speed Intervals: warm-up, Zone 4-5 high-intensity interval block, cool-down.");
}

std::optional<QString> interpretComparisonResult(const ToolResultSeen &seen)
{
    const LLMToolCall &toolCall = seen.toolCall;
    const ToolNames &names = seen.names;
    // Compared by canonical name: the comparison pattern's own calls carry the current name of
    // the query tool, older models the former one.
    const QString queryTool = names.canonical(QStringLiteral("tavrolo_query"));
    if (!ComparisonPattern::isRunningYearComparison(seen.userMessage)
        || names.canonical(toolCall.name) != queryTool
        || !toolCall.id.contains(QStringLiteral("previous_year")))
        return std::nullopt;
    const std::optional<ordered_json> thisYear = metadataOfThisYear(seen.history, queryTool, names);
    ordered_json lastYear = ordered_json::object();
    // Here the metadata sits one level deeper, under "result", whereas in the history content it
    // is at the top level.
    if (const ordered_json *value = findMember(seen.result, "result");
        value && value->is_object()) {
        if (const ordered_json *metadata = findMember(*value, "metadata");
            metadata && metadata->is_object())
            lastYear = *metadata;
    }
    // Both years are needed for a table; an empty metadata object for last year counts as no data.
    if (!thisYear || lastYear.empty())
        return std::nullopt;
    QString answer = QStringLiteral("Running year-over-year comparison:\n\n"
                                    "| Period | Sessions | Distance | Duration | Avg pace |\n"
                                    "| --- | ---: | ---: | ---: | ---: |\n")
                     + yearRow("This year", *thisYear) + QLatin1Char('\n')
                     + yearRow("Last year", lastYear) + QStringLiteral("\n\n");
    const ordered_json *now = findMember(*thisYear, "total_distance");
    const ordered_json *before = findMember(lastYear, "total_distance");
    // The table stands without this line when either distance is absent or not a number, for
    // instance a text.
    if (now && before && now->is_number() && before->is_number()) {
        // The plus is added by hand because number formatting writes only the minus: 412.5 against
        // 380 gives "+32.5 km", 300 against 350 gives "-50.0 km", and no change gives "+0.0 km".
        const double change = now->get<double>() - before->get<double>();
        answer += QStringLiteral("\nDistance change: ")
                  + (change >= 0 ? QStringLiteral("+") : QString())
                  + QString::number(change, 'f', 1) + QStringLiteral(" km.");
    }
    return answer;
}

std::optional<QString> interpretRunCodeResult(const ToolResultSeen &seen)
{
    if (seen.toolCall.name != QStringLiteral("run_code") || !succeeded(seen.result))
        return std::nullopt;
    // The program's own return value is two levels down: the outer "result" belongs to the tool's
    // reply, the inner one to the program.
    const ordered_json *outcome = findMember(seen.result, "result");
    const ordered_json *program = outcome ? findMember(*outcome, "result") : nullptr;
    if (!program || !program->is_object())
        return std::nullopt;
    // A pair of keys identifies each kind of program result, whoever wrote the program. The pairs
    // are tested in order, so a map holding "avgPace" and "totalDistanceKm" gets the pace answer
    // even if it also has a chart.
    if (program->contains("avgPace") && program->contains("totalDistanceKm"))
        return paceAnswer(*program);
    if (program->contains("chart") && program->contains("daysAt10k"))
        return dailyStepsAnswer(*program);
    if (program->contains("data") && program->contains("goalMetDays"))
        return stepGoalAnswer(*program);
    return std::nullopt;
}

ToolResultInterpreterRegistry::ToolResultInterpreterRegistry(std::shared_ptr<const ToolNames> names)
    : m_names(std::move(names))
{}

std::optional<QString>
ToolResultInterpreterRegistry::interpret(const QString &userMessage,
                                         const LLMToolCall &call,
                                         const ordered_json &result,
                                         const std::vector<LLMMessage> &messages)
{
    const ToolResultSeen seen{userMessage, call, result, messages, *m_names};
    // The braced list compiles only while all the interpreters share one signature, so a new one
    // must take the same argument and return the same type.
    for (const auto interpret :
         {&interpretTemplateResult, &interpretComparisonResult, &interpretRunCodeResult}) {
        if (auto answer = interpret(seen))
            return answer;
    }
    return std::nullopt;
}

} // namespace tavrolo::agent_core
