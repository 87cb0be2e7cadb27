/*
 * Lays out a graph card as a column of rows and keeps it in step with the inputs its owner passes
 * in. A press goes to m_actions or the controller; the owner's answer comes back through
 * setInputs, which either refreshes just the chart and list or rebuilds the control rows. Rows are
 * not edited in place: a new widget is built from the current inputs and swapped in at the same
 * index. Menus, dialogs and the filter popover live in an overlay and may outlast the card, so
 * their callbacks hold a guarded pointer to it.
 */
#include "screens/common_components/graph/multidata/graph_with_control_buttons.h"

#include "common/ui_util.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"
#include "screens/common_components/filter_editor/filter_add_chip.h"
#include "screens/common_components/filter_editor/filter_editor_visual.h"
#include "screens/common_components/filter_editor/filter_input.h"
#include "screens/common_components/filter_editor/filter_suggestion_list.h"
#include "screens/common_components/filter_editor/tavrolo_filter_chip.h"
#include "screens/common_components/graph/graph_editor/graph_editor_rules.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_list.h"
#include "screens/common_components/graph/multidata/graph_card_controls.h"
#include "screens/common_components/graph/multidata/graph_card_list.h"
#include "screens/common_components/graph/multidata/graph_with_control_buttons_controller.h"
#include "screens/common_components/graph/multidata/graph_with_control_buttons_mobile.h"
#include "screens/home/ui/full_screen_dialog.h"
#include "ui_kit/charts/graph_empty_state.h"
#include "ui_kit/charts/multi_type_graph_widget.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/menu/anchored_menu.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/placement.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/overlay/surface_outcome.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrolo::graph {

using l10n::L10n;
using widget_spec::XAxisType;

namespace {

constexpr int popoverWidth = 540;
constexpr int menuGap = 4;
constexpr int menuMinWidth = 200;

// Starts from the label's own palette so that just the text color changes. Font and color are read
// once, here: a label picks up another theme when the row that holds it is built again.
QLabel *cardLabel(const QString &text, const kit::TextStyle &style, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setFont(style.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kit::ThemeService::current().app.scheme.onSurface);
    label->setPalette(palette);
    return label;
}

/// Replaces a row of the body in place. The former one goes later: the press that led here
/// may still be running in one of its controls.
QWidget *replaceIn(QVBoxLayout *body, QWidget *old, QWidget *next)
{
    // The index has to be read before the removal, as the layout no longer knows the widget
    // afterwards. Callers must store the returned widget in the member they passed as old: the
    // next rebuild looks it up, and a widget missing from the layout would give index -1, which
    // appends the row at the bottom.
    const int index = body->indexOf(old);
    body->removeWidget(old);
    kit::discardWidget(old);
    body->insertWidget(index, next);
    return next;
}

} // namespace

// Members are initialized in the order the class declares them, so the controller exists before
// m_actions, and both exist before m_list, which keeps references to them.
DataGraphWithControlButtons::DataGraphWithControlButtons(
    std::shared_ptr<GraphWithControlButtonsController> controller,
    GraphCardInputs inputs,
    GraphCardCallbacks callbacks,
    runtime::ServiceRegistry &registry,
    QWidget *parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
    , m_actions(*m_controller, std::move(inputs), std::move(callbacks))
    , m_registry(registry)
    , m_list(*m_controller, m_actions, registry)
{
    auto *content = new QWidget;
    m_body = new QVBoxLayout(content);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    m_optionsRow = new QWidget;
    m_actionsRow = new QWidget;
    m_chips = new QWidget;
    m_body->addWidget(m_optionsRow);
    m_body->addSpacing(12);
    m_body->addWidget(m_actionsRow);
    m_body->addWidget(m_chips);
    m_body->addSpacing(8);

    m_chartArea = new QWidget;
    auto *chartLayout = new QVBoxLayout(m_chartArea);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    m_chart = new charts::MultiTypeGraphWidget;
    m_chart->setAnimate(true);
    // Years of points are bucketed on the pool, so the window keeps drawing meanwhile; the card
    // holds the pool while its chart may hand it work.
    m_pool = registry.tryFind<runtime::WorkerPool>();
    // tryFind may come back empty, and then the chart is given a null pool. The chart receives a
    // plain pointer, so m_pool is what keeps the pool alive on the card's side.
    m_chart->setWorkerPool(m_pool.get());
    m_chart->setFeatures({.mobileInspect = false, .inspectLabel = QStringLiteral("Inspect")});
    m_empty = new charts::GraphEmptyState;
    // The chart and the empty state share one area, and syncChart() shows exactly one of them. A
    // hidden widget takes no room in a layout, so neither leaves a gap.
    chartLayout->addWidget(m_chart);
    chartLayout->addWidget(m_empty);
    m_body->addWidget(m_chartArea);

    m_metricsHeader = new QWidget;
    m_body->addWidget(m_metricsHeader);
    m_body->addWidget(m_list.holder());
    // Takes up spare height, so the rows stay together at the top when the card is taller than its
    // content.
    m_body->addStretch(1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_wideCard = new kit::TavroloCard(content, {.padding = 16});
    outer->addWidget(m_wideCard);
    sync();
}

DataGraphWithControlButtonsMobile *DataGraphWithControlButtons::mobileForm() const
{
    // isHidden() reflects the form's own visibility setting, not that of its parents, so the form
    // still counts as current while the page around it is hidden.
    return m_mobile && !m_mobile->isHidden() ? m_mobile : nullptr;
}

void DataGraphWithControlButtons::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    syncForm();
}

void DataGraphWithControlButtons::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Needed besides the resize: a resize that arrives before the card is visible always picks the
    // wide form, so the choice has to be made again once the card is shown.
    syncForm();
}

