#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "features/home/ai_chat_overlay_layout.h"
#include "runtime/rx.h"

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::home {

/// A chat shown in the window's overlay layer; destroying it removes it from the layer.
class AiChatOverlayEntry
{
public:
    virtual ~AiChatOverlayEntry() = default;
};

/// Puts a chat into the window's overlay layer in the given frame; close is the frame's close
/// action. Made by the view that knows the window and the chat.
using AiChatOverlayInserter = std::function<std::unique_ptr<AiChatOverlayEntry>(
    const AiChatOverlayFrame &frame, std::function<void()> close)>;

struct CopyWithAdditionsOverlayState
{
    widget_spec::TavroloWidgetSpecV2 widget;
    /// The lane and section index given to the copy chat.
    int x = 0;
    int y = 0;

    bool operator==(const CopyWithAdditionsOverlayState &) const = default;
};

/// The home page's floating AI chats: at most one widget-creator chat and one copy chat.
class OverlayManager final
{
public:
    OverlayManager() = default;
    ~OverlayManager();
    OverlayManager(const OverlayManager &) = delete;
    OverlayManager &operator=(const OverlayManager &) = delete;

    /// The widget being copied while the copy chat is asked for; none otherwise.
    runtime::Rx<std::optional<CopyWithAdditionsOverlayState>> copyState;
    /// A widget waiting for the phone's generation chat.
    runtime::Rx<std::optional<widget_spec::TavroloWidgetSpecV2>> pendingAiChatAttachment;

    /// Replaces the current creator chat.
    void showAiWidgetCreatorOverlay(const AiChatOverlayInserter &insert);
    void hideAiWidgetCreatorOverlay();
    /// Closes the current copy chat and records the copy; on a desktop-wide window shows the
    /// chat beside anchor (at the top right without one).
    void showCopyWithAdditionsOverlay(double windowWidth,
                                      double windowHeight,
                                      const AiChatOverlayInserter &insert,
                                      int laneIndex,
                                      std::optional<AnchorDistances> anchor,
                                      int sectionIndex,
                                      widget_spec::TavroloWidgetSpecV2 widget);
    void hideCopyWithAdditionsOverlay();
    void requestAiChatAttachment(widget_spec::TavroloWidgetSpecV2 widget);
    void clearAiChatAttachment();
    /// Once: closes both chats; later requests are ignored.
    void dispose();

    [[nodiscard]] bool hasAiWidgetCreatorOverlay() const { return m_creator != nullptr; }

    [[nodiscard]] bool hasCopyOverlay() const { return m_copy != nullptr; }

private:
    std::unique_ptr<AiChatOverlayEntry> m_creator;
    std::unique_ptr<AiChatOverlayEntry> m_copy;
    bool m_disposed = false;
};

} // namespace tavrolo::home
