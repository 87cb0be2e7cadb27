/*
 * Assigns filters twice to a controller and watches both the stored list and the change signal, to
 * show that an assignment replaces the list in one step.
 */
#include "common_components/state_mixins/filter/filterable_controller_mixin.h"

#include <gtest/gtest.h>

namespace tavrolo::state_mixins {
namespace {

using widget_spec::QuerableItemFilterComparison;
using widget_spec::TavroloFilter;

TEST(FilterableControllerMixin, StartsEmptyAndAssigningReplacesWholeWithOneNotification)
{
    FilterableControllerMixin controller;
    EXPECT_TRUE(controller.filters.value().empty());
    int notifications = 0;
    QObject::connect(
        &controller.filters, &runtime::RxNotifier::changed, [&notifications] { ++notifications; });
    const TavroloFilter first{.metric = QStringLiteral("training.type"),
                              .comparison = QuerableItemFilterComparison::Equal,
                              .values = {"running"}};
    const TavroloFilter second{.metric = QStringLiteral("integration"),
                               .comparison = QuerableItemFilterComparison::Equal,
                               .values = {"garmin"}};
    // Two filters arrive in one call and count as one change, so listeners do not see a
    // half-filled list.
    controller.assignFilters({first, second});
    EXPECT_EQ(notifications, 1);
    controller.assignFilters({second});
    EXPECT_EQ(notifications, 2);
    // One filter is left, not three: the second assignment dropped the earlier list instead of
    // adding to it. The size is asserted first because front() needs a list that is not empty.
    ASSERT_EQ(controller.filters.value().size(), 1u);
    EXPECT_EQ(controller.filters.value().front().metric, QStringLiteral("integration"));
}

} // namespace
} // namespace tavrolo::state_mixins
