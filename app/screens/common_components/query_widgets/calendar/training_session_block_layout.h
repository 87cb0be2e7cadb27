#pragma once

#include "common/date_time.h"

#include <QColor>
#include <QString>

#include <optional>

// The texts, colour and form of a completed session's block in a calendar slot.
namespace tavrolo::query_widgets {

/// Below this content height the block shows its one-line form.
inline constexpr double trainingBlockFullHeight = 42.0;

/// By heart-rate band when the heart rate is above 0, else by sport.
[[nodiscard]] QColor trainingBlockIntensityColor(std::optional<int> heartRate,
                                                 const QString &sportType);

/// "45m", "59s", "0s", "1h", "1h 5m".
[[nodiscard]] QString trainingBlockDurationText(common::Microseconds duration);

/// " • 12.3km • 150bpm" from the parts above 0, else empty.
[[nodiscard]] QString trainingBlockMetricsText(std::optional<double> metricValue,
                                               const QString &metricUnit,
                                               std::optional<int> heartRate);

/// Compact when the content's height is known and below the full form's.
[[nodiscard]] bool trainingBlockIsCompact(std::optional<double> contentHeight);

struct TrainingBlockInputs
{
    QString sportType;
    common::DateTime startTime;
    common::Microseconds duration{0};
    std::optional<int> heartRate{};
    std::optional<double> metricValue{};
    QString metricUnit{};
};

struct TrainingBlockTexts
{
    /// Full form: the sport as stored.
    QString title;
    /// Full form: "07:30 · 45m • 12.3km".
    QString details;
    /// Full form: "150 bpm", empty without a heart rate.
    QString heartRate;
    /// Compact form: "Run · 07:30 · 45m • 150bpm".
    QString compact;
};

[[nodiscard]] TrainingBlockTexts trainingBlockTexts(const TrainingBlockInputs &inputs);

} // namespace tavrolo::query_widgets
