#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/common_components/graph/graph_editor/graph_widget_editor_controller.h"

#include <QWidget>

#include <memory>

class QBoxLayout;
class QLabel;

namespace tavrolo::graph {

class GraphEditorDisplayColumn;
class GraphVariableList;
class GraphWithDataQueryController;

/// The graph editor: the display column beside (11 : 9, a 1 px divider with 16 px each side)
/// or above the metrics column. Its children stay and are re-synced per change; the series
/// rows show the data the widget's graph controller last queried.
class GraphWidgetEditor final : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        GraphEditorSection section = GraphEditorSection::All;
        bool splitGraphMetricsForNarrowLayout = false;
        bool scrollable = false;
    };

    GraphWidgetEditor(widget_spec::TavroloWidgetSpecV2 spec,
                      GraphWidgetEditorController::ChangeCallback onChanged,
                      Options options,
                      runtime::ServiceRegistry &registry,
                      QWidget *parent = nullptr);
    ~GraphWidgetEditor() override;

    /// The host's widget definition after a change; see GraphWidgetEditorController::setSpec.
    void setSpec(widget_spec::TavroloWidgetSpecV2 spec);

    [[nodiscard]] GraphWidgetEditorController &controller() { return m_controller; }

    [[nodiscard]] const std::shared_ptr<GraphWithDataQueryController> &dataController() const
    {
        return m_data;
    }

    [[nodiscard]] GraphEditorDisplayColumn *displayColumn() const { return m_display; }

    [[nodiscard]] GraphVariableList *variableList() const { return m_list; }

    /// Whether the columns stand side by side now.
    [[nodiscard]] bool columnsSideBySide() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();
    void placeColumns();

    GraphWidgetEditorController m_controller;
    Options m_options;
    std::shared_ptr<GraphWithDataQueryController> m_data;
    QWidget *m_content = nullptr;
    QBoxLayout *m_columns = nullptr;
    GraphEditorDisplayColumn *m_display = nullptr;
    QWidget *m_divider = nullptr;
    QWidget *m_metrics = nullptr;
    QLabel *m_metricsTitle = nullptr;
    QLabel *m_emptyHint = nullptr;
    GraphVariableList *m_list = nullptr;
};

} // namespace tavrolo::graph
