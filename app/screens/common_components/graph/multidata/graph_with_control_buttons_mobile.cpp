/*
 * Builds the narrow card as one column: chart, filter chips, settings sections, and last the
 * metrics list. Rows are made anew in each rebuild() from the inputs held by m_actions and the
 * state held by the controller, and a change made in a row goes back out through m_actions. New
 * inputs arrive by setInputs() and lead to a scheduled rebuild; actions that alter the
 * controller's own state schedule one themselves. While the rows are made, m_titles and m_rowTaps
 * are filled alongside, so that shownTitles() and tapRow() describe the widgets now in the column.
 */
#include "screens/common_components/graph/multidata/graph_with_control_buttons_mobile.h"

#include "runtime/tasks.h"
#include "screens/common_components/filter_editor/filter_input.h"
#include "screens/common_components/filter_editor/filter_suggestion_list.h"
#include "screens/common_components/filter_editor/tavrolo_filter_chip.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_list.h"
#include "screens/common_components/graph/graph_metric_list/series_controls.h"
#include "screens/common_components/graph/mobile_graph_stats_table.h"
#include "screens/common_components/graph/multidata/graph_card_controls.h"
#include "screens/common_components/graph/multidata/graph_card_list.h"
#include "screens/common_components/graph/multidata/graph_card_mobile_rules.h"
#include "screens/common_components/graph/multidata/graph_with_control_buttons_controller.h"
#include "screens/home/ui/full_screen_dialog.h"
#include "ui_kit/charts/graph_empty_state.h"
#include "ui_kit/charts/multi_type_graph_widget.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/form/form_row.h"
#include "ui_kit/kit/form/ios_settings_list_tile.h"
#include "ui_kit/kit/form/ios_settings_section.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/time_range/tavrolo_widget_time_range_picker_with_settings.h"
#include "ui_kit/kit/wrap_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrolo::graph {

using widget_spec::XAxisType;

namespace {

// Shared by the card's chart area and the full screen page, so both show the same text when there
// is nothing to draw.
const QString emptyMessage =
    QStringLiteral("No metrics to display. Select a timerange and metrics to display graph.");

} // namespace

