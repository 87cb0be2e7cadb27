/*
 * Stacks one row chart per visible variable and feeds them all from a single shared, constant copy
 * of the inputs. The set of rows is fixed in the constructor; later changes of settings or theme
 * go through refreshRows, which works out the bands and hands them to the rows, while a resize
 * only moves the rows. Without variables a centred label takes their place.
 */
#include "screens/training/charts/training_multi_value_multi_graph.h"

#include "screens/training/charts/graph_settings_notifier.h"
#include "screens/training/charts/metric_chart_row.h"
#include "screens/training/charts/plot_bands.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>

namespace tavrolo::training_charts {

TrainingMultiValueMultiGraph::TrainingMultiValueMultiGraph(MultiValueChartInputs inputs,
                                                           GraphSettingsNotifier &settings,
                                                           runtime::ServiceRegistry &registry,
                                                           QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::make_shared<const MultiValueChartInputs>(std::move(inputs)))
    , m_settings(&settings)
{
    setObjectName(QStringLiteral("TrainingMultiValueMultiGraph"));
    if (m_inputs->visibleVariables.isEmpty()) {
        m_emptyLabel = new QLabel(QStringLiteral("Select metrics to display"), this);
        m_emptyLabel->setAlignment(Qt::AlignCenter);
        m_emptyLabel->setTextFormat(Qt::PlainText);
        // Leaves before any connection is made: there are no rows to refresh, and since the
        // variables never change the label stays for the widget's lifetime.
        return;
    }
    for (const QString &variable : m_inputs->visibleVariables) {
        m_rows.push_back(new MetricChartRow(variable, m_inputs, settings, registry, this));
    }
    connect(&settings, &GraphSettingsNotifier::changed, this, [this] { refreshRows(); });
    if (const auto theme = kit::ThemeService::registered()) {
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] { refreshRows(); });
    }
    refreshRows();
}

TrainingMultiValueMultiGraph::~TrainingMultiValueMultiGraph()
{
    // Each row leaves the hover bus while the inputs it reads are still alive.
    for (MetricChartRow *row : m_rows) {
        // Deleting a child also takes it off this widget's child list, so the QWidget destructor
        // does not delete it again.
        delete row;
    }
}

void TrainingMultiValueMultiGraph::refreshRows()
{
    // The colour is read anew on each call, which is how a theme change reaches the bands.
    const auto &primary = kit::ThemeService::current().app.scheme.primary;
    const TimeBandInputs timeInputs{.primary = {static_cast<std::uint32_t>(primary.rgba())},
                                    .lapColors = m_inputs->lapColors,
                                    .selectionStart = m_inputs->selectionStart,
                                    .selectionEnd = m_inputs->selectionEnd,
                                    .trimStart = m_inputs->trimStart,
                                    .trimEnd = m_inputs->trimEnd};
    // Once for all rows.
    const auto bands = plotBands(timeInputs, m_inputs->session);
    for (MetricChartRow *row : m_rows) {
        row->refresh(bands);
    }
}

void TrainingMultiValueMultiGraph::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void TrainingMultiValueMultiGraph::layOut()
{
    if (m_emptyLabel) {
        m_emptyLabel->setGeometry(rect());
        return;
    }
    const auto count = static_cast<int>(m_rows.size());
    for (int i = 0; i < count; ++i) {
        // Both edges come from the full height, so rounding leaves no gap and no overlap: 100
        // pixels over 3 rows give edges 0, 33, 66 and 100, and the last row gets the spare pixel.
        // With no rows the loop is skipped, so nothing is divided by zero.
        const int top = height() * i / count;
        const int bottom = height() * (i + 1) / count;
        m_rows[static_cast<std::size_t>(i)]->setGeometry(0, top, width(), bottom - top);
    }
}

} // namespace tavrolo::training_charts
