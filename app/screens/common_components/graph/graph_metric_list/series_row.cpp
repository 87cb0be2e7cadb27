/*
 * Keeps the inputs and callbacks of one series row and turns its controls' actions into reports to
 * the host. An edit never changes m_inputs: a changed copy of the series goes out through
 * report(), and the row shows it once setInputs() brings it back and runs sync(). Handlers that
 * can outlive the row hold it by QPointer and do nothing once it is gone.
 */
#include "screens/common_components/graph/graph_metric_list/series_row.h"

#include "screens/common_components/graph/graph_metric_list/series_controls.h"

#include <QHBoxLayout>
#include <QPointer>

namespace tavrolo::graph {

// m_color is built from m_inputs, not from the moved-from parameter, so m_inputs must stay
// declared before it. sync() is not called here; it is pure virtual at this level.
SeriesRow::SeriesRow(GraphDataSelectorInputs inputs,
                     GraphDataSelectorCallbacks callbacks,
                     runtime::ServiceRegistry &registry,
                     QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_callbacks(std::move(callbacks))
    , m_registry(registry)
    , m_color(std::make_shared<SeriesColorEditing>(m_inputs.color))
{}

SeriesRow::~SeriesRow() = default;

void SeriesRow::setInputs(GraphDataSelectorInputs inputs)
{
    if (inputs == m_inputs)
        return;
    // Stored before sync(), which brings the controls in line with m_inputs.
    m_inputs = std::move(inputs);
    sync();
}

std::vector<TavroloQuerableMetric> SeriesRow::metricChoices() const
{
    return rowMetricChoices(m_registry, m_inputs.graphConfiguration.xAxisType);
}

std::vector<CalculationType> SeriesRow::availableCalculationTypes() const
{
    // The graph:: qualifier is needed: the member of the same name hides the free function.
    return graph::availableCalculationTypes(m_inputs.graphConfiguration.xAxisType);
}

void SeriesRow::openColorDialog()
{
    const QPointer<SeriesRow> self(this);
    openSeriesColorDialog(this, m_color, [self](ArgbColor picked) {
        if (!self)
            return;
        // The swatch goes first, because report() may destroy the row; the series is read at save
        // time, so edits that arrived while the dialog was open are kept.
        if (SeriesColorSwatch *swatch = self->colorSwatch())
            swatch->setColor(picked);
        self->report(
            self->m_inputs.variable.copyWith([&](TavroloVariable &next) { next.color = picked; }));
    });
}

void SeriesRow::report(const TavroloVariable &series) const
{
    // Copied: the host may replace this row's callbacks, or the row, inside the call.
    if (const auto onChanged = m_callbacks.onChanged)
        onChanged(series);
}

std::function<void()>
SeriesRow::callbackPress(std::function<void()> GraphDataSelectorCallbacks::*callback)
{
    return [self = QPointer<SeriesRow>(this), callback] {
        if (!self)
            return;
        // Looked up at press time, so a replaced callback takes effect; the copy stays valid if
        // the call replaces it. An empty callback does nothing.
        if (const auto run = self->m_callbacks.*callback)
            run();
    };
}

std::function<void()> SeriesRow::seriesCallbackPress(
    std::function<void(const TavroloVariable &)> GraphDataSelectorCallbacks::*callback)
{
    return [self = QPointer<SeriesRow>(this), callback] {
        if (!self)
            return;
        if (const auto run = self->m_callbacks.*callback)
            run(self->m_inputs.variable);
    };
}

void SeriesRow::addMoveButtons(QHBoxLayout *row, QWidget *parent)
{
    row->addWidget(seriesIconButton(series_icons::moveUp,
                                    QStringLiteral("Move up"),
                                    callbackPress(&GraphDataSelectorCallbacks::onMoveUp),
                                    parent));
    row->addWidget(seriesIconButton(series_icons::moveDown,
                                    QStringLiteral("Move down"),
                                    callbackPress(&GraphDataSelectorCallbacks::onMoveDown),
                                    parent));
}

void SeriesRow::startOwnTimeRange()
{
    report(m_inputs.variable.copyWith([&](TavroloVariable &next) {
        next.timeRange = initialOwnTimeRange(m_inputs.globalTimeRange);
    }));
}

} // namespace tavrolo::graph