void DataGraphWithControlButtons::syncForm()
{
    // Decided by the window once it is shown; until then the wide form stands.
    const bool narrow = isVisible() && common::isMobileSize(window()->width());
    // The narrow form is built the first time it is needed and then kept, so crossing the limit
    // again just switches visibility. The width is the window's, not the card's: a 600-pixel card
    // in a 1200-pixel window stays wide.
    if (narrow && !m_mobile) {
        m_mobile = new DataGraphWithControlButtonsMobile(
            m_controller, m_actions.inputs(), m_actions.callbacks(), m_registry, this);
        layout()->addWidget(m_mobile);
    }
    if (m_mobile)
        m_mobile->setVisible(narrow);
    m_wideCard->setVisible(!narrow);
}

DataGraphWithControlButtons::~DataGraphWithControlButtons()
{
    // The popover was handed to the overlay host without this card as its parent, so destroying
    // the card is not relied on to close it. The members are still intact in the destructor body,
    // which lets filterPopover() answer here.
    if (filterPopover()) {
        kit::OverlayHost::finish(m_popover);
    }
}

QWidget *DataGraphWithControlButtons::filterPopover() const
{
    // Open means that the outcome is still unresolved, not merely that the widget exists: a
    // popover that has been finished may linger for a while. Before the first opening there is no
    // outcome and the answer is null.
    return m_popoverOutcome && !m_popoverOutcome->isResolved() ? m_popover.data() : nullptr;
}

void DataGraphWithControlButtons::setInputs(GraphCardInputs inputs)
{
    // The narrow form gets a copy, even while hidden, so it is up to date when the window shrinks.
    // This has to happen before the inputs are moved into m_actions below.
    if (m_mobile) {
        m_mobile->setInputs(inputs);
    }
    // New points alone go to the chart and the metrics list: the rows of controls, which read
    // none of them, stand as they are.
    const GraphCardInputs &shown = m_actions.inputs();
    // Must be worked out before m_actions takes the new inputs, since afterwards there is no
    // former state left to compare with. A changed filter, series, range or configuration makes
    // this false and leads to the full sync(); a change in variablesWithData alone leaves it true.
    const bool onlyData =
        shown.configuration == inputs.configuration && shown.variables == inputs.variables
        && shown.pageTimeRange == inputs.pageTimeRange && shown.pageFilters == inputs.pageFilters;
    m_actions.setInputs(std::move(inputs));
    if (onlyData) {
        syncChart();
        m_list.sync(false);
        return;
    }
    sync();
}

GraphVariableList *DataGraphWithControlButtons::variableList() const
{
    return m_list.list();
}

