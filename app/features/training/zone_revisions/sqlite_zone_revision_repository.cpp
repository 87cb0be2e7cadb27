/*
 * Loads and stores zone revisions through the asynchronous database, as a parent row with child
 * rows for zones and capacities. The methods build a query or a body from their arguments, move it
 * into the database call and await the outcome. Loading by id reads the parent first and then its
 * children, while listing by sport and zone type reads parent rows alone. Saving and deleting run
 * as transactions, so that a revision and its children change together.
 */
#include "features/training/zone_revisions/sqlite_zone_revision_repository.h"

#include "data/database/capacity_revisions_table.h"
#include "data/database/query.h"
#include "data/database/tavrolo_database.h"
#include "data/database/zone_definitions_table.h"
#include "data/database/zone_revision_storage.h"
#include "data/database/zone_revisions_table.h"
#include "features/training/zone_revisions/internal/revision_rows.h"

namespace tavrolo::zone_revisions {

namespace {

using database::CapacityRevisionEntity;
using database::CapacityRevisions;
using database::Query;
using database::Session;
using database::ZoneDefinitionEntity;
using database::ZoneDefinitions;
using database::ZoneRevisionEntity;
using database::ZoneRevisions;

// Rows of equal sort keys come back in the order they were written (the list order of the
// save), so "the first ftp capacity" stays the first.
template<typename D>
database::OrderTerm insertionOrder()
{
    // Meant as the last sort term, after the real key. The table name qualifies rowid, so the term
    // names one table's rows.
    return {database::quoteIdentifier(QString::fromLatin1(D::tableName))
            + QStringLiteral(".rowid ASC")};
}

/// Runs on a reader: the revision row, then its zones, then its capacities.
struct LoadRevision
{
    // Owned by the body, so running it does not depend on the caller's string.
    QString id;

    std::optional<ZoneRevision> operator()(Session &session) const
    {
        const auto row =
            session.selectFirst<ZoneRevisions>({.where = equals(&ZoneRevisionEntity::id, id)});
        // An unknown id ends here, before the child queries run.
        if (!row) {
            return std::nullopt;
        }
        ZoneRevision revision = internal::fromRow(*row);
        // Zones A, B and C written with indexes 2, 1 and 1 come back as B, C, A: by index first,
        // then in written order.
        const Query zones{.where = equals(&ZoneDefinitionEntity::zoneRevisionId, id),
                          .orderBy = {orderBy(&ZoneDefinitionEntity::zoneIndex),
                                      insertionOrder<ZoneDefinitions>()}};
        for (const ZoneDefinitionEntity &zone : session.selectRows<ZoneDefinitions>(zones)) {
            revision.zones.push_back(internal::fromRow(zone));
        }
        // This order decides which threshold counts: ZoneResolver::ftpFrom takes the first Ftp
        // entry, which after this sort is the one with the earliest effective date.
        const Query capacities{.where = equals(&CapacityRevisionEntity::zoneRevisionId, id),
                               .orderBy = {orderBy(&CapacityRevisionEntity::effectiveDate),
                                           insertionOrder<CapacityRevisions>()}};
        for (const CapacityRevisionEntity &capacity :
             session.selectRows<CapacityRevisions>(capacities)) {
            revision.capacities.push_back(internal::fromRow(capacity));
        }
        return revision;
    }
};

// The conversion is finished before a transaction is requested, so an enum value without a stored
// counterpart throws while the database is still untouched.
database::SaveZoneRevision saveBody(const ZoneRevision &revision)
{
    return {internal::revisionCompanion(revision),
            internal::zoneCompanions(revision),
            internal::capacityCompanions(revision)};
}

/// One transaction: the open revisions of the sport and zone type end where the new one
/// starts, and the new one is saved.
struct CloseOpenAndSave
{
    database::CloseOpenZoneRevisions close;
    database::SaveZoneRevision save;

    void operator()(Session &session) const
    {
        // Both steps use the session of the same transaction. Run apart, a failed save could leave
        // the old revision closed with no successor.
        close(session);
        save(session);
    }
};

Query revisionsOf(SportType sport, ZoneType zoneType)
{
    return {.where = database::allOf(
                {equals(&ZoneRevisionEntity::sport, internal::toEntity(sport)),
                 equals(&ZoneRevisionEntity::zoneType, internal::toEntity(zoneType))}),
            .orderBy = {orderBy(&ZoneRevisionEntity::startDate), insertionOrder<ZoneRevisions>()}};
}

} // namespace

SqliteZoneRevisionRepository::SqliteZoneRevisionRepository(
    std::shared_ptr<database::TavroloDatabase> database)
    : m_database(std::move(database))
{}

QCoro::Task<std::optional<ZoneRevision>> SqliteZoneRevisionRepository::getRevision(QString id)
{
    LoadRevision body{std::move(id)};
    co_return co_await m_database->read(std::move(body));
}

// The results have empty zones and capacities, since the child tables are not read. Saving such a
// revision would hand over empty child lists; getRevision gives the complete one.
QCoro::Task<std::vector<ZoneRevision>> SqliteZoneRevisionRepository::getRevisions(SportType sport,
                                                                                  ZoneType zoneType)
{
    Query query = revisionsOf(sport, zoneType);
    const std::vector<ZoneRevisionEntity> rows =
        co_await m_database->select(database::ZoneRevisionsTable{}, std::move(query));
    std::vector<ZoneRevision> revisions;
    revisions.reserve(rows.size());
    for (const ZoneRevisionEntity &row : rows) {
        revisions.push_back(internal::fromRow(row));
    }
    co_return revisions;
}

QCoro::Task<void> SqliteZoneRevisionRepository::saveRevision(ZoneRevision revision)
{
    database::SaveZoneRevision body = saveBody(revision);
    co_await m_database->transaction(std::move(body));
}

QCoro::Task<void> SqliteZoneRevisionRepository::saveRevisionClosingOpen(ZoneRevision revision)
{
    // The new start doubles as the end of the open revisions, so the timeline has no gap or
    // overlap at that point. The revision's own id is the exception, which matters when it is
    // already stored and open.
    CloseOpenAndSave body{.close = {.sport = internal::toEntity(revision.sport),
                                    .zoneType = internal::toEntity(revision.zoneType),
                                    .endDate = revision.startDate,
                                    .exceptId = revision.id},
                          .save = saveBody(revision)};
    co_await m_database->transaction(std::move(body));
}

QCoro::Task<void> SqliteZoneRevisionRepository::setEndDate(QString id,
                                                           std::optional<common::DateTime> endDate)
{
    // The end date is the one field set here, so the update does not carry the name, the start or
    // the other columns. An absent endDate is set as well, because a revision without an end date
    // is the open one.
    database::ZoneRevisionsCompanion closing;
    closing.set(&ZoneRevisionEntity::endDate, endDate);
    // An id that is not stored matches no row, and the update then changes nothing.
    database::Where where = equals(&ZoneRevisionEntity::id, id);
    co_await m_database->update(std::move(closing), std::move(where));
}

QCoro::Task<void> SqliteZoneRevisionRepository::deleteRevision(QString id)
{
    database::DeleteZoneRevision body{std::move(id)};
    co_await m_database->transaction(std::move(body));
}

} // namespace tavrolo::zone_revisions
