#pragma once

#include "support/fake_http_server.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tavrolo::testing {

/// The backend's Polar proxy on a FakeHttpServer, under "/api/polar/proxy/v3": the nights
/// ("users/sleep" with {"nights"}, "users/sleep/<day>" one night or 404) and their recharges
/// ("users/nightly-recharge" with {"recharges"}, per day the same way), the three bio-sensing
/// lists, the cardio-load days of "users/cardio-load/date?from&to" (by their "date"), the
/// exercises, activities and 24/7 heart rate (empty unless set). Every request needs
/// "Authorization: Bearer <token>"; errors answer {"errorCode", "message", "details"}. A route
/// can be given its own answer for some requests (an error status, say).
class PolarBackendPreset
{
public:
    static constexpr const char *defaultToken = "polar-test-token";
    static constexpr const char *prefix = "/api/polar/proxy/v3/";

    explicit PolarBackendPreset(FakeHttpServer &server, QByteArray token = defaultToken);

    /// A night (JSON object text with its "date"); served in the list and by its day.
    void addNight(const QByteArray &json);
    /// A nightly-recharge record of a date, likewise.
    void addRecharge(const QByteArray &json);
    /// A cardio-load day (with its "date", "yyyy-MM-dd").
    void addCardioLoadDay(const QByteArray &json);
    /// The body of a route that answers whole ("users/biosensing/spo2", "exercises",
    /// "users/activities", "users/continuous-heart-rate").
    void setBody(const QString &route, const QByteArray &json);

    /// An answer of its own for requests to a route (the path after the prefix, without the
    /// query); the handler's none falls back to the preset's answer, and an empty handler
    /// removes the route's own answer.
    using Override = std::function<std::optional<ScriptedResponse>(const RecordedRequest &)>;
    void overrideRoute(const QString &route, Override answer);

    /// Answers the requests outside the Polar proxy (the user record, say); 404 without.
    void setOtherRequests(FakeHttpServer::Handler handler) { m_other = std::move(handler); }

    /// A backend error answer.
    [[nodiscard]] static ScriptedResponse
    error(int status, const QByteArray &errorCode, const QByteArray &message);

    /// The routes asked for, in order (path after the prefix, with the query).
    [[nodiscard]] const std::vector<QString> &asked() const { return m_asked; }

    /// How many requests went to a route (without the query).
    [[nodiscard]] int count(const QString &route) const;
    /// How many requests went to a route's per-day form ("users/sleep" counts
    /// "users/sleep/<day>").
    [[nodiscard]] int countPerDay(const QString &route) const;

private:
    ScriptedResponse answer(const RecordedRequest &request);
    ScriptedResponse route(const QString &name, const RecordedRequest &request) const;

    QByteArray m_token;
    std::vector<QByteArray> m_nights;
    std::vector<QByteArray> m_recharges;
    std::vector<QByteArray> m_cardioLoad;
    std::map<QString, QByteArray> m_bodies;
    std::map<QString, Override> m_overrides;
    FakeHttpServer::Handler m_other;
    std::vector<QString> m_asked;
};

} // namespace tavrolo::testing
