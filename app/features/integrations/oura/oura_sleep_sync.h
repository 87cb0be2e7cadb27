#pragma once

#include "common/date_time.h"
#include "data/database/oura_sleeps_table.h"
#include "features/integrations/device_service.h"
#include "features/integrations/oura/oura_stores.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <optional>

namespace tavrolo::oura_integration {

using Json = nlohmann::ordered_json;

/// A series as the sample store's text: a non-empty text as it is; an object's "items" joined
/// by "," (an empty item as "null"); an object without "items" its values in the numeric
/// order of its keys (keys that are no number after those, by their text). None for
/// anything else (a bare list is logged as unexpected) and for an empty result.
[[nodiscard]] std::optional<QString> _convertOuraTimeSeries(const Json *value);
/// The series object's "timestamp" when it parses, else the flat text's date-time.
[[nodiscard]] std::optional<common::DateTime> ouraSleepSeriesStart(const Json *flatText,
                                                                   const Json *series);
/// The series object's "interval" when it is a number, else the flat value's.
[[nodiscard]] std::optional<double> ouraSleepSeriesInterval(const Json *flatValue,
                                                            const Json *series);
/// The value when it is a non-empty text.
[[nodiscard]] std::optional<QString> _nonEmptyString(const Json *value);

/// The oura_sleeps row of a joined sleep record. Throws "Missing Oura sleep id" for a missing
/// or blank id, and for a present id that is not a text.
[[nodiscard]] database::OuraSleep ouraSleepRowFromJson(const Json &record, std::int64_t deviceId);

/// Writes the record's oura_sleeps row (insert-or-update on the id) with the Oura ring as its
/// device. Failures are logged with the record (cut to 2 KB) and reach the caller.
QCoro::Task<void> saveOuraSleepJsonToDb(std::shared_ptr<database::TavroloDatabase> database,
                                        Json record,
                                        integrations::DeviceService devices);

/// Stores one joined sleep record: its row, then its series in the sample store (a series
/// failure is only logged), then drops the cached sleep averages. A row failure is logged and
/// reaches the caller, with nothing written.
QCoro::Task<void>
saveOuraSleepJson(OuraStores stores, Json record, integrations::DeviceService devices);

} // namespace tavrolo::oura_integration
