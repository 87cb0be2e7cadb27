#pragma once

#include "features/agent_chat/embedded_agent_chat.h"
#include "features/home/ai_composer_notifier.h"
#include "runtime/runtime_fwd.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::home {

class HomePageController;

/// The AI side panel: a header and the embedded agent chat in its dashboard mode, whose
/// widget writes go through the user's confirmation. Takes the composer's pending widget
/// attachment when the widget is on the current dashboard.
class AiSidePanel final : public QWidget
{
    Q_OBJECT

public:
    static inline const QString chatSessionKey = QStringLiteral("ai_side_panel_chat");

    AiSidePanel(std::shared_ptr<HomePageController> controller,
                AiComposerNotifier &composer,
                std::function<void()> collapse,
                runtime::ServiceRegistry &registry,
                QWidget *parent = nullptr);
    ~AiSidePanel() override;

    [[nodiscard]] const std::vector<agent_chat::WidgetAttachment> &attachments() const
    {
        return m_attachments;
    }

    [[nodiscard]] bool hasToolOverrides() const { return !m_toolOverrides.empty(); }

    /// Starts one new conversation; the same widget can then be attached again.
    void startNewConversation();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildChat();
    void setupToolOverrides(runtime::ServiceRegistry &registry);
    void setupInitialAttachments();
    void syncModeToggle();

    std::shared_ptr<HomePageController> m_controller;
    AiComposerNotifier &m_composer;
    std::function<void()> m_collapse;
    std::vector<agent_chat::WidgetAttachment> m_attachments;
    agent_chat::ToolOverrides m_toolOverrides;
    std::optional<QString> m_lastSeededId;
    std::unique_ptr<agent_chat::EmbeddedAgentChat> m_chat;
    QWidget *m_modeToggle = nullptr;
};

} // namespace tavrolo::home
