#pragma once

#include "support/fake_http_server.h"

#include <QByteArray>
#include <QString>

#include <map>

namespace tavrolo::testing {

/// The Intervals REST API on a FakeHttpServer, under "/api/v1": GET athlete/{id} (the athlete),
/// …/activities, …/wellness, …/sport-settings, …/events and …/workouts (lists; POST to events and
/// workouts answers the created object), …/workouts/{wid}, and activity/{aid}/streams. Every
/// request needs the Basic header of the preset's key (else 401); another athlete's paths
/// answer 403. Lists are empty until given; any path can be given its own answer.
class IntervalsPreset
{
public:
    static constexpr const char *defaultApiKey = "intervals-test-key";
    static constexpr const char *defaultAthleteId = "i12345";

    explicit IntervalsPreset(FakeHttpServer &server,
                             QByteArray apiKey = defaultApiKey,
                             QString athleteId = QString::fromLatin1(defaultAthleteId));

    /// The site the client is pointed at (the API lives under "/api/v1" of it).
    [[nodiscard]] QUrl siteUrl() const { return m_server.baseUrl(); }

    /// The JSON list a GET of the path (below "/api/v1") answers, such as
    /// "/athlete/i12345/activities".
    void setList(const QString &path, const QByteArray &json);
    /// The answer to every request of the path (below "/api/v1"), in place of the preset's own.
    void setResponse(const QString &path, ScriptedResponse response);

    /// From now on a POST to events or workouts answers 201 with the next id from 1001, and
    /// the created object (its "id" set) joins the list that GET answers, as the service does.
    void keepCreated() { m_keepCreated = true; }

private:
    ScriptedResponse answer(const RecordedRequest &request);
    ScriptedResponse created(const QString &route, const QByteArray &body);

    FakeHttpServer &m_server;
    QByteArray m_authorization;
    QString m_athleteId;
    std::map<QString, QByteArray> m_lists;
    std::map<QString, ScriptedResponse> m_responses;
    bool m_keepCreated = false;
    qint64 m_nextId = 1001;
};

} // namespace tavrolo::testing
