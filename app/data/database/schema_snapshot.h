#pragma once

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::database {

/// A column as a schema version defined it: `definition` holds its nullability, default
/// and constraints in that version's notation.
struct SnapshotColumn
{
    QString name;
    QString sqlType;
    QString definition;

    /// `"name" TYPE definition`, as CREATE TABLE and ADD COLUMN write it.
    [[nodiscard]] QString sql() const;
};

/// A table as one schema version defined it.
class SnapshotTable final
{
public:
    SnapshotTable(QString name,
                  std::vector<SnapshotColumn> columns,
                  std::vector<QString> constraints);

    [[nodiscard]] const QString &name() const { return m_name; }

    [[nodiscard]] const std::vector<SnapshotColumn> &columns() const { return m_columns; }

    [[nodiscard]] const std::vector<QString> &constraints() const { return m_constraints; }

    /// The column of that SQL name; throws std::out_of_range when this version lacks it.
    [[nodiscard]] const SnapshotColumn &column(const QString &name) const;
    /// CREATE TABLE IF NOT EXISTS with the columns, then the constraint texts as they stand.
    [[nodiscard]] QString createStatement() const;
    /// The same columns and constraints under another name.
    [[nodiscard]] SnapshotTable copiedAs(const QString &name) const;

private:
    QString m_name;
    std::vector<SnapshotColumn> m_columns;
    std::vector<QString> m_constraints;
};

/// A table or index of a snapshot's list and the statement that creates it.
struct SnapshotEntity
{
    QString name;
    QString createStatement;
    bool isIndex = false;
};

/// The schema as it stood at one version from 5 to 45: its tables, built on first use and
/// kept, and its entity list (tables in order, then from version 40 the declared indexes).
class SchemaSnapshot final
{
public:
    /// Throws std::out_of_range for a version without a snapshot.
    explicit SchemaSnapshot(int version);

    [[nodiscard]] int version() const { return m_version; }

    [[nodiscard]] bool hasTable(const QString &name) const;
    /// The table of that name at this version; the same object on every call. Throws
    /// std::out_of_range when the version has no such table.
    [[nodiscard]] const SnapshotTable &table(const QString &name) const;
    /// The tables in list order, then the indexes; built once.
    [[nodiscard]] const std::vector<SnapshotEntity> &entities() const;

private:
    int m_version;
    mutable std::map<QString, std::unique_ptr<SnapshotTable>> m_tables;
    mutable std::optional<std::vector<SnapshotEntity>> m_entities;
};

} // namespace tavrolo::database