// The controller must not be null: m_actions and m_list are built from *m_controller. Member order
// matters too, since m_controller has to be set before m_actions, and m_actions before m_list,
// which takes a reference to it.
DataGraphWithControlButtonsMobile::DataGraphWithControlButtonsMobile(
    std::shared_ptr<GraphWithControlButtonsController> controller,
    GraphCardInputs inputs,
    GraphCardCallbacks callbacks,
    runtime::ServiceRegistry &registry,
    QWidget *parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
    , m_actions(*m_controller, std::move(inputs), std::move(callbacks))
    , m_list(*m_controller, m_actions, registry)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("graphCardMobile"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    // Called directly, not scheduled, so the card has its rows as soon as it is constructed.
    rebuild();
}

DataGraphWithControlButtonsMobile::~DataGraphWithControlButtonsMobile() = default;

// The inputs are replaced at once, but the widgets follow only with the scheduled rebuild. Until
// then m_actions already works on the new inputs while the rows still show the old ones.
void DataGraphWithControlButtonsMobile::setInputs(GraphCardInputs inputs)
{
    m_actions.setInputs(std::move(inputs));
    scheduleRebuild();
}

GraphVariableList *DataGraphWithControlButtonsMobile::variableList() const
{
    return m_list.list();
}

// Also returns false for a row that is shown but has no action, such as the correlation row while
// its toggle is disabled: its title is in the map with an empty function.
bool DataGraphWithControlButtonsMobile::tapRow(const QString &title)
{
    const auto found = m_rowTaps.find(title);
    if (found == m_rowTaps.end() || !found->second)
        return false;
    // The function is copied out of the map first, because a rebuild clears m_rowTaps and would
    // otherwise destroy the function while it runs.
    const auto tap = found->second;
    tap();
    return true;
}

// The rows must exist before their section can be made, so their titles are in m_titles before the
// header is. Callers therefore note the size of m_titles before making any row and pass it as
// titlesStart. With three titles at the start and two rows added at 3 and 4, the header goes in at
// 3 and the rows move to 4 and 5.
QWidget *DataGraphWithControlButtonsMobile::section(const QString &header,
                                                    std::vector<QWidget *> rows,
                                                    qsizetype titlesStart)
{
    m_titles.insert(titlesStart, header);
    return new kit::IosSettingsSection({.header = header, .children = std::move(rows)});
}

// Registers the row for shownTitles() and tapRow() together with making its tile, so a tap and
// tapRow() run the same function. Titles are the map's keys: a second row with the same title
// would replace the first one's action.
QWidget *DataGraphWithControlButtonsMobile::tapRowWidget(kit::Icon icon,
                                                         const QColor &iconColor,
                                                         const QString &title,
                                                         std::function<void()> onTap)
{
    m_titles << title;
    // Has to stay a copy placed before the tile is made, since onTap is moved into the tile below.
    m_rowTaps[title] = onTap;
    auto *tile = new kit::IosSettingsListTile({.title = title,
                                               .leading = new kit::IconGlyph(icon, iconColor, 20),
                                               .onTap = std::move(onTap),
                                               .type = kit::IosSettingsListTileType::Action});
    tile->setObjectName(title);
    return tile;
}

QWidget *DataGraphWithControlButtonsMobile::makeChartArea(QWidget *parent) const
{
    return cardChartOrEmpty(m_actions.inputs(), emptyMessage, parent);
}

// The dropdowns are not tap rows, so their titles are added by hand and have no entry in
// m_rowTaps; tapRow() returns false for them.
QWidget *DataGraphWithControlButtonsMobile::makeGraphSettings()
{
    const qsizetype titlesStart = m_titles.size();
    const auto &config = m_actions.inputs().configuration;
    std::vector<QWidget *> rows;
    auto *axis = new kit::TavroloDropdownButton<XAxisType>(
        {.value = config.xAxisType,
         .onChanged = [this](const XAxisType &next) { m_actions.chooseXAxis(next); },
         .items = m_actions.offeredXAxes(),
         .itemLabel = xAxisCaseName,
         .look = {.placeholder = QStringLiteral("x-axis-type"),
                  .label = QStringLiteral("X-axis-type")}});
    axis->setObjectName(QStringLiteral("graphCardMobileXAxis"));
    rows.push_back(paddedSheetRow(axis));
    m_titles << QStringLiteral("X-axis-type");
    // The category dropdown and its title are added under the same condition, which keeps m_titles
    // in step with the rows shown.
    if (m_actions.showsCategorySelector()) {
        auto *category = cardCategoryDropdown(
            m_actions,
            {.placeholder = QStringLiteral("Category"), .label = QStringLiteral("Category")});
        category->setObjectName(QStringLiteral("graphCardMobileCategory"));
        rows.push_back(paddedSheetRow(category));
        m_titles << QStringLiteral("Category");
    }
    return section(QStringLiteral("Graph Settings"), std::move(rows), titlesStart);
}

// Each option names a bool member of the configuration, read here through a member pointer, and a
// key that becomes the checkbox's object name. The new value is handed to m_actions.setOption()
// and not stored in the card.
QWidget *DataGraphWithControlButtonsMobile::makeDisplayOptions()
{
    const qsizetype titlesStart = m_titles.size();
    const auto &config = m_actions.inputs().configuration;
    std::vector<QWidget *> rows;
    std::vector<std::pair<QString, bool>> shown;
    for (const MobileDisplayOption &entry : mobileDisplayOptions(config)) {
        const GraphCardOption option = entry.option;
        const bool value = config.*option.field;
        // The option is captured by value because the list from mobileDisplayOptions() lasts only
        // as long as the loop.
        auto set = [this, option](bool next) { m_actions.setOption(option, next); };
        auto *box = new kit::TavroloCheckbox(value, set, entry.title);
        box->setObjectName(QString::fromLatin1(option.key));
        // The row and its tapRow() entry set the opposite of the value seen at build time. If the
        // option was on, they ask for off however often they run, until a rebuild captures the new
        // value.
        rows.push_back(new kit::FormRow({.label = box, .onTap = [set, value] { set(!value); }}));
        m_titles << entry.title;
        m_rowTaps[entry.title] = [set, value] { set(!value); };
    }
    return section(QStringLiteral("Display Options"), std::move(rows), titlesStart);
}

// Every row action holds a QPointer to the card and does nothing once the card is gone.
QWidget *DataGraphWithControlButtonsMobile::makeAdvanced()
{
    const qsizetype titlesStart = m_titles.size();
    const QColor iconColor = kit::ThemeService::current().app.scheme.onSurfaceVariant;
    const bool dark = kit::ThemeService::current().brightness() == kit::Brightness::Dark;
    const bool correlations = m_controller->showCorrelations.value();
    const QPointer<DataGraphWithControlButtonsMobile> self(this);
    std::vector<QWidget *> rows;
    // Stays empty when the toggle is disabled. The row is still shown with its title, but it has
    // no action.
    std::function<void()> toggle;
    if (m_actions.correlationToggleEnabled())
        toggle = [self] {
            if (!self)
                return;
            self->m_actions.toggleCorrelations();
            // The toggle changes the controller and not the inputs, so the card asks for the
            // rebuild that swaps the row's icon and title.
            self->scheduleRebuild();
        };
    rows.push_back(tapRowWidget(correlations ? kit::icons::eyeOff : kit::icons::activity,
                                iconColor,
                                correlations ? QStringLiteral("Hide correlations")
                                             : QStringLiteral("Show correlations"),
                                toggle));
    rows.push_back(
        tapRowWidget(kit::icons::dashboard, iconColor, QStringLiteral("Add to dashboard"), [self] {
            if (self)
                self->m_actions.addToDashboard();
        }));
    rows.push_back(tapRowWidget(kit::icons::copy, iconColor, QStringLiteral("Copy graph"), [self] {
        if (self)
            self->m_actions.copyGraph();
    }));
    rows.push_back(
        tapRowWidget(kit::icons::fullScreen, iconColor, QStringLiteral("Open full screen"), [self] {
            if (self)
                self->showFullScreenGraph();
        }));
    // No question on the narrow card: the graph goes at once.
    rows.push_back(tapRowWidget(
        kit::icons::trash, removeGraphIconColor(dark), QStringLiteral("Remove graph"), [self] {
            if (self)
                self->m_actions.removeConfirmed(true);
        }));
    return section(QStringLiteral("Advanced"), std::move(rows), titlesStart);
}

// The filter row is always present, and its icon, color and title tell whether the graph has
// filters of its own. The time range block appears only while the configuration carries a time
// range.
QWidget *DataGraphWithControlButtonsMobile::makeGraphSpecific()
{
    const qsizetype titlesStart = m_titles.size();
    const auto &config = m_actions.inputs().configuration;
    const kit::AppTheme &app = kit::ThemeService::current().app;
    const QPointer<DataGraphWithControlButtonsMobile> self(this);
    std::vector<QWidget *> rows;
    rows.push_back(tapRowWidget(
        m_actions.hasSpecificFilters() ? kit::icons::filter : kit::icons::filterOff,
        m_actions.hasSpecificFilters() ? app.scheme.primary : app.scheme.onSurfaceVariant,
        graphFilterRowTitle(config.filters.size()),
        [self] {
            if (self)
                self->showFilterSheet();
        }));
    if (config.timeRange) {
        auto *block = makeOwnTimeRangeBlock(
            QStringLiteral("Graph-specific time range"),
            QStringLiteral("Clear graph-specific time range"),
            *config.timeRange,
            [self] {
                if (self)
                    self->m_actions.usePageTimeRange();
            },
            [self](const widget_spec::TavroloTimeRange &picked) {
                if (!self)
                    return;
                // Without the owner's callback a picked range changes nothing.
                if (const auto changed = self->m_actions.callbacks().onTimeRangeChanged)
                    changed(picked);
            });
        block->setObjectName(QStringLiteral("graphSpecificTimeRange"));
        rows.push_back(block);
        // The block is not made by tapRowWidget(), so its title is added here, and tapRow() finds
        // no action for it.
        m_titles << QStringLiteral("Graph-specific time range");
    }
    return section(QStringLiteral("Graph-specific Settings"), std::move(rows), titlesStart);
}

// The title carries the number of variables in the inputs, and that full text is what
// shownTitles() lists. The two buttons are not registered as tap rows, so they are reached only
// through their widgets.
QWidget *DataGraphWithControlButtonsMobile::makeMetricsHeader()
{
    const kit::AppTheme &app = kit::ThemeService::current().app;
    const QPointer<DataGraphWithControlButtonsMobile> self(this);
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 6, 8, 6);
    const QString title = mobileMetricsHeader(m_actions.inputs().variables.size());
    row->addWidget(kit::makeStyledLabel(title, app.text.titleSmall, header, true), 1);
    m_titles << title;
    row->addWidget(cardIconButton(kit::icons::plus,
                                  QStringLiteral("graphCardMobileAddMetric"),
                                  QStringLiteral("Add metric"),
                                  [self] {
                                      if (!self)
                                          return;
                                      self->m_actions.addMetric();
                                      // Adding a metric can also expand a collapsed list, which is
                                      // controller state, so the rebuild is requested here and
                                      // does not wait for new inputs.
                                      self->scheduleRebuild();
                                  }));
    const bool expanded = m_controller->isVariableListExpanded.value();
    row->addWidget(
        cardIconButton(expanded ? kit::icons::chevronUp : kit::icons::chevronDown,
                       QStringLiteral("graphCardMobileListToggle"),
                       expanded ? QStringLiteral("Hide metrics") : QStringLiteral("Show metrics"),
                       [self] {
                           if (!self)
                               return;
                           self->m_controller->toggleVariableList();
                           // The arrow and its tooltip are chosen when the header is made, so they
                           // change only with a rebuild.
                           self->scheduleRebuild();
                       }));
    return header;
}

