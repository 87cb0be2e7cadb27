/*
 * Turns a health record's row into JSON text through the general value converter.
 */
#include "features/activity/health_row_json.h"

#include "core/metric_query/value_json.h"

namespace tavrolo::activity {

QString healthRowJson(const metric_query::Row &row)
{
    return QString::fromStdString(metric_query::jsonFromValue(metric_query::Value(row)).dump());
}

} // namespace tavrolo::activity
