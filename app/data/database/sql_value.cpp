/*
 * Turns stored values into diagnostic text and finds a row's values by column label, through the
 * label index that the rows of one result share.
 */
#include "data/database/sql_value.h"

#include "data/database/field_traits.h"

namespace tavrolo::database {

QString sqlValueText(const SqlValue &value)
{
    if (const auto *integer = std::get_if<std::int64_t>(&value))
        return QString::number(*integer);
    if (const auto *real = std::get_if<double>(&value))
        return realText(*real);
    if (const auto *text = std::get_if<QString>(&value))
        return *text;
    return QStringLiteral("null");
}

const SqlValue &ResultRow::value(const QString &label) const
{
    // A missing label and a stored NULL both read as NULL here; contains() tells them apart. Being
    // static, the fallback can be returned by reference.
    static const SqlValue null;
    if (!m_columns)
        return null;
    const auto found = m_columns->indexOf.constFind(label);
    if (found == m_columns->indexOf.cend())
        return null;
    return m_values[static_cast<std::size_t>(*found)];
}

bool ResultRow::contains(const QString &label) const
{
    return m_columns && m_columns->indexOf.contains(label);
}

const QStringList &ResultRow::labels() const
{
    static const QStringList none;
    return m_columns ? m_columns->names : none;
}

} // namespace tavrolo::database
