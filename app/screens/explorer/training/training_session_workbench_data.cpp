/*
 * Loads stored training sessions by id into records with their laps, device and positions, and
 * converts a record to JSON or to the training model. The loader reads sessions, devices, laps and
 * position samples one after another and joins them in memory by id. Distance, duration, calories
 * and heart rate of a record are summed up from its laps, not taken from the session row. The lap
 * query sorts by start time, and both conversions rely on that order. A missing required column
 * ends the whole load with an exception, while missing lap figures count as zero.
 */
#include "screens/explorer/training/training_session_workbench_data.h"

#include "data/database/devices_table.h"
#include "data/database/query.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_session_laps_table.h"
#include "data/database/training_sessions_table.h"
#include "features/training/data/queries/get_training_samples.h"
#include "features/training/data/queries/session_rows.h"
#include "features/training/data/session_lap_model_mapper.h"

#include <QHash>

#include <cmath>
#include <set>

namespace tavrolo::explorer {

namespace {

using Json = nlohmann::ordered_json;

// Unwraps a column that must be set. The exception carries the column name, so a null start fails
// as "start_time".
common::DateTime required(const std::optional<common::DateTime> &value, const char *column)
{
    if (!value)
        throw training::NullValueError(QString::fromLatin1(column));
    return *value;
}

// Text columns arrive as plain strings, so an empty one is treated as null. The result refers to
// the argument and is valid only as long as that is.
const QString &requiredText(const QString &value, const char *column)
{
    if (value.isEmpty())
        throw training::NullValueError(QString::fromLatin1(column));
    return value;
}

// Builds one lap from its row and cuts the session-wide positions down to the lap's time span. Ids
// and both times must be present; a null type becomes empty text and null numbers become 0.
WorkbenchSessionLap lapOf(const database::SessionLap &row,
                          const training::SamplesBySession &positions)
{
    WorkbenchSessionLap lap;
    lap.id = requiredText(row.id, "id");
    lap.sessionId = requiredText(row.sessionId, "session_id");
    lap.subSessionId = requiredText(row.subSessionId, "sub_session_id");
    lap.startTime = required(row.startTime, "start_time");
    lap.endTime = required(row.endTime, "end_time");
    lap.type = row.type.value_or(QString());
    // Samples are keyed by session, so laps of one session share an entry. Without one, the lap
    // simply keeps an empty position series.
    const auto stored = positions.constFind(row.sessionId);
    if (stored != positions.constEnd()) {
        lap.positionSamples = training::filterSeriesByTimeRange(
            stored->positionSamples(), lap.startTime, lap.endTime);
    }
    lap.totalDistance = row.totalDistance.value_or(0.0);
    lap.duration = std::chrono::seconds(row.durationSeconds.value_or(0));
    lap.hrAverage = row.hrAverage.value_or(0);
    lap.hrMax = row.hrMax.value_or(0);
    lap.caloriesTotal = row.caloriesTotal.value_or(0);
    return lap;
}

// Adds the laps onto the figures already in the record, so it must run once per record, after the
// laps are set; a second run would double the distance, duration and calories.
void summarise(TrainingSessionWorkbenchData &record)
{
    std::int64_t hrSum = 0;
    std::int64_t hrCount = 0;
    for (const auto &lap : record.laps) {
        record.totalDistance += lap.totalDistance;
        record.duration += lap.duration;
        record.caloriesTotal += lap.caloriesTotal;
        record.hrMax = std::max(record.hrMax, lap.hrMax);
        // An average of 0 stands for no heart rate and must not pull the mean down. Laps of 140, 0
        // and 151 give 291 / 2 = 145.5, rounded to 146. Each counted lap weighs the same, whatever
        // its duration.
        if (lap.hrAverage > 0) {
            hrSum += lap.hrAverage;
            ++hrCount;
        }
    }
    // std::round rounds halves away from zero.
    record.hrAverage =
        hrCount == 0
            ? 0
            : static_cast<std::int64_t>(std::round(static_cast<double>(hrSum) / double(hrCount)));
}

QString millisText(const common::DateTime &time)
{
    return QString::number(time.millisecondsSinceEpoch());
}

// Turns a series into a list of time and value objects. The time is milliseconds written as text,
// unlike the numeric start and end times of the session map; a coordinate becomes an object with
// "lat" and "lng".
template<typename V>
Json seriesEntries(const training::TimeSeries<V> &series)
{
    Json list = Json::array();
    for (std::size_t i = 0; i < series.size(); ++i) {
        Json value;
        if constexpr (std::is_same_v<V, training::Coordinate>) {
            value = Json{{"lat", series.valueAt(i).latitude}, {"lng", series.valueAt(i).longitude}};
        } else {
            value = series.valueAt(i);
        }
        list.push_back(Json{{"time", millisText(series.timeAt(i)).toStdString()},
                            {"value", std::move(value)}});
    }
    return list;
}

// Reads one text getter of the device, passed as a member pointer. No device gives JSON null,
// whereas a device with empty text gives an empty string.
Json optionalText(const std::optional<training::Device> &device,
                  const QString &(training::Device::*member)() const)
{
    if (!device)
        return nullptr;
    return ((*device).*member)().toStdString();
}

// The queries are built outside the loader: g++ 12 cannot build a braced list inside a
// coroutine.
database::Query sessionQuery(const std::vector<QString> &ids)
{
    return {.where = database::isIn(&database::TrainingSessionEntity::id, ids)};
}

database::Query deviceQuery(const std::set<std::int64_t> &ids)
{
    return {.where = database::isIn(&database::DeviceEntity::id,
                                    std::vector<std::int64_t>(ids.begin(), ids.end()))};
}

// One sort covers the laps of all requested sessions; splitting them by session later keeps each
// group in start order.
database::Query lapQuery(const std::vector<QString> &ids)
{
    return {.where = database::isIn(&database::SessionLap::sessionId, ids),
            .orderBy = {database::orderBy(&database::SessionLap::startTime)}};
}

std::set<samplestore::SampleColumn> positionColumns()
{
    return {samplestore::SampleColumn::Position};
}

} // namespace

bool TrainingSessionWorkbenchData::hasPositionSamples() const
{
    return std::any_of(laps.begin(), laps.end(), [](const WorkbenchSessionLap &lap) {
        return !lap.positionSamples.isEmpty();
    });
}

// Writes most figures under keys that begin with the integration: for "abc", the maximum heart
// rate is at "abc.training.hr_max". Domain type, id and device entries have fixed keys, so they
// can be read without knowing the integration.
Json TrainingSessionWorkbenchData::toMapDomainPrefixed() const
{
    const std::string p = integration.toStdString() + ".training.";
    Json map = Json::object();
    map["domainType"] = "training";
    map["id"] = id.toStdString();
    map["training.integration"] = integration.toStdString();
    map[p + "id"] = id.toStdString();
    map[p + "type"] = type.toStdString();
    map[p + "integration"] = integration.toStdString();
    map[p + "start_time"] = startTime.millisecondsSinceEpoch();
    map[p + "end_time"] = endTime.millisecondsSinceEpoch();
    map[p + "duration_seconds"] = duration.count();
    map[p + "total_distance"] = totalDistance;
    map[p + "hr_average"] = hrAverage;
    map[p + "hr_max"] = hrMax;
    // The record holds no such averages; the keys are still present, with 0.0.
    for (const char *zero : {"speed_avg",
                             "speed_max",
                             "pace_average",
                             "power_average",
                             "cadence_average",
                             "altitude_average"})
        map[p + zero] = 0.0;
    map[p + "calories_total"] = caloriesTotal;
    // Joins the positions of all laps into one flat list, in lap order; lap boundaries are not
    // kept.
    Json positions = Json::array();
    for (const auto &lap : laps) {
        for (auto &entry : seriesEntries(lap.positionSamples))
            positions.push_back(std::move(entry));
    }
    map[p + "position_samples"] = std::move(positions);
    map["training.device_name"] = optionalText(device, &training::Device::product);
    map["training.device_manufacturer"] = optionalText(device, &training::Device::manufacturer);
    map["training.device_type"] = optionalText(device, &training::Device::deviceType);
    // The serial number is itself optional, so null covers both no device and a device without
    // one.
    if (device && device->serialNumber())
        map["training.device_serial_number"] = device->serialNumber()->toStdString();
    else
        map["training.device_serial_number"] = nullptr;
    // Comes after the lap positions on purpose of order: a cached series named "position" yields
    // the same key and replaces the list built from the laps.
    if (cachedSamples && !cachedSamples->empty()) {
        for (const auto &[name, series] : *cachedSamples) {
            map[p + name.toStdString() + "_samples"] =
                std::visit([](const auto &s) { return seriesEntries(s); }, series);
        }
    }
    return map;
}

// Rebuilds the model with exactly one sub-session holding all laps, even if the laps carry
// different sub-session ids; those ids are passed on unchanged.
training::TrainingSession TrainingSessionWorkbenchData::toTrainingSession() const
{
    std::vector<training::Lap> modelLaps;
    modelLaps.reserve(laps.size());
    for (const auto &lap : laps) {
        training::LapFields f;
        f.id = lap.id;
        f.sessionId = lap.sessionId;
        f.subSessionId = lap.subSessionId;
        f.startTime = lap.startTime;
        f.endTime = lap.endTime;
        f.type = lap.type;
        f.positionSamples = lap.positionSamples;
        f.totalDistance = lap.totalDistance;
        f.duration = lap.duration;
        f.hrAverage = lap.hrAverage;
        f.hrMax = lap.hrMax;
        f.caloriesTotal = lap.caloriesTotal;
        modelLaps.emplace_back(std::move(f));
    }
    training::TrainingSubSessionFields sub;
    // Derived from the session id, so session "42" gets "42_subsession" on every call.
    sub.id = id + QStringLiteral("_subsession");
    sub.sessionId = QString();
    sub.type = QStringLiteral("Unknown");
    // Front and back are the earliest and latest starting laps because the query sorted them.
    // Without laps, the session's own times are used.
    sub.startTime = laps.empty() ? startTime : laps.front().startTime;
    sub.endTime = laps.empty() ? endTime : laps.back().endTime;
    sub.duration = duration;
    sub.laps = std::move(modelLaps);

    training::TrainingSessionFields f;
    f.id = id;
    f.type = type;
    f.integration = integration;
    f.startTime = startTime;
    f.date = startTime;
    f.endTime = endTime;
    f.totalDistance = totalDistance;
    f.duration = duration;
    f.caloriesTotal = caloriesTotal;
    f.hrAverage = hrAverage;
    f.hrMax = hrMax;
    f.device = device;
    f.sessions.emplace_back(std::move(sub));
    return training::TrainingSession(std::move(f));
}

// Returns records in the order of the requested ids, not of the database. Unknown ids are left
// out, and a repeated id gives a repeated record. Database and registry are held by reference
// across the awaits, so both must outlive the task; the id list is taken by value and lives in the
// coroutine.
QCoro::Task<std::vector<TrainingSessionWorkbenchData>> getTrainingSessionsForWorkbench(
    database::TavroloDatabase &database, runtime::ServiceRegistry &registry, QStringList sessionIds)
{
    std::vector<TrainingSessionWorkbenchData> records;
    if (sessionIds.isEmpty())
        co_return records;
    const std::vector<QString> ids(sessionIds.begin(), sessionIds.end());
    const auto sessions =
        co_await database.select(database::TrainingSessionsTable{}, sessionQuery(ids));
    if (sessions.empty())
        co_return records;

    std::set<std::int64_t> deviceIds;
    for (const auto &row : sessions) {
        // Zero or a negative id means no device. The set keeps a device shared by several sessions
        // from being asked for twice.
        if (row.deviceId > 0)
            deviceIds.insert(row.deviceId);
    }
    QHash<QString, training::Device> devices;
    if (!deviceIds.empty()) {
        const auto rows =
            co_await database.select(database::DevicesTable{}, deviceQuery(deviceIds));
        for (const auto &row : rows) {
            // Keyed by the id as text, so the lookup below must convert its id the same way.
            devices.insert(QString::number(row.id), training::toModel(row));
        }
    }

    const auto lapRows =
        co_await database.select(database::TrainingSessionLapsTable{}, lapQuery(ids));
    const auto positions =
        co_await training::getTrainingSamples(registry, sessionIds, positionColumns());

    QHash<QString, std::vector<WorkbenchSessionLap>> lapsBySession;
    // A lap lacking a required column throws here and fails the load for all requested sessions,
    // not just its own.
    for (const auto &row : lapRows)
        lapsBySession[row.sessionId].push_back(lapOf(row, positions));

    // The pointers refer to elements of `sessions`, which must stay alive and unchanged until the
    // records are built.
    QHash<QString, const database::TrainingSessionEntity *> byId;
    for (const auto &row : sessions)
        byId.insert(row.id, &row);
    records.reserve(sessions.size());
    for (const auto &sessionId : sessionIds) {
        const auto found = byId.constFind(sessionId);
        if (found == byId.constEnd())
            continue;
        const database::TrainingSessionEntity &row = **found;
        TrainingSessionWorkbenchData record;
        record.id = row.id;
        record.type = row.type;
        record.startTime = required(row.startTime, "start_time");
        record.endTime = required(row.endTime, "end_time");
        record.integration = row.integration;
        // A device id without a matching row leaves the record without a device instead of
        // failing.
        if (row.deviceId > 0) {
            const auto device = devices.constFind(QString::number(row.deviceId));
            if (device != devices.constEnd())
                record.device = *device;
        }
        // Copies the laps rather than taking them out, so a repeated session id finds them again.
        // A session without laps gets an empty list and adds nothing to its totals.
        record.laps = lapsBySession.value(row.id);
        summarise(record);
        records.push_back(std::move(record));
    }
    co_return records;
}

} // namespace tavrolo::explorer
