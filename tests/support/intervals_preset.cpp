/*
 * Plays the Intervals service for a test by routing each request handed over by the FakeHttpServer
 * through answer(). Control passes the "/api/v1" prefix, then the authorization header, then an
 * answer set for that route, and only then the built-in routes, so the order of the checks decides
 * which status wins. Lists live in one map keyed by route, which setList() fills, the GET routes
 * read and created() extends.
 */
#include "support/intervals_preset.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace tavrolo::testing {

namespace {
const QString kApiPrefix = QStringLiteral("/api/v1");

ScriptedResponse problem(int status, const char *error)
{
    return ScriptedResponse::json(status,
                                  QByteArray(R"({"status":)") + QByteArray::number(status)
                                      + R"(,"error":")" + error + R"("})");
}

// Echoes the posted object with its "id" set, replacing an "id" the client sent. A body that is no
// JSON object parses to an empty one, so the result then holds the id alone.
QByteArray createdFrom(const QByteArray &body, qint64 id)
{
    QJsonObject object = QJsonDocument::fromJson(body).object();
    object.insert(QStringLiteral("id"), id);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
} // namespace

IntervalsPreset::IntervalsPreset(FakeHttpServer &server, QByteArray apiKey, QString athleteId)
    : m_server(server)
    , m_authorization(QByteArrayLiteral("Basic ") + QByteArray("API_KEY:" + apiKey).toBase64())
    , m_athleteId(std::move(athleteId))
{
    // The handler captures this, so the preset must stay at its address and outlive the last
    // request the server passes on.
    server.setHandler([this](const RecordedRequest &request) { return answer(request); });
}

void IntervalsPreset::setList(const QString &path, const QByteArray &json)
{
    m_lists[path] = json;
}

void IntervalsPreset::setResponse(const QString &path, ScriptedResponse response)
{
    m_responses[path] = std::move(response);
}

// The id counter is shared by both collections while the lists are separate per route: a first
// workout gets 1001 and a following event 1002. The list is parsed, extended and written back as
// text, because GET answers the stored bytes directly.
ScriptedResponse IntervalsPreset::created(const QString &route, const QByteArray &body)
{
    const QByteArray object = createdFrom(body, m_nextId++);
    QJsonArray list =
        QJsonDocument::fromJson(m_lists.contains(route) ? m_lists[route] : "[]").array();
    list.append(QJsonDocument::fromJson(object).object());
    m_lists[route] = QJsonDocument(list).toJson(QJsonDocument::Compact);
    return ScriptedResponse::json(201, object);
}

ScriptedResponse IntervalsPreset::answer(const RecordedRequest &request)
{
    const QString path = request.path();
    if (!path.startsWith(kApiPrefix + u'/'))
        return problem(404, "Not Found");
    const QString route = path.mid(kApiPrefix.size());
    if (request.header("Authorization") != m_authorization)
        return problem(401, "Unauthorized");
    // Checked before the method and the athlete are looked at, so a set answer also replaces a 403
    // or 404 of the routes below, but not the 401 above. It stays in place for repeated requests.
    if (const auto own = m_responses.find(route); own != m_responses.end())
        return own->second;
    // mid(1) drops the leading slash, which would otherwise give an empty first part:
    // "/athlete/i12345/events" becomes "athlete", "i12345", "events".
    const QStringList parts = route.mid(1).split(u'/');
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";
    if (parts.size() == 3 && parts[0] == QLatin1String("activity")
        && parts[2] == QLatin1String("streams") && get) {
        const auto list = m_lists.find(route);
        return ScriptedResponse::json(200, list != m_lists.end() ? list->second : "[]");
    }
    if (parts.isEmpty() || parts[0] != QLatin1String("athlete") || parts.size() < 2)
        return problem(404, "Not Found");
    // The id is compared decoded, so "%6912345" also passes as "i12345". The list lookups below
    // use the route without this decoding.
    if (QUrl::fromPercentEncoding(parts[1].toUtf8()) != m_athleteId)
        return problem(403, "Forbidden");
    if (parts.size() == 2 && get) {
        const QJsonObject athlete{{QStringLiteral("id"), m_athleteId},
                                  {QStringLiteral("name"), QStringLiteral("Test Athlete")}};
        return ScriptedResponse::json(200, QJsonDocument(athlete).toJson(QJsonDocument::Compact));
    }
    static const QStringList lists{QStringLiteral("activities"),
                                   QStringLiteral("wellness"),
                                   QStringLiteral("sport-settings"),
                                   QStringLiteral("events"),
                                   QStringLiteral("workouts")};
    if (parts.size() == 3 && lists.contains(parts[2])) {
        if (get) {
            const auto list = m_lists.find(route);
            return ScriptedResponse::json(200, list != m_lists.end() ? list->second : "[]");
        }
        // Without keepCreated() each POST answers 200 with the same id 1001 and leaves the lists
        // as they were. A POST to the other three collections falls through to the 404 at the end.
        if (post && (parts[2] == QLatin1String("events") || parts[2] == QLatin1String("workouts")))
            return m_keepCreated ? created(route, request.body)
                                 : ScriptedResponse::json(200, createdFrom(request.body, 1001));
    }
    if (parts.size() == 4 && parts[2] == QLatin1String("workouts") && get) {
        const auto list =
            m_lists.find(QStringLiteral("/athlete/") + parts[1] + QStringLiteral("/workouts"));
        const QJsonArray workouts =
            QJsonDocument::fromJson(list != m_lists.end() ? list->second : "[]").array();
        for (const QJsonValue &workout : workouts) {
            // Ids are compared as decimal text, so a numeric 1001 matches the part "1001" but not
            // "01001". An "id" stored as a JSON string reads as 0 here and is not found under its
            // own text.
            if (QString::number(workout.toObject().value(QStringLiteral("id")).toInteger())
                == parts[3])
                return ScriptedResponse::json(
                    200, QJsonDocument(workout.toObject()).toJson(QJsonDocument::Compact));
        }
        return problem(404, "Not Found");
    }
    return problem(404, "Not Found");
}

} // namespace tavrolo::testing
