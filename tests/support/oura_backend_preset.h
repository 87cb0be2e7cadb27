#pragma once

#include "support/fake_http_server.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>

#include <map>
#include <optional>

namespace tavrolo::testing {

/// The backend's Oura proxy on a FakeHttpServer: GET
/// "/api/oura/proxy/v2/usercollection/<collection>?start_date=…&end_date=…" answers
/// {"data": [...], "next_token": …} with the collection's records whose "day" lies in the
/// dates (records without a day always), a page of `pageSize` records at a time; a
/// collection without records answers an empty list. Every request needs "Authorization:
/// Bearer <token>". A collection can be given scripted answers (an error status, a dropped
/// connection) that are used, one per request, before its records.
class OuraBackendPreset
{
public:
    static constexpr const char *defaultToken = "oura-test-token";
    static constexpr const char *collectionPath = "/api/oura/proxy/v2/usercollection/";

    explicit OuraBackendPreset(FakeHttpServer &server, QByteArray token = defaultToken);

    /// Replaces the collection's records (JSON objects).
    void setRecords(const QString &collection, QJsonArray records);
    /// Answers the collection's next request with `response` instead of its records.
    void enqueueResponse(const QString &collection, ScriptedResponse response);
    /// Answers every request of the collection with `response`.
    void setResponse(const QString &collection, ScriptedResponse response);

    /// Records per page; each further page is reached with the "next_token" of the one before.
    void setPageSize(int pageSize) { m_pageSize = pageSize; }

    /// Answers the requests outside the Oura proxy (the user record, say); 404 without.
    void setOtherRequests(FakeHttpServer::Handler handler) { m_other = std::move(handler); }

    /// The paging token of the page that starts at the offset; it holds characters a query
    /// must percent-encode.
    [[nodiscard]] static QString pageToken(int offset);

    /// A backend error answer.
    [[nodiscard]] static ScriptedResponse
    error(int status, const QByteArray &errorCode, const QByteArray &message);

private:
    ScriptedResponse answer(const RecordedRequest &request);

    QByteArray m_token;
    std::map<QString, QJsonArray> m_records;
    std::map<QString, std::vector<ScriptedResponse>> m_queued;
    std::map<QString, ScriptedResponse> m_fixed;
    int m_pageSize = 1000;
    FakeHttpServer::Handler m_other;
};

} // namespace tavrolo::testing
