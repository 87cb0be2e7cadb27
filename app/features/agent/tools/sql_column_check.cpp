/*
 * Checks the column names in an SQL text against the known schema, using regular expressions
 * instead of a parser. The statement is first brought to lower case with single spaces, which the
 * patterns rely on. One pass then collects tables and aliases, another collects column references
 * from the select list, WHERE and ORDER BY, and each reference is looked up in the tables found.
 * Pieces too complex to read as a plain column, such as calls and arithmetic, are passed over
 * without a report.
 */
#include "features/agent/tools/sql_column_check.h"

#include "data/database/schema_entities.h"

#include <QRegularExpression>

#include <optional>
#include <vector>

namespace tavrolo::agent_tools {

namespace {

// `table` holds the qualifier as written, which may be an alias, and is resolved only during
// validation; it is empty for a bare column. `matchedText` is what the report quotes.
struct ColumnReference
{
    std::optional<QString> table;
    QString column;
    QString matchedText;
};

struct Tables
{
    QStringList names;
    QHash<QString, QString> tableOfAlias;
};

QRegularExpression pattern(const char *text)
{
    return QRegularExpression(QString::fromUtf8(text), QRegularExpression::CaseInsensitiveOption);
}

// Expects a match whose first group is the table and whose second is the alias. A group that took
// no part in the match reads as empty, so a table without an alias only joins the list of names.
void addTable(Tables &tables, const QRegularExpressionMatch &match)
{
    const QString table = match.captured(1);
    tables.names << table;
    const QString alias = match.captured(2);
    if (!alias.isEmpty() && alias != table)
        tables.tableOfAlias.insert(alias, table);
}

// `from sessions s join tags as t` gives the names sessions and tags, with s leading to sessions
// and t to tags. Only the first FROM is read, but every JOIN is.
Tables extractTables(const QString &sql)
{
    Tables tables;
    static const QRegularExpression from = pattern(R"(\bfrom\s+(\w+)(?:\s+(?:as\s+)?(\w+))?)");
    static const QRegularExpression join = pattern(R"(\bjoin\s+(\w+)(?:\s+(?:as\s+)?(\w+))?)");
    if (const auto match = from.match(sql); match.hasMatch())
        addTable(tables, match);
    for (auto matches = join.globalMatch(sql); matches.hasNext();)
        addTable(tables, matches.next());
    return tables;
}

bool isFunction(const QString &text)
{
    return text.contains(QLatin1Char('(')) && text.contains(QLatin1Char(')'));
}

bool isLiteral(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    return text.startsWith(QLatin1Char('\'')) || text.startsWith(QLatin1Char('"'))
           || digits.match(text).hasMatch();
}

// Looking for lower-case `case` is enough because the statement was lower-cased beforehand. The
// test is a plain substring search, so a column whose name merely contains that word is skipped as
// well.
bool isExpression(const QString &text)
{
    return text.contains(QLatin1Char('+')) || text.contains(QLatin1Char('-'))
           || text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('/'))
           || text.contains(QStringLiteral("case"));
}

// `title` becomes a bare column, and `s.title` becomes column title with qualifier s. Calls,
// literals, expressions and names with more than one dot give nothing, which callers treat as
// nothing to check.
std::optional<ColumnReference> parseColumnName(const QString &raw)
{
    const QString text = raw.trimmed();
    if (isFunction(text) || isLiteral(text) || isExpression(text))
        return std::nullopt;
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() == 1)
        return ColumnReference{std::nullopt, text, text};
    if (parts.size() == 2)
        return ColumnReference{parts[0], parts[1], text};
    return std::nullopt;
}

// Commas inside parentheses belong to a function call.
QStringList splitSelectColumns(const QString &list)
{
    QStringList pieces;
    QString current;
    // Counts open parentheses so that only commas at depth zero split: `count(a, b), title` gives
    // two pieces, not three.
    int depth = 0;
    for (const QChar c : list) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            pieces << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    // The last piece has no comma after it and must be added here; a blank remainder is dropped.
    if (!current.trimmed().isEmpty())
        pieces << current.trimmed();
    return pieces;
}

void parseSelectColumns(const QString &list, std::vector<ColumnReference> &references)
{
    if (list.trimmed() == QStringLiteral("*"))
        return;
    for (const QString &piece : splitSelectColumns(list)) {
        // The empty test is needed because parseColumnName would turn an empty piece, as between
        // two adjacent commas, into a reference to a column with no name.
        if (piece.isEmpty() || piece == QStringLiteral("*") || isFunction(piece) || isLiteral(piece)
            || isExpression(piece))
            continue;
        if (auto reference = parseColumnName(piece))
            references.push_back(std::move(*reference));
    }
}

