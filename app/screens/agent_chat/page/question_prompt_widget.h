#pragma once

#include "features/agent_chat/chat_content_blocks.h"
#include "ui_kit/kit/tap_area.h"

#include <functional>

class QLabel;

namespace tavrolo::agent_chat {

/// A follow-up question the assistant suggests in its answer: accent-coloured text that runs
/// its tap action. Hidden, taking no space, while the AI features are switched off.
class QuestionPromptWidget final : public kit::TapArea
{
    Q_OBJECT

public:
    QuestionPromptWidget(QuestionPromptWidgetModel model,
                         std::function<void()> onTap,
                         QWidget *parent = nullptr);

    /// Narrow windows get larger text and more room to tap.
    static constexpr int smallWindowWidth = 600;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyLook();

    QuestionPromptWidgetModel m_model;
    QLabel *m_text = nullptr;
    bool m_hovered = false;
};

} // namespace tavrolo::agent_chat
