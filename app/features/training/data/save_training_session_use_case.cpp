#include "features/training/data/save_training_session_use_case.h"

#include "data/database/query.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_session_storage.h"
#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/sample_store_lookup.h"
#include "data/duckdb/training/training_samples_writer.h"
#include "features/training/data/entity/session_entity.h"
#include "features/training/data/entity/session_lap_entity.h"
#include "features/training/data/session_samples_store.h"
#include "features/training/data/stored_time_base.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

namespace tavrolo::training {

namespace {

database::StoredTrainingSession rowsOf(const TrainingSession &session)
{
    database::StoredTrainingSession stored;
    stored.session = fromModelSession(session);
    for (const TrainingSubSession &subSession : session.sessions()) {
        stored.subSessions.push_back(fromModelSubSession(subSession, session.id()));
        for (const Lap &lap : subSession.laps()) {
            stored.laps.push_back(fromModelLap(session.id(), lap));
        }
    }
    if (session.sessionDevices()) {
        for (const SessionDevice &device : *session.sessionDevices()) {
            stored.devices.push_back(fromModelSessionDevice(device));
        }
    }
    return stored;
}

QString errorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

/// The id "device_id" holds for a session without a stored device.
constexpr std::int64_t noDeviceId = -1;

/// A device the save has to find or add before the rows can refer to it.
struct PendingDevice
{
    QString serialNumber;
    QString manufacturer;
    QString product;
    QString deviceType;
};

PendingDevice pendingDeviceOf(const Device &device)
{
    return {device.serialNumber().value_or(QString()),
            device.manufacturer(),
            device.product(),
            device.deviceType()};
}

/// The id of the stored device with the same serial, maker, product and type; a new row when
/// there is none (devices are only ever added).
std::int64_t resolveDevice(database::Session &session, const PendingDevice &device)
{
    using database::DeviceEntity;
    const database::Query query{
        .where =
            database::allOf({database::equals(&DeviceEntity::serialNumber, device.serialNumber),
                             database::equals(&DeviceEntity::manufacturer, device.manufacturer),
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

/// The whole-session save, preceded by the device rows the session refers to: its recording
/// device and session devices that are not stored yet are found or added, and a session
/// without a device refers to the reserved row of id -1 (the schema enforces "device_id"'s
/// foreign key to "devices").
struct SaveSessionRows
{
    database::SaveTrainingSession save;
    std::optional<PendingDevice> recordingDevice;
    /// Per row of save.stored.devices: the device to resolve when its id is not stored yet.
    std::vector<std::optional<PendingDevice>> sessionDevices;

    void operator()(database::Session &session) const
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
        body(session);
    }
};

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

} // namespace

SaveTrainingSessionUseCase::SaveTrainingSessionUseCase(database::TavroloDatabase &database,
                                                       runtime::ServiceRegistry &registry,
                                                       SampleStoreOpener openSampleStore)
    : m_database(database)
    , m_registry(registry)
    , m_openSampleStore(std::move(openSampleStore))
{}

TrainingSession SaveTrainingSessionUseCase::withForcedId(const TrainingSession &session,
                                                         const QString &forcedId)
{
    const QString now = QString::number(common::DateTime::now().millisecondsSinceEpoch());
    const auto idFor = [&forcedId, &now](const char *kind,
                                         const common::DateTime &start,
                                         std::size_t index) -> QString {
        return forcedId + u'-' + QLatin1String(kind) + u'-'
               + QString::number(start.millisecondsSinceEpoch()) + u'-' + now + u'-'
               + QString::number(index);
    };
    TrainingSessionFields f = session.fields();
    f.id = forcedId;
    std::size_t lapIndex = 0;
    for (std::size_t i = 0; i < f.sessions.size(); ++i) {
        TrainingSubSessionFields sub = f.sessions[i].fields();
        sub.id = idFor("s", sub.startTime, i);
        sub.sessionId = forcedId;
        for (Lap &lap : sub.laps) {
            LapFields l = lap.fields();
            l.id = idFor("l", l.startTime, lapIndex++);
            l.sessionId = forcedId;
            l.subSessionId = sub.id;
            lap = Lap(std::move(l));
        }
        f.sessions[i] = TrainingSubSession(std::move(sub));
    }
    if (f.sessionDevices) {
        for (SessionDevice &device : *f.sessionDevices) {
            SessionDeviceFields d = device.fields();
            d.sessionId = forcedId;
            device = SessionDevice(std::move(d));
        }
    }
    return TrainingSession(std::move(f));
}

QCoro::Task<std::shared_ptr<samplestore::AbstractDuckDbService>>
SaveTrainingSessionUseCase::sampleStore(bool required)
{
    if (auto store = samplestore::registeredSampleStore(m_registry)) {
        if (!store->isInitialized() && required) {
            co_await store->initialize();
        }
        if (!store->isInitialized()) {
            store.reset();
        }
        co_return store;
    }
    std::shared_ptr<samplestore::AbstractDuckDbService> store;
    if (!required) {
        co_return store;
    }
    if (m_openSampleStore) {
        store = co_await m_openSampleStore();
    } else {
        auto opened = std::make_shared<samplestore::DuckDBService>();
        co_await opened->initialize();
        store = opened;
    }
    if (store) {
        m_registry.put<samplestore::AbstractDuckDbService>(store);
    }
    co_return store;
}

QCoro::Task<result::Result<void, SaveTrainingSessionFailure>>
SaveTrainingSessionUseCase::call(SaveTrainingSessionParams params)
{
    const bool required = params.requireDuckDbSamples;
    std::optional<TrainingSession> session;
    try {
        session = withStoredTimes(params.session);
        if (params.forcedId) {
            session = withForcedId(*session, *params.forcedId);
        }
        const SaveSessionRows body = saveBody(*session, params.shouldOverride);
        co_await m_database.transaction(body);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        logging::getLogger().error(
            QStringLiteral("SaveTrainingSessionUseCase: failed to save session"), errorText(error));
        co_return result::Failure<SaveTrainingSessionFailure>{
            SaveTrainingSessionDatabaseError{error, {}}};
    }

    try {
        samplestore::TrainingSessionSamples samples = sessionSamplesOf(*session, session->id());
        // A session that carries no samples (one read back without them) must not wipe the
        // stored ones.
        if (!hasAnySample(samples) && !required) {
            co_return result::noValueSuccess;
        }
        if (auto store = co_await sampleStore(required)) {
            co_await samplestore::saveTrainingSessionSamplesToDuckDB(store, std::move(samples));
        } else if (required) {
            throw std::runtime_error("DuckDB is not initialized");
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (required) {
            logging::getLogger().error(
                QStringLiteral("SaveTrainingSessionUseCase: failed to save samples"),
                errorText(error));
            co_return result::Failure<SaveTrainingSessionFailure>{
                SaveTrainingSessionDuckDbSamplesError{error, {}}};
        }
        // The rows are stored; samples that did not make it are reported, not fatal.
        logging::getLogger().warning(
            QStringLiteral("SaveTrainingSessionUseCase: samples not saved"), errorText(error));
    }
    co_return result::noValueSuccess;
}

} // namespace tavrolo::training
