#pragma once

#include "common/date_time.h"
#include "data/samplestore/period/continuous_hr_data.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::polar_export {

using HrDataParse = std::function<std::vector<samplestore::ContinuousHrData>(const QString &)>;

/// The parse of one 24/7 heart-rate file, bound to the date range for a worker. Throws
/// JsonShapeError or nlohmann's parse error when the text is no JSON object or a "date" is no
/// date.
[[nodiscard]] HrDataParse parseHrDataFromJsonString(std::optional<common::DateTime> start,
                                                    std::optional<common::DateTime> end);

/// One ContinuousHrData ("polar") per day of "deviceDays" inside the range (as instants) that
/// keeps a sample: heart rates of at least 1 at seconds of at least 0 from the local midnight.
/// A real heart rate or second rounds; a value that is no number drops its sample, and the
/// dropped samples are counted in one warning.
[[nodiscard]] std::vector<samplestore::ContinuousHrData>
parseHrData(const nlohmann::ordered_json &decoded,
            const std::optional<common::DateTime> &start,
            const std::optional<common::DateTime> &end);

} // namespace tavrolo::polar_export
