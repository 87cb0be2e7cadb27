#pragma once

#include "features/custom_metrics/custom_metric.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tavrolo::custom_metrics {

/// A metric that a store refuses to write: a name that is not a bare name of letters, digits,
/// "-" and "_", or one that another metric already has.
class InvalidCustomMetricArgument final : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

/// The stored custom metrics. Names are "custom." and the bare name in memory; the stores keep
/// the bare name. Every operation may fail with the error of the store.
class AbstractCustomMetricRepository
{
public:
    using MetricsListener = std::function<void(std::vector<CustomMetric>)>;
    using ErrorListener = std::function<void(QString)>;

    virtual ~AbstractCustomMetricRepository() = default;

    [[nodiscard]] virtual QCoro::Task<std::vector<CustomMetric>> getCustomMetrics() = 0;
    /// The list after each change: `onMetrics` gets every new list until the returned handle
    /// is dropped; `onError` ends the stream with a failure of the store.
    [[nodiscard]] virtual std::shared_ptr<void> customMetricsStream(MetricsListener onMetrics,
                                                                    ErrorListener onError) = 0;
    [[nodiscard]] virtual QCoro::Task<void> saveCustomMetric(CustomMetric metric) = 0;
    [[nodiscard]] virtual QCoro::Task<void> updateCustomMetric(CustomMetric oldMetric,
                                                               CustomMetric newMetric) = 0;
    [[nodiscard]] virtual QCoro::Task<void> deleteCustomMetric(CustomMetric metric) = 0;

    /// Releases what the store holds (its stream); a store that holds nothing does nothing.
    virtual void dispose() {}
};

} // namespace tavrolo::custom_metrics
