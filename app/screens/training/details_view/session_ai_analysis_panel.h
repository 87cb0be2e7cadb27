#pragma once

#include "features/agent/analysis_panel.h"
#include "runtime/runtime_fwd.h"

#include <QWidget>

#include <functional>

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::training_details_view {

/// "session_analysis_" and the session's id: each session keeps its own conversation.
[[nodiscard]] QString sessionChatKey(const QString &sessionId);

/// The analysis request for a session: its prompt, skill, hint and the session attached with
/// its duration in whole minutes (cut) and no tags.
[[nodiscard]] agent::AnalysisPanelOptions
sessionAnalysisOptions(const training::TrainingSession &session, std::function<void()> onClose);

/// The assistant's analysis of one session, made by the registered panel factory; empty
/// without one.
class SessionAiAnalysisPanel final : public QWidget
{
    Q_OBJECT

public:
    SessionAiAnalysisPanel(const training::TrainingSession &session,
                           std::function<void()> onClose,
                           runtime::ServiceRegistry &registry,
                           QWidget *parent = nullptr);

    /// Whether a panel factory is registered.
    [[nodiscard]] static bool isAvailable(runtime::ServiceRegistry &registry);
};

} // namespace tavrolo::training_details_view
