/*
 * Keeps HTTP headers as a flat list of entries, names error kinds as text and reads a body as
 * JSON. Repeated names stay separate entries in the list; joining them happens only on reading, in
 * new values, so the stored list is unchanged by it. Every lookup is a linear scan through one
 * shared name comparison, which keeps the rule on letter case in a single place.
 */
#include "http/http_types.h"

#include "http/internal/json_decoding.h"

namespace tavrolo::http {

namespace {
bool sameName(const QByteArray &a, const QByteArray &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

HttpHeaders::HttpHeaders(std::initializer_list<Entry> entries)
{
    for (const auto &[name, value] : entries)
        add(name, value);
}

void HttpHeaders::set(const QByteArray &name, const QByteArray &value)
{
    // Removing first and then appending moves a replaced name to the end of the list, unlike an
    // edit in place.
    remove(name);
    m_entries.emplace_back(name, value);
}

void HttpHeaders::add(const QByteArray &name, const QByteArray &value)
{
    m_entries.emplace_back(name, value);
}

void HttpHeaders::remove(const QByteArray &name)
{
    std::erase_if(m_entries, [&name](const Entry &entry) { return sameName(entry.first, name); });
}

std::optional<QByteArray> HttpHeaders::value(const QByteArray &name) const
{
    for (const auto &[key, value] : m_entries) {
        if (sameName(key, name))
            return value;
    }
    return std::nullopt;
}

std::optional<QByteArray> HttpHeaders::joined(const QByteArray &name) const
{
    std::optional<QByteArray> result;
    for (const auto &[key, value] : m_entries) {
        if (!sameName(key, name))
            continue;
        // The test is whether a value was found, not whether it is empty: values "" and "b" give
        // ", b", and a name that is absent gives none.
        result = result ? *result + ", " + value : value;
    }
    return result;
}

std::vector<HttpHeaders::Entry> HttpHeaders::merged() const
{
    std::vector<Entry> result;
    for (const auto &[name, value] : m_entries) {
        // The first spelling of a name wins: "Accept: a", "X: 1", "accept: b" become "Accept: a,
        // b" and "X: 1". The search runs over the result for each entry, so the cost grows with
        // the square of the header count.
        auto existing = std::find_if(result.begin(), result.end(), [&name](const Entry &entry) {
            return sameName(entry.first, name);
        });
        if (existing == result.end())
            result.emplace_back(name, value);
        else
            existing->second += ", " + value;
    }
    return result;
}

QString toString(HttpErrorKind kind)
{
    // The texts do not all follow the enumerator names: Cancelled gives "cancel" and Other gives
    // "unknown". With no default label, a compiler can warn when a new kind lacks a case.
    switch (kind) {
    case HttpErrorKind::ConnectionTimeout:
        return QStringLiteral("connectionTimeout");
    case HttpErrorKind::SendTimeout:
        return QStringLiteral("sendTimeout");
    case HttpErrorKind::ReceiveTimeout:
        return QStringLiteral("receiveTimeout");
    case HttpErrorKind::BadResponse:
        return QStringLiteral("badResponse");
    case HttpErrorKind::Cancelled:
        return QStringLiteral("cancel");
    case HttpErrorKind::ConnectionError:
        return QStringLiteral("connectionError");
    case HttpErrorKind::BadCertificate:
        return QStringLiteral("badCertificate");
    case HttpErrorKind::DecodeTimeout:
        return QStringLiteral("decodeTimeout");
    case HttpErrorKind::Other:
        return QStringLiteral("unknown");
    }
    return {};
}

nlohmann::ordered_json bodyAsJson(const QByteArray &body)
{
    if (body.isEmpty())
        return nullptr;
    // A body holding the JSON literal null gives the same result as a failed parse, so callers
    // cannot tell the two apart.
    return internal::parseBodyJson(body).value_or(nullptr);
}

} // namespace tavrolo::http
