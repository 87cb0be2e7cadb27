#pragma once

#include "common/date_time.h"
#include "ui_kit/chart_core/chart_annotations.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::training_charts {

class GraphSettingsNotifier;
class SessionDetailsSource;

/// The bands behind a session chart: horizontal value bands and vertical time bands (x in
/// epoch milliseconds). Where an operation gives no band set the chart draws no bands.
using BandSet = chart_core::ChartRangeAnnotations;
using chart_core::ArgbColor;
using chart_core::ChartHorizontalBand;

struct TimeBandInputs
{
    /// The colour scheme's primary colour.
    ArgbColor primary{};
    std::span<const ArgbColor> lapColors{};
    std::optional<common::DateTime> selectionStart{};
    std::optional<common::DateTime> selectionEnd{};
    std::optional<common::DateTime> trimStart{};
    std::optional<common::DateTime> trimEnd{};
};

/// The time selection, the shading outside the trim window and a marker per lap start, in
/// that order; none when there is nothing to draw.
[[nodiscard]] std::optional<BandSet> plotBands(const TimeBandInputs &inputs,
                                               const training::TrainingSession &session);

/// The zone bands of one variable: heart-rate zones and the optimal band on "hr", pace zones
/// (in seconds per kilometre) on "pace", as the settings switch them on.
[[nodiscard]] std::vector<ChartHorizontalBand>
zoneBandsForVariable(const SessionDetailsSource *details,
                     const GraphSettingsNotifier &settings,
                     const QString &variable);

/// The athlete's power zones on "power" at FTP times their percentages, when switched on.
[[nodiscard]] std::vector<ChartHorizontalBand>
powerZoneBands(const SessionDetailsSource *details, const GraphSettingsNotifier &settings);

/// Every zone band one variable's chart draws: those of zoneBandsForVariable, and the power
/// zones on "power".
[[nodiscard]] std::vector<ChartHorizontalBand>
variableZoneBands(const SessionDetailsSource *details,
                  const GraphSettingsNotifier &settings,
                  const QString &variable);

/// The zone bands with the vertical bands of the plot bands; none when both are empty.
[[nodiscard]] std::optional<BandSet>
mergeVerticalAndHorizontal(std::vector<ChartHorizontalBand> zoneBands,
                           const std::optional<BandSet> &plotBands);

/// The bands cut to a chart's window; bands outside it (or with ends that are not finite)
/// are dropped, markers on an edge remain.
[[nodiscard]] std::optional<BandSet> clampToWindow(
    const std::optional<BandSet> &bands, double minX, double maxX, double minY, double maxY);

} // namespace tavrolo::training_charts
