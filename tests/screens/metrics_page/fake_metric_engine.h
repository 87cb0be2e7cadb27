/*
 * Stands in for the metric engine behind the controller and answers with predictable rows. The
 * function from query() records the parameters and starts answer(), which throws, waits at a gate
 * or returns rows() depending on the public fields at that moment. A test sets those fields before
 * it triggers a fetch, and after release() it must run the event loop for the waiting answers to
 * arrive.
 */
#pragma once

#include "core/metric_query/metric_query_parameters.h"
#include "core/metric_query/metric_value.h"
#include "screens/metrics_page/metrics_page_controller.h"
#include "ui_kit/chart_core/row_json.h"

#include <QDate>
#include <QFuture>
#include <QMap>
#include <QPromise>
#include <qcoro/qcorofuture.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace tavrolo::metrics_page::testing {

/// Answers metric queries from daily rows it makes up: every queried metric has the value
/// `base + day` on each day of the range. Records every call; a metric can fail or hold its
/// answer until released.
class FakeMetricEngine
{
public:
    // Filled before the answer starts, so failing and held queries are recorded too.
    std::vector<metric_query::MetricQueryParameters> calls;
    // One match is enough to fail the whole query, including its other metrics.
    QStringList failingMetrics;
    /// Queries naming this metric wait until release() is called.
    QString heldMetric;
    double base = 10;

    // The returned function points back to this engine, which must outlive the controller that
    // calls it.
    MetricsPageController::MetricQuery query()
    {
        return [this](metric_query::MetricQueryParameters parameters) {
            calls.push_back(parameters);
            return answer(this, std::move(parameters));
        };
    }

    // Opens the gates that exist now. heldMetric stays set, so a later query naming it waits again
    // until the next release.
    void release()
    {
        for (auto &gate : m_gates) {
            gate->start();
            gate->finish();
        }
        m_gates.clear();
    }

    // Both ends of the range count: 1 to 10 March gives 10 rows. A longer range is cut at maxDays,
    // and one whose end lies before its start gives none.
    static metric_query::Rows
    rows(const metric_query::MetricQueryParameters &parameters, double base, int maxDays = 40)
    {
        metric_query::Rows rows;
        const QDate first = parameters.range.start.date();
        const QDate last = parameters.range.end.date();
        int day = 0;
        for (QDate date = first; date <= last && day < maxDays; date = date.addDays(1), ++day) {
            widget_spec::Json json = {{"date", date.toString(Qt::ISODate).toStdString()}};
            // Metrics of one row share the same value: with base 10 the first day holds 10 and the
            // second 11.
            for (const QString &metric : parameters.metrics)
                json[metric.toStdString()] = base + day;
            rows.push_back(chart_core::rowFromJson(json));
        }
        return rows;
    }

private:
    static QCoro::Task<metric_query::Rows> answer(FakeMetricEngine *engine,
                                                  metric_query::MetricQueryParameters parameters)
    {
        for (const QString &metric : parameters.metrics) {
            if (engine->failingMetrics.contains(metric))
                throw std::runtime_error("engine down for " + metric.toStdString());
        }
        // Copied before the wait, so changing base while a query is held doesn't alter its answer.
        const double base = engine->base;
        if (!engine->heldMetric.isEmpty() && parameters.metrics.contains(engine->heldMetric)) {
            auto gate = std::make_shared<QPromise<void>>();
            engine->m_gates.push_back(gate);
            const QFuture<void> released = gate->future();
            co_await released;
        }
        co_return rows(parameters, base);
    }

    std::vector<std::shared_ptr<QPromise<void>>> m_gates;
};

} // namespace tavrolo::metrics_page::testing
