#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <QMargins>
#include <QRect>

namespace tavrolo::home_widget_add {

/// How the editor arranges its parts for the width it has.
enum class LayoutMode { Narrow, Wide, ExtraWide };

/// More than 1200 px is extra wide, more than 800 wide, anything else narrow.
[[nodiscard]] LayoutMode layoutModeForWidth(int contentWidth);

/// The graph editor takes its two-column form in an editor column of at least 820 px.
[[nodiscard]] bool shouldSplitChartMetrics(widget_spec::WidgetView view, int editorWidth);

/// The framed dialog in the window's overlay: 80 % of the width, 90 % of the height less the
/// system insets, centred, at least 32 px from every edge.
[[nodiscard]] QRect addEditDialogPlacement(QSize area, QMargins systemInsets = {});

/// The preview box above the narrow AI chat: the height left less 269 px, within 140..260.
[[nodiscard]] int narrowChatPreviewHeight(int availableHeight);

/// The preview box of the plain narrow layout: 420 px, or a quarter of a phone's height.
[[nodiscard]] int narrowPreviewHeight(bool phoneSize, int screenHeight);

/// What the preview shows for a widget definition.
enum class PreviewContent { AwaitingMetric, Spinner, Tile };

/// A single value, graph or progress bar over a metrics query whose metrics all lack a name.
[[nodiscard]] bool isAwaitingMetric(const widget_spec::TavroloWidgetSpecV2 &spec);

/// Every view but notes, Markdown, recent training and sleep, templates, readiness and the
/// performance widget draws from a controller under the preview tag.
[[nodiscard]] bool previewNeedsController(widget_spec::WidgetView view);

/// The graph views, which also keep a graph-buttons controller under the tag.
[[nodiscard]] bool isGraphView(widget_spec::WidgetView view);

[[nodiscard]] PreviewContent previewContent(const widget_spec::TavroloWidgetSpecV2 &spec,
                                            bool hasWidgetController,
                                            bool hasGraphButtons);

/// The highlight frame at animation value t (0..1): a primary-coloured border and glow, and a
/// growth of the whole by up to 2 %.
struct PreviewHighlight
{
    double borderOpacity = 0.0;
    double glowOpacity = 0.0;
    double blurRadius = 0.0;
    double spread = 0.0;
    double scale = 1.0;

    bool operator==(const PreviewHighlight &) const = default;
};

[[nodiscard]] PreviewHighlight previewHighlightAt(double t);

/// rect grown about its centre by the highlight's scale.
[[nodiscard]] QRect scaledAboutCentre(const QRect &rect, double scale);

} // namespace tavrolo::home_widget_add
