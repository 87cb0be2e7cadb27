#pragma once

#include "common/date_time.h"

#include <QString>

#include <optional>

namespace tavrolo::split_analysis {

/// Whether the second half of a session took less time (negative), more (positive) or about
/// the same (within 1 %).
enum class SplitType { Negative, Positive, Even };

/// "SplitType." followed by the case name.
[[nodiscard]] QString toString(SplitType type);
/// The case name alone, as session rows carry it.
[[nodiscard]] QString splitTypeName(SplitType type);

/// How the two halves of a session's samples (by count) compare in time.
struct SplitAnalysis
{
    QString sessionId;
    /// From the first to the last sample of the half, to the millisecond.
    common::Microseconds firstHalfDuration{};
    common::Microseconds secondHalfDuration{};
    /// Mean of the half's speed samples, in the stored speed unit.
    std::optional<double> firstHalfAvgSpeed;
    std::optional<double> secondHalfAvgSpeed;
    SplitType splitType = SplitType::Even;
    /// (second − first) / first × 100.
    double differencePercent = 0.0;

    /// "+3.5%", "-1.2%"; zero has a plus sign.
    [[nodiscard]] QString formattedDifference() const;
    [[nodiscard]] QString toString() const;

    bool operator==(const SplitAnalysis &) const = default;
};

/// The durations and mean speeds of the two halves, as the sample store measures them.
struct SplitHalves
{
    std::optional<double> firstSeconds;
    std::optional<double> secondSeconds;
    std::optional<double> firstAvgSpeed;
    std::optional<double> secondAvgSpeed;
};

/// None when either half took no time (a missing duration counts 0).
[[nodiscard]] std::optional<SplitAnalysis> splitAnalysisFromHalves(const QString &sessionId,
                                                                   const SplitHalves &halves);

} // namespace tavrolo::split_analysis
