#pragma once

#include "data/database/sql_value.h"

#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace tavrolo::database {

/// A result row of these column labels and values, as a select gives it to a table's map.
inline ResultRow resultRow(const QStringList &labels, std::vector<SqlValue> values)
{
    auto columns = std::make_shared<ResultColumns>();
    columns->names = labels;
    for (int i = 0; i < labels.size(); ++i)
        columns->indexOf.insert(labels[i], i);
    return ResultRow(columns, std::move(values));
}

} // namespace tavrolo::database
