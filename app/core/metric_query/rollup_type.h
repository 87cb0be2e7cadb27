#pragma once

#include <QString>

#include <optional>

namespace tavrolo::metric_query {

/// The aggregate applied per time bucket, in its stored order.
enum class RollupType { Avg, Min, Max, Count, Sum };

/// The size of a time bucket, in its stored order.
enum class RollupTimeframe {
    Record,
    Second,
    FiveSecond,
    Min,
    FiveMin,
    Hour,
    Day,
    Week,
    Month,
    Year
};

/// "avg", "min", ...: the case name, also the form in a variable string.
[[nodiscard]] QString rollupTypeName(RollupType type);
[[nodiscard]] std::optional<RollupType> rollupTypeFromName(QStringView name);
/// "RollupType.avg".
[[nodiscard]] QString rollupTypeDiagnosticText(RollupType type);

/// "record", "5second", "5min", ...: the text form, also the form in a variable string.
[[nodiscard]] QString rollupTimeframeText(RollupTimeframe timeframe);
[[nodiscard]] std::optional<RollupTimeframe> rollupTimeframeFromText(QStringView text);
/// "fiveSecond", "fiveMin", ...: the case name, used in cache keys.
[[nodiscard]] QString rollupTimeframeCaseName(RollupTimeframe timeframe);

} // namespace tavrolo::metric_query
