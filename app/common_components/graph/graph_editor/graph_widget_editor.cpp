/*
 * Shows a chart specification as two columns, display switches and metrics, and sends edits from
 * either column to the controller. A reported change goes first to the host's callback and then to
 * sync(), which refills the metric list and rebuilds the switches from the controller's
 * configuration. The widgets therefore hold no settings of their own. A specification set by the
 * host ends in the same sync(), while a resize only rearranges the columns.
 */
#include "common_components/graph/graph_editor/graph_widget_editor.h"

#include "common_components/graph/graph_metric_list/graph_variable_list.h"
#include "tavrolo_ui_library/kit/choice/tavrolo_checkbox.h"
#include "tavrolo_ui_library/kit/icons.h"
#include "tavrolo_ui_library/kit/tavrolo_icon_button.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QLabel>

namespace tavrolo::graph {

namespace {

// Shares of the width when the columns stand side by side. At a width of 1033, two gaps of 16 and
// the divider's 1 leave 1000, which splits into 550 and 450 unless a minimum size forces
// otherwise.
constexpr int displayStretch = 11;
constexpr int metricsStretch = 9;

QLabel *themedLabel(const QString &text, bool heading, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    const auto &app = kit::ThemeService::current().app;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     heading ? app.scheme.onSurface : app.scheme.onSurfaceVariant);
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(heading);
    label->setFont(font);
    return label;
}

} // namespace

GraphWidgetEditor::GraphWidgetEditor(widget_spec::TavroloWidgetSpecV2 spec,
                                     GraphWidgetEditorController::ChangeCallback onChanged,
                                     Options options,
                                     runtime::ServiceRegistry &registry,
                                     QWidget *parent)
    : QWidget(parent)
    , m_controller(
          std::move(spec),
          [this, onChanged = std::move(onChanged)](const widget_spec::TavroloWidgetSpecV2 &next) {
              // The host is told before the editor redraws itself. Since sync() uses the child
              // widgets, the controller must not report a change before the constructor body has
              // created them.
              if (onChanged) {
                  onChanged(next);
              }
              sync();
          })
    , m_options(options)
    , m_registry(&registry)
{
    m_columns = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->setSpacing(16);

    m_display = new QWidget(this);
    m_displayLayout = new QVBoxLayout(m_display);
    m_displayLayout->setContentsMargins(0, 0, 0, 0);
    m_displayLayout->setSpacing(8);

    m_divider = new QWidget(this);
    m_divider->setFixedWidth(1);
    m_divider->setAutoFillBackground(true);
    QPalette dividerPalette = m_divider->palette();
    dividerPalette.setColor(QPalette::Window,
                            kit::ThemeService::current().app.scheme.outlineVariant);
    m_divider->setPalette(dividerPalette);

    m_metrics = new QWidget(this);
    auto *metricsLayout = new QVBoxLayout(m_metrics);
    metricsLayout->setContentsMargins(0, 0, 0, 0);
    auto *header = new QHBoxLayout;
    m_metricsTitle = themedLabel({}, true);
    header->addWidget(m_metricsTitle, 1);
    header->addWidget(new kit::TavroloIconButton(
        kit::icons::plus,
        kit::IconButtonFrame::Borderless,
        {.onPressed = [this] { m_controller.addMetric(); }, .tooltip = tr("Add metric")}));
    metricsLayout->addLayout(header);
    m_emptyHint =
        themedLabel(tr("No metrics added yet. Click \"Add Metric\" above to get started."), false);
    metricsLayout->addWidget(m_emptyHint);
    // The list starts with empty inputs and gets its real ones from the sync() that ends this
    // constructor. Its callbacks pass series keys to the controller, apart from
    // onVariablesChanged, which hands over the whole series list.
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

    // With the section set to All both columns stay visible; either of the other two sections
    // hides the opposite column.
    m_display->setVisible(m_options.section != GraphEditorSection::Metrics);
    m_metrics->setVisible(m_options.section != GraphEditorSection::Display);
    placeColumns();
    sync();
}

GraphWidgetEditor::~GraphWidgetEditor() = default;

void GraphWidgetEditor::setSpec(widget_spec::TavroloWidgetSpecV2 spec)
{
    m_controller.setSpec(std::move(spec));
    sync();
}

void GraphWidgetEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeColumns();
}

