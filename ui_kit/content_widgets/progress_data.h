#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>

namespace tavrolo::content_widgets {

/// One value against its target, as the progress views receive it.
struct ProgressBarData
{
    double currentValue = 0.0;
    double targetValue = 0.0;
    QString label;
    std::optional<QString> title{};
    std::optional<QString> unit{};

    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toJson() const;
    [[nodiscard]] QString toString() const;

    /// The unit plays no part.
    bool operator==(const ProgressBarData &other) const
    {
        return currentValue == other.currentValue && targetValue == other.targetValue
               && label == other.label && title == other.title;
    }
};

std::size_t qHash(const ProgressBarData &data, std::size_t seed = 0);

/// The style of a progress widget.
enum class ProgressWidgetType { Linear, Circular };

/// The gauge's two layouts.
enum class GaugeLayoutMode { Compact, Expanded };

/// "ProgressWidgetType.linear", "ProgressWidgetType.circular".
[[nodiscard]] QString toString(ProgressWidgetType type);
/// "GaugeLayoutMode.compact", "GaugeLayoutMode.expanded".
[[nodiscard]] QString toString(GaugeLayoutMode mode);

} // namespace tavrolo::content_widgets
