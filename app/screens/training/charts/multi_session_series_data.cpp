/*
 * Turns sessions, held as JSON maps, into chart points for a recorded variable, a script's output
 * or the average over sessions. In time-from-start mode the points are measured from start times
 * kept per session id, so calculateEarliestTimestamps must run before points are asked for and
 * again whenever the sessions change. Recorded samples and script output share the same x
 * conversion and the same sort, and averaging relies on both. A malformed sample is skipped,
 * mostly with a log line, and costs only itself, not the series.
 */
#include "screens/training/charts/multi_session_series_data.h"

#include "common/json_member.h"
#include "logging/log_manager.h"

#include <algorithm>
#include <charconv>

namespace tavrolo::training_charts {

namespace {

using Json = nlohmann::ordered_json;

/// The largest distance from the epoch a date-time holds, in milliseconds.
constexpr std::int64_t maxEpochMillis = 8'640'000'000'000'000;

// Throws when the value is not a string, so callers test is_string first.
QString text(const Json &value)
{
    return QString::fromStdString(value.get<std::string>());
}

/// The text as it stands in a log line.
QString dump(const Json &value)
{
    return value.is_string() ? text(value) : QString::fromStdString(value.dump());
}

QString typeOf(const Json &value)
{
    return QString::fromUtf8(value.type_name());
}

const Json *member(const Json &map, const QString &key)
{
    return common::presentJsonMember(map, key.toStdString().c_str());
}

/// Epoch milliseconds as a local date-time; the error text when it cannot be one.
std::optional<common::DateTime> fromMillis(std::int64_t millis, QString &error)
{
    // Checked before the date-time is built; both limits themselves are still accepted.
    if (millis > maxEpochMillis || millis < -maxEpochMillis) {
        error = QStringLiteral("out of the date-time range");
        return std::nullopt;
    }
    return common::DateTime::fromMillisecondsSinceEpoch(millis);
}

/// Parses the text as parseMillis below does, without making a QString of every sample's time.
std::optional<common::DateTime> parseMillis(const std::string &value, QString &error)
{
    // from_chars skips no white space and takes no leading plus sign, so both are removed by hand:
    // " +1500 " parses as 1500, as it does in the QString version.
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const char *begin = value.data();
    const char *end = begin + value.size();
    while (begin != end && space(*begin))
        ++begin;
    while (end != begin && space(end[-1]))
        --end;
    if (begin != end && *begin == '+')
        ++begin;
    std::int64_t millis = 0;
    const auto [stop, failure] = std::from_chars(begin, end, millis);
    // The whole text has to be used up: "123abc" stops at the a and is refused. A number too large
    // for 64 bits reports a failure too.
    if (failure != std::errc() || stop != end || begin == end) {
        error = QStringLiteral("FormatException: Invalid radix-10 number");
        return std::nullopt;
    }
    return fromMillis(millis, error);
}

std::optional<common::DateTime> parseMillis(const QString &value, QString &error)
{
    bool ok = false;
    const qlonglong millis = value.trimmed().toLongLong(&ok);
    if (!ok) {
        error = QStringLiteral("FormatException: Invalid radix-10 number");
        return std::nullopt;
    }
    return fromMillis(millis, error);
}

QString samplesKey(const QString &integration, const QString &variable)
{
    // For integration "abc" and variable "hr" the key is "abc.training.hr_samples".
    return integration + QStringLiteral(".training.") + variable + QStringLiteral("_samples");
}

void sortByX(std::vector<MultiSessionPoint> &points)
{
    // Recorded samples are mostly in order already.
    if (std::is_sorted(points.begin(), points.end(), [](const auto &a, const auto &b) {
            return a.xValue < b.xValue;
        }))
        return;
    // Stable, so samples that share an x, such as several within one second, keep their recorded
    // order.
    std::stable_sort(points.begin(), points.end(), [](const auto &a, const auto &b) {
        return a.xValue < b.xValue;
    });
}

} // namespace

QString toString(TrainingGraphXAxisDisplayMode mode)
{
    return mode == TrainingGraphXAxisDisplayMode::TimeFromStart
               ? QStringLiteral("TrainingGraphXAxisDisplayMode.timeFromStart")
               : QStringLiteral("TrainingGraphXAxisDisplayMode.timeOfDay");
}

const QStringList &multiSessionStandardVariables()
{
    // Built once and shared by reference. The names are also part of the sample keys, so a changed
    // name would no longer find its samples.
    static const QStringList variables = {QStringLiteral("hr"),
                                          QStringLiteral("speed"),
                                          QStringLiteral("pace"),
                                          QStringLiteral("power"),
                                          QStringLiteral("cadence"),
                                          QStringLiteral("distance"),
                                          QStringLiteral("altitude")};
    return variables;
}

QString capitalizeSeriesText(const QString &value)
{
    // Blank text is returned as it is; otherwise "TRAIL run" becomes "Trail run".
    if (value.trimmed().isEmpty())
        return value;
    return value.left(1).toUpper() + value.mid(1).toLower();
}

std::optional<QString> MultiSessionSeriesData::integrationOf(const Json &session)
{
    // The more specific key wins, and a value that is not a string counts as missing, so the next
    // key is tried.
    for (const char *key : {"training.integration", "integration"}) {
        const Json *value = common::presentJsonMember(session, key);
        if (value && value->is_string())
            return text(*value);
    }
    // Logged on each call for such a session; callers then leave the session out.
    logging::getLogger().warning(
        QStringLiteral("Warning: Could not determine integration from sessionMap (missing "
                       "'training.integration' or 'integration' fields)."));
    return std::nullopt;
}

QString MultiSessionSeriesData::sessionIdOf(const Json &session, std::size_t position)
{
    const Json *id = member(session, QStringLiteral("id"));
    if (id && id->is_string())
        return text(*id);
    // The fallback depends on the position, so callers must pass the index in the sessions list:
    // the id is the key under which the start time is stored and later found. The first session
    // becomes "unknown_session_0". An id that is not text ends up here too.
    return QStringLiteral("unknown_session_") + QString::number(position);
}

void MultiSessionSeriesData::calculateEarliestTimestamps()
{
    // Start times of sessions no longer in the list must not survive a recalculation.
    m_earliestTimestamps.clear();
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const Json &session = sessions[i];
        const auto integration = integrationOf(session);
        // Without an integration the sample keys cannot be formed. The session gets no start time
        // and therefore no points in time-from-start mode.
        if (!integration)
            continue;
        std::optional<common::DateTime> earliest;
        // One start serves all variables of a session, so its lines keep their offsets: with heart
        // rate from 1000 ms and speed from 3000 ms, the start is 1000 and the speed line begins at
        // second 2.
        for (const QString &variable : multiSessionStandardVariables()) {
            const Json *samples = member(session, samplesKey(*integration, variable));
            if (!samples || !samples->is_array())
                continue;
            for (const Json &item : *samples) {
                const Json *time = member(item, QStringLiteral("time"));
                if (!time || !time->is_string())
                    continue;
                QString error;
                const auto at = parseMillis(text(*time), error);
                if (!at) {
                    logging::getLogger().error(
                        QStringLiteral("Error parsing timestamp for earliest calculation: ")
                        + text(*time) + QStringLiteral(". Error: ") + error);
                    continue;
                }
                if (!earliest || at->isBefore(*earliest))
                    earliest = at;
            }
        }
        // Fallback for sessions without a usable sample time: the earliest entry of a list holding
        // date-times as text instead of epoch milliseconds. Entries that do not parse are passed
        // over silently.
        if (!earliest) {
            if (const Json *stamps = member(session, QStringLiteral("timestamps"));
                stamps && stamps->is_array()) {
                for (const Json &stamp : *stamps) {
                    const auto at =
                        stamp.is_string() ? common::DateTime::tryParse(text(stamp)) : std::nullopt;
                    if (at && (!earliest || at->isBefore(*earliest)))
                        earliest = at->toLocal();
                }
            }
        }
        // Last resort. The ordered JSON type keeps the order of insertion, so the first key
        // containing "start_time" with an integer value decides and the search ends there.
        if (!earliest && session.is_object()) {
            for (const auto &[key, value] : session.items()) {
                if (key.find("start_time") == std::string::npos || !value.is_number_integer())
                    continue;
                QString error;
                earliest = fromMillis(value.get<std::int64_t>(), error);
                break;
            }
        }
        // A session without any start is left out of the map, which the readers below take as a
        // reason to return no points.
        if (earliest)
            m_earliestTimestamps.insert(sessionIdOf(session, i), *earliest);
    }
}

