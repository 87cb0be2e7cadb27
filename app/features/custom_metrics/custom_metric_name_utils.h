#pragma once

#include <QString>

namespace tavrolo::custom_metrics {

/// The "custom." prefix of custom metric names: every custom metric is named "custom." and its
/// bare name; the stores keep the bare name.
class CustomMetricNameUtils final
{
public:
    CustomMetricNameUtils() = delete;

    /// The name, trimmed and lower-cased, starts with "custom.".
    [[nodiscard]] static bool isCustomMetric(const QString &name);
    /// The trimmed name with every leading "custom." (in any case) removed, the rest keeping
    /// its case: " Custom.custom. Mood " gives "Mood", "customer" stays "customer".
    [[nodiscard]] static QString withoutPrefix(const QString &name);
    /// "custom." and withoutPrefix(name): the prefix always lower case, never doubled.
    [[nodiscard]] static QString withPrefix(const QString &name);
};

} // namespace tavrolo::custom_metrics
