/*
 * Checks which dot-separated part of a metric name is taken as its domain.
 */
#include "core/widget_spec/metric_domain.h"

#include <gtest/gtest.h>

namespace tavrolo::widget_spec {
namespace {

TEST(MetricDomainTest, TheDomainIsTheFirstOfTwoPartsAndTheSecondOfMore)
{
    // Empty parts count: "a..b" has three parts with an empty second one, and ".x" has two with an
    // empty first.
    const std::pair<const char16_t *, const char *> cases[] = {
        {u"training.hr_average", "training"},
        {u"garmin.training.distance", "training"},
        {u"garmin.sleep.score", "sleep"},
        {u"garmin.training.distance.sum", "training"},
        {u"steps", "steps"},
        {u"", ""},
        {u".x", ""},
        {u"a..b", ""},
    };
    for (const auto &[metric, domain] : cases) {
        SCOPED_TRACE(domain);
        EXPECT_EQ(getDomainTypeStringFromMetric(metric), QString::fromLatin1(domain));
    }
}

} // namespace
} // namespace tavrolo::widget_spec
