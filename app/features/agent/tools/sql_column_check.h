#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tavrolo::agent_tools {

/// The tables of the current schema with their columns, for the query tool's column check.
class DatabaseSchema
{
public:
    /// Every table of the current schema with its declared columns.
    [[nodiscard]] static DatabaseSchema load();
    /// Built once per process on first use.
    [[nodiscard]] static const DatabaseSchema &shared();

    explicit DatabaseSchema(QHash<QString, QSet<QString>> tables = {})
        : m_tables(std::move(tables))
    {}

    [[nodiscard]] bool hasColumn(const QString &table, const QString &column) const;

    /// "Column not found: " + the matched text for each column the statement names in its
    /// select list, WHERE or ORDER BY that its FROM and JOIN tables lack. A rough reading of
    /// the text, not a parse: it only feeds a warning.
    [[nodiscard]] QStringList validateColumnReferences(const QString &sql) const;

private:
    QHash<QString, QSet<QString>> m_tables;
};

} // namespace tavrolo::agent_tools
