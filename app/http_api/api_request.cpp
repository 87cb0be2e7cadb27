/*
 * Compares Basic credentials by their SHA-256 digests, rebuilds a request's URL from its Host
 * header and target, and wraps bytes as a JSON answer.
 */
#include "http_api/api_request.h"

#include <QCryptographicHash>

namespace tavrolo::http_api {

namespace {

QByteArray digest(const QString &text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
}

// Equal-length digests compared without an early exit.
unsigned char difference(const QByteArray &left, const QByteArray &right)
{
    unsigned char bits = 0;
    // Both sides are 32-byte digests, so an index bounded by left's size stays inside right, and a
    // differing bit found anywhere remains set.
    for (qsizetype i = 0; i < left.size(); ++i)
        bits |= static_cast<unsigned char>(left[i] ^ right[i]);
    return bits;
}

} // namespace

bool BasicAuthConfig::isValidCredentials(const QString &user, const QString &given) const
{
    const unsigned char userBits = difference(digest(user), digest(username));
    const unsigned char passwordBits = difference(digest(given), digest(password));
    return (userBits | passwordBits) == 0;
}

QString ApiRequest::url() const
{
    return QStringLiteral("http://") + QString::fromUtf8(http.header("host").value_or("127.0.0.1"))
           + QString::fromUtf8(http.target);
}

http::HttpServerResponse jsonResponse(int status, QByteArray body)
{
    return http::HttpServerResponse{
        status, {{"content-type", "application/json"}}, std::move(body)};
}

} // namespace tavrolo::http_api
