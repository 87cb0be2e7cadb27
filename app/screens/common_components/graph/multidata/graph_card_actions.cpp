/*
 * Turns what the user does on a graph card into calls to the card's owner. An action derives a new
 * configuration, series list or filter list from m_inputs and hands it to a callback; m_inputs
 * itself stays as it was until the owner answers with setInputs(), so two actions in between both
 * start from the same old state. Expansion, correlation display and the filters being edited live
 * in the controller, which is shared by reference. A callback may be left unset, in which case its
 * action has no effect on the owner.
 */
#include "screens/common_components/graph/multidata/graph_card_actions.h"

#include "l10n/l10n.h"
#include "screens/common_components/graph/graph_editor/graph_editor_rules.h"
#include "screens/common_components/graph/graph_metric_list/graph_series_edits.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_rules.h"
#include "screens/common_components/graph/multidata/graph_with_control_buttons_controller.h"

#include <algorithm>
#include <array>

namespace tavrolo::graph {

using chart_core::GraphConfiguration;
using widget_spec::TavroloVariable;

namespace {

// The order here is the order on the card. Entries are positional and must follow the members of
// GraphCardOption: key, two labels, two tooltips, the calendar flag, and a pointer to the bool in
// the configuration that the checkbox sets. That pointer lets setOption() serve all entries
// without a branch per option.
constexpr std::array<GraphCardOption, 5> cardOptions{{
    {"graphCardYZero",
     u"Y axis from zero",
     u"Y-akseli alkaa nollasta",
     nullptr,
     nullptr,
     false,
     &GraphConfiguration::startYAxisFromZero},
    {"graphCardPeriod",
     u"Period over period comparison",
     u"Jaksojen vertailu",
     u"Display data from different periods on the same timeline for comparison",
     u"Näytä eri jaksojen tiedot samalla aikajanalla vertailua varten",
     true,
     &GraphConfiguration::periodOverPeriodComparison},
    {"graphCardDifference",
     u"Show difference between two series",
     u"Näytä ero kahden sarjan välillä",
     u"Shade the gap between two same-axis line series and show it on hover",
     u"Varjosta kahden samaa akselia käyttävän viivasarjan välinen alue ja näytä se osoittamalla",
     true,
     &GraphConfiguration::fillBetweenPeriodOverPeriod},
    {"graphCardLegend",
     u"Show legend",
     u"Näytä selite",
     nullptr,
     nullptr,
     false,
     &GraphConfiguration::showLegend},
    {"graphCardMissingPoints",
     u"Show missing points",
     u"Näytä puuttuvat pisteet",
     u"Fill missing dates, weeks or months with gaps to show the complete timeline",
     u"Täytä puuttuvat päivät, viikot tai kuukaudet aukoilla koko aikajanan näyttämiseksi",
     true,
     &GraphConfiguration::showMissingPoints},
}};

} // namespace

// These strings serve as stored value and visible label at once: the category dropdown lists them
// unchanged and chooseCategory() writes the picked one into the configuration. Respelling one
// changes both.
QStringList categoryColumns()
{
    return {QStringLiteral("sleep.type"),
            QStringLiteral("sleep.weekday_number"),
            QStringLiteral("stress.resilience_level"),
            QStringLiteral("stress.day_summary"),
            QStringLiteral("stress.training_load_status"),
            QStringLiteral("training.type"),
            QStringLiteral("sleep.overall_sleep_score_qualifier"),
            QStringLiteral("sleep.garmin_sleep_score_duration"),
            QStringLiteral("sleep.garmin_sleep_score_stress"),
            QStringLiteral("sleep.garmin_sleep_score_awake_count"),
            QStringLiteral("sleep.garmin_sleep_score_rem_percentage"),
            QStringLiteral("sleep.garmin_sleep_score_restlessness"),
            QStringLiteral("sleep.garmin_sleep_score_light_percentage"),
            QStringLiteral("sleep.garmin_sleep_score_deep_percentage"),
            QStringLiteral("sleep.validation"),
            QStringLiteral("activity.activity_type"),
            QStringLiteral("activity.stress_qualifier"),
            QStringLiteral("tag")};
}

std::vector<GraphCardOption> shownGraphCardOptions(const GraphConfiguration &config)
{
    const bool calendar = isCalendarAxis(config.xAxisType);
    std::vector<GraphCardOption> shown;
    // The copy keeps the table's order. On an axis that is not a calendar one, two of the five
    // remain: the zero-based y axis and the legend.
    std::ranges::copy_if(cardOptions, std::back_inserter(shown), [calendar](const auto &option) {
        return calendar || !option.calendarOnly;
    });
    return shown;
}

// The controller is kept as a reference and must outlive this object; inputs and callbacks are
// moved in and owned here.
GraphCardActions::GraphCardActions(GraphWithControlButtonsController &controller,
                                   GraphCardInputs inputs,
                                   GraphCardCallbacks callbacks)
    : m_controller(controller)
    , m_inputs(std::move(inputs))
    , m_callbacks(std::move(callbacks))
{}

bool GraphCardActions::correlationToggleEnabled() const
{
    return GraphWithControlButtonsController::canShowCorrelations(
        distinctGraphMetrics(m_inputs.variables));
}

std::vector<widget_spec::XAxisType> GraphCardActions::offeredXAxes() const
{
    return offeredXAxisTypes(m_inputs.configuration.coordinatesType);
}

bool GraphCardActions::showsCategorySelector() const
{
    return m_inputs.configuration.xAxisType == widget_spec::XAxisType::Category;
}

bool GraphCardActions::hasSpecificFilters() const
{
    return !m_inputs.configuration.filters.empty();
}

QString GraphCardActions::filterButtonTooltip() const
{
    return hasSpecificFilters()
               ? l10n::L10n::pick(u"Graph-specific filters active",
                                  u"Kaavion omat suodattimet käytössä")
               : l10n::L10n::pick(u"Add graph-specific filters", u"Lisää kaavion omat suodattimet");
}

// The text names what a click will do, so it is the opposite of the current state: visible
// correlations give "Hide correlations". listToggleTooltip() works the same way.
QString GraphCardActions::correlationTooltip() const
{
    return m_controller.showCorrelations.value()
               ? l10n::L10n::pick(u"Hide correlations", u"Piilota korrelaatiot")
               : l10n::L10n::pick(u"Show correlations", u"Näytä korrelaatiot");
}

QString GraphCardActions::listToggleTooltip() const
{
    return m_controller.isVariableListExpanded.value()
               ? l10n::L10n::pick(u"Hide metrics", u"Piilota mittarit")
               : l10n::L10n::pick(u"Show metrics", u"Näytä mittarit");
}

// Configuration changes leave through here. Calling an empty std::function throws, hence the test,
// which the other callbacks repeat.
void GraphCardActions::graphChanged(const GraphConfiguration &config)
{
    if (m_callbacks.onGraphChanged) {
        m_callbacks.onGraphChanged(config);
    }
}

void GraphCardActions::chooseXAxis(widget_spec::XAxisType axis)
{
    graphChanged(m_inputs.configuration.copyWith({.xAxisType = axis}));
}

// Sets xAxis, the field to group by; chooseXAxis() sets xAxisType, the kind of axis.
void GraphCardActions::chooseCategory(const QString &field)
{
    graphChanged(m_inputs.configuration.copyWith({.xAxis = field}));
}

void GraphCardActions::setOption(const GraphCardOption &option, bool value)
{
    GraphConfiguration next = m_inputs.configuration;
    // Reads as next.*(option.field): for the legend entry it assigns next.showLegend. Working on a
    // copy leaves m_inputs unchanged.
    next.*option.field = value;
    graphChanged(next);
}

void GraphCardActions::toggleCorrelations()
{
    // The controller flips first because the configuration is then derived from it; in the other
    // order the owner would receive the state from before the click.
    m_controller.toggleCorrelations();
    graphChanged(m_controller.withCorrelationState(m_inputs.configuration));
}

// The copy travels through the same callback as an edit, so the owner gets no separate signal that
// this configuration is a duplicate.
void GraphCardActions::copyGraph()
{
    graphChanged(copiedGraph(m_inputs.configuration));
}

void GraphCardActions::addToDashboard()
{
    if (m_callbacks.onAddToDashboard) {
        m_callbacks.onAddToDashboard();
    }
}

// Sends the owner the full list that remains, not the id. All filters with that id go, an unknown
// id still sends the unchanged list, and removing the last filter sends an empty one.
void GraphCardActions::removeFilter(const QString &id)
{
    std::vector<widget_spec::TavroloFilter> rest = m_inputs.configuration.filters;
    std::erase_if(rest,
                  [&id](const widget_spec::TavroloFilter &filter) { return filter.id == id; });
    if (m_callbacks.onGraphFiltersChanged) {
        m_callbacks.onGraphFiltersChanged(rest);
    }
}

// Takes the filters held in the controller, while removeFilter() starts from those in the
// configuration.
void GraphCardActions::applyFilters()
{
    if (m_callbacks.onGraphFiltersChanged) {
        m_callbacks.onGraphFiltersChanged(m_controller.filters.value());
    }
}

// Uses a callback of its own, so it differs from removing the last filter, which reports an empty
// list.
void GraphCardActions::useGlobalFilters()
{
    if (m_callbacks.onClearFilters) {
        m_callbacks.onClearFilters();
    }
}

void GraphCardActions::usePageTimeRange()
{
    if (m_callbacks.onUsePageTimeRange) {
        m_callbacks.onUsePageTimeRange();
    }
}

void GraphCardActions::variablesChanged(const std::vector<TavroloVariable> &series)
{
    if (m_callbacks.onVariablesChanged) {
        m_callbacks.onVariablesChanged(series);
    }
}

void GraphCardActions::addMetric()
{
    variablesChanged(m_controller.addMetric(m_inputs.variables));
}

void GraphCardActions::copySeries(const QString &key)
{
    // An empty result means there is no new list to report, and the owner is not called.
    if (const auto series = withSeriesCopy(m_inputs.variables, key)) {
        variablesChanged(*series);
    }
}

void GraphCardActions::moveSeries(const QString &key, int direction)
{
    std::vector<TavroloVariable> moved = movedSeries(m_inputs.variables, key, direction);
    // A move that changes nothing is recognised by comparing the lists, which spares the owner a
    // rebuild. With series A, B, C, moving B by -1 reports B, A, C, while moving A by -1 reports
    // nothing.
    if (moved == m_inputs.variables) {
        return;
    }
    variablesChanged(moved);
}

void GraphCardActions::clearVariableTimeRange(const QString &key)
{
    if (m_callbacks.onClearVariableTimeRange) {
        m_callbacks.onClearVariableTimeRange(key);
    }
}

void GraphCardActions::removeConfirmed(bool confirmed)
{
    if (confirmed && m_callbacks.onRemove) {
        m_callbacks.onRemove();
    }
}

} // namespace tavrolo::graph
