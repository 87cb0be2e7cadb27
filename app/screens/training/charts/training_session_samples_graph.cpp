/*
 * Shows a fixed set of chart rows as a widget whose title and chips persist while the part below
 * them is replaced on each change. The notifier holds which variables are hidden and on which axis
 * side each one is drawn, and the chips write to it through their callbacks. Its changed signal is
 * what runs the rebuild, which reads that state back into the chips, the statistics and the line
 * chart. The widget itself keeps no copy of the visibility or axis choices.
 */
#include "screens/training/charts/training_session_samples_graph.h"

#include "screens/training/charts/samples_graph_notifier.h"
#include "screens/training/charts/session_chart_palettes.h"
#include "screens/training/charts/statistics_items.h"
#include "screens/training/charts/training_metric_line_chart.h"
#include "ui_kit/kit/choice/tavrolo_chip_with_dropdown.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::training_charts {

namespace {

using widget_spec::YAxisSide;

constexpr int samplesSectionGap = 16;

QLabel *samplesHeading(const QString &text, const kit::TextStyle &style)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(style.withWeight(700).font());
    return label;
}

QWidget *samplesStatisticsCard(const std::vector<WindowStatistic> &statistics)
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("samplesStatistics"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(samplesSectionGap);
    column->addWidget(samplesHeading(QStringLiteral("Statistics"),
                                     kit::ThemeService::current().app.text.titleMedium));
    column->addWidget(makeStatisticsFlow(statistics));
    return card;
}

} // namespace

// The signal is connected before the variables are initialized, so a change raised during
// initialization already reaches rebuild. No other call in the constructor builds content, which
// is why that order matters.
TrainingSessionSamplesGraph::TrainingSessionSamplesGraph(SamplesGraphInputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_notifier(new TrainingSessionSamplesGraphNotifier(this))
{
    setObjectName(QStringLiteral("samplesGraph"));
    connect(m_notifier, &TrainingSessionSamplesGraphNotifier::changed, this, [this] { rebuild(); });
    const ChartRows noRows;
    m_notifier->initializeVariables(
        samplesGraphVariables(m_inputs.samples ? *m_inputs.samples : noRows));
}

TrainingSessionSamplesGraph::~TrainingSessionSamplesGraph() = default;

// The first call creates the frame, later ones reuse it. Building it this late means the notifier
// already has its variables when the chips are made. Without rows the frame holds just a message,
// so the method stops before it reads the samples.
void TrainingSessionSamplesGraph::rebuild()
{
    if (!m_column) {
        buildFrame();
    }
    if (!m_inputs.samples || m_inputs.samples->empty()) {
        return;
    }
    // The chips stay (one of them may be reporting this change) and take the notifier's state;
    // the rest is built anew.
    for (auto it = m_chips.begin(); it != m_chips.end(); ++it) {
        // The cast is sound because buildFrame stores nothing but dropdown chips of this exact
        // type in the hash. Another kind of chip added to it would need its own handling here.
        auto *chip = static_cast<kit::TavroloChipWithDropdown<YAxisSide> *>(it.value());
        chip->setChecked(!m_notifier->hiddenVariables().contains(it.key()));
        chip->setValue(m_notifier->axisSides().value(it.key(), YAxisSide::Left));
    }
    // Deleting a widget also takes it out of its parent's layout, so the new body does not pile up
    // below the old one. On the first run the pointer is null and the delete does nothing.
    delete m_body;
    m_body = new QWidget;
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QStringList shown = m_notifier->shownVariables();
    // Microseconds become milliseconds: a session of 90 s gives 90,000,000 / 1000 = 90,000. The
    // length comes from the session's start and end, while the chart's axis below begins at the
    // first sample.
    const double durationMs = static_cast<double>(m_inputs.endTime.microsecondsSinceEpoch()
                                                  - m_inputs.startTime.microsecondsSinceEpoch())
                              / 1000.0;
    const auto statistics = windowStatistics(*m_inputs.samples, shown, durationMs);
    // With rows present the list holds at least the duration entry, so the card shows even when
    // all variables are hidden.
    if (!statistics.empty()) {
        column->addSpacing(samplesSectionGap);
        column->addWidget(samplesStatisticsCard(statistics));
        column->addSpacing(samplesSectionGap);
    }
    column->addWidget(
        new TrainingMetricLineChart({.rows = m_inputs.samples,
                                     .series = {.variables = shown,
                                                .variableAxisSides = m_notifier->axisSides(),
                                                .colorForVariable = variableColor},
                                     .startTime = m_inputs.samples->front().timestamp,
                                     .formatTooltipValue = formatTooltipValue,
                                     .showLegend = true}),
        1);
    m_column->addWidget(m_body, 1);
}

// Runs once, since rebuild calls it only while m_column is null. The early return for missing rows
// leaves m_chips empty.
void TrainingSessionSamplesGraph::buildFrame()
{
    m_column = new QVBoxLayout(this);
    if (!m_inputs.samples || m_inputs.samples->empty()) {
        auto *empty = new QLabel(QStringLiteral("No sample data available"));
        empty->setAlignment(Qt::AlignCenter);
        m_column->addWidget(empty);
        return;
    }
    const auto &theme = kit::ThemeService::current().app;
    m_column->addWidget(samplesHeading(m_inputs.title, theme.text.titleLarge));
    auto *chips = new kit::WrapRow(8, 8);
    chips->setObjectName(QStringLiteral("samplesGraphChips"));
    for (const QString &key : m_notifier->variables()) {
        auto *chip = new kit::TavroloChipWithDropdown<YAxisSide>(
            {.label = key,
             .checked = !m_notifier->hiddenVariables().contains(key),
             .onCheckedChanged = [this, key](bool) { m_notifier->toggleVariable(key); },
             .value = m_notifier->axisSides().value(key, YAxisSide::Left),
             .onChanged =
                 [this, key](const YAxisSide &side) { m_notifier->setVariableAxisSide(key, side); },
             .items = {YAxisSide::Left, YAxisSide::Right},
             .placeholder = QStringLiteral("Axis"),
             .itemLabel =
                 [](const YAxisSide &side) {
                     return side == YAxisSide::Right ? QStringLiteral("Right")
                                                     : QStringLiteral("Left");
                 }});
        chip->setObjectName(QStringLiteral("samplesChip_") + key);
        chips->addWidget(chip);
        m_chips.insert(key, chip);
    }
    m_column->addWidget(chips);
}

QWidget *makeSamplesGraphWrapper(SamplesGraphInputs inputs)
{
    return new TrainingSessionSamplesGraph(std::move(inputs));
}

} // namespace tavrolo::training_charts
