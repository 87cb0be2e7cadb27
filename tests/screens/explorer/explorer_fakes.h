#pragma once

#include "core/metric_query/metric_query_parameters.h"
#include "core/metric_query/metric_value.h"
#include "runtime/rx.h"
#include "screens/explorer/training/explorer_session_query_service.h"

#include <QCoreApplication>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

namespace tavrolo::explorer::testing {

/// A metric query that records its parameters and answers with the rows of `answer`; while
/// held it waits until released, so a test can act during a load.
class FakeMetricQuery
{
public:
    std::vector<metric_query::MetricQueryParameters> calls;
    std::function<metric_query::Rows(const metric_query::MetricQueryParameters &)> answer =
        [](const metric_query::MetricQueryParameters &) { return metric_query::Rows{}; };

    void hold() { m_gate = std::make_shared<runtime::Rx<bool>>(false); }

    void release()
    {
        if (auto gate = std::exchange(m_gate, nullptr))
            gate->set(true);
    }

    ExplorerMetricQuery function()
    {
        return [this](metric_query::MetricQueryParameters parameters) {
            calls.push_back(parameters);
            return run(std::move(parameters), m_gate);
        };
    }

private:
    QCoro::Task<metric_query::Rows> run(metric_query::MetricQueryParameters parameters,
                                        std::shared_ptr<runtime::Rx<bool>> gate)
    {
        if (gate && !gate->value())
            co_await qCoro(gate.get(), &runtime::RxNotifier::changed);
        co_return answer(parameters);
    }

    std::shared_ptr<runtime::Rx<bool>> m_gate;
};

/// Lets queued work (finished awaits, fire-and-forget tasks) run.
inline void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace tavrolo::explorer::testing
