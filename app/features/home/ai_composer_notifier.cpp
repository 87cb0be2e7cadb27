/*
 * Changes the composer's position and the pending widget attachment and emits changed() after the
 * new value is in place, so a slot reads the new state. The two values are independent: moving or
 * closing the panel does not drop a pending attachment.
 */
#include "features/home/ai_composer_notifier.h"

namespace tavrolo::home {

void AiComposerNotifier::setPosition(AiComposerPosition position)
{
    if (position == m_position)
        return;
    m_position = position;
    emit changed();
}

void AiComposerNotifier::toggleSidePanel()
{
    // Overlay mode is not remembered: closing from SideOverlay leads to Bottom, and the next
    // toggle opens SideSplit.
    m_position = m_position == AiComposerPosition::Bottom ? AiComposerPosition::SideSplit
                                                          : AiComposerPosition::Bottom;
    emit changed();
}

void AiComposerNotifier::toggleOverlayMode()
{
    // The else matters, because a second plain if would swap the position straight back.
    if (m_position == AiComposerPosition::SideSplit)
        m_position = AiComposerPosition::SideOverlay;
    else if (m_position == AiComposerPosition::SideOverlay)
        m_position = AiComposerPosition::SideSplit;
    emit changed();
}

void AiComposerNotifier::setPendingWidgetAttachment(QString widgetId)
{
    m_pendingWidgetAttachment = std::move(widgetId);
    emit changed();
}

void AiComposerNotifier::clearPendingWidgetAttachment()
{
    m_pendingWidgetAttachment.reset();
    emit changed();
}

} // namespace tavrolo::home
