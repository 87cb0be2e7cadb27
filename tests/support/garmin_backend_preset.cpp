/*
 * Plays a backend's file endpoints on top of the fake server from an in-memory list of named
 * responses. The serve methods fill that list, and the handler installed by the constructor reads
 * it to list, download and delete. Answers queued on the server come first and bypass this
 * handler, including its token check and its records.
 */
#include "support/garmin_backend_preset.h"

#include "support/backend_answers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>

namespace tavrolo::testing {

namespace {

const QString kDataPath = QStringLiteral("/api/garmin/data");

} // namespace

GarminBackendPreset::GarminBackendPreset(FakeHttpServer &server, QByteArray token)
    : m_token(std::move(token))
{
    // The handler captures this, so the preset must stay alive and in place while the server can
    // still call it.
    server.setHandler([this](const RecordedRequest &request) { return answer(request); });
}

void GarminBackendPreset::serveJson(const QString &name, const QByteArray &json)
{
    serveResponse(name, ScriptedResponse::json(200, json));
}

void GarminBackendPreset::serveBytes(const QString &name, const QByteArray &bytes)
{
    ScriptedResponse response;
    response.headers = {{"Content-Type", "application/octet-stream"}};
    response.body = bytes;
    serveResponse(name, std::move(response));
}

void GarminBackendPreset::serveResponse(const QString &name, ScriptedResponse response)
{
    // Serving a name again swaps its response in place, so the listing keeps its order and shows
    // no duplicate.
    const auto found = std::find_if(
        m_files.begin(), m_files.end(), [&](const File &file) { return file.name == name; });
    if (found != m_files.end())
        found->response = std::move(response);
    else
        m_files.push_back({name, std::move(response)});
}

ScriptedResponse
GarminBackendPreset::error(int status, const QByteArray &errorCode, const QByteArray &message)
{
    return backendError(status, errorCode, message);
}

ScriptedResponse GarminBackendPreset::listing() const
{
    if (m_listing)
        return *m_listing;
    QJsonArray data;
    for (const File &file : m_files)
        data.append(
            QJsonObject{{QStringLiteral("filename"), file.name},
                        {QStringLiteral("lastModified"), QStringLiteral("2024-05-01T08:00:00Z")}});
    const QJsonObject body{{QStringLiteral("data"), data}};
    return ScriptedResponse::json(200, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

ScriptedResponse GarminBackendPreset::answer(const RecordedRequest &request)
{
    const QString path = request.path();
    // Other paths go to m_other before the token check. The added slash keeps a path such as
    // "/api/garmin/database" from counting as a file.
    if (path != kDataPath && !path.startsWith(kDataPath + u'/') && m_other)
        return m_other(request);
    if (!carriesBearer(request, m_token))
        return error(401, "unauthorized", "A valid access token is required");
    if (path == kDataPath && request.method == "GET")
        return listing();
    // Also catches the bare data path with a method other than GET.
    if (!path.startsWith(kDataPath + u'/'))
        return error(404, "notFound", "No such resource");
    // Decoded to match the names as served: "a%20b.fit" looks up "a b.fit".
    const QString name = QUrl::fromPercentEncoding(path.mid(kDataPath.size() + 1).toUtf8());
    const auto found = std::find_if(
        m_files.begin(), m_files.end(), [&](const File &file) { return file.name == name; });
    if (found == m_files.end())
        return error(404, "fileNotFound", "No such Garmin file");
    if (request.method == "DELETE") {
        // Recorded before the status is considered, so a refused delete is listed too.
        m_deleted.push_back(name);
        // Only a 2xx status removes the file; after a 500 it can still be listed and downloaded.
        if (m_deleteStatus >= 200 && m_deleteStatus <= 299)
            m_files.erase(found);
        if (m_deleteStatus == 204) {
            ScriptedResponse empty;
            empty.status = 204;
            return empty;
        }
        return ScriptedResponse::json(m_deleteStatus, R"({"deleted": true})");
    }
    m_downloaded.push_back(name);
    return found->response;
}

} // namespace tavrolo::testing