// Replaces everything in the column except the metrics list's holder. The order of the calls below
// is the order on screen and also the order of m_titles, so moving a section changes both.
void DataGraphWithControlButtonsMobile::rebuild()
{
    // Runs from the event loop after this rebuild has returned, so the correlation state does not
    // change while the rows are being made. It uses the inputs held at that moment, which may be
    // newer than the ones drawn here. With the card as context, the call is dropped if the card is
    // destroyed first.
    QTimer::singleShot(0, this, [self = QPointer(this)] {
        if (self)
            self->m_controller->initializeCorrelationState(self->m_actions.inputs().configuration);
    });
    // Both are emptied together before any row is made; otherwise the old titles would stay in
    // front of the new ones and old actions would remain callable.
    m_titles.clear();
    m_rowTaps.clear();
    // Read before the list is synced at the end, where it is compared with the state wanted now.
    const bool wasShown = m_list.isShown();
    // The metrics list is kept: its rows keep their state between builds.
    m_column->removeWidget(m_list.holder());
    // Deletes what is still in the column, which is why the list's holder had to be taken out
    // above. It is added again below the metrics section.
    kit::deleteLayoutItems(m_column);
    const GraphCardInputs &inputs = m_actions.inputs();
    auto *chartBox = new QWidget;
    auto *chartLayout = new QVBoxLayout(chartBox);
    chartLayout->setContentsMargins(8, 8, 8, 8);
    chartLayout->addWidget(makeChartArea(chartBox));
    // Without data the height is only capped, so the empty message may take less room. With data
    // the box is fixed at the full graph height. The cast drops fractions: 300.8 becomes 300.
    chartBox->setMaximumHeight(static_cast<int>(inputs.graphHeight));
    if (!inputs.variablesWithData.empty())
        chartBox->setFixedHeight(static_cast<int>(inputs.graphHeight));
    m_column->addWidget(chartBox);
    if (m_actions.hasSpecificFilters()) {
        auto *chips = new kit::WrapRow(4, 4);
        chips->setObjectName(QStringLiteral("graphCardMobileChips"));
        chips->setContentsMargins(16, 0, 16, 0);
        for (const widget_spec::TavroloFilter &filter : inputs.configuration.filters) {
            // The id is copied for the chip's callback, because the filter itself belongs to the
            // inputs, which setInputs() replaces while the chip may still be on screen.
            const QString id = filter.id;
            const QPointer<DataGraphWithControlButtonsMobile> self(this);
            chips->addWidget(new filter_editor::TavroloFilterChip(filter, [self, id] {
                if (self)
                    self->m_actions.removeFilter(id);
            }));
        }
        m_column->addWidget(chips);
    }
    m_column->addWidget(makeGraphSettings());
    m_column->addWidget(makeDisplayOptions());
    m_column->addWidget(makeAdvanced());
    m_column->addWidget(makeGraphSpecific());
    // Taken in a statement of its own, before makeMetricsHeader() adds its title, so the "Metrics"
    // header lands in front of it.
    const qsizetype metricsStart = m_titles.size();
    auto *metrics = section(QStringLiteral("Metrics"), {makeMetricsHeader()}, metricsStart);
    m_column->addWidget(metrics);
    m_column->addWidget(m_list.holder());
    m_column->addStretch(1);
    // The flag is true only when the expansion differs from what was shown before this rebuild and
    // the list has content. A rebuild for any other reason passes false.
    m_list.sync(wasShown != m_controller->isVariableListExpanded.value() && m_list.hasContent());
}

