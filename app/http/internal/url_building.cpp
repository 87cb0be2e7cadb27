/*
 * Builds the URL a request goes to and keeps it on the client's origin. A path that parses with a
 * scheme is taken as a full URL, anything else is appended to the base URL, and both ways pass the
 * same origin check when there is a base. Query values are added last, after that check, and touch
 * only the query. Failures come back as messages, not as exceptions.
 */
#include "http/internal/url_building.h"

namespace tavrolo::http::internal {

namespace {
bool isWebScheme(const QUrl &url)
{
    // QUrl stores schemes in lower case, so an exact comparison also covers "HTTPS".
    return url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
}

QByteArray encodedQuery(const std::vector<std::pair<QString, QString>> &items)
{
    QByteArray query;
    for (const auto &[key, value] : items) {
        if (!query.isEmpty())
            query += '&';
        // Encoding each part keeps separators inside values from splitting them: "a b" with "c&d"
        // becomes "a%20b=c%26d".
        query += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return query;
}
} // namespace

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && a.port(a.scheme() == QLatin1String("https") ? 443 : 80)
                  == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

common::Result<QUrl, QString> buildRequestUrl(const QUrl &baseUrl, const HttpRequest &request)
{
    const QUrl given(request.path, QUrl::StrictMode);
    QUrl url;
    if (given.isValid() && !given.scheme().isEmpty()) {
        if (!isWebScheme(given))
            return common::Failure{QStringLiteral("Only http and https URLs can be requested")};
        // A client with a base URL talks to that origin only, also when an answer names a URL.
        if (!baseUrl.isEmpty() && !sameOrigin(given, baseUrl))
            return common::Failure{QStringLiteral("Request URL leaves the base URL's origin")};
        url = given;
    } else {
        if (!baseUrl.isValid() || baseUrl.isEmpty())
            return common::Failure{QStringLiteral("No base URL for a relative path")};
        QString base = baseUrl.toString(QUrl::FullyEncoded);
        while (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        const QString separator =
            request.path.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
        url = QUrl(base + separator + request.path, QUrl::StrictMode);
        // A path from a server answer must not lead the request (and its token) elsewhere.
        if (!url.isValid() || !sameOrigin(url, baseUrl))
            return common::Failure{QStringLiteral("Request path leaves the base URL's origin")};
    }
    if (!request.query.empty()) {
        // A query already in the path is kept and extended: "/a?x=1" with the item y=2 ends as
        // "x=1&y=2".
        QByteArray query = url.query(QUrl::FullyEncoded).toUtf8();
        if (!query.isEmpty())
            query += '&';
        query += encodedQuery(request.query);
        // The text is pure ASCII after encoding, so reading it as Latin-1 loses nothing.
        url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    }
    return common::Success{url};
}

} // namespace tavrolo::http::internal
