#pragma once

#include "core/widget_spec/performance_management_presentation.h"
#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <QString>

#include <array>
#include <functional>

namespace tavrolo::home {

/// The widget's presentation when it is a performance-management one, else the default one.
[[nodiscard]] widget_spec::PerformanceManagementPresentation
performancePresentationOf(const widget_spec::TavroloWidgetSpecV2 &spec);

/// The sports the editor offers; the empty one lets the widget choose.
inline constexpr std::array<const char16_t *, 5> performanceEditorSports{
    u"", u"cycling", u"running", u"rowing", u"other"};

/// "Auto", "Cycling", "Running", "Rowing", "Other"; another text as it is.
[[nodiscard]] QString performanceSportLabel(const QString &sport);

/// The performance widget editor without its widgets: the presentation being edited, taken from
/// the widget definition once; each choice reports the definition with the new presentation.
class PerformanceWidgetEditorState final
{
public:
    using SpecChanged = std::function<void(const widget_spec::TavroloWidgetSpecV2 &)>;

    PerformanceWidgetEditorState(widget_spec::TavroloWidgetSpecV2 spec, SpecChanged onChanged);

    [[nodiscard]] const widget_spec::PerformanceManagementPresentation &presentation() const
    {
        return m_presentation;
    }

    /// View, sport and unit show in the power mode only.
    [[nodiscard]] bool showsPowerControls() const;
    /// The stored sport when it is offered, else the empty one ("Auto").
    [[nodiscard]] QString shownSport() const;

    void chooseMode(widget_spec::PerformanceWidgetMode mode);
    void chooseShowRankings(bool showRankings);
    void chooseSport(const QString &sport);
    void chooseWattsPerKg(bool useWattsPerKg);

private:
    void update(widget_spec::PerformanceManagementPresentation presentation);

    widget_spec::TavroloWidgetSpecV2 m_spec;
    SpecChanged m_onChanged;
    widget_spec::PerformanceManagementPresentation m_presentation;
};

} // namespace tavrolo::home
