#pragma once

#include "data/database/database_fwd.h"
#include "data/database/oura_sensing_entities_table.h"
#include "data/database/oura_stress_entities_table.h"
#include "features/integrations/device_service.h"

#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <memory>

namespace tavrolo::oura_integration {

using Json = nlohmann::ordered_json;

/// The oura_stress_entities row of a joined stress day. Throws for a missing "id" or "day", a
/// day that is no yyyy-MM-dd date, and a present value of the wrong kind.
[[nodiscard]] database::OuraStressEntity ouraStressRowFromJson(const Json &record,
                                                               std::int64_t deviceId);
/// The oura_sensing_entities row of a joined sensing day (keyed by its "timestamp", else the
/// day's midnight). Throws as the stress row does.
[[nodiscard]] database::OuraSensingEntity ouraSensingRowFromJson(const Json &record);

/// Stores a joined stress day with the Oura ring as its device: in one transaction the day's
/// rows under another id go (a day first stored from its resilience record alone, then from
/// both), and the row is written with insert-or-update on its id.
QCoro::Task<void> saveOuraStressEntityJson(std::shared_ptr<database::TavroloDatabase> database,
                                           Json record,
                                           integrations::DeviceService devices);
/// Stores a joined sensing day: in one transaction the day's rows under another timestamp go,
/// and the row is written with insert-or-update on its timestamp.
QCoro::Task<void> saveOuraSensingEntityJson(std::shared_ptr<database::TavroloDatabase> database,
                                            Json record);

} // namespace tavrolo::oura_integration
