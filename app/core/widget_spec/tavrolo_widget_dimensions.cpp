#include "core/widget_spec/tavrolo_widget_dimensions.h"

#include <array>

namespace tavrolo::widget_spec {

namespace {

// Indexed by WidgetView.
constexpr std::array<TavroloWidgetDimensions, enumCount<WidgetView>> dimensions = {{
    {8, 4, 4, 4}, // chart
    {1, 1, 1, 1}, // statCard
    {6, 2, 1, 1}, // progressBar
    {6, 8, 6, 8}, // progressCalendar
    {4, 4, 2, 2}, // table
    {6, 8, 6, 8}, // basicCalendar
    {6, 6, 4, 4}, // clockGraph
    {6, 4, 2, 2}, // sessionMap
    {8, 4, 4, 4}, // trainingSessionSamples
    {4, 4, 2, 2}, // trainingSessionTemplate
    {2, 3, 2, 2}, // recentTraining
    {2, 3, 2, 2}, // recentSleep
    {2, 2, 1, 1}, // note
    {4, 2, 2, 2}, // markdown
    {4, 4, 2, 2}, // performanceManagement
    {3, 3, 2, 2}, // readiness
}};

} // namespace

TavroloWidgetDimensions defaultWidgetDimensions(WidgetView view)
{
    return dimensions[static_cast<std::size_t>(view)];
}

} // namespace tavrolo::widget_spec
