/*
 * Holds exactly one presentation out of sixteen and derives the view from which one that is, so
 * view and content cannot disagree. The variant's index doubles as the WidgetView number, which
 * makes the order of the alternatives part of the contract. Values come from a typed presentation
 * or from fromMap, and callers get at the content through view(), as() or a visit of
 * presentation().
 */
#pragma once

#include "core/widget_spec/basic_calendar_presentation.h"
#include "core/widget_spec/chart_presentation.h"
#include "core/widget_spec/clock_graph_presentation.h"
#include "core/widget_spec/keyless_presentation.h"
#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/performance_management_presentation.h"
#include "core/widget_spec/progress_bar_presentation.h"
#include "core/widget_spec/progress_calendar_presentation.h"
#include "core/widget_spec/session_map_presentation.h"
#include "core/widget_spec/stat_card_presentation.h"
#include "core/widget_spec/table_presentation.h"
#include "core/widget_spec/training_session_samples_presentation.h"
#include "core/widget_spec/widget_view.h"

#include <QString>

#include <cstddef>
#include <type_traits>
#include <variant>

namespace tavrolo::widget_spec {

/// How a widget shows its data: one presentation per view. Alternatives are in the order of
/// WidgetView.
class WidgetPresentation final
{
public:
    using Variant = std::variant<ChartPresentation,
                                 StatCardPresentation,
                                 ProgressBarPresentation,
                                 ProgressCalendarPresentation,
                                 TablePresentation,
                                 BasicCalendarPresentation,
                                 ClockGraphPresentation,
                                 SessionMapPresentation,
                                 TrainingSessionSamplesPresentation,
                                 TrainingSessionTemplatePresentation,
                                 RecentTrainingPresentation,
                                 RecentSleepPresentation,
                                 NotePresentation,
                                 MarkdownPresentation,
                                 PerformanceManagementPresentation,
                                 ReadinessPresentation>;

    /// The note presentation.
    WidgetPresentation()
        : m_presentation(NotePresentation{})
    {}

    // Lets a presentation convert implicitly, so a function returning WidgetPresentation can
    // return the concrete type. The constraint turns away types the variant cannot be built from
    // at overload resolution, before the body is tried.
    template<typename Presentation>

    requires std::is_constructible_v<Variant, Presentation>
    WidgetPresentation(Presentation presentation) // NOLINT(google-explicit-constructor)
        : m_presentation(std::move(presentation))
    {}

    /// By "view", matched exactly: a "view" that is not a text fails naming it missing, an
    /// unknown name fails with "Unknown WidgetView: " and the name.
    [[nodiscard]] static ReadResult<WidgetPresentation> fromMap(const Json &map);
    [[nodiscard]] Json toMap() const;

    // A default-constructed object holds NotePresentation at index 12, which is WidgetView::Note.
    [[nodiscard]] WidgetView view() const
    {
        return static_cast<WidgetView>(m_presentation.index());
    }

    // The reference points into this object: it must not outlive it, and assigning another
    // presentation changes what it shows.
    [[nodiscard]] const Variant &presentation() const { return m_presentation; }

    /// The presentation held, or nullptr.
    template<typename Presentation>
    [[nodiscard]] const Presentation *as() const
    {
        // A type that is not among the alternatives fails to compile; nullptr means that another
        // alternative is held.
        return std::get_if<Presentation>(&m_presentation);
    }

    // Equal means the same alternative with equal content.
    bool operator==(const WidgetPresentation &) const = default;

private:
    Variant m_presentation;
};

// Has to agree with operator==: equal presentations must hash alike under the same seed, or
// lookups in a QHash would miss them.
std::size_t qHash(const WidgetPresentation &presentation, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