std::int64_t MultiSessionSeriesData::xValueOf(const common::DateTime &time,
                                              const common::DateTime &start) const
{
    // Dropping the fraction also brings sessions together: samples at 12.1 s in one and 12.8 s in
    // another both land on x = 12, where they can be averaged.
    if (xAxisMode == TrainingGraphXAxisDisplayMode::TimeFromStart) {
        // Whole seconds, the fraction dropped towards zero.
        return time.difference(start).count() / 1'000'000;
    }
    // Puts each sample on one fixed calendar day and keeps only its local clock time, so sessions
    // from different days lie over each other: 08:30 has the same x on each of them. The start is
    // not used in this mode.
    const common::DateTime local = time.toLocal();
    return common::DateTime::local(
               2024, 1, 1, local.hour(), local.minute(), local.second(), local.millisecond())
        .millisecondsSinceEpoch();
}

std::vector<MultiSessionPoint>
MultiSessionSeriesData::standardVariableData(const Json &session,
                                             const QString &variable,
                                             const QString &integration,
                                             const QString &sessionId) const
{
    std::optional<common::DateTime> start;
    // Only this mode needs a start. Without one there is no zero to measure from, so the series
    // stays empty and a warning says why.
    if (xAxisMode == TrainingGraphXAxisDisplayMode::TimeFromStart) {
        const auto it = m_earliestTimestamps.find(sessionId);
        if (it == m_earliestTimestamps.end()) {
            logging::getLogger().warning(
                QStringLiteral("Warning: sessionStartTimeForCalc is null for session ") + sessionId
                + QStringLiteral(" in timeFromStart mode for variable ") + variable + u'.');
            return {};
        }
        start = it.value();
    }
    std::vector<MultiSessionPoint> points;
    const Json *samples = member(session, samplesKey(integration, variable));
    if (!samples || !samples->is_array())
        return points;
    const bool speed = variable == u"speed";
    points.reserve(samples->size());
    for (const Json &item : *samples) {
        // Looked up by literal key, not through member, which would convert a QString for each of
        // possibly many thousands of samples.
        const Json *time = common::presentJsonMember(item, "time");
        const Json *value = common::presentJsonMember(item, "value");
        // Only a text time and a number value can make a point.
        if (!time || !value || !time->is_string() || !value->is_number())
            continue;
        QString error;
        // Borrows the stored string without copying it and picks the overload that works on
        // std::string.
        const auto at = parseMillis(time->get_ref<const std::string &>(), error);
        if (!at) {
            logging::getLogger().error(
                QStringLiteral(
                    "Error parsing timestamp string in _prepareStandardVariableDataForSession: ")
                + text(*time) + QStringLiteral(". Error: ") + error);
            continue;
        }
        // Speed is scaled by 3.6 before it becomes a point, so 10 is drawn as 36; other variables
        // keep their recorded value.
        const double raw = value->get<double>();
        // In time-of-day mode there is no start; the sample's own time fills the parameter, which
        // xValueOf does not read then.
        points.push_back({.xValue = xValueOf(*at, start.value_or(*at)),
                          .value = speed ? raw * 3.6 : raw,
                          .originalTimestamp = *at,
                          .sessionId = sessionId});
    }
    // The merge in averageSeriesData requires this order.
    sortByX(points);
    return points;
}

