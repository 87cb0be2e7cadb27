#pragma once

#include "features/agent/analysis_panel.h"

#include <QFrame>
#include <QString>

#include <functional>

namespace tavrolo::runtime {
class ServiceRegistry;
}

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

private:
    QWidget *buildHeader();

    agent::AnalysisPanelOptions m_options;
    QWidget *m_chatArea = nullptr;
};

/// The factory registered for the session, night and day screens.
[[nodiscard]] agent::AiAnalysisPanelFactory
aiAnalysisPanelFactory(runtime::ServiceRegistry &registry);

} // namespace tavrolo::agent_chat
