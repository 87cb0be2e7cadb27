/*
 * Builds the editor's child widgets once and from then on only rearranges and refreshes them. An
 * edit in the metrics column goes to m_controller, which updates its configuration and calls back
 * with the new widget definition; the callback hands it to the host and then runs sync(), which
 * pushes the configuration into the list and refreshes the display column. setSpec() brings the
 * host's definition in and syncs as well. A resize goes through placeColumns(), which rebuilds the
 * layout only when the direction changes.
 */
#include "screens/common_components/graph/graph_editor/graph_widget_editor.h"

#include "screens/common_components/graph/graph_editor/editor_labels.h"
#include "screens/common_components/graph/graph_editor/graph_editor_display_column.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_list.h"
#include "screens/common_components/graph/graph_with_data_query_controller.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>

namespace tavrolo::graph {

namespace {

// The stretches share the width left after the divider and its spacing. At 1000 px that is 1000 -
// 1 - 2 * 16 = 967, about 532 to 435, as far as the columns' minimum sizes allow.
constexpr int displayStretch = 11;
constexpr int metricsStretch = 9;
constexpr int dividerSpace = 16;

} // namespace

// The spec is copied into the controller, not moved, because the m_data initialiser still reads it
// afterwards.
GraphWidgetEditor::GraphWidgetEditor(widget_spec::TavroloWidgetSpecV2 spec,
                                     GraphWidgetEditorController::ChangeCallback onChanged,
                                     Options options,
                                     runtime::ServiceRegistry &registry,
                                     QWidget *parent)
    : QWidget(parent)
    , m_controller(
          spec,
          [this, onChanged = std::move(onChanged)](const widget_spec::TavroloWidgetSpecV2 &next) {
              if (onChanged) {
                  onChanged(next);
              }
              // Runs after the host's callback, so a setSpec() the host makes in there is already
              // included. The controller's constructor only stores this function, so sync() does
              // not run from there before the child widgets exist.
              sync();
          })
    , m_options(options)
    , m_data(graphEditorDataController(spec.id(), spec, registry))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Has no parent yet; the scroll area or the outer layout adopts it below.
    m_content = new QWidget;
    if (m_options.scrollable) {
        auto *scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        // Lets the content follow the viewport's width, which it must because the horizontal
        // scroll bar is off.
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(m_content);
        outer->addWidget(scroll);
    } else {
        outer->addWidget(m_content);
    }
    m_columns = new QBoxLayout(QBoxLayout::TopToBottom, m_content);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->setSpacing(dividerSpace);

    m_display = new GraphEditorDisplayColumn(m_controller, m_content);

    m_divider = new QWidget(m_content);
    m_divider->setFixedWidth(1);
    m_divider->setAutoFillBackground(true);
    QPalette dividerPalette = m_divider->palette();
    dividerPalette.setColor(QPalette::Window,
                            kit::ThemeService::current().app.scheme.outlineVariant);
    m_divider->setPalette(dividerPalette);

    m_metrics = new QWidget(m_content);
    auto *metricsLayout = new QVBoxLayout(m_metrics);
    metricsLayout->setContentsMargins(0, 0, 0, 0);
    auto *header = new QHBoxLayout;
    m_metricsTitle = editorLabel({}, true);
    header->addWidget(m_metricsTitle, 1);
    header->addWidget(new kit::TavroloIconButton(
        kit::icons::plus,
        kit::IconButtonFrame::Borderless,
        {.onPressed = [this] { m_controller.addMetric(); }, .tooltip = tr("Add metric")}));
    metricsLayout->addLayout(header);
    m_emptyHint =
        editorLabel(tr("No metrics added yet. Click \"Add Metric\" above to get started."), false);
    metricsLayout->addWidget(m_emptyHint);
    // Row actions send only a key, and the controller applies them to its own current series.
    // onVariablesChanged hands over a whole list, which replaces the stored one.
    m_list = new GraphVariableList(
        {},
        {.onVariablesChanged = [this](const auto &series) { m_controller.saveVariables(series); },
         .onMoveUp = [this](const TavroloVariable &series) { m_controller.moveUp(series.key); },
         .onMoveDown = [this](const TavroloVariable &series) { m_controller.moveDown(series.key); },
         .onCopyVariable =
             [this](const TavroloVariable &series) { m_controller.copySeries(series.key); },
         .onClearVariableTimeRange =
             [this](const QString &key) { m_controller.clearVariableTimeRange(key); }},
        registry,
        m_metrics);
    metricsLayout->addWidget(m_list);
    metricsLayout->addStretch(1);

    // Both columns are built for every section and one is merely hidden, so sync() can use their
    // pointers without a check.
    m_display->setVisible(m_options.section != GraphEditorSection::Metrics);
    m_metrics->setVisible(m_options.section != GraphEditorSection::Display);
    placeColumns();
    sync();
}

GraphWidgetEditor::~GraphWidgetEditor() = default;

void GraphWidgetEditor::setSpec(widget_spec::TavroloWidgetSpecV2 spec)
{
    // The controller does not report this change back, so a host may pass in the definition it has
    // just received without starting a loop.
    m_controller.setSpec(std::move(spec));
    sync();
}

void GraphWidgetEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeColumns();
    // The display column picks its narrow or wide form by the window's width.
    m_display->sync();
}

bool GraphWidgetEditor::columnsSideBySide() const
{
    return m_columns->direction() == QBoxLayout::LeftToRight;
}

void GraphWidgetEditor::placeColumns()
{
    const bool side = editorColumnsSideBySide(
        m_options.section, m_options.splitGraphMetricsForNarrowLayout, width());
    const auto direction = side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // The count matters on the first call: the new layout already runs top to bottom, so a stacked
    // editor would otherwise return here with no columns placed.
    if (m_columns->count() > 0 && m_columns->direction() == direction) {
        return;
    }
    while (m_columns->count() > 0) {
        // Deletes only the layout item. The widget belongs to m_content and is added again below,
        // with the stretch for the new direction.
        delete m_columns->takeAt(0);
    }
    m_columns->setDirection(direction);
    m_columns->addWidget(m_display, side ? displayStretch : 0, Qt::AlignTop);
    m_columns->addWidget(m_divider);
    m_columns->addWidget(m_metrics, side ? metricsStretch : 0, Qt::AlignTop);
    m_divider->setVisible(side);
}

void GraphWidgetEditor::sync()
{
    const auto &config = m_controller.config();
    m_metricsTitle->setText(tr("METRICS (%1)").arg(config.metrics.size()).toUpper());
    m_emptyHint->setVisible(config.metrics.empty());
    m_list->setVisible(!config.metrics.empty());
    // Reads the data the controller holds at this moment and starts no query. Without a data
    // controller the rows get an empty list.
    m_list->setInputs(
        {.variables = config.metrics,
         .configuration = config,
         .variablesWithData = m_data ? m_data->seriesData.value()
                                     : std::vector<chart_core::TavroloVariableWithData>{},
         .globalTimeRange = config.timeRange,
         .globalFilters = config.filters});
    m_display->sync();
}

} // namespace tavrolo::graph
