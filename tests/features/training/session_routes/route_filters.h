#pragma once

#include "core/widget_spec/tavrolo_filter.h"

#include <utility>
#include <vector>

namespace tavrolo::session_routes::testing {

/// A condition on `metric` holding `values`; equality unless another comparison is named.
inline widget_spec::TavroloFilter filterOn(const char *metric,
                                           std::vector<widget_spec::Json> values,
                                           widget_spec::QuerableItemFilterComparison comparison =
                                               widget_spec::QuerableItemFilterComparison::Equal)
{
    return {.metric = QString::fromLatin1(metric),
            .comparison = comparison,
            .values = std::move(values)};
}

} // namespace tavrolo::session_routes::testing