// Takes the word before a comparison operator as a column. In `s.sport = 'run' and duration > 30`
// it finds sport with qualifier s, and duration without one. The matched text includes the
// operator, so a report would quote `duration >`.
void parseWhereColumns(const QString &clause, std::vector<ColumnReference> &references)
{
    static const QRegularExpression comparison =
        pattern(R"(\b(?:(\w+)\.)?(\w+)\s*(?:[=<>!]+|is|in|like|between))");
    for (auto matches = comparison.globalMatch(clause); matches.hasNext();) {
        const auto match = matches.next();
        const QString table = match.captured(1);
        references.push_back({table.isEmpty() ? std::nullopt : std::optional(table),
                              match.captured(2),
                              match.captured(0)});
    }
}

void parseOrderByColumns(const QString &clause, std::vector<ColumnReference> &references)
{
    // The sort direction has to go first, or `date desc` would be looked up as one column name.
    static const QRegularExpression direction = pattern(R"(\s+(?:asc|desc)$)");
    for (QString piece : clause.split(QLatin1Char(','))) {
        piece = piece.trimmed();
        piece.remove(direction);
        if (auto reference = parseColumnName(piece))
            references.push_back(std::move(*reference));
    }
}

// The select list ends at the first FROM; the WHERE part stops before GROUP BY, ORDER BY or LIMIT,
// or at the end of the text. A clause that is absent adds no references.
std::vector<ColumnReference> extractColumnReferences(const QString &sql)
{
    static const QRegularExpression select = pattern(R"(\bselect\s+(.*?)\s+from)");
    static const QRegularExpression where =
        pattern(R"(\bwhere\s+(.*?)(?=\s+group\s+by|\s+order\s+by|\s+limit|$))");
    static const QRegularExpression orderBy = pattern(R"(\border\s+by\s+(.*?)(?=\s+limit|$))");
    std::vector<ColumnReference> references;
    if (const auto match = select.match(sql); match.hasMatch())
        parseSelectColumns(match.captured(1), references);
    if (const auto match = where.match(sql); match.hasMatch())
        parseWhereColumns(match.captured(1), references);
    if (const auto match = orderBy.match(sql); match.hasMatch())
        parseOrderByColumns(match.captured(1), references);
    return references;
}

} // namespace

DatabaseSchema DatabaseSchema::load()
{
    QHash<QString, QSet<QString>> tables;
    for (const database::SchemaEntity &entity : database::currentSchemaEntities()) {
        // Indexing the hash below creates an entry, so without this skip an entity lacking columns
        // would make the schema look non-empty.
        if (entity.columns.empty())
            continue;
        QSet<QString> &columns = tables[entity.name];
        for (const database::ColumnInfo &column : entity.columns)
            columns.insert(column.sqlName);
    }
    return DatabaseSchema(std::move(tables));
}

const DatabaseSchema &DatabaseSchema::shared()
{
    static const DatabaseSchema schema = load();
    return schema;
}

// An unknown table answers false just like an unknown column. The comparison is case-sensitive,
// and validation passes in lower-case names.
bool DatabaseSchema::hasColumn(const QString &table, const QString &column) const
{
    const auto found = m_tables.constFind(table);
    return found != m_tables.cend() && found->contains(column);
}

QStringList DatabaseSchema::validateColumnReferences(const QString &sql) const
{
    // With no schema to compare against, every column would be reported, so nothing is checked.
    if (m_tables.isEmpty())
        return {};
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Collapsing line breaks matters as much as the case: `.` in the patterns does not match a
    // newline, so a clause spread over lines would otherwise be missed.
    const QString normalised = sql.toLower().replace(blanks, QStringLiteral(" ")).trimmed();
    const Tables tables = extractTables(normalised);
    QStringList problems;
    for (const ColumnReference &reference : extractColumnReferences(normalised)) {
        bool known = false;
        if (reference.table) {
            // A qualifier that is no alias is taken to be the table name itself.
            const QString table = tables.tableOfAlias.value(*reference.table, *reference.table);
            known = hasColumn(table, reference.column);
        } else {
            // A bare column counts as known if any of the listed tables has it; which table it
            // belongs to is not decided.
            for (const QString &table : tables.names)
                known = known || hasColumn(table, reference.column);
        }
        if (!known)
            problems << QStringLiteral("Column not found: ") + reference.matchedText;
    }
    return problems;
}

} // namespace tavrolo::agent_tools