void DataGraphWithControlButtons::sync()
{
    // After the frame, the correlation toggle follows the stored configuration again.
    const QPointer<DataGraphWithControlButtons> self(this);
    // Queued, so it runs after the rebuilds below have finished. Passing this as the context also
    // drops the call if the card is destroyed first.
    QTimer::singleShot(0, this, [self] {
        if (!self) {
            return;
        }
        self->m_controller->initializeCorrelationState(self->m_actions.inputs().configuration);
        // Only a changed toggle is built again, so an open popover keeps its anchor.
        if (self->m_controller->showCorrelations.value() != self->m_builtCorrelations) {
            self->rebuildActionsRow();
        }
    });
    // The actions row is built here from the controller's present toggle, before the queued call
    // has copied the stored one in. If the two differ, the queued call builds that row a second
    // time.
    rebuildOptionsRow();
    rebuildActionsRow();
    rebuildChips();
    syncChart();
    rebuildMetricsHeader();
    m_list.sync(false);
}

void DataGraphWithControlButtons::rebuildOptionsRow()
{
    const chart_core::GraphConfiguration &config = m_actions.inputs().configuration;
    auto *row = new kit::WrapRow(8, 8);
    // Captured by value in the label callback, so a dropdown keeps the language it was built with
    // until this row is built again.
    const bool finnish = l10n::L10n::isFinnish();
    auto *axis = new kit::TavroloDropdownButton<XAxisType>(
        {.value = config.xAxisType,
         .onChanged = [this](const XAxisType &next) { m_actions.chooseXAxis(next); },
         .items = m_actions.offeredXAxes(),
         .itemLabel = [finnish](const XAxisType &item) { return xAxisMobileLabel(item, finnish); },
         .look = {.placeholder = L10n::pick(u"X axis", u"X-akseli"),
                  .label = L10n::pick(u"X axis", u"X-akseli"),
                  .width = 140}});
    axis->setObjectName(QStringLiteral("graphCardXAxis"));
    row->addWidget(axis);
    // Without a category to choose, the row goes straight from the axis dropdown to the
    // checkboxes.
    if (m_actions.showsCategorySelector()) {
        auto *category = cardCategoryDropdown(m_actions,
                                              {.placeholder = L10n::pick(u"Category", u"Luokka"),
                                               .label = L10n::pick(u"Category", u"Luokka"),
                                               .width = 280});
        category->setObjectName(QStringLiteral("graphCardCategory"));
        row->addWidget(category);
    }
    for (const GraphCardOption &option : shownGraphCardOptions(config)) {
        // option.field is a pointer to a member, so one loop serves every option:
        // config.*option.field reads that option's flag from the stored configuration. The
        // callback captures the option by value because it runs long after the loop variable is
        // gone.
        auto *box = new kit::TavroloCheckbox(
            config.*option.field,
            [this, option](bool value) { m_actions.setOption(option, value); },
            L10n::pick(option.english, option.finnish));
        box->setObjectName(QString::fromLatin1(option.key));
        // A null tooltip means that the option has none; the English text stands for both
        // languages in this test.
        if (option.tooltipEnglish) {
            box->setToolTip(L10n::pick(option.tooltipEnglish, option.tooltipFinnish));
        }
        row->addWidget(box);
    }
    m_optionsRow = replaceIn(m_body, m_optionsRow, row);
}

void DataGraphWithControlButtons::rebuildActionsRow()
{
    auto *row = new kit::WrapRow(8, 8);
    // Remembers which toggle state this row shows. The queued call in sync() compares it with the
    // controller's value to decide whether the row must be built again, so it has to be recorded
    // on every rebuild.
    m_builtCorrelations = m_controller->showCorrelations.value();
    auto *dashboard = new kit::TavroloOutlinedIconButton(
        kit::icons::dashboard,
        {.onPressed = [this] { m_actions.addToDashboard(); },
         .label = L10n::pick(u"Add to dashboard", u"Lisää kojelautaan")});
    dashboard->setObjectName(QStringLiteral("graphCardAddToDashboard"));
    row->addWidget(dashboard);
    // The icon names what a press will do: with correlations on it is the crossed-out eye, with
    // them off the activity icon.
    row->addWidget(cardIconButton(
        m_controller->showCorrelations.value() ? kit::icons::eyeOff : kit::icons::activity,
        QStringLiteral("graphCardCorrelations"),
        m_actions.correlationTooltip(),
        [this] { m_actions.toggleCorrelations(); },
        m_actions.correlationToggleEnabled()));
    row->addWidget(cardIconButton(kit::icons::fullScreen,
                                  QStringLiteral("graphCardFullScreen"),
                                  L10n::pick(u"Open full screen", u"Avaa koko näytölle"),
                                  [this] { showFullScreenGraph(); }));
    auto *filter = cardIconButton(kit::icons::filter,
                                  QStringLiteral("graphCardFilters"),
                                  m_actions.filterButtonTooltip(),
                                  [this] { toggleFilterPopover(); });
    row->addWidget(filter);
    // Offered just to a graph with a time range of its own. Once the configuration has none, the
    // next rebuild leaves the button out.
    if (m_actions.inputs().configuration.timeRange) {
        auto *pageRange =
            new kit::TavroloTextButton(L10n::pick(u"Use page date range", u"Käytä sivun aikaväliä"),
                                       {.onPressed = [this] { m_actions.usePageTimeRange(); }});
        pageRange->setObjectName(QStringLiteral("graphCardUsePageRange"));
        pageRange->setToolTip(L10n::pick(u"This graph uses its own date range",
                                         u"Tämä kaavio käyttää omaa aikaväliään"));
        row->addWidget(pageRange);
    }
    row->addWidget(cardIconButton(kit::icons::more,
                                  QStringLiteral("graphCardMore"),
                                  L10n::pick(u"More graph actions", u"Lisää kaavion toimintoja"),
                                  [this] { showMoreMenu(); }));
    m_actionsRow = replaceIn(m_body, m_actionsRow, row);
}

