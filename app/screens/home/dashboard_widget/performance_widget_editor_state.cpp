/*
 * Holds the edited presentation together with the spec it came from. Each choose method copies the
 * presentation with one field changed and hands it to update, which stores it, writes it into the
 * spec and reports the spec. The other fields are kept, so switching to the load mode and back
 * preserves the sport, view and unit.
 */
#include "screens/home/dashboard_widget/performance_widget_editor_state.h"

#include <algorithm>

namespace tavrolo::home {

using widget_spec::PerformanceManagementPresentation;

PerformanceManagementPresentation
performancePresentationOf(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    const auto *own = spec.presentation().as<PerformanceManagementPresentation>();
    return own ? *own : PerformanceManagementPresentation{};
}

QString performanceSportLabel(const QString &sport)
{
    if (sport.isEmpty()) {
        return QStringLiteral("Auto");
    }
    // Only the first character changes: "cycling" becomes "Cycling".
    return sport.left(1).toUpper() + sport.mid(1);
}

PerformanceWidgetEditorState::PerformanceWidgetEditorState(widget_spec::TavroloWidgetSpecV2 spec,
                                                           SpecChanged onChanged)
    : m_spec(std::move(spec))
    , m_onChanged(std::move(onChanged))
    , m_presentation(performancePresentationOf(m_spec))
{}

bool PerformanceWidgetEditorState::showsPowerControls() const
{
    return m_presentation.mode == widget_spec::PerformanceWidgetMode::Power;
}

QString PerformanceWidgetEditorState::shownSport() const
{
    const bool offered =
        std::ranges::any_of(performanceEditorSports, [this](const char16_t *sport) {
            // The match is exact, including case.
            return m_presentation.sport == QString::fromUtf16(sport);
        });
    return offered ? m_presentation.sport : QString();
}

void PerformanceWidgetEditorState::chooseMode(widget_spec::PerformanceWidgetMode mode)
{
    update(m_presentation.copyWith([mode](auto &p) { p.mode = mode; }));
}

void PerformanceWidgetEditorState::chooseShowRankings(bool showRankings)
{
    update(m_presentation.copyWith([showRankings](auto &p) { p.showRankings = showRankings; }));
}

void PerformanceWidgetEditorState::chooseSport(const QString &sport)
{
    update(m_presentation.copyWith([&sport](auto &p) { p.sport = sport; }));
}

void PerformanceWidgetEditorState::chooseWattsPerKg(bool useWattsPerKg)
{
    update(m_presentation.copyWith([useWattsPerKg](auto &p) { p.useWattsPerKg = useWattsPerKg; }));
}

void PerformanceWidgetEditorState::update(PerformanceManagementPresentation presentation)
{
    // Both members are updated before the callback runs, because the listener may read
    // presentation() while handling it. Choosing the value already set reports as well.
    m_presentation = std::move(presentation);
    m_spec = m_spec.copyWith({.presentation = m_presentation});
    if (m_onChanged) {
        m_onChanged(m_spec);
    }
}

} // namespace tavrolo::home
