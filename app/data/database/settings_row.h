#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/query.h"
#include "data/database/session.h"

#include <QString>

#include <utility>

namespace tavrolo::database {

/// The id of the one row of a settings table (`athlete_settings`, `planning_settings`).
inline constexpr const char *settingsRowId = "default";

/// The companion of a settings table. Every form it builds carries the id "default", so it
/// always addresses the one settings row: a second plain insert fails on the primary key.
template<TableDefinition D>
class SettingsCompanion final : public Companion<D>
{
public:
    using Row = typename D::Row;

    /// The required values of `settings` present, the nullable columns absent until set().
    static SettingsCompanion insert(Row settings)
    {
        return from(Companion<D>::insert(named(settings)));
    }

    /// Every column present from `settings`, NULLs included.
    static SettingsCompanion wholeRow(Row settings)
    {
        return from(Companion<D>::wholeRow(named(settings)));
    }

private:
    static Row &named(Row &settings)
    {
        settings.id = QString::fromLatin1(settingsRowId);
        return settings;
    }

    static SettingsCompanion from(Companion<D> companion)
    {
        SettingsCompanion result;
        static_cast<Companion<D> &>(result) = std::move(companion);
        return result;
    }
};

/// The query of the one settings row.
template<TableDefinition D>
Query settingsRowQuery()
{
    return Query{.where = equals(&D::Row::id, QString::fromLatin1(settingsRowId))};
}

/// Import body: writes the settings row as a legacy store gave it, unless a row is stored
/// already (that one stays as it is).
template<TableDefinition D>
void importSettingsRow(Session &session, typename D::Row settings)
{
    settings.id = QString::fromLatin1(settingsRowId);
    session.insert(Companion<D>::wholeRow(std::move(settings)), InsertMode::InsertOrIgnore);
}

/// Transaction body: a save of the settings row. `createdAt` is the one of `settings`, else
/// the stored row's, else `now`; `updatedAt` is `now`; then every column is written by
/// insert-or-update on "default". Returns the row as written.
template<TableDefinition D>
struct SaveSettingsRow
{
    typename D::Row settings;
    common::DateTime now;

    typename D::Row operator()(Session &session) const
    {
        using Row = typename D::Row;
        Row written = settings;
        written.id = QString::fromLatin1(settingsRowId);
        if (!written.createdAt) {
            const std::optional<Row> stored =
                session.selectFirst<D>(Query{.where = equals(&Row::id, written.id)});
            written.createdAt = stored && stored->createdAt ? *stored->createdAt : now;
        }
        written.updatedAt = now;
        session.upsert(Companion<D>::wholeRow(written));
        return written;
    }
};

} // namespace tavrolo::database
