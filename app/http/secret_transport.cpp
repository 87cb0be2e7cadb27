/*
 * Decides from the scheme and host of a URL whether a secret may be sent there.
 */
#include "http/secret_transport.h"

#include <QHostAddress>

namespace tavrolo::http {

namespace {
bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
} // namespace

bool maySendSecretTo(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https")
           || (scheme == QLatin1String("http") && isLoopbackHost(url.host()));
}

} // namespace tavrolo::http
