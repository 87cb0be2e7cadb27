#pragma once

#include "common_components/graph/graph_editor/graph_widget_editor_controller.h"

#include <QWidget>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

namespace tavrolo::runtime {
class ServiceRegistry;
}

namespace tavrolo::graph {

class GraphVariableList;

/// The wide graph editor: the display options column beside (11 : 9) or above the metrics
/// column. It keeps its series list and re-syncs it per change.
class GraphWidgetEditor final : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        GraphEditorSection section = GraphEditorSection::All;
        bool splitGraphMetricsForNarrowLayout = false;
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

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();
    void rebuildDisplay();
    void placeColumns();

    GraphWidgetEditorController m_controller;
    Options m_options;
    runtime::ServiceRegistry *m_registry;
    QBoxLayout *m_columns = nullptr;
    QWidget *m_display = nullptr;
    QVBoxLayout *m_displayLayout = nullptr;
    QWidget *m_divider = nullptr;
    QWidget *m_metrics = nullptr;
    QLabel *m_metricsTitle = nullptr;
    QLabel *m_emptyHint = nullptr;
    GraphVariableList *m_list = nullptr;
};

} // namespace tavrolo::graph
