#pragma once

#include "common/date_time.h"
#include "common/result.h"
#include "features/integrations/intervals/intervals_config.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::http {
class HttpClient;
class RequestLogProvider;
} // namespace tavrolo::http

namespace tavrolo::intervals {

/// One JSON object of the service, as it came.
using IntervalsObject = nlohmann::ordered_json;
using IntervalsList = std::vector<IntervalsObject>;

/// An operation's value, or the text its callers log and show.
template<typename T>
using IntervalsResult = common::Result<T, QString>;

/// "Basic " and the Base64 of "API_KEY:" followed by the key exactly as given.
[[nodiscard]] QByteArray intervalsAuthorization(const QString &apiKey);
/// The calendar date of the date-time in its own zone: "0999-03-05".
[[nodiscard]] QString intervalsDate(const common::DateTime &dateTime);
/// Whether an athlete id may go into a path: 1 to 64 of [A-Za-z0-9_-].
[[nodiscard]] bool isValidIntervalsAthleteId(const QString &athleteId);

/// A new HTTP client for the service: its API base, the key's Basic header on every request,
/// 20/120/120 s timers, every status below 500 an answer, and the timing log; with a request
/// log, each call is recorded there too (the key masked).
[[nodiscard]] std::shared_ptr<http::HttpClient>
createIntervalsHttpClient(const QString &apiKey,
                          const IntervalsConfig &config = IntervalsConfig::production(),
                          std::shared_ptr<http::RequestLogProvider> requestLog = {});

/// The service's REST API for one athlete. Every operation answers a result and never throws.
/// The creator closes the client with dispose(); requests still running then end as cancelled.
class IntervalsApiClient final
{
public:
    IntervalsApiClient(std::shared_ptr<http::HttpClient> http, QString athleteId);

    [[nodiscard]] static IntervalsApiClient
    withCredentials(const QString &apiKey,
                    const QString &athleteId,
                    const IntervalsConfig &config = IntervalsConfig::production(),
                    std::shared_ptr<http::RequestLogProvider> requestLog = {});

    [[nodiscard]] const QString &athleteId() const { return m_athleteId; }

    void dispose();

    /// The athlete object; 401 fails "Invalid API key or athlete ID".
    QCoro::Task<IntervalsResult<IntervalsObject>> validateCredentials();
    QCoro::Task<IntervalsResult<IntervalsList>> listActivities(common::DateTime oldest,
                                                               common::DateTime newest);
    /// The answer as it came (a list of streams, or a map holding it under "stream"); 404 fails
    /// "Activity streams not found".
    QCoro::Task<IntervalsResult<IntervalsObject>> getActivityStreams(QString activityId);
    QCoro::Task<IntervalsResult<IntervalsList>> listWellness(common::DateTime oldest,
                                                             common::DateTime newest);
    /// The sport settings objects in the service's order.
    QCoro::Task<IntervalsResult<IntervalsList>> getSportSettings();
    /// The planned workouts ("category" WORKOUT) of the range.
    QCoro::Task<IntervalsResult<IntervalsList>> listEvents(common::DateTime oldest,
                                                           common::DateTime newest);
    QCoro::Task<IntervalsResult<IntervalsObject>> createEvent(QString startDateLocal,
                                                              QString endDateLocal,
                                                              QString externalId,
                                                              qint64 planWorkoutId);
    QCoro::Task<IntervalsResult<IntervalsList>> listWorkouts();
    /// 404 fails "Workout not found".
    QCoro::Task<IntervalsResult<IntervalsObject>> getWorkout(qint64 workoutId);
    QCoro::Task<IntervalsResult<IntervalsObject>>
    createWorkout(QString name,
                  QString type,
                  QString externalId,
                  std::optional<QString> description = std::nullopt,
                  std::optional<IntervalsObject> workoutDoc = std::nullopt);

private:
    std::shared_ptr<http::HttpClient> m_http;
    QString m_athleteId;
};

} // namespace tavrolo::intervals
