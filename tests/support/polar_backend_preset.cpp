/*
 * Serves a scripted backend from records held in memory. The constructor hooks `answer` into the
 * server, and each request then passes the prefix check, the token check, the log in `m_asked` and
 * a possible override before `route` builds the default reply. Records are kept as the JSON text
 * they were given and parsed on each request, so additions made between requests show up in the
 * next answer. The two counting methods read the same log.
 */
#include "support/polar_backend_preset.h"

#include "support/backend_answers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

namespace tavrolo::testing {

namespace {

QJsonObject objectOf(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

QByteArray compact(const QJsonValue &value)
{
    // A value that is neither array nor object comes out as "{}", because toObject() then yields
    // an empty object.
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

QJsonArray arrayOf(const std::vector<QByteArray> &records)
{
    QJsonArray list;
    for (const QByteArray &record : records)
        list.append(objectOf(record));
    return list;
}

/// The record of a day, or none.
std::optional<QByteArray> recordOfDay(const std::vector<QByteArray> &records, const QString &day)
{
    // The first match wins: with two records of one date, the list answers hold both while the
    // per-day answer gives the one added earlier.
    for (const QByteArray &record : records) {
        if (objectOf(record).value(QStringLiteral("date")).toString() == day)
            return record;
    }
    return std::nullopt;
}

} // namespace

PolarBackendPreset::PolarBackendPreset(FakeHttpServer &server, QByteArray token)
    : m_token(std::move(token))
{
    // The handler keeps a plain `this`, so the preset has to stay alive and at its address for as
    // long as the server may call it.
    server.setHandler([this](const RecordedRequest &request) { return answer(request); });
}

void PolarBackendPreset::addNight(const QByteArray &json)
{
    m_nights.push_back(json);
}

void PolarBackendPreset::addRecharge(const QByteArray &json)
{
    m_recharges.push_back(json);
}

void PolarBackendPreset::addCardioLoadDay(const QByteArray &json)
{
    m_cardioLoad.push_back(json);
}

void PolarBackendPreset::overrideRoute(const QString &route, Override answer)
{
    if (answer)
        m_overrides[route] = std::move(answer);
    else
        m_overrides.erase(route);
}

void PolarBackendPreset::setBody(const QString &route, const QByteArray &json)
{
    m_bodies[route] = json;
}

ScriptedResponse
PolarBackendPreset::error(int status, const QByteArray &errorCode, const QByteArray &message)
{
    return backendError(status, errorCode, message);
}

int PolarBackendPreset::count(const QString &route) const
{
    int total = 0;
    for (const QString &asked : m_asked) {
        // Cuts the query off before comparing: "users/sleep?from=x" counts for "users/sleep",
        // while "users/sleep/2024-01-30" does not.
        if (asked.section(u'?', 0, 0) == route)
            ++total;
    }
    return total;
}

int PolarBackendPreset::countPerDay(const QString &route) const
{
    int total = 0;
    for (const QString &asked : m_asked) {
        if (asked.startsWith(route + u'/'))
            ++total;
    }
    return total;
}

ScriptedResponse PolarBackendPreset::answer(const RecordedRequest &request)
{
    const QString path = request.path();
    const QString start = QString::fromLatin1(prefix);
    // Requests outside the prefix leave here, before the token check and the log, so they need no
    // bearer and are missing from `asked()` and the counts.
    if (!path.startsWith(start)) {
        if (m_other)
            return m_other(request);
        return error(404, "notFound", "No such resource");
    }
    if (!carriesBearer(request, m_token))
        return error(401, "integrationUnauthorized", "A valid access token is required");
    const QString name = path.mid(start.size());
    const QString target = QString::fromUtf8(request.target).mid(start.size());
    // Logged after the token check but before the overrides: a request refused with 401 is not
    // counted, one answered by an override is.
    m_asked.push_back(target);
    if (const auto found = m_overrides.find(name); found != m_overrides.end()) {
        if (std::optional<ScriptedResponse> own = found->second(request))
            return *own;
    }
    return route(name, request);
}

ScriptedResponse PolarBackendPreset::route(const QString &name,
                                           const RecordedRequest &request) const
{
    const auto ok = [](const QJsonValue &value) {
        return ScriptedResponse::json(200, compact(value));
    };
    if (name == QLatin1String("users/sleep"))
        return ok(QJsonObject{{QStringLiteral("nights"), arrayOf(m_nights)}});
    if (name == QLatin1String("users/nightly-recharge"))
        return ok(QJsonObject{{QStringLiteral("recharges"), arrayOf(m_recharges)}});
    // The trailing slash sets the per-day form apart from the list and leaves the day as the rest:
    // "users/sleep/2024-01-30" loses 12 characters and looks up "2024-01-30".
    for (const auto &[route, records] :
         {std::pair{QStringLiteral("users/sleep/"), &m_nights},
          std::pair{QStringLiteral("users/nightly-recharge/"), &m_recharges}}) {
        if (!name.startsWith(route))
            continue;
        if (const std::optional<QByteArray> record = recordOfDay(*records, name.mid(route.size())))
            return ScriptedResponse::json(200, *record);
        return error(404, "resourceNotFound", "No data for the day");
    }
    if (name == QLatin1String("users/cardio-load/date")) {
        const QUrlQuery query(QUrl(QString::fromUtf8(request.target)).query());
        const QString from = query.queryItemValue(QStringLiteral("from"));
        const QString to = query.queryItemValue(QStringLiteral("to"));
        QJsonArray days;
        for (const QByteArray &record : m_cardioLoad) {
            const QJsonObject day = objectOf(record);
            const QString date = day.value(QStringLiteral("date")).toString();
            // Compares text, which orders "yyyy-MM-dd" dates correctly, with both ends included:
            // from=2024-01-30 and to=2024-02-01 keep 2024-02-01 and drop 2024-02-02. Without a
            // "to" no dated record passes.
            if (date >= from && date <= to)
                days.append(day);
        }
        return ok(days);
    }
    // Comes after the night, recharge and cardio-load routes, so a body set for one of those is
    // not reached; it does take precedence over the empty defaults below.
    if (const auto body = m_bodies.find(name); body != m_bodies.end())
        return ScriptedResponse::json(200, body->second);
    if (name.startsWith(QLatin1String("users/biosensing/")) || name == QLatin1String("exercises")
        || name == QLatin1String("users/activities"))
        return ScriptedResponse::json(200, "[]");
    if (name == QLatin1String("users/continuous-heart-rate"))
        return ScriptedResponse::json(200, R"({"heart_rates":[]})");
    return error(404, "resourceNotFound", "No such resource");
}

} // namespace tavrolo::testing
