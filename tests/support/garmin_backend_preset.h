#pragma once

#include "support/fake_http_server.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace tavrolo::testing {

/// The backend's Garmin data files on a FakeHttpServer: GET "/api/garmin/data" lists the
/// files ({"data": [{"filename", "lastModified"}]}), GET "/api/garmin/data/<name>" answers a
/// file's body, DELETE removes it from the list. Every request needs "Authorization: Bearer
/// <token>"; errors answer {"errorCode", "message", "details"}. A file can be given its own
/// answer (an error status, a stall) instead of its body.
class GarminBackendPreset
{
public:
    static constexpr const char *defaultToken = "garmin-test-token";

    explicit GarminBackendPreset(FakeHttpServer &server, QByteArray token = defaultToken);

    /// Lists the file and serves the JSON text as its body.
    void serveJson(const QString &name, const QByteArray &json);
    /// Lists the file and serves the bytes (a FIT file) as its body.
    void serveBytes(const QString &name, const QByteArray &bytes);
    /// Lists the file and answers its download with `response`.
    void serveResponse(const QString &name, ScriptedResponse response);

    /// Replaces the answer to the listing.
    void setListingResponse(ScriptedResponse response) { m_listing = std::move(response); }

    /// Answers the requests outside the Garmin files (the user record, say); 404 without.
    void setOtherRequests(FakeHttpServer::Handler handler) { m_other = std::move(handler); }

    /// The status that DELETE answers (200 unless set; 204 has no body).
    void setDeleteStatus(int status) { m_deleteStatus = status; }

    /// The names deleted, in order.
    [[nodiscard]] const std::vector<QString> &deleted() const { return m_deleted; }

    /// The names downloaded, in order.
    [[nodiscard]] const std::vector<QString> &downloaded() const { return m_downloaded; }

    /// A backend error answer.
    [[nodiscard]] static ScriptedResponse
    error(int status, const QByteArray &errorCode, const QByteArray &message);

private:
    ScriptedResponse answer(const RecordedRequest &request);
    ScriptedResponse listing() const;

    struct File
    {
        QString name;
        ScriptedResponse response;
    };

    QByteArray m_token;
    std::vector<File> m_files;
    std::optional<ScriptedResponse> m_listing;
    FakeHttpServer::Handler m_other;
    int m_deleteStatus = 200;
    std::vector<QString> m_deleted;
    std::vector<QString> m_downloaded;
};

} // namespace tavrolo::testing
