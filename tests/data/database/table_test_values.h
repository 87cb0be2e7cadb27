#pragma once

#include "common/date_time.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tavrolo::database::test_values {

/// A whole-second local instant `seconds` after 14 November 2023 22:13:20 UTC.
inline common::DateTime at(std::int64_t seconds)
{
    return common::DateTime::fromSecondsSinceEpoch(1'700'000'000 + seconds);
}

/// The same instant as a UTC date-time.
inline common::DateTime utcAt(std::int64_t seconds)
{
    return common::DateTime::fromSecondsSinceEpoch(1'700'000'000 + seconds, true);
}

inline std::vector<QString> names(std::initializer_list<const char *> list)
{
    std::vector<QString> result;
    for (const char *name : list)
        result.push_back(QString::fromLatin1(name));
    return result;
}

/// A table's expected CREATE statement from its column definitions, in stored order.
struct CreateCase
{
    QString actual;
    const char *table;
    const char *key;
    std::vector<const char *> columns;
};

inline QString expectedStatement(const CreateCase &c)
{
    QStringList columns;
    for (const char *definition : c.columns)
        columns << QString::fromUtf8(definition);
    return QStringLiteral("CREATE TABLE IF NOT EXISTS \"") + QLatin1String(c.table)
           + QStringLiteral("\" (") + columns.join(QStringLiteral(", "))
           + QStringLiteral(", PRIMARY KEY (\"") + QLatin1String(c.key) + QStringLiteral("\"));");
}

} // namespace tavrolo::database::test_values
