#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "features/agent/widget_generation.h"
#include "features/agent_chat/widget_attachment.h"
#include "runtime/runtime_fwd.h"
#include "runtime/rx.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::home {

/// What the AI widget chats report to their views.
class AiWidgetChatEvents : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// A request is running (generating or copying); the composer is disabled meanwhile.
    runtime::Rx<bool> busy{false};

signals:
    /// An error snackbar made of a title and a message.
    void errorRaised(const QString &title, const QString &message);
    /// A request started: one burst of the sweep border.
    void burstRequested();
    /// A request failed or was refused: its description goes back to the composer, so that
    /// the user need not type it again.
    void descriptionReturned(const QString &description);
};

/// The widget-generation chat: a description in, a new widget for a lane section out.
class GenerateWidgetChatController final : public AiWidgetChatEvents
{
    Q_OBJECT

public:
    struct Inputs
    {
        int laneIndex = 0;
        int sectionIndex = 0;
        std::function<void(widget_spec::TavroloWidgetSpecV2)> onWidgetGenerated{};
        /// The layout z for the new widget at the moment of the request.
        std::function<std::optional<int>()> insertPosition{};
        std::function<void()> onEnterEditMode{};
        std::vector<widget_spec::TavroloWidgetSpecV2> widgetsForAttachment{};
    };

    GenerateWidgetChatController(runtime::ServiceRegistry &registry, Inputs inputs);

    runtime::Rx<std::vector<agent_chat::WidgetAttachment>> attachments;

    /// A blank text sends nothing.
    QCoro::Task<void> submit(QString text);
    /// False (and an error) when no widget is offered for attachment.
    bool canAttach();

    [[nodiscard]] const std::vector<widget_spec::TavroloWidgetSpecV2> &widgetsForAttachment() const
    {
        return m_inputs.widgetsForAttachment;
    }

    void attachWidget(const widget_spec::TavroloWidgetSpecV2 &widget);
    void removeAttachment(const QString &widgetId);

private:
    runtime::ServiceRegistry &m_registry;
    Inputs m_inputs;
};

/// The copy chat: an existing widget plus a description of the changes, a new widget out.
class CopyWithAdditionsChatController final : public AiWidgetChatEvents
{
    Q_OBJECT

public:
    struct Inputs
    {
        widget_spec::TavroloWidgetSpecV2 sourceWidget{};
        int laneIndex = 0;
        int sectionIndex = 0;
        std::function<void(widget_spec::TavroloWidgetSpecV2)> onWidgetCreated{};
        std::function<std::optional<int>()> insertPosition{};
        std::function<void()> onClose{};
    };

    CopyWithAdditionsChatController(runtime::ServiceRegistry &registry, Inputs inputs);

    /// busy stays on after a success: the chat closes.
    QCoro::Task<void> submit(QString text);

private:
    runtime::ServiceRegistry &m_registry;
    Inputs m_inputs;
};

} // namespace tavrolo::home
