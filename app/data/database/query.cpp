/*
 * Builds SQL conditions as text with separate bound values, so that caller data stays out of the
 * SQL itself.
 */
#include "data/database/query.h"

#include <nlohmann/json.hpp>

namespace tavrolo::database {

QString likePattern(const QString &text, LikeMatch match)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        // The escape character needs escaping too; for Contains, 5%_a becomes %5\%\_a%.
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    const bool anyBefore = match == LikeMatch::EndsWith || match == LikeMatch::Contains;
    const bool anyAfter = match == LikeMatch::StartsWith || match == LikeMatch::Contains;
    return (anyBefore ? QStringLiteral("%") : QString()) + escaped
           + (anyAfter ? QStringLiteral("%") : QString());
}

namespace detail {

Where combine(std::initializer_list<Where> parts, const char *glue)
{
    Where result;
    QStringList texts;
    for (const Where &part : parts) {
        // Skipping empty parts avoids a bare "()"; if all are empty, the result is empty too.
        if (part.isEmpty())
            continue;
        // The parentheses keep an OR part whole inside an AND, which binds tighter.
        texts << u'(' + part.sql + u')';
        // Placeholders are positional, so values must follow the order of the texts.
        result.args.insert(result.args.end(), part.args.begin(), part.args.end());
    }
    result.sql = texts.join(QLatin1String(glue));
    return result;
}

Where inJsonArray(const QString &reference, const std::vector<SqlValue> &values)
{
    // An empty list becomes [], and IN then matches no row.
    auto array = nlohmann::json::array();
    for (const SqlValue &value : values) {
        if (const auto *integer = std::get_if<std::int64_t>(&value))
            array.push_back(*integer);
        else if (const auto *real = std::get_if<double>(&value))
            array.push_back(*real);
        else if (const auto *text = std::get_if<QString>(&value))
            array.push_back(text->toStdString());
        else
            array.push_back(nullptr);
    }
    return {reference + QStringLiteral(" IN (SELECT value FROM json_each(?))"),
            {QString::fromStdString(array.dump())}};
}

} // namespace detail

Where allOf(std::initializer_list<Where> parts)
{
    return detail::combine(parts, " AND ");
}

Where anyOf(std::initializer_list<Where> parts)
{
    return detail::combine(parts, " OR ");
}

Where negate(const Where &condition)
{
    // Negating an empty condition leaves it empty instead of producing the invalid "NOT ()".
    if (condition.isEmpty())
        return condition;
    return {QStringLiteral("NOT (") + condition.sql + u')', condition.args};
}

} // namespace tavrolo::database
