#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/common_components/graph/multidata/graph_card_actions.h"
#include "screens/common_components/graph/multidata/graph_card_list.h"
#include "ui_kit/kit/deferred_run.h"
#include "ui_kit/kit/icons.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>

class QVBoxLayout;

namespace tavrolo::graph {

class GraphVariableList;
class GraphWithControlButtonsController;

/// The narrow-window form of the interactive graph card: the chart, the graph's filter chips,
/// then settings sections with rows instead of toolbars ("Graph Settings", "Display Options",
/// "Advanced", "Graph-specific Settings", "Metrics"). Like the wide card it keeps nothing but
/// its controller: every change goes to the owner.
class DataGraphWithControlButtonsMobile final : public QWidget
{
    Q_OBJECT

public:
    DataGraphWithControlButtonsMobile(std::shared_ptr<GraphWithControlButtonsController> controller,
                                      GraphCardInputs inputs,
                                      GraphCardCallbacks callbacks,
                                      runtime::ServiceRegistry &registry,
                                      QWidget *parent = nullptr);
    ~DataGraphWithControlButtonsMobile() override;

    void setInputs(GraphCardInputs inputs);

    [[nodiscard]] GraphCardActions &actions() { return m_actions; }

    /// The section headers and row titles shown, in order, for tests.
    [[nodiscard]] QStringList shownTitles() const { return m_titles; }

    /// Runs the row with the title, as a tap on it does; false without such a row.
    bool tapRow(const QString &title);

    /// The metrics list while expanded, else null.
    [[nodiscard]] GraphVariableList *variableList() const;

    void showFilterSheet();
    void showFullScreenGraph();

private:
    void scheduleRebuild() { m_rebuild.request(); }

    void rebuild();
    [[nodiscard]] QWidget *makeChartArea(QWidget *parent) const;
    [[nodiscard]] QWidget *makeGraphSettings();
    [[nodiscard]] QWidget *makeDisplayOptions();
    [[nodiscard]] QWidget *makeAdvanced();
    [[nodiscard]] QWidget *makeGraphSpecific();
    [[nodiscard]] QWidget *makeMetricsHeader();
    [[nodiscard]] QWidget *tapRowWidget(kit::Icon icon,
                                        const QColor &iconColor,
                                        const QString &title,
                                        std::function<void()> onTap);
    /// The settings group; its header goes before the titles its rows added from the start.
    [[nodiscard]] QWidget *
    section(const QString &header, std::vector<QWidget *> rows, qsizetype titlesStart);

    std::shared_ptr<GraphWithControlButtonsController> m_controller;
    GraphCardActions m_actions;
    CardVariableListSlot m_list;
    QVBoxLayout *m_column;
    kit::DeferredRun m_rebuild{this, [this] { rebuild(); }};
    QStringList m_titles;
    std::map<QString, std::function<void()>> m_rowTaps;
};

} // namespace tavrolo::graph