bool MultiSessionSeriesData::isScriptVariable(const QString &variable) const
{
    return std::any_of(sessionScripts.begin(), sessionScripts.end(), [&](const auto &script) {
        return script.name == variable;
    });
}

// Reads what a script left in the augmented session map under its own name: a list of maps with
// "time" and "value". Items that do not fit are passed over, so one bad item does not cost the
// line.
std::vector<MultiSessionPoint> readScriptOutput(const MultiSessionSeriesData &data,
                                                const Json &augmented,
                                                const QString &name,
                                                const QString &sessionId,
                                                const std::optional<common::DateTime> &start)
{
    auto &log = logging::getLogger();
    const QString prefix = QStringLiteral("Custom script '") + name
                           + QStringLiteral("' for session '") + sessionId + u'\'';
    const Json *output = member(augmented, name);
    if (!output || !output->is_array()) {
        // Named by its type and size only: the augmented map holds every recorded sample.
        const Json none;
        // A missing key is reported like a JSON null, with type null and size 0, so one message
        // covers both cases.
        const Json &value = output ? *output : none;
        log.error(prefix + QStringLiteral(" output key '") + name
                  + QStringLiteral("' was not a List. Actual type: ") + typeOf(value)
                  + QStringLiteral(", size: ") + QString::number(value.size()));
        return {};
    }
    std::vector<MultiSessionPoint> points;
    for (const Json &item : *output) {
        if (!item.is_object()) {
            log.warning(prefix + QStringLiteral(" output item is not a Map: ") + dump(item)
                        + QStringLiteral(", type: ") + typeOf(item));
            continue;
        }
        const Json *time = member(item, QStringLiteral("time"));
        const Json *value = member(item, QStringLiteral("value"));
        if (!time || !value) {
            log.warning(prefix + QStringLiteral(" output item has null time or value: ")
                        + dump(item));
            continue;
        }
        QString error;
        std::optional<common::DateTime> at;
        // Unlike recorded samples, script items may give the time as an integer or as text. A
        // fractional number is neither and goes to the warning below.
        if (time->is_number_integer()) {
            at = fromMillis(time->get<std::int64_t>(), error);
        } else if (time->is_string()) {
            at = parseMillis(text(*time), error);
        } else {
            log.warning(prefix + QStringLiteral(" output item has unhandled time type: ")
                        + typeOf(*time) + QStringLiteral(" for value '") + dump(*time) + u'\'');
            continue;
        }
        if (!at) {
            log.error(QStringLiteral("Error parsing timestamp from custom script '") + name
                      + QStringLiteral("' for session '") + sessionId + QStringLiteral("': ")
                      + dump(*time) + QStringLiteral(". Error: ") + error);
            continue;
        }
        // The one mismatch skipped without a log line.
        if (!value->is_number())
            continue;
        // The script's value is taken unscaled, even where the script works on speed.
        points.push_back({.xValue = data.xValueOf(*at, start.value_or(*at)),
                          .value = value->get<double>(),
                          .originalTimestamp = *at,
                          .sessionId = sessionId});
    }
    sortByX(points);
    return points;
}

