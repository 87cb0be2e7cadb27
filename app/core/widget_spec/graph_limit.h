#pragma once

#include "core/widget_spec/argb_color.h"
#include "core/widget_spec/graph_enums.h"
#include "core/widget_spec/model_read_error.h"

#include <QString>

#include <cstddef>
#include <optional>

namespace tavrolo::widget_spec {

/// A threshold line drawn across a series.
struct GraphLimit
{
    QString id{};
    double value = 0.0;
    ArgbColor color{};
    LimitType type = LimitType::MoreThan;

    /// Fails when "value" is not a number, "color" not an integer or "id" not a text.
    [[nodiscard]] static ReadResult<GraphLimit> fromMap(const Json &map);
    [[nodiscard]] Json toMap() const;
    [[nodiscard]] QString toJson() const;

    /// The id stays; the given fields are replaced.
    [[nodiscard]] GraphLimit copyWith(std::optional<double> newValue,
                                      std::optional<ArgbColor> newColor = std::nullopt,
                                      std::optional<LimitType> newType = std::nullopt) const;

    [[nodiscard]] QString toString() const;

    bool operator==(const GraphLimit &) const = default;
};

std::size_t qHash(const GraphLimit &limit, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
