#pragma once

#include "ui_kit/chart_core/graph_configuration.h"
#include "ui_kit/chart_core/tavrolo_variable_with_data.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::graph {

class GraphWithControlButtonsController;

/// The 18 fields a category x axis can group by, in order.
[[nodiscard]] QStringList categoryColumns();

/// What the interactive graph card is given by its owner at every build.
struct GraphCardInputs
{
    chart_core::GraphConfiguration configuration{};
    std::vector<widget_spec::TavroloVariable> variables{};
    std::vector<chart_core::TavroloVariableWithData> variablesWithData{};
    double graphHeight = 440.0;
    std::optional<widget_spec::TavroloTimeRange> pageTimeRange{};
    std::vector<widget_spec::TavroloFilter> pageFilters{};
};

/// Where every change of the card goes; the owner stores it and builds the card again.
struct GraphCardCallbacks
{
    std::function<void(const chart_core::GraphConfiguration &)> onGraphChanged{};
    std::function<void(const std::vector<widget_spec::TavroloVariable> &)> onVariablesChanged{};
    std::function<void()> onRemove{};
    std::function<void()> onAddToDashboard{};
    std::function<void(const std::vector<widget_spec::TavroloFilter> &)> onGraphFiltersChanged{};
    std::function<void()> onClearFilters{};
    std::function<void()> onUsePageTimeRange{};
    std::function<void(const QString &)> onClearVariableTimeRange{};
    /// The graph's own range picked on the narrow card; the wide card passes none.
    std::function<void(const widget_spec::TavroloTimeRange &)> onTimeRangeChanged{};
};

/// A checkbox of the options row, as data: its key, its texts and the field it sets.
struct GraphCardOption
{
    const char *key;
    const char16_t *english;
    const char16_t *finnish;
    const char16_t *tooltipEnglish; ///< null: no tooltip
    const char16_t *tooltipFinnish;
    bool calendarOnly;
    bool chart_core::GraphConfiguration::*field;
};

/// The options row's checkboxes the configuration shows, in order; the period, difference and
/// missing-point ones only on a date, week or month axis.
[[nodiscard]] std::vector<GraphCardOption>
shownGraphCardOptions(const chart_core::GraphConfiguration &config);

/// The card's reactions to its controls, without widgets: each ends in one owner callback.
class GraphCardActions
{
public:
    GraphCardActions(GraphWithControlButtonsController &controller,
                     GraphCardInputs inputs,
                     GraphCardCallbacks callbacks);

    [[nodiscard]] const GraphCardInputs &inputs() const { return m_inputs; }

    [[nodiscard]] const GraphCardCallbacks &callbacks() const { return m_callbacks; }

    void setInputs(GraphCardInputs inputs) { m_inputs = std::move(inputs); }

    /// At least two distinct metrics among the series' query series.
    [[nodiscard]] bool correlationToggleEnabled() const;
    [[nodiscard]] std::vector<widget_spec::XAxisType> offeredXAxes() const;
    [[nodiscard]] bool showsCategorySelector() const;
    [[nodiscard]] bool hasSpecificFilters() const;
    [[nodiscard]] QString filterButtonTooltip() const;
    [[nodiscard]] QString correlationTooltip() const;
    [[nodiscard]] QString listToggleTooltip() const;

    void chooseXAxis(widget_spec::XAxisType axis);
    void chooseCategory(const QString &field);
    void setOption(const GraphCardOption &option, bool value);
    void toggleCorrelations();
    void copyGraph();
    void addToDashboard();
    void removeFilter(const QString &id);
    void applyFilters();
    void useGlobalFilters();
    void usePageTimeRange();
    void addMetric();
    void copySeries(const QString &key);
    /// -1 up, +1 down; nothing at the ends or for an unknown key.
    void moveSeries(const QString &key, int direction);
    void variablesChanged(const std::vector<widget_spec::TavroloVariable> &series);
    void clearVariableTimeRange(const QString &key);
    /// Called after the confirmation: only a confirmed removal reaches the owner.
    void removeConfirmed(bool confirmed);

private:
    void graphChanged(const chart_core::GraphConfiguration &config);

    GraphWithControlButtonsController &m_controller;
    GraphCardInputs m_inputs;
    GraphCardCallbacks m_callbacks;
};

} // namespace tavrolo::graph
