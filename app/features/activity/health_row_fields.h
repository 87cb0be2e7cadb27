#pragma once

#include "core/metric_query/metric_value.h"

#include <QString>

#include <optional>
#include <utility>

// The map forms of a daily health record (activity, stress, sensing) from one list of its
// fields: `writeFields(put)` calls `put(plainKey, domainKey, value)` for each field in order.
namespace tavrolo::activity {

/// The value, or the absent value for none.
template<typename T>
[[nodiscard]] metric_query::Value optionalValue(const std::optional<T> &value)
{
    return value ? metric_query::Value(*value) : metric_query::Value();
}

/// Each field under its plain key.
template<typename WriteFields>
[[nodiscard]] metric_query::Row plainHealthRow(qsizetype fieldCount, WriteFields writeFields)
{
    metric_query::Row row;
    row.reserve(fieldCount);
    writeFields([&row](const char *plain, const char *, metric_query::Value value) {
        row.append(QString::fromLatin1(plain), std::move(value));
    });
    return row;
}

/// "domainType" with the domain, then each field under "<domain>.<domain key>".
template<typename WriteFields>
[[nodiscard]] metric_query::Row
domainPrefixedHealthRow(const char *domain, qsizetype fieldCount, WriteFields writeFields)
{
    metric_query::Row row;
    row.reserve(fieldCount + 1);
    row.append(QStringLiteral("domainType"), metric_query::Value(domain));
    const QString prefix = QString::fromLatin1(domain) + QLatin1Char('.');
    writeFields([&row, &prefix](const char *, const char *key, metric_query::Value value) {
        row.append(prefix + QString::fromLatin1(key), std::move(value));
    });
    return row;
}

} // namespace tavrolo::activity
