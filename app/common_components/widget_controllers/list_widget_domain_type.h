#pragma once

#include "core/metric_query/tavrolo_querable_metric.h"
#include "core/widget_spec/tavrolo_widget_spec_v2.h"

namespace tavrolo::widget_controllers {

/// The domain of a list or table widget: sleep when its query's dataset (or its entity
/// selection's source) is "sleep" in any case, training for everything else.
[[nodiscard]] metric_query::DomainType
listWidgetDomainTypeFromSpec(const widget_spec::TavroloWidgetSpecV2 &widget);

} // namespace tavrolo::widget_controllers
