/*
 * Checks how a dotted metric key becomes the text shown in the pickers. The last part of the key
 * gives the name and the parts before it give the source, and the display text joins the two with
 * the name first. Fixed examples cover the special cases, then a sweep over the catalogue checks
 * the general rule.
 */
#include "screens/common_components/metric_picker/metric_display_name.h"

#include "core/metric_query/queryable_metric_catalogue.h"

#include <gtest/gtest.h>

namespace tavrolo::metric_picker {
namespace {

TEST(MetricDisplayNameTest, NamesTheMetricAndItsSource)
{
    struct Case
    {
        const char *variable;
        const char *name;
        const char *source;
    };

    // For garmin.training.distance the name is Distance and the two leading parts become the
    // source. A custom metric keeps its name untouched, underscore included, and a key without a
    // dot has an empty source.
    const Case cases[] = {
        {"training.distance", "Distance", "Training"},
        {"training.start_time", "Start time", "Training"},
        {"activity.active_time", "Active time", "Activity"},
        {"sleep.hrv_average", "HRV average", "Sleep"},
        {"training.tavrolo_hr_pace_factor", "HR pace factor", "Training"},
        {"garmin.training.distance", "Distance", "Garmin Connect · Training"},
        {"apple_health.sleep.hr_average", "HR average", "Apple health · Sleep"},
        {"custom.my_load", "my_load", "Custom"},
        {"tags", "Tags", ""},
    };
    for (const Case &c : cases) {
        const MetricDisplayName shown = metricDisplayName(QString::fromLatin1(c.variable));
        EXPECT_EQ(shown.name, QString::fromUtf8(c.name)) << c.variable;
        EXPECT_EQ(shown.source, QString::fromUtf8(c.source)) << c.variable;
    }
    EXPECT_EQ(metricDisplayText(QStringLiteral("training.distance")),
              QStringLiteral("Distance · Training"));
    // With an empty source the separator is left out too.
    EXPECT_EQ(metricDisplayText(QStringLiteral("tags")), QStringLiteral("Tags"));
}

// No entry of the catalogue reaches the pickers as its key.
TEST(MetricDisplayNameTest, NoCatalogueEntryIsShownAsItsKey)
{
    for (const QString &variable : metric_query::kAllQueryableVariables()) {
        const QString shown = metricDisplayText(variable);
        EXPECT_NE(shown, variable);
        // A dot or underscore left in the text would mean that part of the raw key came through.
        EXPECT_FALSE(shown.contains(u'.')) << variable.toStdString();
        EXPECT_FALSE(shown.contains(u'_')) << variable.toStdString();
    }
}

} // namespace
} // namespace tavrolo::metric_picker
