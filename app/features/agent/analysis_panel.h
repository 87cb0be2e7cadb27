#pragma once

#include "features/agent_chat/chat_attachments.h"
#include "runtime/runtime_fwd.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace tavrolo::agent {

/// What an analysis panel asks the assistant, and how it closes.
struct AnalysisPanelOptions
{
    /// The conversation is kept under this key: reopening the panel reopens it.
    QString chatKey;
    QString prompt;
    QString skillName;
    std::vector<agent_chat::TrainingSessionAttachment> attachments;
    std::vector<agent_chat::SleepDataAttachment> sleepAttachments{};
    std::vector<agent_chat::DailyActivityAttachment> dailyActivityAttachments{};
    QString inputHint;
    std::function<void()> onClose;
    /// Object names of the panel and of its close button.
    QString panelKey;
    QString closeButtonKey;
};

/// Makes the assistant's analysis panels; registered by the chat page when it lands, until then
/// screens show no panel. The panel sends attachments only through the cloud-AI consent gate.
struct AiAnalysisPanelFactory
{
    std::function<QWidget *(AnalysisPanelOptions options, QWidget *parent)> create;
};

/// Whether a screen offers an analysis: the assistant is there and so is a panel factory.
/// Without, the screen shows neither the panel nor its buttons.
[[nodiscard]] bool isAnalysisPanelAvailable(runtime::ServiceRegistry &registry);

/// The registered factory's panel; null while no analysis is available.
[[nodiscard]] QWidget *buildAnalysisPanel(runtime::ServiceRegistry &registry,
                                          AnalysisPanelOptions options,
                                          QWidget *parent);

} // namespace tavrolo::agent
