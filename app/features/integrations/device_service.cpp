/*
 * Resolves a device description to the id of its row in the devices table, inserting a row when
 * none matches. The provider methods only choose type, manufacturer and product, then hand over to
 * findOrCreateDevice. That method tries the serial number where it may, then the model, and
 * inserts last, so the order of the steps decides which row wins. Garmin devices have their type
 * inferred from their name first.
 */
#include "features/integrations/device_service.h"

#include "data/database/devices_table.h"
#include "data/database/query.h"
#include "data/database/tavrolo_database.h"

#include <array>

namespace tavrolo::integrations {

namespace {
using database::DeviceEntity;

// The arguments are taken by value because the coroutine frame must still own them after a
// suspension. An empty result means no row matched.
QCoro::Task<std::optional<std::int64_t>>
firstId(std::shared_ptr<database::TavroloDatabase> database, database::Where where)
{
    // The oldest matching row when several match.
    database::Query query{
        .where = std::move(where), .orderBy = {database::orderBy(&DeviceEntity::id)}, .limit = 1};
    auto select = database->selectFirst(database::DevicesTable{}, std::move(query));
    const auto row = co_await std::move(select);
    co_return row ? std::optional<std::int64_t>(row->id) : std::nullopt;
}

// All three fields must match: the same manufacturer and product stored as "unknown" is not found
// when the caller asks for "watch".
database::Where
sameModel(const QString &deviceType, const QString &manufacturer, const QString &product)
{
    return database::allOf({database::equals(&DeviceEntity::manufacturer, manufacturer),
                            database::equals(&DeviceEntity::product, product),
                            database::equals(&DeviceEntity::deviceType, deviceType)});
}
} // namespace

DeviceService::DeviceService(std::shared_ptr<database::TavroloDatabase> database)
    : m_database(std::move(database))
{}

QCoro::Task<std::int64_t> DeviceService::findOrCreateDevice(QString deviceType,
                                                            QString manufacturer,
                                                            QString product,
                                                            std::optional<QString> serialNumber)
{
    // The database is held by the frame, not through this service.
    const auto database = m_database;
    // An empty serial counts as none. Devices without one are stored with an empty string, so
    // looking that up could return an unrelated device.
    const bool hasSerial = serialNumber && !serialNumber->isEmpty();
    // Each task is made before its wait: g++ 12 destroys temporaries of a co_await expression
    // twice.
    if (manufacturer != QLatin1String("Apple Health") && hasSerial) {
        // Apple Health devices skip this step and are matched by model alone, even when they bring
        // a serial.
        auto bySerial =
            firstId(database, database::equals(&DeviceEntity::serialNumber, *serialNumber));
        if (const auto id = co_await std::move(bySerial))
            co_return *id;
    }
    // The model strings are only read here, not moved, because the insert below still needs them.
    auto byModel = firstId(database, sameModel(deviceType, manufacturer, product));
    if (const auto id = co_await std::move(byModel))
        co_return *id;
    auto insert =
        database->insert(database::DevicesCompanion::insert(serialNumber.value_or(QString()),
                                                            std::move(manufacturer),
                                                            std::move(product),
                                                            std::move(deviceType)));
    co_return co_await std::move(insert);
}

QCoro::Task<std::int64_t> DeviceService::getOrCreateOuraDevice()
{
    return findOrCreateDevice(
        QStringLiteral("ring"), QStringLiteral("Oura"), QStringLiteral("Oura Ring"));
}

QCoro::Task<std::int64_t> DeviceService::getOrCreatePolarDevice(std::optional<QString> serialNumber)
{
    // A known serial finds its row first; without one, the fixed names lead to the oldest row of
    // this model.
    return findOrCreateDevice(QStringLiteral("unknown"),
                              QStringLiteral("Polar"),
                              QStringLiteral("Unknown Polar Device"),
                              std::move(serialNumber));
}

QCoro::Task<std::int64_t> DeviceService::getOrCreateGarminDeviceFromName(QString name)
{
    // The product is the name as the provider gives it.
    const QString type = inferGarminDeviceType(name);
    // The type is worked out in its own statement before the name is moved, since the order in
    // which arguments are evaluated is not fixed.
    return findOrCreateDevice(type, QStringLiteral("Garmin"), std::move(name));
}

// The result is part of the model match, so changing these rules can make an already stored device
// miss its row and get a new one.
QString DeviceService::inferGarminDeviceType(const QString &name)
{
    const QString lower = name.toLower();
    // Only a leading "edge" counts: "Edge 530" is a bike computer, while "My Edge" falls through
    // to "unknown".
    if (lower.startsWith(QLatin1String("edge")))
        return QStringLiteral("bike_computer");
    // Entries must be lower case, as they are compared with the lowered name. Their order does not
    // matter because each gives "watch"; "vivo" also catches names such as "Vivosmart 5".
    static constexpr std::array<const char *, 7> watchLines{
        "forerunner", "fenix", "instinct", "vivoactive", "vivo", "marq", "desire"};
    for (const char *line : watchLines) {
        if (lower.contains(QLatin1String(line)))
            return QStringLiteral("watch");
    }
    return QStringLiteral("unknown");
}

} // namespace tavrolo::integrations
