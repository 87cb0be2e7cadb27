#pragma once

#include "common/date_time.h"
#include "core/scripting/custom_script_evaluator.h"
#include "features/training/data/queries/session_scripts.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::training_charts {

/// How the sessions of the multi-session graph share one x axis.
enum class TrainingGraphXAxisDisplayMode {
    TimeFromStart, ///< seconds since each session's start, so all begin near 0
    TimeOfDay,     ///< each session at its local clock time on one common day
};

/// "TrainingGraphXAxisDisplayMode.timeFromStart" or "….timeOfDay".
[[nodiscard]] QString toString(TrainingGraphXAxisDisplayMode mode);

/// "hr", "speed", "pace", "power", "cadence", "distance", "altitude".
[[nodiscard]] const QStringList &multiSessionStandardVariables();

/// One point of a session's series, or of the average (no timestamp, no session).
struct MultiSessionPoint
{
    /// Whole seconds from the session's start, or in time-of-day mode the epoch milliseconds
    /// of the local date-time on 1 January 2024 at the sample's clock time.
    std::int64_t xValue = 0;
    double value = 0.0;
    std::optional<common::DateTime> originalTimestamp{};
    std::optional<QString> sessionId{};
};

/// A session map's text, capitalised: first character upper-cased, the rest lower-cased;
/// empty or blank text stays as it is.
[[nodiscard]] QString capitalizeSeriesText(const QString &text);

/// The series of the multi-session graph from the workbench's session maps: the sessions' start
/// times, one variable of one session as points, a session script's points, the average over
/// the sessions and the series names. It holds what these read; the provider owns it.
class MultiSessionSeriesData final
{
public:
    using Json = nlohmann::ordered_json;

    std::vector<Json> sessions;
    TrainingGraphXAxisDisplayMode xAxisMode = TrainingGraphXAxisDisplayMode::TimeFromStart;
    std::vector<training::CustomTavroloScript> sessionScripts;
    std::shared_ptr<scripting::CustomScriptEvaluator> evaluator;

    /// The integration that prefixes the sample keys; none (with a warning) without one.
    [[nodiscard]] static std::optional<QString> integrationOf(const Json &session);
    /// "id", else "unknown_session_" and the position.
    [[nodiscard]] static QString sessionIdOf(const Json &session, std::size_t position);

    /// Refills the start times: the earliest sample of the standard variables, else the
    /// earliest "timestamps" entry, else the first integer "start_time" key.
    void calculateEarliestTimestamps();

    [[nodiscard]] const QHash<QString, common::DateTime> &earliestTimestamps() const
    {
        return m_earliestTimestamps;
    }

    /// The variable's samples as points sorted by x; speed in km/h.
    [[nodiscard]] std::vector<MultiSessionPoint>
    standardVariableData(const Json &session,
                         const QString &variable,
                         const QString &integration,
                         const QString &sessionId) const;

    /// The script's output for the session as points sorted by x; empty (with its log line)
    /// when the script is missing, fails or returns no list.
    [[nodiscard]] QCoro::Task<std::vector<MultiSessionPoint>>
    customScriptData(Json session, QString variable, QString sessionId) const;

    /// The mean at every x shared by at least two sessions; empty for fewer than two sessions
    /// and for a script variable.
    [[nodiscard]] std::vector<MultiSessionPoint> averageSeriesData(const QString &variable) const;

    /// "Running 1 - Hr", "Session 2 - Power", "Cycling 3 - Myscore (Custom)".
    [[nodiscard]] QString seriesName(const Json &session,
                                     std::size_t position,
                                     const QString &variable,
                                     bool isScriptVariable) const;

    [[nodiscard]] bool isScriptVariable(const QString &variable) const;

    /// The x value of an instant under the current mode, from the session's start time.
    [[nodiscard]] std::int64_t xValueOf(const common::DateTime &time,
                                        const common::DateTime &start) const;

private:
    QHash<QString, common::DateTime> m_earliestTimestamps;
};

/// The points of one script's output list (the augmented map's entry under the script's name),
/// each item checked and logged as the series rules say; sorted by x.
[[nodiscard]] std::vector<MultiSessionPoint>
readScriptOutput(const MultiSessionSeriesData &data,
                 const nlohmann::ordered_json &augmented,
                 const QString &scriptName,
                 const QString &sessionId,
                 const std::optional<common::DateTime> &start);

} // namespace tavrolo::training_charts