void DataGraphWithControlButtons::rebuildChips()
{
    auto *chips = new kit::WrapRow(8, 8);
    chips->setObjectName(QStringLiteral("graphCardChips"));
    for (const widget_spec::TavroloFilter &filter : m_actions.inputs().configuration.filters) {
        // The callback keeps a copy of the id, since the loop's reference to the filter is of no
        // use by the time the chip is pressed.
        const QString id = filter.id;
        chips->addWidget(new filter_editor::TavroloFilterChip(
            filter, [this, id] { m_actions.removeFilter(id); }));
    }
    chips->setContentsMargins(0, 8, 0, 0);
    chips->setVisible(m_actions.hasSpecificFilters());
    m_chips = replaceIn(m_body, m_chips, chips);
}

QWidget *DataGraphWithControlButtons::makeChartOrEmpty(QWidget *parent) const
{
    // Builds a separate widget from the inputs of the moment, for the full-screen dialog.
    // syncChart() updates m_chart and m_empty alone, so this card sends no later inputs to a
    // dialog that is already open.
    return cardChartOrEmpty(m_actions.inputs(),
                            L10n::pick(u"No metrics to display. Select a date range and metrics "
                                       u"to show the graph.",
                                       u"Ei näytettäviä mittareita. Valitse aikaväli ja mittarit "
                                       u"nähdäksesi kaavion."),
                            parent);
}

void DataGraphWithControlButtons::syncChart()
{
    const GraphCardInputs &inputs = m_actions.inputs();
    // The choice rests on the series that have data, not on the configured ones: a graph with
    // metrics but no loaded data shows the empty state.
    const bool hasData = !inputs.variablesWithData.empty();
    m_chart->setVisible(hasData);
    m_empty->setVisible(!hasData);
    // The cast drops any fraction of the height, so 320.7 becomes 320.
    const int height = static_cast<int>(inputs.graphHeight);
    if (hasData) {
        // No correlation overlay here: the toggle only changes the stored configuration.
        m_chart->setCorrelationData(std::nullopt);
        m_chart->setData(inputs.configuration, inputs.variablesWithData);
        m_chartArea->setFixedHeight(height);
    } else {
        m_empty->setMessage(L10n::pick(u"No metrics to display. Select a date range and metrics to "
                                       u"show the graph.",
                                       u"Ei näytettäviä mittareita. Valitse aikaväli ja mittarit "
                                       u"nähdäksesi kaavion."));
        // The empty state is capped at 200 pixels: a graph height of 320 gives 200, one of 150
        // stays 150. The chart is not given data here; it is hidden with whatever it last held.
        m_chartArea->setFixedHeight(std::min(height, 200));
    }
}

