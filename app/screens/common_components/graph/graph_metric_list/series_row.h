#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/common_components/graph/graph_metric_list/graph_data_selector_inputs.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QHBoxLayout;

namespace tavrolo::graph {

class SeriesColorEditing;
class SeriesColorSwatch;

/// What the desktop row and the compact card of a series hold alike. Neither keeps a copy of
/// the series: every edit is a changed copy reported through onChanged, and the host hands the
/// new inputs back through setInputs.
/// Hands one change of a series to the row that shows it (the row drops it once it is gone).
using SeriesEdit = std::function<void(const std::function<void(TavroloVariable &)> &)>;

class SeriesRow : public QWidget
{
    Q_OBJECT

public:
    ~SeriesRow() override;

    [[nodiscard]] const GraphDataSelectorInputs &inputs() const { return m_inputs; }

    /// The host's inputs after an edit; unchanged inputs do nothing.
    void setInputs(GraphDataSelectorInputs inputs);

    /// Brings the controls in line with the inputs and the metric choices of the moment.
    virtual void sync() = 0;

    /// The metric choices as this build offers them.
    [[nodiscard]] std::vector<TavroloQuerableMetric> metricChoices() const;
    [[nodiscard]] std::vector<CalculationType> availableCalculationTypes() const;

    /// "Select a color": the row's swatch shows the saved colour at once.
    void openColorDialog();

protected:
    SeriesRow(GraphDataSelectorInputs inputs,
              GraphDataSelectorCallbacks callbacks,
              runtime::ServiceRegistry &registry,
              QWidget *parent);

    void report(const TavroloVariable &series) const;
    /// A press that runs the callback while the row lives.
    [[nodiscard]] std::function<void()>
    callbackPress(std::function<void()> GraphDataSelectorCallbacks::*callback);
    /// A press that runs the callback with the row's series while the row lives.
    [[nodiscard]] std::function<void()> seriesCallbackPress(
        std::function<void(const TavroloVariable &)> GraphDataSelectorCallbacks::*callback);
    /// "Move up" and "Move down" into the row, made as children of the parent.
    void addMoveButtons(QHBoxLayout *row, QWidget *parent);
    /// Gives the series its own time range, started from the global one.
    void startOwnTimeRange();
    /// The swatch showing the series' colour; none while the row shows no swatch.
    [[nodiscard]] virtual SeriesColorSwatch *colorSwatch() const = 0;

    GraphDataSelectorInputs m_inputs;
    GraphDataSelectorCallbacks m_callbacks;
    runtime::ServiceRegistry &m_registry;
    std::shared_ptr<SeriesColorEditing> m_color;
};

} // namespace tavrolo::graph
