/*
 * Holds the editor's layout sizes and preview decisions as plain functions of their arguments,
 * with no state and no widgets. previewContent combines isAwaitingMetric, previewNeedsController
 * and isGraphView into what the preview shows; the rest work out sizes, positions and highlight
 * values.
 */
#include "screens/home/widget_add/widget_editor_rules.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::home_widget_add {

using widget_spec::WidgetView;

namespace {

constexpr int dialogEdge = 32;

} // namespace

LayoutMode layoutModeForWidth(int contentWidth)
{
    // The bounds are exclusive: 1200 is still wide and 800 still narrow.
    if (contentWidth > 1200)
        return LayoutMode::ExtraWide;
    if (contentWidth > 800)
        return LayoutMode::Wide;
    return LayoutMode::Narrow;
}

bool shouldSplitChartMetrics(WidgetView view, int editorWidth)
{
    return view == WidgetView::Chart && editorWidth >= 820;
}

QRect addEditDialogPlacement(QSize area, QMargins systemInsets)
{
    const int usableHeight = area.height() - systemInsets.top() - systemInsets.bottom();
    // The edge wins over the share in areas under 320 px wide or 640 px high: a width of 300 gives
    // min(240, 236) = 236. An area of 1000 x 800 gives 800 x 720 at (100, 40).
    const int width = std::min(static_cast<int>(std::lround(area.width() * 0.8)),
                               std::max(0, area.width() - 2 * dialogEdge));
    const int height = std::min(static_cast<int>(std::lround(usableHeight * 0.9)),
                                std::max(0, usableHeight - 2 * dialogEdge));
    const int left = (area.width() - width) / 2;
    const int top = systemInsets.top() + (usableHeight - height) / 2;
    return {left, top, std::max(0, width), std::max(0, height)};
}

int narrowChatPreviewHeight(int availableHeight)
{
    // 500 gives 231, 400 is raised to 140 and 600 cut to 260.
    return std::clamp(availableHeight - 269, 140, 260);
}

int narrowPreviewHeight(bool phoneSize, int screenHeight)
{
    return phoneSize ? screenHeight / 4 : 420;
}

bool isAwaitingMetric(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    const WidgetView view = spec.view();
    if (view != WidgetView::StatCard && view != WidgetView::Chart
        && view != WidgetView::ProgressBar)
        return false;
    const auto *query = spec.data().as<widget_spec::MetricsQueryData>();
    // Also true for a query without metrics; one named metric makes it false.
    return query && std::ranges::all_of(query->metrics, [](const widget_spec::QueryMetric &m) {
               return m.metric.isEmpty();
           });
}

bool previewNeedsController(WidgetView view)
{
    switch (view) {
    case WidgetView::Note:
    case WidgetView::Markdown:
    case WidgetView::RecentSleep:
    case WidgetView::RecentTraining:
    case WidgetView::TrainingSessionTemplate:
    case WidgetView::Readiness:
    case WidgetView::PerformanceManagement:
        return false;
    // A view added later lands here and shows the spinner until its controller exists.
    default:
        return true;
    }
}

bool isGraphView(WidgetView view)
{
    return view == WidgetView::Chart || view == WidgetView::TrainingSessionSamples;
}

PreviewContent previewContent(const widget_spec::TavroloWidgetSpecV2 &spec,
                              bool hasWidgetController,
                              bool hasGraphButtons)
{
    // Tested first, so a widget without a metric shows that state and not a spinner.
    if (isAwaitingMetric(spec))
        return PreviewContent::AwaitingMetric;
    if (previewNeedsController(spec.view()) && !hasWidgetController)
        return PreviewContent::Spinner;
    if (isGraphView(spec.view()) && !hasGraphButtons)
        return PreviewContent::Spinner;
    return PreviewContent::Tile;
}

PreviewHighlight previewHighlightAt(double t)
{
    // 0.5 gives border 0.15, glow 0.075, blur 5, spread 1 and scale 1.01; 0 equals a default
    // PreviewHighlight.
    t = std::clamp(t, 0.0, 1.0);
    return {.borderOpacity = 0.3 * t,
            .glowOpacity = t > 0.0 ? 0.15 * t : 0.0,
            .blurRadius = 10.0 * t,
            .spread = 2.0 * t,
            .scale = 1.0 + 0.02 * t};
}

QRect scaledAboutCentre(const QRect &rect, double scale)
{
    const int grownWidth = static_cast<int>(std::lround(rect.width() * scale));
    const int grownHeight = static_cast<int>(std::lround(rect.height() * scale));
    const QPoint centre = rect.center();
    QRect grown(0, 0, grownWidth, grownHeight);
    // 400 x 300 at 1.02 becomes 408 x 306, moved 4 px left and 3 px up.
    grown.moveCenter(centre);
    return grown;
}

} // namespace tavrolo::home_widget_add