void DataGraphWithControlButtons::rebuildMetricsHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 12, 0, 0);
    row->addWidget(cardLabel(L10n::pick(u"Metrics", u"Mittarit"),
                             kit::ThemeService::current().app.text.titleSmall));
    row->addWidget(cardIconButton(kit::icons::plus,
                                  QStringLiteral("graphCardAddMetric"),
                                  L10n::pick(u"Add metric", u"Lisää mittari"),
                                  [this] {
                                      // The edit comes first, so that the new header and the list
                                      // read the state it leaves behind. Rebuilding the header
                                      // replaces the very button being pressed, which works
                                      // because replaceIn() discards the former row later. The
                                      // list is animated here, unlike on new inputs, because the
                                      // user asked for the change.
                                      m_actions.addMetric();
                                      rebuildMetricsHeader();
                                      m_list.sync(true);
                                  }));
    row->addStretch(1);
    // Read once per rebuild: the chevron does not watch the controller, so whoever changes the
    // expanded state has to call this method again.
    const bool expanded = m_controller->isVariableListExpanded.value();
    row->addWidget(cardIconButton(expanded ? kit::icons::chevronUp : kit::icons::chevronDown,
                                  QStringLiteral("graphCardListToggle"),
                                  m_actions.listToggleTooltip(),
                                  [this] {
                                      // The controller must flip before the two calls below, as
                                      // both the chevron and the list take their state from it.
                                      m_controller->toggleVariableList();
                                      rebuildMetricsHeader();
                                      m_list.sync(true);
                                  }));
    m_metricsHeader = replaceIn(m_body, m_metricsHeader, header);
}

void DataGraphWithControlButtons::showMoreMenu()
{
    // Looked up by name at each press, because rebuildActionsRow() replaces the button and a
    // stored pointer would go stale. Without the button or an overlay host the method does
    // nothing.
    auto *button = control<QWidget>(QStringLiteral("graphCardMore"));
    if (!button || !kit::OverlayHost::of(this)) {
        return;
    }
    const QColor red = kit::ThemeService::current().app.scheme.error;
    // The menu is shown without waiting for it, so an item may be chosen when the card is already
    // gone. Each action tests this pointer first.
    const QPointer<DataGraphWithControlButtons> self(this);
    std::vector<kit::TavroloMenuItem> items{{.icon = kit::icons::copy,
                                             .label = L10n::pick(u"Copy graph", u"Kopioi kaavio"),
                                             .action =
                                                 [self] {
                                                     if (self) {
                                                         self->m_actions.copyGraph();
                                                     }
                                                 }},
                                            {.icon = kit::icons::trash,
                                             .label = L10n::pick(u"Remove graph", u"Poista kaavio"),
                                             .action =
                                                 [self] {
                                                     if (self) {
                                                         runtime::fireAndForget(
                                                             self->confirmRemoveGraph());
                                                     }
                                                 },
                                             .iconColor = red,
                                             .textColor = red}};
    runtime::fireAndForget(
        kit::showAnchoredMenuAt(button,
                                std::move(items),
                                {.offset = QPointF(0, button->height() + menuGap),
                                 .constraints = {.minWidth = menuMinWidth}}));
}

QCoro::Task<void> DataGraphWithControlButtons::confirmRemoveGraph()
{
    // Has to be taken before the co_await. The card may be destroyed while the dialog is open, and
    // after the wait this must not be used until the pointer has been tested.
    const QPointer<DataGraphWithControlButtons> self(this);
    const std::optional<bool> confirmed = co_await kit::TavroloDialog::confirmDestructive(
        this,
        L10n::pick(u"Remove graph", u"Poista kaavio"),
        L10n::pick(u"This removes the graph and its metrics from this view.",
                   u"Tämä poistaa kaavion ja sen mittarit tästä näkymästä."),
        L10n::pick(u"Delete", u"Poista"),
        L10n::pick(u"Cancel", u"Peruuta"));
    if (self) {
        // The answer is passed on whether or not the user agreed. A dialog closed without a choice
        // yields no value, which counts as a refusal.
        self->m_actions.removeConfirmed(confirmed.value_or(false));
    }
}

void DataGraphWithControlButtons::showFullScreenGraph()
{
    if (!kit::OverlayHost::of(this)) {
        return;
    }
    const QPointer<DataGraphWithControlButtons> self(this);
    home::showFullScreenDialog(this, [self](QWidget *parent) -> QWidget * {
        // The dialog asks for its content through this callback and gets a blank widget if the
        // card is gone by then, so it never receives null.
        return self ? self->makeChartOrEmpty(parent) : new QWidget(parent);
    });
}

