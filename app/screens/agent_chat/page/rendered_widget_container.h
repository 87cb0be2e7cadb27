#pragma once

#include "features/agent_chat/rendered_widget_actions.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace tavrolo::kit {
class WindowMetrics;
}

namespace tavrolo::agent_chat {

struct RenderedWidgetContainerOptions
{
    /// In a card with insets and a divider under the title row (a message's widget blocks);
    /// else a plain frame (widgets embedded in the text).
    bool showAsCard = false;
    int cardPadding = 0;
};

/// The frame of a widget the assistant drew: its name and action buttons above the widget,
/// or, while the configuration view is on, the widget's JSON in its place. The buttons are the
/// chat's settings applied to the frame's own three: add to a dashboard, open in the metrics
/// explorer (charts only), and the configuration toggle.
class RenderedWidgetContainer final : public QWidget
{
    Q_OBJECT

public:
    /// body: the drawn widget; the frame takes it.
    RenderedWidgetContainer(AgentRenderedWidget renderedWidget,
                            QWidget *body,
                            RenderedWidgetActionsConfig actionsConfig,
                            RenderedWidgetContainerOptions options = {},
                            QWidget *parent = nullptr);

    [[nodiscard]] const AgentRenderedWidget &renderedWidget() const { return m_widget; }

    /// The ids of the buttons shown, in row order.
    [[nodiscard]] std::vector<QString> actionIds() const;

    [[nodiscard]] bool isShowingConfig() const { return m_showingConfig; }

    void toggleWidgetConfig();
    /// Adds the widget as a graph to the metrics page and goes there; a failure only tells.
    void openInExplorer();
    /// The chooser of the dashboard the widget is added to.
    void showAddToDashboardDialog();

protected:
    void showEvent(QShowEvent *event) override;

private:
    [[nodiscard]] QWidget *buildTitleRow();
    /// Below the mobile width the buttons go without their border.
    void followWindowWidth();
    [[nodiscard]] std::vector<RenderedWidgetAction> actions();

    AgentRenderedWidget m_widget;
    RenderedWidgetActionsConfig m_actionsConfig;
    RenderedWidgetContainerOptions m_options;
    std::vector<QString> m_actionIds;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_configView;
    QPointer<QWidget> m_titleRow;
    QVBoxLayout *m_frameColumn = nullptr;
    QVBoxLayout *m_bodyColumn = nullptr;
    QPointer<kit::WindowMetrics> m_metrics;
    bool m_borderlessButtons = false;
    bool m_showingConfig = false;
};

} // namespace tavrolo::agent_chat
