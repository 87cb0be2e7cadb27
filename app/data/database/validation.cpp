/*
 * Turns the failures collected by a column check into a message and an exception, and supplies the
 * column lookup that the check runs on.
 */
#include "data/database/validation.h"

#include "data/database/database_errors.h"

namespace tavrolo::database {

QString refusalMessage(const QString &recordText, const VerificationContext &context)
{
    QString message = QStringLiteral("Sorry, ") + recordText
                      + QStringLiteral(" cannot be used for that because: \n");
    for (const auto &[field, reason] : context.failures)
        message += QStringLiteral("• ") + field + QStringLiteral(": ") + reason + u'\n';
    return message;
}

void throwIfInvalid(const VerificationContext &context, const QString &recordText)
{
    if (!context.isValid())
        throw InvalidDataException(refusalMessage(recordText, context));
}

namespace detail {

const SqlValue *findColumn(const ColumnMap &columns, const QString &name, std::size_t &cursor)
{
    const std::size_t count = columns.size();
    for (std::size_t step = 0; step < count; ++step) {
        // The cursor may equal the count after a match on the last entry; the modulo wraps it, so
        // with 3 entries a cursor of 3 starts at 0. An empty map never gets here, and a miss
        // leaves the cursor unchanged.
        const std::size_t at = (cursor + step) % count;
        if (columns[at].first == name) {
            cursor = at + 1;
            return &columns[at].second;
        }
    }
    return nullptr;
}
} // namespace detail

} // namespace tavrolo::database
