/*
 * Gathers the database rows that make up a set of sessions and maps them to models.
 * loadSessionRows fills a SessionRowSet: first the sessions, then their sub-sessions, laps and
 * session devices grouped by session id, and last the devices that those rows refer to. The
 * mapping functions then work from that set, the settings and optional samples without further
 * database access, so related rows have to be loaded before mapping starts.
 */
#include "features/training/data/queries/session_rows.h"

#include "data/database/devices_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_session_laps_table.h"
#include "data/database/training_session_sessions_table.h"
#include "data/database/training_sessions_table.h"
#include "features/training/model/session_device.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

#include <set>

namespace tavrolo::training {

namespace {

using database::Query;

// Only a filter is set and no order, so sub-sessions and laps keep the order in which the select
// returns them.
Query childQuery(database::Where where)
{
    return Query{.where = std::move(where)};
}

// Gives nullopt when no device row was loaded for the id, for instance because the stored id no
// longer matches a device.
std::optional<Device> deviceOf(const SessionRowSet &rows, std::int64_t id)
{
    const auto found = rows.devices.constFind(id);
    if (found == rows.devices.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

std::vector<SessionDevice>
sessionDevicesOf(const SessionRowSet &rows,
                 const std::vector<database::TrainingSessionDeviceEntity> &stored)
{
    std::vector<SessionDevice> devices;
    devices.reserve(stored.size());
    for (const auto &row : stored) {
        devices.emplace_back(
            SessionDeviceFields{.sessionId = row.sessionId,
                                .deviceId = row.deviceId,
                                .role = sessionDeviceRoleFromString(row.deviceRole),
                                .device = deviceOf(rows, row.deviceId).value_or(Device()),
                                .sourceDeviceName = row.sourceDeviceName,
                                .sourceDeviceSerial = row.sourceDeviceSerial,
                                .unknownRoleText = unknownRoleText(row.deviceRole)});
    }
    return devices;
}

TrainingSession mapSession(const SessionRowSet &rows,
                           const database::TrainingSessionEntity &row,
                           const AthleteSettings &settings,
                           const SamplesBySession *samples)
{
    const ReadSettings read{settings.heartRateZones, settings.paceZones, settings.usesMiles()};
    // value() gives an empty list for a session without sub-sessions or laps, so such a session
    // needs no special case. The session's own device is passed as nullopt when it was not found.
    TrainingSession session = mapTrainingSessionFromEntities(row,
                                                             rows.subSessions.value(row.id),
                                                             rows.laps.value(row.id),
                                                             deviceOf(rows, row.deviceId),
                                                             read,
                                                             samples);
    const auto stored = rows.sessionDevices.constFind(row.id);
    if (stored == rows.sessionDevices.constEnd()) {
        return session;
    }
    // The session devices are added afterwards: the fields are copied, one is replaced and a new
    // session is built from them, which carries over everything mapped above.
    TrainingSessionFields f = session.fields();
    f.sessionDevices = sessionDevicesOf(rows, *stored);
    return TrainingSession(std::move(f));
}

} // namespace

// The ids come in the order of the session rows.
QStringList SessionRowSet::sessionIds() const
{
    QStringList ids;
    ids.reserve(static_cast<qsizetype>(sessions.size()));
    for (const auto &row : sessions) {
        ids << row.id;
    }
    return ids;
}

Device toModel(const database::DeviceEntity &row)
{
    return Device(DeviceFields{.id = row.id,
                               .serialNumber = row.serialNumber,
                               .manufacturerId = row.manufacturerId,
                               .manufacturer = row.manufacturer,
                               .product = row.product,
                               .deviceType = row.deviceType});
}

QCoro::Task<SessionRowSet> loadSessionRows(database::TavroloDatabase &database,
                                           database::Query sessionQuery)
{
    SessionRowSet set;
    set.sessions =
        co_await database.select(database::TrainingSessionsTable{}, std::move(sessionQuery));
    // With no sessions there is nothing to look up, and the queries below are never built with an
    // empty id list.
    if (set.sessions.empty()) {
        co_return set;
    }
    std::vector<QString> ids;
    std::set<std::int64_t> deviceIds;
    for (const auto &row : set.sessions) {
        ids.push_back(row.id);
        // Only positive ids are looked up. Together with the set, sessions with device ids 7, 7
        // and 0 add just 7.
        if (row.deviceId > 0) {
            deviceIds.insert(row.deviceId);
        }
    }
    const Query subQuery =
        childQuery(database::isIn(&database::TrainingSessionSessionEntity::sessionId, ids));
    auto subRows = co_await database.select(database::TrainingSessionSessionsTable{}, subQuery);
    for (auto &row : subRows) {
        // The key is read before the row is moved from: std::move is only a cast, and the left
        // side of the call is evaluated before the argument is used. The operator[] creates the
        // session's list at its first row.
        set.subSessions[row.sessionId].push_back(std::move(row));
    }
    const Query lapQuery = childQuery(database::isIn(&database::SessionLap::sessionId, ids));
    auto lapRows = co_await database.select(database::TrainingSessionLapsTable{}, lapQuery);
    for (auto &row : lapRows) {
        set.laps[row.sessionId].push_back(std::move(row));
    }
    const Query sessionDeviceQuery =
        childQuery(database::isIn(&database::TrainingSessionDeviceEntity::sessionId, ids));
    auto sessionDeviceRows =
        co_await database.select(database::TrainingSessionDevicesTable{}, sessionDeviceQuery);
    for (auto &row : sessionDeviceRows) {
        // Session devices can name devices that no session row does, so their ids have to be
        // collected before the device query below. With 7 already in the set, a row for device 9
        // makes that query ask for 7 and 9.
        deviceIds.insert(row.deviceId);
        set.sessionDevices[row.sessionId].push_back(std::move(row));
    }
    if (!deviceIds.empty()) {
        const Query deviceQuery = childQuery(
            database::isIn(&database::DeviceEntity::id,
                           std::vector<std::int64_t>(deviceIds.begin(), deviceIds.end())));
        const auto deviceRows = co_await database.select(database::DevicesTable{}, deviceQuery);
        for (const auto &row : deviceRows) {
            set.devices.insert(row.id, toModel(row));
        }
    }
    co_return set;
}

QCoro::Task<AthleteSettings> loadAthleteSettings(runtime::ServiceRegistry &registry)
{
    const auto repository = registry.find<AbstractAthleteSettingsRepository>();
    co_return co_await repository->loadAthleteSettings();
}

// Passing nullptr for `samples` maps the sessions without any.
std::vector<TrainingSession> mapSessions(const SessionRowSet &rows,
                                         const AthleteSettings &settings,
                                         const SamplesBySession *samples)
{
    std::vector<TrainingSession> sessions;
    sessions.reserve(rows.sessions.size());
    for (const auto &row : rows.sessions) {
        try {
            sessions.push_back(mapSession(rows, row, settings, samples));
        } catch (const NullValueError &error) {
            logging::getLogger().warning(QStringLiteral("Skipped stored training session ") + row.id
                                         + QStringLiteral(": ") + QString::fromUtf8(error.what()));
        }
    }
    return sessions;
}

// The caller must make sure that rows.sessions is not empty, as front() on an empty vector is
// undefined. NullValueError is not caught here, so it reaches the caller.
TrainingSession mapFirstSession(const SessionRowSet &rows,
                                const AthleteSettings &settings,
                                const SamplesBySession *samples)
{
    return mapSession(rows, rows.sessions.front(), settings, samples);
}

} // namespace tavrolo::training
