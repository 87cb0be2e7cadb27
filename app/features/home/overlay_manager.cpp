/*
 * Opens and closes the two floating AI chats and publishes which widget is being copied or
 * attached. The inserter passed to a show call creates the chat, and the manager owns the returned
 * entry, so closing means destroying it. A show call closes the previous chat of its kind first,
 * and after dispose requests no longer open chats or change the published state.
 */
#include "features/home/overlay_manager.h"

namespace tavrolo::home {

OverlayManager::~OverlayManager()
{
    dispose();
}

void OverlayManager::showAiWidgetCreatorOverlay(const AiChatOverlayInserter &insert)
{
    hideAiWidgetCreatorOverlay();
    if (m_disposed || !insert)
        return;
    m_creator = insert(aiWidgetCreatorFrame(), [this] { hideAiWidgetCreatorOverlay(); });
}

void OverlayManager::hideAiWidgetCreatorOverlay()
{
    // Moved out first: the entry's removal may call back into the manager.
    auto entry = std::move(m_creator);
}

void OverlayManager::showCopyWithAdditionsOverlay(double windowWidth,
                                                  double windowHeight,
                                                  const AiChatOverlayInserter &insert,
                                                  int laneIndex,
                                                  std::optional<AnchorDistances> anchor,
                                                  int sectionIndex,
                                                  widget_spec::TavroloWidgetSpecV2 widget)
{
    hideCopyWithAdditionsOverlay();
    if (m_disposed)
        return;
    // Must follow the hide above, which clears copyState. It is set before the width test, so a
    // narrow window still gets the copy request without a floating chat.
    copyState.set(CopyWithAdditionsOverlayState{std::move(widget), laneIndex, sectionIndex});
    if (windowWidth < floatingAiChatMinWindowWidth || !insert)
        return;
    std::optional<OverlayPosition> position;
    if (anchor)
        position = calculateOverlayPosition(*anchor, windowWidth, windowHeight);
    m_copy = insert(copyWithAdditionsFrame(position), [this] { hideCopyWithAdditionsOverlay(); });
}

void OverlayManager::hideCopyWithAdditionsOverlay()
{
    // The chat is destroyed at the end of the function, after copyState has been cleared;
    // hasCopyOverlay is already false by then.
    auto entry = std::move(m_copy);
    if (!m_disposed)
        copyState.set(std::nullopt);
}

void OverlayManager::requestAiChatAttachment(widget_spec::TavroloWidgetSpecV2 widget)
{
    if (!m_disposed)
        pendingAiChatAttachment.set(std::move(widget));
}

void OverlayManager::clearAiChatAttachment()
{
    if (!m_disposed)
        pendingAiChatAttachment.set(std::nullopt);
}

void OverlayManager::dispose()
{
    if (m_disposed)
        return;
    hideAiWidgetCreatorOverlay();
    hideCopyWithAdditionsOverlay();
    // Set last, because hideCopyWithAdditionsOverlay clears copyState only while the flag is
    // false.
    m_disposed = true;
}

} // namespace tavrolo::home
