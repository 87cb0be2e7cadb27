/*
 * Tracks a selection from start through updates to its end, emitting changed() after the state is
 * settled, so listeners read the new values.
 */
#include "features/training/notifiers/session_selection_notifier.h"

#include <utility>

namespace tavrolo::training_notifiers {

SessionSelectionNotifier::SessionSelectionNotifier(QObject *parent)
    : QObject(parent)
{}

void SessionSelectionNotifier::startSelection(const common::DateTime &time)
{
    m_isSelecting = true;
    m_selectionStart = time;
    m_selectionEnd = time;
    emit changed();
}

void SessionSelectionNotifier::updateSelection(const common::DateTime &time)
{
    if (!m_isSelecting) {
        return;
    }
    m_selectionEnd = time;
    emit changed();
}

void SessionSelectionNotifier::endSelection()
{
    m_isSelecting = false;
    // Updates may move the end before the start: 10:30 and 10:10 become 10:10 and 10:30.
    // hasSelection() guards the dereferences when nothing was started.
    if (hasSelection() && m_selectionStart->isAfter(*m_selectionEnd)) {
        std::swap(m_selectionStart, m_selectionEnd);
    }
    emit changed();
}

void SessionSelectionNotifier::clearSelection()
{
    m_selectionStart.reset();
    m_selectionEnd.reset();
    m_isSelecting = false;
    emit changed();
}

} // namespace tavrolo::training_notifiers
