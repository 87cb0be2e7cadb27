#pragma once

#include "core/widget_spec/tavrolo_filter.h"
#include "data/samplestore/activity/activity_sample_types.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrolo::metric_query_engine {

using Filters = std::optional<std::vector<widget_spec::TavroloFilter>>;

/// "custom" when the text contains it, "wellness" for "wellness.", else the text before the
/// first dot (the whole text without one).
[[nodiscard]] QString domainOfVariable(const QString &variable);

/// Whether the variable names a custom metric (trimmed, lower-cased, starts with "custom.").
[[nodiscard]] bool isCustomMetric(const QString &variable);

/// The text values of every equal filter on "integration", in first-seen order.
[[nodiscard]] QStringList extractIntegrationsFromFilters(const Filters &filters);

/// The first text value of the first equal filter on "type" or "training.type".
[[nodiscard]] std::optional<QString> extractSportTypeFromFilters(const Filters &filters);

/// The daily-activity sample columns the variables need, in order of first addition.
[[nodiscard]] std::vector<samplestore::ActivitySampleColumn>
requiredSampleColumnsForActivityQuery(const QStringList &metrics);

} // namespace tavrolo::metric_query_engine
