/*
 * Imitates the backend's paged collections, with a choice of three sources per collection. After
 * the bearer check, answer() uses a queued response first, then a fixed one, and otherwise filters
 * the stored records by day and cuts out a page. The token in a page's answer leads to the next
 * page.
 */
#include "support/oura_backend_preset.h"

#include "support/backend_answers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

namespace tavrolo::testing {

OuraBackendPreset::OuraBackendPreset(FakeHttpServer &server, QByteArray token)
    : m_token(std::move(token))
{
    server.setHandler([this](const RecordedRequest &request) { return answer(request); });
}

void OuraBackendPreset::setRecords(const QString &collection, QJsonArray records)
{
    m_records[collection] = std::move(records);
}

void OuraBackendPreset::enqueueResponse(const QString &collection, ScriptedResponse response)
{
    m_queued[collection].push_back(std::move(response));
}

void OuraBackendPreset::setResponse(const QString &collection, ScriptedResponse response)
{
    m_fixed[collection] = std::move(response);
}

// The token holds characters with a meaning in a query, so a client must percent-encode it. Sent
// raw, "page+2/&x=1" would split at the "&" and arrive as "page+2/", which matches no page.
QString OuraBackendPreset::pageToken(int offset)
{
    return QStringLiteral("page+") + QString::number(offset) + QStringLiteral("/&x=1");
}

ScriptedResponse
OuraBackendPreset::error(int status, const QByteArray &errorCode, const QByteArray &message)
{
    return backendError(status, errorCode, message);
}

ScriptedResponse OuraBackendPreset::answer(const RecordedRequest &request)
{
    const QString prefix = QString::fromLatin1(collectionPath);
    const QString path = request.path();
    // Requests outside the collections are passed on before the token check, so the other handler
    // sees them whether or not they carry a token.
    if (!path.startsWith(prefix)) {
        if (m_other)
            return m_other(request);
        return error(404, "notFound", "No such resource");
    }
    if (!carriesBearer(request, m_token))
        return error(401, "unauthorized", "A valid access token is required");
    const QString collection = path.mid(prefix.size());
    if (auto queued = m_queued.find(collection);
        queued != m_queued.end() && !queued->second.empty()) {
        // Taken out once used, so queued responses are served one time each, in order. A request
        // refused with 401 leaves the queue untouched.
        ScriptedResponse response = queued->second.front();
        queued->second.erase(queued->second.begin());
        return response;
    }
    if (const auto fixed = m_fixed.find(collection); fixed != m_fixed.end())
        return fixed->second;

    // The target has no scheme or host; a placeholder host makes it a full URL that can be parsed.
    const QUrlQuery query(QUrl::fromEncoded("http://x" + request.target));
    const QString start = query.queryItemValue(QStringLiteral("start_date"));
    const QString end = query.queryItemValue(QStringLiteral("end_date"));
    const QString token = query.queryItemValue(QStringLiteral("next_token"), QUrl::FullyDecoded);
    QJsonArray matching;
    for (const auto &value : m_records[collection]) {
        const QString day = value.toObject().value(QStringLiteral("day")).toString();
        // Days compare as text, which is date order for zero-padded year-month-day. Both bounds
        // are inclusive, a missing bound is open, and a record without a day always matches.
        if (day.isEmpty() || ((start.isEmpty() || day >= start) && (end.isEmpty() || day <= end)))
            matching.append(value);
    }
    int offset = 0;
    if (!token.isEmpty()) {
        offset = -1;
        // Only page starts are tried: with 5 matches and a page size of 2 these are 0, 2 and 4.
        // The page size must be above 0 for the loop to advance.
        for (int candidate = 0; candidate < matching.size(); candidate += m_pageSize) {
            if (pageToken(candidate) == token)
                offset = candidate;
        }
        if (offset < 0)
            return error(400, "badRequest", "Unknown paging token");
    }
    QJsonArray page;
    for (int index = offset; index < matching.size() && index < offset + m_pageSize; ++index)
        page.append(matching[index]);
    // With 5 matches and pages of 2, offset 2 gives next 4 and a token, while offset 4 gives 6 and
    // null. With exactly 4 matches, offset 2 already ends with null, so no empty page follows.
    const int next = offset + m_pageSize;
    const QJsonObject body{{QStringLiteral("data"), page},
                           {QStringLiteral("next_token"),
                            next < matching.size() ? QJsonValue(pageToken(next)) : QJsonValue()}};
    return ScriptedResponse::json(200, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

} // namespace tavrolo::testing
