#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/common_components/graph/graph_metric_list/graph_data_selector_inputs.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace tavrolo::graph {

class EditMetricSheet;

/// The narrow window's series row: position, move up and down, remove, the series' name and
/// "Edit metric", which opens every setting of the series in the edit-metric sheet. The row
/// shows the last series it saw, the host's or the sheet's, whichever came last.
class GraphDataSelectorMobileLayout final : public QWidget
{
    Q_OBJECT

public:
    GraphDataSelectorMobileLayout(GraphDataSelectorInputs inputs,
                                  GraphDataSelectorCallbacks callbacks,
                                  runtime::ServiceRegistry &registry,
                                  QWidget *parent = nullptr);
    ~GraphDataSelectorMobileLayout() override;

    [[nodiscard]] const GraphDataSelectorInputs &inputs() const { return m_inputs; }

    /// A host series that differs from the last one replaces the shown series.
    void setInputs(GraphDataSelectorInputs inputs);

    [[nodiscard]] const TavroloVariable &shownSeries() const { return m_local; }

    [[nodiscard]] QString title() const;

    /// "Edit metric": the sheet, from the row's current inputs.
    void openEditSheet();

    /// The open sheet's content, else null.
    [[nodiscard]] EditMetricSheet *editSheet() const { return m_sheet; }

private:
    void showSeries(const TavroloVariable &series);
    void sheetChanged(const TavroloVariable &series);
    void removeFromSheet();

    GraphDataSelectorInputs m_inputs;
    GraphDataSelectorCallbacks m_callbacks;
    runtime::ServiceRegistry &m_registry;
    TavroloVariable m_local;
    QLabel *m_position;
    QLabel *m_title;
    QPointer<EditMetricSheet> m_sheet;
};

} // namespace tavrolo::graph
