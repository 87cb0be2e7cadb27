#pragma once

#include "data/database/database_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace tavrolo::integrations {

/// Turns what a provider tells of a device into the id of a devices row: an existing row where
/// one matches, else a new one. Database errors reach the caller.
class DeviceService
{
public:
    explicit DeviceService(std::shared_ptr<database::TavroloDatabase> database);

    /// Apple Health devices by manufacturer, product and type alone; others by a non-empty
    /// serial number first (whatever the row's maker), then by manufacturer, product and type.
    QCoro::Task<std::int64_t> findOrCreateDevice(QString deviceType,
                                                 QString manufacturer,
                                                 QString product,
                                                 std::optional<QString> serialNumber = {});
    QCoro::Task<std::int64_t> getOrCreateOuraDevice();
    QCoro::Task<std::int64_t> getOrCreatePolarDevice(std::optional<QString> serialNumber);
    QCoro::Task<std::int64_t> getOrCreateGarminDeviceFromName(QString name);

    /// "bike_computer" for an Edge, "watch" for the Garmin watch lines, else "unknown".
    [[nodiscard]] static QString inferGarminDeviceType(const QString &name);

private:
    std::shared_ptr<database::TavroloDatabase> m_database;
};

} // namespace tavrolo::integrations