// Edits in the sheet go straight to the controller's filters, and the buttons then pass the
// decision on to m_actions. The builder shares ownership of the controller, so the editor keeps
// working if the card is destroyed while the sheet is open. In that case the buttons still close
// the sheet but nothing is applied.
void DataGraphWithControlButtonsMobile::showFilterSheet()
{
    const std::shared_ptr<GraphWithControlButtonsController> controller = m_controller;
    const QPointer<DataGraphWithControlButtonsMobile> self(this);
    const kit::SurfaceBuilder builder = [controller, self] {
        auto *body = new QWidget;
        body->setObjectName(QStringLiteral("graphFilterSheet"));
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(16);
        column->addWidget(new filter_editor::FilterInput(
            controller->filters.value(),
            [controller](const std::vector<widget_spec::TavroloFilter> &filters) {
                controller->onFiltersChanged(filters);
            }));
        column->addStretch(1);
        auto *foot = new QHBoxLayout;
        foot->addStretch(1);
        const QPointer<QWidget> surface(body);
        auto *global = new kit::TavroloTextButton(QStringLiteral("Use Global Filters"),
                                                  {.onPressed = [self, surface] {
                                                      // The sheet is closed before the card acts. Both
                                                      // pointers are checked separately, as either the
                                                      // sheet or the card may be gone by itself.
                                                      if (surface)
                                                          kit::OverlayHost::finish(surface);
                                                      if (self)
                                                          self->m_actions.useGlobalFilters();
                                                  }});
        global->setObjectName(QStringLiteral("graphFilterSheetGlobal"));
        foot->addWidget(global);
        auto *apply =
            new kit::TavroloButton(QStringLiteral("Apply"), {.onPressed = [self, surface] {
                                       if (surface)
                                           kit::OverlayHost::finish(surface);
                                       if (self)
                                           self->m_actions.applyFilters();
                                   }});
        apply->setObjectName(QStringLiteral("graphFilterSheetApply"));
        foot->addWidget(apply);
        column->addLayout(foot);
        return body;
    };
    kit::PageSheetOptions options;
    options.title = QStringLiteral("Graph-specific Filters");
    options.initialHeightRatio = 0.7;
    options.maxHeightRatio = 0.95;
    // The coroutine takes its values as parameters and not as captures. The lambda object is a
    // temporary that dies at the end of this statement, and captures would die with it, while
    // parameters are copied or moved into the coroutine's frame and last until the sheet is done.
    runtime::fireAndForget(
        [](kit::SurfaceBuilder builder,
           kit::PageSheetOptions options,
           QPointer<DataGraphWithControlButtonsMobile> self) -> QCoro::Task<void> {
            co_await kit::TavroloDialog::showPageSheet<bool>(self, builder, options);
        }(builder, std::move(options), self),
        QStringLiteral("graph filters"));
}

