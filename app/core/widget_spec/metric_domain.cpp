/*
 * Cuts the domain out of a dotted metric key by locating its first two dots.
 */
#include "core/widget_spec/metric_domain.h"

namespace tavrolo::widget_spec {

QString getDomainTypeStringFromMetric(QStringView metric)
{
    const qsizetype firstDot = metric.indexOf(u'.');
    if (firstDot < 0)
        return metric.toString();
    const qsizetype secondDot = metric.indexOf(u'.', firstDot + 1);
    if (secondDot < 0)
        return metric.left(firstDot).toString();
    // In "garmin.training.distance" the dots are at 6 and 15, so 8 characters are taken from 7;
    // whatever follows the second dot is ignored.
    return metric.mid(firstDot + 1, secondDot - firstDot - 1).toString();
}

} // namespace tavrolo::widget_spec
