#pragma once

#include "features/home/ai_widget_chat_controllers.h"
#include "runtime/runtime_fwd.h"
#include "screens/agent_chat/ui/agent_chat_input_widget.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace tavrolo::home {

class AiSweepBorder;

/// How the generation chat's composer looks where it is placed.
struct GenerateWidgetChatStyle
{
    bool useBorderlessStyle = false;
    std::optional<QColor> inputContainerColor{};
    std::optional<QColor> inputBorderColor{};
    /// Kept free at the composer's right end.
    std::optional<double> trailingOverlayWidth{};
    /// The integrations chip reads these instead of the stored integrations.
    std::optional<QStringList> integrationsChipOverride{};
    bool showIntegrationsChipWhenEmpty = false;
    std::function<void()> onIntegrationsChipPressedWhenEmpty{};
};

/// The widget-generation chat: the assistant's composer in the sweeping AI border. A
/// description sent becomes a new widget for the lane section; failures show as error
/// snackbars. The attached widgets are the composer's attachment chips.
class GenerateWidgetChatView final : public QWidget
{
    Q_OBJECT

public:
    GenerateWidgetChatView(runtime::ServiceRegistry &registry,
                           GenerateWidgetChatController::Inputs inputs,
                           GenerateWidgetChatStyle style = {},
                           QWidget *parent = nullptr);

    [[nodiscard]] GenerateWidgetChatController &controller() const { return *m_controller; }

    [[nodiscard]] agent_chat::AgentChatInputWidget *composer() const { return m_composer; }

    [[nodiscard]] AiSweepBorder *sweepBorder() const { return m_sweep; }

    /// The composer's attach action: the sheet of the dashboard's widgets.
    void attach();

private:
    void syncComposer();

    GenerateWidgetChatController *m_controller;
    agent_chat::AgentChatInputOptions m_look;
    agent_chat::AgentChatInputWidget *m_composer;
    AiSweepBorder *m_sweep;
};

/// The copy chat: a borderless composer in the sweeping AI border with a close button over its
/// top right corner, which does nothing while the copy runs.
class CopyWithAdditionsChatView final : public QWidget
{
    Q_OBJECT

public:
    CopyWithAdditionsChatView(runtime::ServiceRegistry &registry,
                              CopyWithAdditionsChatController::Inputs inputs,
                              QWidget *parent = nullptr);

    [[nodiscard]] CopyWithAdditionsChatController &controller() const { return *m_controller; }

    [[nodiscard]] agent_chat::AgentChatInputWidget *composer() const { return m_composer; }

    [[nodiscard]] AiSweepBorder *sweepBorder() const { return m_sweep; }

    [[nodiscard]] QWidget *closeButton() const { return m_close; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void syncComposer();

    CopyWithAdditionsChatController *m_controller;
    agent_chat::AgentChatInputOptions m_look;
    agent_chat::AgentChatInputWidget *m_composer;
    AiSweepBorder *m_sweep;
    QWidget *m_close;
};

} // namespace tavrolo::home
