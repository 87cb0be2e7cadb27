/*
 * Builds the chat form of a widget on a copy, so the caller's spec keeps its own header and
 * legend.
 */
#include "features/agent/widget_chat_display.h"

namespace tavrolo::agent {

widget_spec::TavroloWidgetSpecV2
prepareAgentWidgetSpecForChatDisplay(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    auto shown =
        spec.copyWithLayout([](widget_spec::WidgetLayout &layout) { layout.hideHeader = true; });
    // Presentations other than a chart keep theirs as it is.
    if (const auto *chart = spec.presentation().as<widget_spec::ChartPresentation>()) {
        shown = shown.copyWith(
            {.presentation = chart->copyWith([](auto &changed) { changed.showLegend = false; })});
    }
    return shown;
}

} // namespace tavrolo::agent
