/*
 * Turns pairs of taps into a start and an end, resolving each tapped point to the time of the
 * nearest recorded position and handing that time to the notifier. The local flag, not the
 * notifier, decides whether a tap starts or ends a span.
 */
#include "screens/training/map/session_map_selection.h"

#include "features/training/notifiers/session_selection_notifier.h"
#include "screens/training/map/session_map_track.h"

namespace tavrolo::training_map {

SessionMapTapSelection::SessionMapTapSelection(
    training_notifiers::SessionSelectionNotifier *notifier)
    : m_notifier(notifier)
{}

SessionMapTapSelection::TapOutcome
SessionMapTapSelection::tap(const training::TrainingSession &session, const maps::GeoPoint &point)
{
    const auto time = findTimeAtPosition(session, point);
    if (!m_isSelecting) {
        // Has to come first: clear() resets the very flag and start fields that the next lines
        // set.
        clear();
        m_isSelecting = true;
        m_selectionStartTime = time;
        m_selectionStartPoint = point;
        // A session without positions yields no time; the point is still marked and the tap still
        // counts, only the notifier hears nothing.
        if (time && m_notifier) {
            m_notifier->startSelection(*time);
        }
        return TapOutcome::started;
    }
    m_isSelecting = false;
    m_selectionEndPoint = point;
    if (time && m_notifier) {
        m_notifier->updateSelection(*time);
        m_notifier->endSelection();
    }
    return TapOutcome::ended;
}

void SessionMapTapSelection::clear()
{
    m_isSelecting = false;
    m_selectionStartTime.reset();
    m_selectionStartPoint.reset();
    m_selectionEndPoint.reset();
    if (m_notifier) {
        m_notifier->clearSelection();
    }
}

void SessionMapTapSelection::sharedSelectionChanged()
{
    if (m_notifier && !m_notifier->selectionStart()) {
        m_selectionStartPoint.reset();
        m_selectionEndPoint.reset();
    }
}

} // namespace tavrolo::training_map
