#pragma once

#include "features/home/ai_widget_chat_controllers.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace tavrolo::runtime {
class ServiceRegistry;
}

namespace tavrolo::home {

class AiChatComposer;
class AiSweepBorder;

/// How the generation chat's composer looks where it is placed.
struct GenerateWidgetChatStyle
{
    bool useBorderlessStyle = false;
    std::optional<QColor> inputContainerColor{};
    std::optional<QColor> inputBorderColor{};
    /// Kept free at the composer's right end.
    std::optional<double> trailingOverlayWidth{};
};

/// The widget-generation chat: its composer in the sweeping AI border. A description sent
/// becomes a new widget for the lane section; failures show as error snackbars.
class GenerateWidgetChatView final : public QWidget
{
    Q_OBJECT

public:
    GenerateWidgetChatView(runtime::ServiceRegistry &registry,
                           GenerateWidgetChatController::Inputs inputs,
                           GenerateWidgetChatStyle style = {},
                           QWidget *parent = nullptr);

    [[nodiscard]] GenerateWidgetChatController &controller() const { return *m_controller; }

    [[nodiscard]] AiChatComposer *composer() const { return m_composer; }

    [[nodiscard]] AiSweepBorder *sweepBorder() const { return m_sweep; }

private:
    void attach();

    GenerateWidgetChatController *m_controller;
    AiChatComposer *m_composer;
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

    [[nodiscard]] AiChatComposer *composer() const { return m_composer; }

    [[nodiscard]] AiSweepBorder *sweepBorder() const { return m_sweep; }

    [[nodiscard]] QWidget *closeButton() const { return m_close; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CopyWithAdditionsChatController *m_controller;
    AiChatComposer *m_composer;
    AiSweepBorder *m_sweep;
    QWidget *m_close;
};

} // namespace tavrolo::home
