#pragma once

#include "common/date_time.h"
#include "core/metric_query_engine/metric_domain_source.h"
#include "data/database/database_fwd.h"
#include "features/sensing/sensing_model.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace tavrolo::database {
struct OuraSensingEntity;
struct PolarSensingEntity;
struct IntervalsSensingEntity;
} // namespace tavrolo::database

namespace tavrolo::sensing {

/// The measurement time falls back to the date when Oura gives none.
[[nodiscard]] SensingModel sensingFromOura(const database::OuraSensingEntity &row);
/// The start time (the date without one) is the timestamp; SpO2 is the reading as a real.
[[nodiscard]] SensingModel sensingFromPolar(const database::PolarSensingEntity &row);
/// Resting heart rate and HRV truncated to whole numbers.
[[nodiscard]] SensingModel sensingFromIntervals(const database::IntervalsSensingEntity &row);

/// The Oura, Polar and Intervals records whose date lies in the range, each provider newest
/// first. A failing read fails the call.
QCoro::Task<std::vector<SensingModel>>
getSensingForRange(std::shared_ptr<database::TavroloDatabase> database,
                   common::DateTime start,
                   common::DateTime end);

/// The metric query engine's source of the "sensing" domain: every record of the range.
class SensingDomainSource final : public metric_query_engine::MetricDomainSource
{
public:
    explicit SensingDomainSource(std::shared_ptr<database::TavroloDatabase> database);

    QCoro::Task<std::vector<metric_query::FetchedItem>>
    fetch(metric_query_engine::DomainFetchRequest request) override;

private:
    std::shared_ptr<database::TavroloDatabase> m_database;
};

} // namespace tavrolo::sensing
