/*
 * Maps a section slot to a newly created widget, feeding it either the session itself or the
 * shared figures computed from it. Statistics and laps read the session directly, so they don't
 * depend on the figures being ready. The widget belongs to the given Qt parent, and callers must
 * expect null.
 */
#include "screens/training/details_view/session_figure_sections.h"

#include "features/training/model/training_session.h"
#include "screens/training/details_view/metric_statistics.h"
#include "screens/training/details_view/session_analysis_sections.h"
#include "screens/training/details_view/session_efficiency_section.h"
#include "screens/training/details_view/session_figures.h"
#include "screens/training/details_view/session_laps_table.h"
#include "screens/training/details_view/session_statistics_view.h"

namespace tavrolo::training_details_view {

QWidget *
buildFigureSection(SessionSection section, const FigureSectionInputs &inputs, QWidget *parent)
{
    switch (section) {
    case SessionSection::statistics:
        return new SessionStatisticsView(inputs.session, inputs.miles, parent);
    case SessionSection::efficiency:
        return new SessionEfficiencySection(inputs.figures, inputs.miles, parent);
    case SessionSection::effort:
        return new SessionEffortSection(inputs.figures, parent);
    case SessionSection::biomechanics:
        return new SessionBiomechanicsSection(inputs.figures, parent);
    case SessionSection::laps:
        // Checked before construction, so a session without laps leaves no empty table under the
        // parent.
        return hasLaps(inputs.session)
                   ? new SessionLapsTable(inputs.session, inputs.miles, inputs.phone, parent)
                   : nullptr;
    // Listed by name rather than under a default, so the compiler can point out a newly added
    // slot.
    case SessionSection::metadata:
    case SessionSection::powerCurve:
    case SessionSection::analysis:
        break;
    }
    return nullptr;
}

} // namespace tavrolo::training_details_view
