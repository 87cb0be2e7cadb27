#include "features/training/data/internal/save_session_rows.h"

#include "data/database/devices_table.h"
#include "data/database/query.h"
#include "data/database/session.h"
#include "data/database/training_session_laps_table.h"
#include "data/database/training_session_sessions_table.h"
#include "features/training/data/entity/session_entity.h"
#include "features/training/data/entity/session_lap_entity.h"
#include "features/training/model/training_session.h"

#include <QSet>

namespace tavrolo::training {

namespace {

database::StoredTrainingSession rowsOf(const TrainingSession &session)
{
    database::StoredTrainingSession stored;
    stored.session = fromModelSession(session);
    // Lap ids made from start times can repeat inside one file (laps of a multisport file
    // that start together); a repeated id would drop the later lap, so it gets its position.
    QSet<QString> lapIds;
    for (const TrainingSubSession &subSession : session.sessions()) {
        stored.subSessions.push_back(fromModelSubSession(subSession, session.id()));
        for (const Lap &lap : subSession.laps()) {
            database::SessionLap row = fromModelLap(session.id(), lap);
            if (lapIds.contains(row.id)) {
                row.id += u'_' + QString::number(stored.laps.size());
            }
            lapIds.insert(row.id);
            stored.laps.push_back(std::move(row));
        }
    }
    if (session.sessionDevices()) {
        for (const SessionDevice &device : *session.sessionDevices()) {
            stored.devices.push_back(fromModelSessionDevice(device));
        }
    }
    return stored;
}

/// The id "device_id" holds for a session without a stored device.
constexpr std::int64_t noDeviceId = -1;

PendingDevice pendingDeviceOf(const Device &device)
{
    return {device.serialNumber().value_or(QStringLiteral("unknown")),
            device.manufacturer(),
            device.product(),
            device.deviceType()};
}

/// The id of the first stored device with the same maker, product and type (the serial number
/// plays no part: one model of watch is one device); a new row when there is none (devices are
/// only ever added).
std::int64_t resolveDevice(database::Session &session, const PendingDevice &device)
{
    using database::DeviceEntity;
    const database::Query query{
        .where =
            database::allOf({database::equals(&DeviceEntity::manufacturer, device.manufacturer),
                             database::equals(&DeviceEntity::product, device.product),
                             database::equals(&DeviceEntity::deviceType, device.deviceType),
                             database::greaterThan(&DeviceEntity::id, std::int64_t{0})}),
        .orderBy = {database::orderBy(&DeviceEntity::id)}};
    if (const auto stored = session.selectFirst<database::Devices>(query)) {
        return stored->id;
    }
    return session.insert(database::DevicesCompanion::insert(
        device.serialNumber, device.manufacturer, device.product, device.deviceType));
}

/// What is stored under the id of a row of this save, when not another session's row.
std::optional<database::StoredChildRow> foundUnder(const std::optional<QString> &holder,
                                                   const QString &sessionId)
{
    if (!holder) {
        return database::StoredChildRow::Absent;
    }
    if (*holder == sessionId) {
        return database::StoredChildRow::OfThisSession;
    }
    return std::nullopt;
}

/// The session id of the row stored under `id`, if any.
template<typename Table, typename Row>
std::optional<QString>
holderOf(database::Session &session, QString Row::*idMember, const QString &id)
{
    const auto holder =
        session.selectFirst<Table>(database::Query{.where = database::equals(idMember, id)});
    if (!holder) {
        return std::nullopt;
    }
    return holder->sessionId;
}

/// Sub-session and lap ids are keys across all sessions. A row of this save whose id is held by
/// another session's row is stored under an id prefixed with this session's id, so neither an
/// overriding save takes the other session's row nor a plain one drops its own. What is found
/// under the kept ids goes to the save, which then need not look them up again.
void keepOtherSessionsRows(database::Session &session, database::SaveTrainingSession &save)
{
    using database::SessionLap;
    using database::StoredChildRow;
    using database::TrainingSessionSessionEntity;
    database::StoredTrainingSession &stored = save.stored;
    const QString &sessionId = stored.session.id;
    const auto ownId = [&sessionId](const QString &id) -> QString { return sessionId + u'_' + id; };
    save.subSessionsFound.clear();
    for (TrainingSessionSessionEntity &subSession : stored.subSessions) {
        const auto found =
            foundUnder(holderOf<database::TrainingSessionSessions>(
                           session, &TrainingSessionSessionEntity::id, subSession.id),
                       sessionId);
        save.subSessionsFound.push_back(found.value_or(StoredChildRow::Unknown));
        if (found) {
            continue;
        }
        const QString renamed = ownId(subSession.id);
        for (SessionLap &lap : stored.laps) {
            if (lap.subSessionId == subSession.id) {
                lap.subSessionId = renamed;
            }
        }
        subSession.id = renamed;
    }
    save.lapsFound.clear();
    for (SessionLap &lap : stored.laps) {
        const auto found = foundUnder(
            holderOf<database::TrainingSessionLaps>(session, &SessionLap::id, lap.id), sessionId);
        save.lapsFound.push_back(found.value_or(StoredChildRow::Unknown));
        if (!found) {
            lap.id = ownId(lap.id);
        }
    }
}

} // namespace

void SaveSessionRows::operator()(database::Session &session) const
{
    database::SaveTrainingSession body = save;
    if (recordingDevice) {
        body.stored.session.deviceId = resolveDevice(session, *recordingDevice);
    }
    if (body.stored.session.deviceId == noDeviceId) {
        database::DeviceEntity placeholder;
        placeholder.id = noDeviceId;
        session.insert(placeholder, database::InsertMode::InsertOrIgnore);
    }
    for (std::size_t i = 0; i < sessionDevices.size(); ++i) {
        if (sessionDevices[i]) {
            body.stored.devices[i].deviceId = resolveDevice(session, *sessionDevices[i]);
        }
    }
    keepOtherSessionsRows(session, body);
    body(session);
}

SaveSessionRows saveBody(const TrainingSession &session, bool override)
{
    SaveSessionRows rows{database::SaveTrainingSession{rowsOf(session), override}, {}, {}};
    if (session.device() && !session.device()->id()) {
        rows.recordingDevice = pendingDeviceOf(*session.device());
    }
    if (session.sessionDevices()) {
        for (const SessionDevice &device : *session.sessionDevices()) {
            rows.sessionDevices.push_back(device.deviceId() > 0
                                              ? std::nullopt
                                              : std::optional(pendingDeviceOf(device.device())));
        }
    }
    return rows;
}

} // namespace tavrolo::training
