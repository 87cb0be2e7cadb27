#pragma once

#include "features/agent/analysis_panel.h"
#include "runtime/runtime_fwd.h"

#include <QFrame>
#include <QPointer>
#include <QString>

#include <functional>

namespace tavrolo::agent_chat {

/// The height of a panel's chat: 60 % of the screen, between 320 and 560 px.
[[nodiscard]] int analysisChatHeight(int screenHeight);

/// The text the agent gets for `text`: the prompt itself also asks it to load the skill; every
/// other text goes unchanged.
[[nodiscard]] QString
analysisAgentText(const QString &text, const QString &prompt, const QString &skillName);

/// A card with an embedded chat that analyses one session, night or day: opening it sends the
/// prepared request once per item, follow-ups go to the same conversation.
class AiAnalysisPanel final : public QFrame
{
    Q_OBJECT

public:
    AiAnalysisPanel(agent::AnalysisPanelOptions options,
                    runtime::ServiceRegistry &registry,
                    QWidget *parent = nullptr);

    [[nodiscard]] QWidget *chatArea() const { return m_chatArea; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader();
    /// The chat area follows the height of the window the panel is shown in.
    void followWindowHeight();

    agent::AnalysisPanelOptions m_options;
    QWidget *m_chatArea = nullptr;
    QPointer<QWidget> m_window;
};

/// The factory registered for the session, night and day screens.
[[nodiscard]] agent::AiAnalysisPanelFactory
aiAnalysisPanelFactory(runtime::ServiceRegistry &registry);

} // namespace tavrolo::agent_chat
