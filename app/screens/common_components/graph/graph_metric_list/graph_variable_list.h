#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/common_components/graph/graph_metric_list/graph_data_selector_inputs.h"
#include "ui_kit/chart_core/tavrolo_variable_with_data.h"

#include <QWidget>

#include <map>

class QVBoxLayout;

namespace tavrolo::graph {

class GraphDataSelector;

/// What the host of a series list gives it at every build.
struct GraphVariableListInputs
{
    std::vector<TavroloVariable> variables{};
    chart_core::GraphConfiguration configuration{};
    std::vector<chart_core::TavroloVariableWithData> variablesWithData{};
    std::optional<widget_spec::TavroloTimeRange> globalTimeRange{};
    std::vector<widget_spec::TavroloFilter> globalFilters{};
};

/// The list's reports: a whole new series list after a change or removal, and the operations
/// it leaves to its host.
struct GraphVariableListCallbacks
{
    std::function<void(const std::vector<TavroloVariable> &)> onVariablesChanged{};
    std::function<void(const TavroloVariable &)> onMoveUp{};
    std::function<void(const TavroloVariable &)> onMoveDown{};
    std::function<void(const TavroloVariable &)> onCopyVariable{};
    std::function<void(const QString &)> onClearVariableTimeRange{};
};

/// The series of one chart as a column of series rows. It keeps one row per series key and
/// only reorders them, so a row's open popovers and picked colour stay with its series; a
/// width change picks the compact or desktop layout and updates the rows in place.
class GraphVariableList final : public QWidget
{
    Q_OBJECT

public:
    GraphVariableList(GraphVariableListInputs inputs,
                      GraphVariableListCallbacks callbacks,
                      runtime::ServiceRegistry &registry,
                      QWidget *parent = nullptr);
    ~GraphVariableList() override;

    /// The host's inputs after an edit.
    void setInputs(GraphVariableListInputs inputs);
    void sync();

    [[nodiscard]] VariableSelectorLayoutType layoutType() const;

    /// The rows in the order of the series.
    [[nodiscard]] std::vector<GraphDataSelector *> rows() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    /// A row in its box with its margin, gap and divider.
    struct Slot
    {
        QWidget *box = nullptr;
        GraphDataSelector *row = nullptr;

        bool operator==(const Slot &) const = default;
    };

    [[nodiscard]] GraphDataSelectorCallbacks rowCallbacks(const QString &id);
    [[nodiscard]] const TavroloVariable *seriesOf(const QString &id) const;

    GraphVariableListInputs m_inputs;
    GraphVariableListCallbacks m_callbacks;
    runtime::ServiceRegistry &m_registry;
    QVBoxLayout *m_column;
    std::optional<int> m_width;
    std::map<QString, Slot> m_slots;
    std::vector<Slot> m_order;
};

} // namespace tavrolo::graph