namespace {

/// The script's run, awaited; the reading and every log line stay outside the coroutine.
QCoro::Task<std::vector<MultiSessionPoint>>
runScript(std::shared_ptr<scripting::CustomScriptEvaluator> evaluator,
          training::CustomTavroloScript script,
          Json session,
          std::function<std::vector<MultiSessionPoint>(const training::ScriptRunResult &)> read,
          std::function<void(const QString &)> failed)
{
    // The parameters are taken by value so that they live in the coroutine's frame; references
    // could dangle once the run suspends. The shared pointer likewise keeps the evaluator alive
    // until the result is in.
    std::optional<training::ScriptRunResult> run;
    QString failure;
    try {
        run = co_await evaluator->evaluateSingle(std::move(script), std::move(session));
    } catch (const std::exception &error) {
        // The message is copied out because the exception ends with the handler.
        failure = QString::fromUtf8(error.what());
    }
    // Still empty only when the evaluation threw. An evaluation that returned a poor result goes
    // to the reader, which judges it.
    if (!run) {
        failed(failure);
        co_return std::vector<MultiSessionPoint>{};
    }
    co_return read(*run);
}

} // namespace

// Not a coroutine itself: it makes all checks and copies at once and hands them to runScript, so
// this object may change or go away while the script runs.
QCoro::Task<std::vector<MultiSessionPoint>>
MultiSessionSeriesData::customScriptData(Json session, QString variable, QString sessionId) const
{
    const auto script = std::find_if(sessionScripts.begin(),
                                     sessionScripts.end(),
                                     [&](const auto &each) { return each.name == variable; });
    // Wraps an empty list as a task for the early returns. The lambda captures nothing, so its
    // coroutine does not depend on the closure, which is destroyed when this function returns.
    auto empty = []() -> QCoro::Task<std::vector<MultiSessionPoint>> { co_return {}; };
    if (script == sessionScripts.end()) {
        logging::getLogger().error(QStringLiteral("Custom script '") + variable
                                   + QStringLiteral("' not found."));
        return empty();
    }
    std::optional<common::DateTime> start;
    if (xAxisMode == TrainingGraphXAxisDisplayMode::TimeFromStart) {
        const auto it = m_earliestTimestamps.find(sessionId);
        if (it == m_earliestTimestamps.end())
            return empty();
        start = it.value();
    }
    // Copied because the iterator points into the session scripts, which may be replaced during
    // the run.
    const QString name = script->name;
    const QString evaluationError = QStringLiteral("Error evaluating custom script '") + name
                                    + QStringLiteral("' for session '") + sessionId
                                    + QStringLiteral("': ");
    auto failed = [evaluationError](const QString &error) {
        logging::getLogger().error(evaluationError + error);
    };
    if (!evaluator) {
        failed(QStringLiteral("no script evaluator"));
        return empty();
    }
    // A copy of what the reading needs: the provider may rebuild while the script runs.
    auto read = [copy = *this, name, sessionId, start, failed](
                    const training::ScriptRunResult &run) -> std::vector<MultiSessionPoint> {
        if (!run.value.is_object()) {
            logging::getLogger().error(
                QStringLiteral("Custom script '") + name
                + QStringLiteral("' evaluation for session '") + sessionId
                + QStringLiteral("' returned empty list or evaluation error."));
            return {};
        }
        // The try block in runScript covers only the evaluation, so exceptions from reading the
        // output have to be caught here.
        try {
            return readScriptOutput(copy, run.value, name, sessionId, start);
        } catch (const std::exception &error) {
            failed(QString::fromUtf8(error.what()));
            return {};
        }
    };
    return runScript(evaluator, *script, std::move(session), std::move(read), std::move(failed));
}

