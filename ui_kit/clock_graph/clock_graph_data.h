#pragma once

#include "common/date_time.h"
#include "core/widget_spec/argb_color.h"
#include "core/widget_spec/model_read_error.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace tavrolo::clock_graph {

using widget_spec::ArgbColor;
using widget_spec::Json;

/// Series names of the cluster kinds.
inline constexpr QLatin1StringView timePointsVariable{"time_points"};
inline constexpr QLatin1StringView timeRangesVariable{"time_ranges"};

/// A single time of day of a series; only its time of day is drawn.
struct ClockGraphPoint
{
    common::DateTime time{};
    ArgbColor color{};
    QString label{};

    [[nodiscard]] Json toMap() const;
    [[nodiscard]] QString toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const ClockGraphPoint &) const = default;
};

/// A span of the day from `time` to `endTime`.
struct ClockGraphRange
{
    common::DateTime time{};
    common::DateTime endTime{};
    /// Set by whoever builds the range when the span runs over midnight.
    bool wrapsAround = false;
    std::optional<double> intensity{};
    ArgbColor color{};
    QString label{};

    [[nodiscard]] Json toMap() const;
    [[nodiscard]] QString toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const ClockGraphRange &) const = default;
};

/// One half-hour bucket of points or ranges; `time` is the bucket's mean time of day on the
/// date of its first item.
struct ClockGraphCluster
{
    common::DateTime time{};
    common::DateTime minTime{};
    common::DateTime maxTime{};
    /// The bucket's share of all clustered items, in (0, 1].
    double intensity = 0.0;
    int count = 0;
    QString variable{};
    ArgbColor color{};
    QString label{};

    [[nodiscard]] Json toMap() const;
    [[nodiscard]] QString toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const ClockGraphCluster &) const = default;
};

/// One sample of a density curve: a time of day on 1 January 2024 and its density.
struct KDESample
{
    common::DateTime time{};
    double density = 0.0;

    [[nodiscard]] Json toMap() const;
    bool operator==(const KDESample &) const = default;
};

/// The smoothed density of one series over the day, normalised to a peak of 1.0.
struct ClockGraphKDECurve
{
    /// The first sample's time, or now when there are no samples.
    common::DateTime time{};
    QString variable{};
    std::vector<KDESample> samples{};
    double maxDensity = 1.0;
    ArgbColor color{};
    QString label{};

    [[nodiscard]] static ClockGraphKDECurve
    create(QString variable, std::vector<KDESample> samples, ArgbColor color, QString label);

    [[nodiscard]] Json toMap() const;
    [[nodiscard]] QString toJson() const;
    [[nodiscard]] QString toString() const;
    /// Compares the number of samples, not the samples themselves.
    bool operator==(const ClockGraphKDECurve &other) const;
};

/// The average time of day of one series.
struct ClockGraphAverageIndicator
{
    common::DateTime time{};
    QString variable{};
    ArgbColor color{};
    QString label{};

    [[nodiscard]] Json toMap() const;
    [[nodiscard]] QString toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const ClockGraphAverageIndicator &) const = default;
};

/// Anything the clock graph draws; two items are equal only when they are of the same kind.
using ClockGraphItem = std::variant<ClockGraphPoint,
                                    ClockGraphRange,
                                    ClockGraphCluster,
                                    ClockGraphKDECurve,
                                    ClockGraphAverageIndicator>;

[[nodiscard]] const common::DateTime &itemTime(const ClockGraphItem &item);
[[nodiscard]] ArgbColor itemColor(const ClockGraphItem &item);
[[nodiscard]] const QString &itemLabel(const ClockGraphItem &item);
[[nodiscard]] Json itemToMap(const ClockGraphItem &item);

/// The items of one kind, in list order.
template<typename Kind>
[[nodiscard]] std::vector<Kind> itemsOfKind(const std::vector<ClockGraphItem> &items)
{
    std::vector<Kind> found;
    for (const ClockGraphItem &item : items)
        if (const auto *kind = std::get_if<Kind>(&item))
            found.push_back(*kind);
    return found;
}

template<typename Kind>
[[nodiscard]] bool holdsKind(const std::vector<ClockGraphItem> &items)
{
    for (const ClockGraphItem &item : items)
        if (std::holds_alternative<Kind>(item))
            return true;
    return false;
}

std::size_t qHash(const ClockGraphRange &range, std::size_t seed = 0);
std::size_t qHash(const ClockGraphCluster &cluster, std::size_t seed = 0);
std::size_t qHash(const ClockGraphKDECurve &curve, std::size_t seed = 0);
std::size_t qHash(const ClockGraphAverageIndicator &average, std::size_t seed = 0);

} // namespace tavrolo::clock_graph
