#pragma once

#include "core/metric_query_engine/metric_domain_source.h"
#include "features/sleep/sleep_services.h"
#include "features/wellness/readiness.h"

#include <qcoro/qcorotask.h>

#include <map>
#include <vector>

namespace tavrolo::wellness {

/// The bundles of the range's local calendar days, from one long-sleep query reaching 30 days
/// back and one training-load computation (without a sample store, or when it fails, no TSB).
/// A failing sleep query fails the call.
QCoro::Task<std::map<common::DateTime, ReadinessInputBundle>>
fetchReadinessRange(sleep::SleepServices services, metric_query::DateRange range);

/// One score per local calendar day from the range start's date up to, not including, the
/// range end's date.
QCoro::Task<std::vector<ReadinessScore>> calculateReadinessRange(sleep::SleepServices services,
                                                                 metric_query::DateRange range);

/// The score of the date's calendar day.
QCoro::Task<ReadinessScore> calculateReadiness(sleep::SleepServices services,
                                               common::DateTime date);

/// The readiness the metric query engine turns into "wellness" rows.
class WellnessReadinessSource final : public metric_query_engine::ReadinessSource
{
public:
    explicit WellnessReadinessSource(sleep::SleepServices services);

    QCoro::Task<std::vector<metric_query_engine::ReadinessRowValues>>
    calculateReadinessRange(metric_query::DateRange range) override;

private:
    sleep::SleepServices m_services;
};

/// The engine's cut of a score: the date, score, four factors and confidence.
[[nodiscard]] metric_query_engine::ReadinessRowValues rowValuesOf(const ReadinessScore &score);

} // namespace tavrolo::wellness
