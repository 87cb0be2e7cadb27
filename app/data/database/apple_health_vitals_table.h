#pragma once

#include "data/database/apple_health_measurement.h"
#include "data/database/table.h"

namespace tavrolo::database {

struct AppleHealthVitals;

/// A vital sign: heart-rate variability, respiratory rate, blood oxygen and the like.
using AppleHealthVital = AppleHealthMeasurement<AppleHealthVitals>;

/// The `apple_health_vitals` table. This system only reads it: there is no companion.
struct AppleHealthVitals
{
    using Row = AppleHealthVital;
    static constexpr const char *tableName = "apple_health_vitals";
    static constexpr const char *rowClassName = "AppleHealthVital";
    static constexpr const char *companionClassName = nullptr;

    static constexpr auto columns = appleHealthMeasurementColumns<AppleHealthVital>();
    static constexpr Key primaryKey{{"id"}};
};

using AppleHealthVitalsTable = Table<AppleHealthVitals>;

} // namespace tavrolo::database
