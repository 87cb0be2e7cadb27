#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace tavrolo::database {

/// One value as SQLite stores it. Nothing in this schema is a blob.
using SqlValue = std::variant<std::monostate, std::int64_t, double, QString>;

[[nodiscard]] inline bool isNull(const SqlValue &value)
{
    return std::holds_alternative<std::monostate>(value);
}

/// Diagnostic text of a value ("null" for NULL).
[[nodiscard]] QString sqlValueText(const SqlValue &value);

/// Column values by SQL name, in column order: what an insert or update writes.
using ColumnMap = std::vector<std::pair<QString, SqlValue>>;

/// The column labels of one result set, shared by its rows.
struct ResultColumns
{
    QStringList names;
    QHash<QString, int> indexOf;
};

/// One result row, addressed by column label (never by position in product code).
class ResultRow final
{
public:
    ResultRow() = default;

    ResultRow(std::shared_ptr<const ResultColumns> columns, std::vector<SqlValue> values)
        : m_columns(std::move(columns))
        , m_values(std::move(values))
    {}

    /// The value under a label; NULL when the label is missing.
    [[nodiscard]] const SqlValue &value(const QString &label) const;
    [[nodiscard]] bool contains(const QString &label) const;

    [[nodiscard]] const QStringList &labels() const;

    [[nodiscard]] const std::vector<SqlValue> &values() const { return m_values; }

private:
    std::shared_ptr<const ResultColumns> m_columns;
    std::vector<SqlValue> m_values;
};

using ResultRows = std::vector<ResultRow>;

} // namespace tavrolo::database