QWidget *DataGraphWithControlButtons::makeFilterPopover()
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    auto *card = new kit::SurfaceCard({.fill = tokens.app.scheme.surface,
                                       .border = tokens.app.scheme.outlineVariant,
                                       .radius = 12.0});
    card->setObjectName(QStringLiteral("graphCardFilterPopover"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    auto *title = new QHBoxLayout;
    title->addWidget(cardLabel(L10n::pick(u"Graph-specific filters", u"Kaavion omat suodattimet"),
                               kit::ThemeService::current().app.text.titleSmall));
    title->addStretch(1);
    // Lets the buttons close the popover without going through the card. It turns null when the
    // popover is destroyed, so a late press closes nothing.
    const QPointer<QWidget> surface(card);
    title->addWidget(
        cardIconButton(kit::icons::close, QStringLiteral("graphCardFilterClose"), {}, [surface] {
            if (surface) {
                kit::OverlayHost::finish(surface);
            }
        }));
    column->addLayout(title);
    // A shared copy, so the input can go on reporting edits even if the card is destroyed while
    // the popover is still up.
    const std::shared_ptr<GraphWithControlButtonsController> controller = m_controller;
    // The input starts from the controller's filters and writes each edit straight back to them.
    // They act as a draft: closing the popover does not undo the edits, and the stored
    // configuration is not touched here.
    column->addWidget(new filter_editor::FilterInput(
        controller->filters.value(),
        [controller](const std::vector<widget_spec::TavroloFilter> &filters) {
            controller->onFiltersChanged(filters);
        }));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const QPointer<DataGraphWithControlButtons> self(this);
    auto *global =
        new kit::TavroloTextButton(L10n::pick(u"Use global filters", u"Käytä yleisiä suodattimia"),
                                   {.onPressed = [self, surface] {
                                       // Closes before acting: the action can make the owner call
                                       // setInputs(), which replaces the actions row and with it
                                       // the button the popover is anchored to. The two guards are
                                       // separate because the popover and the card can disappear
                                       // independently.
                                       if (surface) {
                                           kit::OverlayHost::finish(surface);
                                       }
                                       if (self) {
                                           self->m_actions.useGlobalFilters();
                                       }
                                   }});
    global->setObjectName(QStringLiteral("graphCardUseGlobalFilters"));
    buttons->addWidget(global);
    auto *apply =
        new kit::TavroloButton(L10n::pick(u"Apply", u"Käytä"), {.onPressed = [self, surface] {
                                   if (surface) {
                                       kit::OverlayHost::finish(surface);
                                   }
                                   if (self) {
                                       // Passes no filters along; the edits already sit in the
                                       // controller. As above, the popover is closed first.
                                       self->m_actions.applyFilters();
                                   }
                               }});
    apply->setObjectName(QStringLiteral("graphCardApplyFilters"));
    buttons->addWidget(apply);
    column->addLayout(buttons);
    return card;
}

void DataGraphWithControlButtons::toggleFilterPopover()
{
    // The same button opens and closes: a press while the popover is open finishes it and builds
    // nothing.
    if (filterPopover()) {
        kit::OverlayHost::finish(m_popover);
        return;
    }
    kit::OverlayHost *host = kit::OverlayHost::of(this);
    auto *button = control<QWidget>(QStringLiteral("graphCardFilters"));
    // Tested before the popover is built, since a popover without a host to take it would be left
    // with no parent.
    if (!host || !button) {
        return;
    }
    QWidget *popover = makeFilterPopover();
    // filterPopover() needs both members: the widget to return and the outcome to tell whether it
    // is still open. They are therefore replaced together on each opening.
    m_popover = popover;
    m_popoverOutcome = host->open(
        popover,
        {.place =
             [popover = QPointer<QWidget>(popover)](const kit::PlacementInput &input) {
                 // The host calls this to place the popover, possibly after the widget is gone,
                 // hence the guard. heightForWidth() gives -1 for a widget without such a rule;
                 // then, as with 0, the host's size hint supplies the height. A result of 310
                 // makes the popover 540 by 310.
                 const int height = popover ? popover->heightForWidth(popoverWidth) : 0;
                 return kit::placeUnderAnchor(
                     input.anchor.value_or(QRect()),
                     QSize(popoverWidth, height > 0 ? height : input.surfaceHint.height()),
                     input.area);
             },
         .anchor = button});
}

} // namespace tavrolo::graph