// The page is a snapshot: it reads the inputs once when it is built, and a later setInputs() does
// not reach an open page.
void DataGraphWithControlButtonsMobile::showFullScreenGraph()
{
    // Without an overlay host for this widget the request is dropped silently.
    if (!kit::OverlayHost::of(this))
        return;
    const QPointer<DataGraphWithControlButtonsMobile> self(this);
    home::showFullScreenDialog(this, [self](QWidget *parent) -> QWidget * {
        auto *page = new QWidget(parent);
        page->setObjectName(QStringLiteral("graphFullScreenMobile"));
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(16, 16, 16, 16);
        column->addWidget(kit::makeStyledLabel(
            QStringLiteral("Graph"), kit::ThemeService::current().app.text.titleLarge, page, true));
        // If the card is gone by the time the page is built, the page has its heading and nothing
        // else.
        if (!self)
            return page;
        const GraphCardInputs &inputs = self->m_actions.inputs();
        if (inputs.variablesWithData.empty()) {
            auto *empty = new charts::GraphEmptyState(page);
            empty->setMessage(emptyMessage);
            column->addWidget(empty, 1);
            return page;
        }
        // The frame shows the legend as its statistics table; the chart draws none.
        auto *chart = new charts::MultiTypeGraphWidget;
        chart->setFeatures({.mobileInspect = false, .inspectLabel = QStringLiteral("Inspect")});
        chart->setData(inputs.configuration.copyWith({.showLegend = false}),
                       inputs.variablesWithData);
        auto *frame = new MobileGraphStatsFrame(chart, page);
        // The frame gets the configuration's real showLegend, while the chart was given a copy
        // with it turned off; passing the copy's value here would hide the statistics table as
        // well.
        frame->setSeriesData(inputs.variablesWithData, inputs.configuration.showLegend);
        column->addWidget(frame, 1);
        return page;
    });
}

} // namespace tavrolo::graph
