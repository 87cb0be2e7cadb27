#pragma once

#include "features/agent_chat/chat_message.h"
#include "screens/agent_chat/ui/message_part_rules.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace tavrolo::agent_chat {

class ClockAnimation;

/// The plan's segmented bar: one rounded segment per step, green when done, a running band
/// while in progress, faint while waiting; painted as one widget.
class PlanProgressBar final : public QWidget
{
    Q_OBJECT

public:
    PlanProgressBar(std::vector<PlanStepStatus> segments, QWidget *parent = nullptr);

    [[nodiscard]] const std::vector<PlanStepStatus> &segments() const { return m_segments; }

    [[nodiscard]] ClockAnimation *animation() const { return m_animation; }

    [[nodiscard]] QSize sizeHint() const override { return {120, 4}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<PlanStepStatus> m_segments;
    ClockAnimation *m_animation = nullptr;
};

/// The compact card of the plan a turn works through: its title row with the count of
/// finished steps, the segmented bar and, expanded, the steps grouped into finished, running
/// and waiting. It collapses itself once, when a complete plan stops executing.
class AgentPlanProgressHeader final : public QWidget
{
    Q_OBJECT

public:
    AgentPlanProgressHeader(std::vector<PlanStep> steps,
                            bool isExecuting,
                            std::function<void()> onDismiss,
                            QWidget *parent = nullptr);

    /// New steps and state from the chat page; the user's expanded choice is kept.
    void sync(std::vector<PlanStep> steps, bool isExecuting);
    void toggleExpanded();

    [[nodiscard]] bool isExpanded() const { return m_expanded; }

    [[nodiscard]] const PlanProgress &progress() const { return m_progress; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    [[nodiscard]] QWidget *buildTitleRow();
    [[nodiscard]] QWidget *buildSteps() const;

    std::vector<PlanStep> m_steps;
    bool m_isExecuting;
    std::function<void()> m_onDismiss;
    PlanProgress m_progress;
    bool m_expanded = true;
    bool m_autoCollapsed = false;
    QWidget *m_card = nullptr;
    QWidget *m_titleRow = nullptr;
    QVBoxLayout *m_body = nullptr;
    QWidget *m_expandedIcon = nullptr;
    QWidget *m_collapsedIcon = nullptr;
    QLabel *m_count = nullptr;
    QWidget *m_doneCheck = nullptr;
    QWidget *m_doneSpace = nullptr;
    QWidget *m_details = nullptr;
};

} // namespace tavrolo::agent_chat
