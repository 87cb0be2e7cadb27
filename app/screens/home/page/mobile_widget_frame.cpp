/*
 * Turns a widget's stored small-screen height into one of three presets, and the preset, the view
 * and the list width into the height range of its phone card. The preset serves as the index into
 * the ratio and height tables, so the enumerator order Compact, Normal, Tall must match the order
 * of the entries in each table.
 */
#include "screens/home/page/mobile_widget_frame.h"

#include "core/widget_spec/chart_presentation.h"
#include "l10n/l10n.h"

#include <array>

namespace tavrolo::home {

namespace {

using widget_spec::WidgetView;

/// Width over height per preset (compact, normal, tall).
using Ratios = std::array<double, 3>;
/// Pixel heights per preset.
using Heights = std::array<double, 3>;

// The width is divided by the ratio, so a smaller ratio gives a taller card: a list 400 wide
// yields 320, 400 and 520.
constexpr Ratios chartWithLegend{1.25, 1.0, 10.0 / 13.0};
// At a width of 400 these give 220, 300 and 480.
constexpr Ratios wideRatios{20.0 / 11.0, 4.0 / 3.0, 5.0 / 6.0};
constexpr Heights mapHeights{220, 300, 380};
constexpr Heights calendarHeights{260, 320, 420};
constexpr Heights tableHeights{220, 280, 380};
constexpr Heights performanceHeights{200, 280, 380};

// A widget whose presentation is not a chart's counts as having no legend.
bool showsLegend(const widget_spec::TavroloWidgetSpecV2 &widget)
{
    const auto *chart = widget.presentation().as<widget_spec::ChartPresentation>();
    return chart && chart->showLegend;
}

} // namespace

MobileResizePreset mobilePresetFromHeight(std::optional<int> smallScreenHeight)
{
    if (!smallScreenHeight)
        return MobileResizePreset::Normal;
    if (*smallScreenHeight <= 2)
        return MobileResizePreset::Compact;
    return *smallScreenHeight >= 5 ? MobileResizePreset::Tall : MobileResizePreset::Normal;
}

// Each result maps back to its own preset in mobilePresetFromHeight(). The reverse does not hold:
// a stored 3 reads as Normal, which stores 4.
int smallScreenHeightOf(MobileResizePreset preset)
{
    switch (preset) {
    case MobileResizePreset::Compact:
        return 2;
    case MobileResizePreset::Normal:
        return 4;
    case MobileResizePreset::Tall:
        return 6;
    }
    return 4;
}

QString mobilePresetLabel(MobileResizePreset preset)
{
    switch (preset) {
    case MobileResizePreset::Compact:
        return l10n::L10n::pick(u"Compact", u"Kompakti");
    case MobileResizePreset::Normal:
        return l10n::L10n::pick(u"Normal", u"Normaali");
    case MobileResizePreset::Tall:
        return l10n::L10n::pick(u"Tall", u"Korkea");
    }
    return {};
}

// Must name the same views that mobileFrameHeight() sizes by preset; a view listed here but left
// to its default range would show a height control that changes nothing.
bool supportsMobileResize(WidgetView view)
{
    switch (view) {
    case WidgetView::Chart:
    case WidgetView::TrainingSessionSamples:
    case WidgetView::ClockGraph:
    case WidgetView::SessionMap:
    case WidgetView::BasicCalendar:
    case WidgetView::ProgressCalendar:
    case WidgetView::Table:
    case WidgetView::PerformanceManagement:
        return true;
    default:
        return false;
    }
}

MobileFrameHeight mobileFrameHeight(const widget_spec::TavroloWidgetSpecV2 &widget, double width)
{
    const auto preset =
        static_cast<std::size_t>(mobilePresetFromHeight(widget.layout().smallScreenHeight));
    const auto fixed = [](double height) { return MobileFrameHeight{height, height}; };
    switch (widget.view()) {
    case WidgetView::Chart:
        return fixed(width / (showsLegend(widget) ? chartWithLegend : wideRatios)[preset]);
    case WidgetView::TrainingSessionSamples:
    case WidgetView::ClockGraph:
        return fixed(width / wideRatios[preset]);
    case WidgetView::SessionMap:
        return fixed(mapHeights[preset]);
    case WidgetView::BasicCalendar:
    case WidgetView::ProgressCalendar:
        return fixed(calendarHeights[preset]);
    case WidgetView::Table:
        return fixed(tableHeights[preset]);
    case WidgetView::PerformanceManagement:
        return fixed(performanceHeights[preset]);
    case WidgetView::Note:
    case WidgetView::Markdown:
    case WidgetView::TrainingSessionTemplate:
        // No preset applies here, so the card can take any height between the two ends.
        return {160, 360};
    default:
        return {96, 180};
    }
}

} // namespace tavrolo::home
