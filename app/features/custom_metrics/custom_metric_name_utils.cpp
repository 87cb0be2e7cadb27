#include "features/custom_metrics/custom_metric_name_utils.h"

#include "core/metric_query_engine/query_variables.h"

namespace tavrolo::custom_metrics {

namespace {
const QString prefix = QStringLiteral("custom.");
} // namespace

bool CustomMetricNameUtils::isCustomMetric(const QString &name)
{
    // The engine's test is the one rule: a name it treats as custom is custom here too.
    return metric_query_engine::isCustomMetric(name);
}

QString CustomMetricNameUtils::withoutPrefix(const QString &name)
{
    QString rest = name.trimmed();
    while (rest.toLower().startsWith(prefix))
        rest = rest.mid(prefix.size()).trimmed();
    return rest;
}

QString CustomMetricNameUtils::withPrefix(const QString &name)
{
    return prefix + withoutPrefix(name);
}

} // namespace tavrolo::custom_metrics
