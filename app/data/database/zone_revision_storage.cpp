/*
 * Saves, closes and deletes zone revisions together with the rows that refer to them. Each
 * operation is several statements or one on the caller's session and opens no transaction itself,
 * so the caller must supply one to make it all-or-nothing.
 */
#include "data/database/zone_revision_storage.h"

#include "data/database/query.h"
#include "data/database/session.h"
#include "data/database/training_sessions_table.h"

namespace tavrolo::database {

void SaveZoneRevision::operator()(Session &session) const
{
    // Validation refuses a revision without an id, so the id read below is always present.
    session.upsert(revision);
    const QString revisionId = revision.get(&ZoneRevisionEntity::id).get();
    // Old zones go before the new ones are inserted: going from 5 zones to 3 leaves exactly 3, and
    // reused ids do not collide.
    session.deleteWhere<ZoneDefinitions>(equals(&ZoneDefinitionEntity::zoneRevisionId, revisionId));
    for (const ZoneDefinitionsCompanion &zone : zones)
        session.insert(zone);
    session.deleteWhere<CapacityRevisions>(
        equals(&CapacityRevisionEntity::zoneRevisionId, revisionId));
    for (const CapacityRevisionsCompanion &capacity : capacities)
        session.insert(capacity);
}

int CloseOpenZoneRevisions::operator()(Session &session) const
{
    // Only the end date is set, so the update leaves the other columns of the matching revisions
    // alone.
    ZoneRevisionsCompanion closing;
    closing.set(&ZoneRevisionEntity::endDate, endDate);
    return session.update(closing,
                          allOf({equals(&ZoneRevisionEntity::sport, sport),
                                 equals(&ZoneRevisionEntity::zoneType, zoneType),
                                 isNull(&ZoneRevisionEntity::endDate),
                                 notEquals(&ZoneRevisionEntity::id, exceptId)}));
}

void DeleteZoneRevision::operator()(Session &session) const
{
    // The sessions themselves stay; they only lose their link.
    session.update(TrainingSessionsCompanion::clearZoneRevision(),
                   equals(&TrainingSessionEntity::zoneRevisionId, revisionId));
    session.deleteWhere<ZoneDefinitions>(equals(&ZoneDefinitionEntity::zoneRevisionId, revisionId));
    session.deleteWhere<CapacityRevisions>(
        equals(&CapacityRevisionEntity::zoneRevisionId, revisionId));
    session.deleteWhere<ZoneRevisions>(equals(&ZoneRevisionEntity::id, revisionId));
}

} // namespace tavrolo::database