std::vector<MultiSessionPoint>
MultiSessionSeriesData::averageSeriesData(const QString &variable) const
{
    // Scripts get no average: their points exist only after an awaited run, while this function
    // returns its result directly.
    if (sessions.size() < 2 || isScriptVariable(variable))
        return {};
    // Every session's (x, value), merged by x: far fewer allocations than a map of lists.
    std::vector<std::pair<std::int64_t, double>> all;
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const auto integration = integrationOf(sessions[i]);
        if (!integration)
            continue;
        const auto points =
            standardVariableData(sessions[i], variable, *integration, sessionIdOf(sessions[i], i));
        // Kept as an index, not an iterator, because growing the vector below may move its
        // contents. Everything before it is already sorted, which the merge requires.
        const auto middle = static_cast<std::ptrdiff_t>(all.size());
        all.reserve(all.size() + points.size());
        for (const auto &point : points)
            all.emplace_back(point.xValue, point.value);
        // Each session's points are sorted: merging keeps the earlier session first on a tie.
        std::inplace_merge(all.begin(),
                           all.begin() + middle,
                           all.end(),
                           [](const auto &a, const auto &b) { return a.first < b.first; });
    }
    std::vector<MultiSessionPoint> average;
    // Walks runs of equal x. With (0, 100), (1, 110) from one session and (0, 120), (2, 130) from
    // another, x = 0 averages to 110, while 1 and 2 have a single value each and give no point.
    for (std::size_t from = 0; from < all.size();) {
        std::size_t to = from;
        double sum = 0.0;
        while (to < all.size() && all[to].first == all[from].first)
            sum += all[to++].second;
        if (to - from >= 2)
            average.push_back(
                {.xValue = all[from].first, .value = sum / static_cast<double>(to - from)});
        // The inner loop takes at least the entry at from, so each round moves forward and the
        // loop ends.
        from = to;
    }
    return average;
}

QString MultiSessionSeriesData::seriesName(const Json &session,
                                           std::size_t position,
                                           const QString &variable,
                                           bool scriptVariable) const
{
    const QString number = QString::number(position + 1);
    QString base = QStringLiteral("Session ") + number;
    QStringList keys = {QStringLiteral("training.type")};
    // The integration is looked up only when the plain type is missing.
    if (!member(session, keys.front())) {
        // Looking it up earlier would log a needless warning for sessions that have a plain type
        // but no integration.
        if (const auto integration = integrationOf(session))
            keys << *integration + QStringLiteral(".training.type");
    }
    keys << QStringLiteral("type") << QStringLiteral("name");
    for (const QString &key : keys) {
        const Json *label = member(session, key);
        if (!label)
            continue;
        // For the second session, a type of "RUNNING" and the variable "hr" give "Running 2 - Hr";
        // without a usable label it is "Session 2 - Hr".
        if (label->is_string() && !text(*label).isEmpty())
            base = capitalizeSeriesText(text(*label)) + u' ' + number;
        // The first key present decides, even if its value is empty or not text; the name then
        // keeps the "Session" form and later keys are not tried.
        break;
    }
    return base + QStringLiteral(" - ") + capitalizeSeriesText(variable)
           + (scriptVariable ? QStringLiteral(" (Custom)") : QString());
}

} // namespace tavrolo::training_charts