// Runs on every resize, so it returns early while the direction is unchanged. The count check is
// needed for the first call: the layout is created top to bottom, and a stacked start would
// otherwise match at once and leave the columns out of the layout.
void GraphWidgetEditor::placeColumns()
{
    const bool side = editorColumnsSideBySide(
        m_options.section, m_options.splitGraphMetricsForNarrowLayout, width());
    const auto direction = side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_columns->count() > 0 && m_columns->direction() == direction) {
        return;
    }
    // takeAt() hands over the layout item alone. Deleting it leaves the column widgets alive, so
    // the same three can be added again with new stretch factors.
    while (m_columns->count() > 0) {
        delete m_columns->takeAt(0);
    }
    m_columns->setDirection(direction);
    m_columns->addWidget(m_display, side ? displayStretch : 0, Qt::AlignTop);
    m_columns->addWidget(m_divider);
    m_columns->addWidget(m_metrics, side ? metricsStretch : 0, Qt::AlignTop);
    m_divider->setVisible(side);
}

// The hint and the list are never shown together: which one appears depends on whether there are
// metrics. The time range and filters passed as global are the chart's own, taken from its
// configuration.
void GraphWidgetEditor::sync()
{
    const auto &config = m_controller.config();
    m_metricsTitle->setText(tr("METRICS (%1)").arg(config.metrics.size()).toUpper());
    m_emptyHint->setVisible(config.metrics.empty());
    m_list->setVisible(!config.metrics.empty());
    m_list->setInputs({.variables = config.metrics,
                       .configuration = config,
                       .globalTimeRange = config.timeRange,
                       .globalFilters = config.filters});
    rebuildDisplay();
}

// Discards the whole display column and builds it again, because which switches exist, and whether
// they are enabled, depends on the axis type and the metrics.
void GraphWidgetEditor::rebuildDisplay()
{
    while (QLayoutItem *item = m_displayLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // A rebuild can be started by a checkbox in this very layout, through its callback,
            // the controller and sync(). Deferring the deletion keeps that checkbox alive until
            // its own handler has returned.
            widget->deleteLater();
        }
        delete item;
    }
    const chart_core::GraphConfiguration config = m_controller.config();
    // The period comparison and the tags are offered on a calendar axis only. On other axes their
    // switches are left out, but the stored flags are not changed here.
    const bool calendar = isCalendarAxis(config.xAxisType);
    const auto addCheckbox =
        [this](bool value, const QString &label, kit::CheckedChanged onChanged) {
            auto *box = new kit::TavroloCheckbox(value, std::move(onChanged), label, m_display);
            m_displayLayout->addWidget(box);
            return box;
        };
    m_displayLayout->addWidget(themedLabel(tr("Display Options"), true, m_display));
    // The handler reads the controller's configuration at the time of the click, not the local
    // copy made for this rebuild, so copyWith changes one flag on top of the current state.
    addCheckbox(config.showLegend, tr("Show Legend"), [this](bool on) {
        m_controller.setConfig(m_controller.config().copyWith({.showLegend = on}));
    });
    addCheckbox(config.startYAxisFromZero, tr("Y-Axis from Zero"), [this](bool on) {
        m_controller.setConfig(m_controller.config().copyWith({.startYAxisFromZero = on}));
    });
    if (calendar) {
        auto *box = addCheckbox(config.periodOverPeriodComparison,
                                tr("Period over Period Comparison"),
                                [this](bool on) {
                                    m_controller.setConfig(m_controller.config().copyWith(
                                        {.periodOverPeriodComparison = on}));
                                });
        box->setToolTip(
            tr("Display data from different periods on the same timeline for comparison"));
    }
    if (!config.metrics.empty()) {
        // The difference needs two comparable series. With one comparable key and a stored flag of
        // true, the box is shown unchecked and disabled with an explanation below it, while the
        // flag itself stays as it is.
        const bool comparable = comparableSeriesKeys(config.metrics).size() >= 2;
        auto *box = addCheckbox(comparable && config.fillBetweenPeriodOverPeriod,
                                tr("Show difference between two series"),
                                [this](bool on) { m_controller.setDifferenceShown(on); });
        box->setEnabled(comparable);
        if (comparable) {
            box->setToolTip(
                tr("Shade the gap between two same-axis line series and show it on hover"));
        } else {
            m_displayLayout->addWidget(
                themedLabel(tr("Only line, area, and point series can be compared. Add at least "
                               "two of them to use this."),
                            false,
                            m_display));
        }
    }
    addCheckbox(config.showCorrelations, tr("Show Correlations"), [this](bool on) {
        m_controller.setCorrelationsShown(on);
    });
    if (calendar) {
        auto *box = addCheckbox(config.showTags, tr("Show Tags"), [this](bool on) {
            m_controller.setConfig(m_controller.config().copyWith({.showTags = on}));
        });
        box->setToolTip(tr("Display tag indicators as colored dots at corresponding dates"));
    }
}

} // namespace tavrolo::graph
