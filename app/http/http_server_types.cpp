/*
 * Answers questions about a parsed request and turns an answer into the bytes that go out for it.
 * The target stays raw in the request, and its path and query are cut from it afresh on each call.
 * Requests and responses share one header lookup, a scan in list order that returns a copy of the
 * first match. Serialization writes the status line, the answer's own headers, the two framing
 * headers worked out here, and then the body.
 */
#include "http/http_server_types.h"

#include <QUrl>

namespace tavrolo::http {

namespace {

std::optional<QByteArray> findHeader(const HttpHeaderList &headers, QByteArrayView name)
{
    for (const auto &[key, value] : headers) {
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> HttpServerRequest::header(QByteArrayView name) const
{
    return findHeader(headers, name);
}

QString HttpServerRequest::path() const
{
    const qsizetype question = target.indexOf('?');
    // The query is cut off before decoding, so an encoded "%3F" in the path is not taken for its
    // start: "/a%3Fb?x=1" gives the path "/a?b".
    const QByteArray raw = question < 0 ? target : target.left(question);
    return QUrl::fromPercentEncoding(raw);
}

QByteArray HttpServerRequest::query() const
{
    const qsizetype question = target.indexOf('?');
    return question < 0 ? QByteArray() : target.mid(question + 1);
}

bool HttpServerRequest::keepsAlive() const
{
    const QByteArray connection = header("connection").value_or(QByteArray()).toLower();
    // Without a Connection header the version decides: HTTP/1.0 closes, any other version string
    // stays open.
    if (version == "HTTP/1.0")
        return connection.contains("keep-alive");
    return !connection.contains("close");
}

void HttpServerResponse::setHeader(const QByteArray &name, const QByteArray &value)
{
    for (auto &[key, existing] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            // The entry keeps its place in the list but takes the new spelling of the name.
            key = name;
            existing = value;
            return;
        }
    }
    headers.emplace_back(name, value);
}

std::optional<QByteArray> HttpServerResponse::header(QByteArrayView name) const
{
    return findHeader(headers, name);
}

namespace {
struct StatusPhrase
{
    int status;
    const char *phrase;
};

constexpr StatusPhrase statusPhrases[] = {
    {200, "OK"},
    {201, "Created"},
    {202, "Accepted"},
    {204, "No Content"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {408, "Request Timeout"},
    {411, "Length Required"},
    {413, "Content Too Large"},
    {414, "URI Too Long"},
    {422, "Unprocessable Entity"},
    {429, "Too Many Requests"},
    {431, "Request Header Fields Too Large"},
    {500, "Internal Server Error"},
    {503, "Service Unavailable"},
};
} // namespace

QByteArray reasonPhrase(int status)
{
    for (const StatusPhrase &known : statusPhrases) {
        if (known.status == status)
            return known.phrase;
    }
    // For example 302 gives "OK", 418 "Bad Request" and 502 "Internal Server Error".
    return status < 400 ? "OK" : status < 500 ? "Bad Request" : "Internal Server Error";
}

QByteArray serializeResponse(const HttpServerResponse &response, bool keepAlive, bool omitBody)
{
    QByteArray out;
    out.reserve(256 + (omitBody ? 0 : response.body.size()));
    out += "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status)
           + "\r\n";
    for (const auto &[name, value] : response.headers) {
        // These two are written below from the real body size and the keepAlive argument; a copy
        // set by the handler could contradict them and make the client misjudge where the answer
        // ends.
        if (name.compare("content-length", Qt::CaseInsensitive) == 0
            || name.compare("connection", Qt::CaseInsensitive) == 0)
            continue;
        out += name + ": " + value + "\r\n";
    }
    // The length counts the body even when omitBody leaves it out, as an answer to HEAD needs.
    out += "content-length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += keepAlive ? "connection: keep-alive\r\n" : "connection: close\r\n";
    out += "\r\n";
    if (!omitBody)
        out += response.body;
    return out;
}

} // namespace tavrolo::http
