#pragma once

#include "core/widget_spec/argb_color.h"
#include "core/widget_spec/model_read_error.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <optional>
#include <vector>

namespace tavrolo::user_themes {

using widget_spec::ArgbColor;
using widget_spec::Json;
using widget_spec::ModelReadError;

/// The colour a theme gives to a metric key or to every key that ends with it.
struct MetricColor
{
    QString metricKey;
    ArgbColor color;

    bool operator==(const MetricColor &) const = default;
};

/// A user colour theme: a colour per metric key and the pattern dates are shown in.
struct TavroloTheme
{
    static constexpr const char *defaultDateFormat = "yyyy-MM-dd";

    QString id{};
    QString name{};
    /// In insertion order, each key once.
    std::vector<MetricColor> metricColors{};
    bool isActive = false;
    /// Kept and written back unchanged.
    std::optional<QString> premadeThemeType{};
    QString dateFormat = QString::fromLatin1(defaultDateFormat);

    /// A missing or null key reads as its default; a value of the wrong kind (a colour that is
    /// no integer, a flag that is no boolean, …) fails.
    [[nodiscard]] static widget_spec::ReadResult<TavroloTheme> fromMap(const Json &map);
    /// The six keys in order; "premadeThemeType" is null when absent.
    [[nodiscard]] Json toMap() const;
    [[nodiscard]] QString toJson() const;

    /// The same theme with the given fields replaced.
    [[nodiscard]] TavroloTheme copyWith(std::optional<bool> newIsActive,
                                        std::optional<QString> newDateFormat = std::nullopt) const;

    /// The colour of the exact key; else of the first entry, in insertion order, whose key the
    /// metric key ends with ("hr_max" colours "training.hr_max"); else none.
    [[nodiscard]] std::optional<ArgbColor> getColorForMetric(QStringView metricKey) const;

    [[nodiscard]] QString toString() const;

    /// Colour maps compare as maps: the same keys with the same colours in any order.
    bool operator==(const TavroloTheme &other) const;
};

/// Independent of the order of the colour entries, like equality.
std::size_t qHash(const TavroloTheme &theme, std::size_t seed = 0);

} // namespace tavrolo::user_themes
