#include "http/redaction.h"

#include <QUrlQuery>

#include <array>

namespace tavrolo::http {

namespace {
constexpr std::array exactSecretHeaders{
    "authorization",
    "proxy-authorization",
    "cookie",
    "set-cookie",
    "apikey",
    "api-key",
};

// Parts of a header or query name that mark it as carrying a credential.
constexpr std::array secretNameParts{
    "token",
    "secret",
    "api-key",
    "api_key",
    "apikey",
    "password",
    "signature",
    "session",
};

constexpr std::array exactSecretQueryKeys{"key", "code", "state", "auth", "sig"};

bool containsSecretPart(const QByteArray &lowerName)
{
    return std::any_of(secretNameParts.begin(), secretNameParts.end(), [&](const char *part) {
        return lowerName.contains(part);
    });
}
} // namespace

bool isSecretQueryKey(const QString &key)
{
    const QByteArray lower = key.toLower().toUtf8();
    const bool exact = std::any_of(exactSecretQueryKeys.begin(),
                                   exactSecretQueryKeys.end(),
                                   [&](const char *name) { return lower == name; });
    return exact || containsSecretPart(lower) || lower.endsWith("_key") || lower.endsWith("-key");
}

bool isSecretHeader(const QByteArray &name)
{
    const QByteArray lower = name.toLower();
    const bool exact = std::any_of(exactSecretHeaders.begin(),
                                   exactSecretHeaders.end(),
                                   [&](const char *header) { return lower == header; });
    return exact || containsSecretPart(lower) || lower.endsWith("-key");
}

QString loggableHeaderValue(const QByteArray &name, const QByteArray &value)
{
    if (!isSecretHeader(name))
        return QString::fromUtf8(value);
    // Keep the scheme ("Bearer", "Basic") so the log still shows which kind was sent.
    const qsizetype space = value.indexOf(' ');
    if (name.compare("authorization", Qt::CaseInsensitive) == 0 && space > 0 && space < 16)
        return QString::fromUtf8(value.left(space)) + QLatin1Char(' ') + QLatin1String(secretMask);
    return QLatin1String(secretMask);
}

QString loggableUrl(const QUrl &url)
{
    QUrl copy = url;
    copy.setUserInfo({});
    if (!copy.hasQuery())
        return copy.toString();
    QUrlQuery query(copy);
    auto items = query.queryItems(QUrl::FullyEncoded);
    for (auto &[key, value] : items) {
        if (isSecretQueryKey(QUrl::fromPercentEncoding(key.toUtf8())))
            value = QLatin1String(secretMask);
    }
    QUrlQuery masked;
    masked.setQueryItems(items);
    copy.setQuery(masked.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return copy.toString();
}

} // namespace tavrolo::http
