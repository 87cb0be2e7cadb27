/*
 * Keeps a list of table changes in which each pair of table and kind stands at most once when
 * filled through addTableUpdate, widens it by the foreign-key effects on child tables, and answers
 * whether a table occurs in it.
 */
#include "data/database/table_updates.h"

#include <array>

namespace tavrolo::database {

namespace {
struct ForeignKeyEffect
{
    const char *table;
    UpdateKind kind;
    const char *affectedTable;
    UpdateKind affectedKind;
};

// The ON DELETE actions of the schema, so that watchers of the child tables hear of them.
constexpr std::array foreignKeyEffects{
    ForeignKeyEffect{
        "training_sessions", UpdateKind::Delete, "training_session_devices", UpdateKind::Delete},
    ForeignKeyEffect{
        "training_sessions", UpdateKind::Delete, "power_best_efforts", UpdateKind::Delete},
    ForeignKeyEffect{
        "training_sessions", UpdateKind::Delete, "capacity_estimates", UpdateKind::Update},
};

void addOnce(TableUpdates &updates, const TableUpdate &update)
{
    if (!updates.contains(update))
        updates.append(update);
}
} // namespace

void addTableUpdate(TableUpdates &updates, const TableUpdate &update)
{
    addOnce(updates, update);
    // Only the given update is looked up, not the effects added here, so a cascade of two levels
    // needs its own row. A delete on "training_sessions" turns an empty list into four entries.
    for (const ForeignKeyEffect &effect : foreignKeyEffects) {
        if (update.kind == effect.kind && update.table == QLatin1String(effect.table))
            addOnce(updates, {QString::fromLatin1(effect.affectedTable), effect.affectedKind});
    }
}

bool touchesTable(const TableUpdates &updates, const QString &table)
{
    return std::any_of(updates.cbegin(), updates.cend(), [&](const TableUpdate &update) {
        return update.table == table;
    });
}

} // namespace tavrolo::database
