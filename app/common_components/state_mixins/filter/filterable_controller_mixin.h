#pragma once

#include "core/widget_spec/tavrolo_filter.h"
#include "runtime/rx.h"

#include <vector>

namespace tavrolo::state_mixins {

/// The row filters a query-driven widget controller passes to its metric query. Starts empty;
/// the controller replaces the whole list when a widget's saved configuration is applied.
class FilterableControllerMixin
{
public:
    runtime::Rx<std::vector<widget_spec::TavroloFilter>> filters;

    /// Replaces the content whole and notifies the observers once.
    void assignFilters(std::vector<widget_spec::TavroloFilter> replacement)
    {
        filters.update([&replacement](auto &list) { list = std::move(replacement); });
    }
};

} // namespace tavrolo::state_mixins
