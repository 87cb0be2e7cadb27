#pragma once

#include "data/database/row_operations.h"

#include <QString>

#include <concepts>
#include <utility>
#include <vector>

namespace tavrolo::database {

inline constexpr auto missingValueReason = "This value was required, but isn't present";
inline constexpr auto nullValueReason = "This column is not nullable and doesn't have a default "
                                        "value. Null fields thus can't be inserted.";

/// The refusals of one check, by field name in column order; valid when empty.
struct VerificationContext
{
    std::vector<std::pair<QString, QString>> failures;

    [[nodiscard]] bool isValid() const { return failures.empty(); }
};

/// "Sorry, <record> cannot be used for that because: \n" and one "• field: reason\n" per failure.
[[nodiscard]] QString refusalMessage(const QString &recordText, const VerificationContext &context);

/// Throws InvalidDataException with the refusal message when the context holds a failure.
void throwIfInvalid(const VerificationContext &context, const QString &recordText);

/// As above, with the record's text made only for a refusal: writes that pass stay cheap.
template<std::invocable DescribeRecord>
void throwIfInvalid(const VerificationContext &context, DescribeRecord &&describeRecord)
{
    if (!context.isValid())
        throwIfInvalid(context, describeRecord());
}

namespace detail {
/// The entry of `name`; the maps we build are in column order, so the search starts where
/// the previous one stopped.
const SqlValue *findColumn(const ColumnMap &columns, const QString &name, std::size_t &cursor);
} // namespace detail

/// Checks column values before a write: a present NULL in a NOT NULL column is refused; when
/// inserting, a required column that is not present is missing. Stored-enum columns are not
/// checked (the database's NOT NULL refuses a missing one).
template<TableDefinition D>
VerificationContext validateColumns(const ColumnMap &columns, bool isInserting)
{
    VerificationContext context;
    std::size_t cursor = 0;
    const auto &names = columnSqlNames<D>();
    forEachColumn<D>([&]<typename C>(const C &column, std::size_t index) {
        if constexpr (C::kind == ValueKind::StoredEnum)
            return;
        const SqlValue *value = detail::findColumn(columns, names[index], cursor);
        const QString field = QString::fromLatin1(column.fieldName);
        if (value) {
            if (isNull(*value) && !C::nullable)
                context.failures.emplace_back(field, QString::fromLatin1(nullValueReason));
            return;
        }
        if (isInserting && isRequiredOnInsert<D>(column))
            context.failures.emplace_back(field, QString::fromLatin1(missingValueReason));
    });
    return context;
}

template<TableRow Row>
VerificationContext validateIntegrity(const Row &row, bool isInserting = false)
{
    return validateColumns<typename Row::Definition>(toColumns(row, true), isInserting);
}

template<TableDefinition D>
VerificationContext validateIntegrity(const Companion<D> &companion, bool isInserting = false)
{
    return validateColumns<D>(toColumns(companion), isInserting);
}

} // namespace tavrolo::database
