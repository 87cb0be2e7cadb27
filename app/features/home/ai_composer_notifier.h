#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace tavrolo::home {

/// The AI assistant's name wherever the home dashboards show it.
inline const QString aiAssistantDisplayName = QStringLiteral("AI Assistant");

enum class AiComposerPosition {
    /// Docked at the bottom of the dashboard; no side panel.
    Bottom,
    /// The side panel beside the dashboard, which narrows.
    SideSplit,
    /// The side panel over the dashboard, which keeps its width and is dimmed.
    SideOverlay,
};

/// Where the home page's AI composer stands and the dashboard widget waiting to be attached to
/// the side panel's chat.
class AiComposerNotifier final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] AiComposerPosition position() const { return m_position; }

    [[nodiscard]] const std::optional<QString> &pendingWidgetAttachment() const
    {
        return m_pendingWidgetAttachment;
    }

    /// Notifies only on a change.
    void setPosition(AiComposerPosition position);
    /// Opens the split panel from the bottom, closes either panel; always notifies.
    void toggleSidePanel();
    /// Swaps split and overlay; the bottom stays; always notifies.
    void toggleOverlayMode();
    /// Always notifies, also for the same id.
    void setPendingWidgetAttachment(QString widgetId);
    void clearPendingWidgetAttachment();

signals:
    void changed();

private:
    AiComposerPosition m_position = AiComposerPosition::Bottom;
    std::optional<QString> m_pendingWidgetAttachment;
};

} // namespace tavrolo::home
