/*
 * Turns headers and URLs into text for a log, with the values of secret-looking names replaced by
 * secretMask. Two name tests, one for headers and one for query keys, lower the name and share the
 * list of name parts; the loggable functions ask them what to mask. loggableUrl works on a parsed
 * QUrl, while loggableUrlText cuts the raw text itself and so also serves links that QUrl rejects.
 * Nothing here keeps state or changes its input.
 */
#include "http/redaction.h"

#include <QUrlQuery>

#include <array>

namespace tavrolo::http {

namespace {
// Compared as whole names: "cookie" and "authorization" contain none of the secretNameParts, so
// only this list catches them.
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

// Matched as whole keys only, since as parts they would hit harmless names: "code" is in
// "country_code", "state" in "estate".
constexpr std::array exactSecretQueryKeys{"key", "code", "state", "auth", "sig"};

// The name must already be in lower case, because contains() is case-sensitive.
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
    // The separator belongs to the suffix: "routing_key" is caught, "monkey" is not.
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
    // The scheme survives only with a space at index 1 to 15: "Bearer abc" has it at 6 and becomes
    // "Bearer ***". Without a space the value may be the bare credential, so all of it is masked.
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
    // Encoded items keep a "%26" inside a value apart from a separating '&'; the key is decoded
    // just for the test. Repeated keys are separate items, so each is masked.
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

namespace {

// "key=value" pairs split at '&' (and ';', which some writers use); a pair under a secret key
// keeps its key only. A pair without '=' is left as it is.
QString maskedPairs(QStringView pairs)
{
    QString result;
    qsizetype start = 0;
    // For "code=ab&x=1" the first pass ends at 7 and adds "code=***&", the second starts at 8 and
    // adds "x=1"; start is then 12, past the size of 11, and the loop ends.
    while (start <= pairs.size()) {
        qsizetype end = start;
        while (end < pairs.size() && pairs[end] != u'&' && pairs[end] != u';')
            ++end;
        const QStringView pair = pairs.mid(start, end - start);
        const qsizetype equals = pair.indexOf(u'=');
        if (equals >= 0
            && isSecretQueryKey(QUrl::fromPercentEncoding(pair.left(equals).toUtf8()))) {
            result += pair.left(equals + 1);
            result += QLatin1String(secretMask);
        } else {
            result += pair;
        }
        if (end < pairs.size())
            result += pairs[end];
        start = end + 1;
    }
    return result;
}

} // namespace

QString loggableUrlText(const QString &text)
{
    const qsizetype fragment = text.indexOf(u'#');
    const qsizetype queryMark = text.indexOf(u'?');
    // A '?' behind the '#' belongs to the fragment, so there is no query then.
    const qsizetype query = fragment >= 0 && queryMark > fragment ? -1 : queryMark;
    qsizetype headEnd = text.size();
    if (query >= 0)
        headEnd = query;
    else if (fragment >= 0)
        headEnd = fragment;
    QString head = text.left(headEnd);
    if (const qsizetype authority = head.indexOf(QLatin1String("://")); authority >= 0) {
        const qsizetype hostStart = authority + 3;
        const qsizetype at = head.indexOf(u'@', hostStart);
        const qsizetype slash = head.indexOf(u'/', hostStart);
        if (at >= 0 && (slash < 0 || at < slash))
            head.remove(hostStart, at + 1 - hostStart);
    }
    QString result = head;
    if (query >= 0) {
        const qsizetype queryEnd = fragment >= 0 ? fragment : text.size();
        result += u'?' + maskedPairs(QStringView(text).mid(query + 1, queryEnd - query - 1));
    }
    if (fragment >= 0)
        result += u'#' + maskedPairs(QStringView(text).mid(fragment + 1));
    return result;
}

QString loggableUrlError(const QUrl &url)
{
    const QString message = url.errorString();
    const qsizetype source = message.indexOf(QLatin1String("; source was"));
    return source >= 0 ? message.left(source) : message;
}

} // namespace tavrolo::http
