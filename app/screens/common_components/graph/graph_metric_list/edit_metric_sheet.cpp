/*
 * Builds the settings sheet of one series and turns each control's change into a new copy of that
 * series. Changes go through updateVariable, mostly by way of edit: it stores the copy, schedules
 * a rebuild and tells the host. rebuild then makes the rows again from m_inputs, with sheetFields
 * deciding which ones apply. The open flags belong to the sheet and not to the sections, so they
 * outlast a rebuild. The limits section is the one part that is carried over, because its editor
 * holds unfinished input.
 */
#include "screens/common_components/graph/graph_metric_list/edit_metric_sheet.h"

#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "runtime/service_registry.h"
#include "screens/common_components/filter_editor/filter_chip_flow.h"
#include "screens/common_components/filter_editor/filter_input.h"
#include "screens/common_components/filter_editor/filter_suggestion_list.h"
#include "screens/common_components/graph/graph_metric_list/collapsible_section.h"
#include "screens/common_components/graph/graph_metric_list/metric_color_swatches.h"
#include "screens/common_components/graph/graph_metric_list/metric_sheet_rules.h"
#include "screens/common_components/graph/graph_metric_list/series_controls.h"
#include "screens/common_components/metric_picker/graph_limit_editor_mobile.h"
#include "screens/common_components/metric_picker/metric_popover.h"
#include "screens/common_components/metric_picker/querable_metrics_dropdown.h"
#include "screens/common_components/metric_picker/recent_metrics_repository.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/choice/tavrolo_segmented_control.h"
#include "ui_kit/kit/form/form_row.h"
#include "ui_kit/kit/form/ios_settings_list_tile.h"
#include "ui_kit/kit/form/ios_settings_section.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_saveable_text_field.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tap_area.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/time_range/tavrolo_widget_time_range_picker_with_settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::graph {

using widget_spec::CoordinatesType;
using widget_spec::GraphValueLabelMode;
using widget_spec::TavroloFilter;
using widget_spec::XAxisSide;
using widget_spec::YAxisSide;

namespace {

constexpr kit::Icon clockIcon{0xE087};

/// A section row that asks for no width of its own: a collapsible section is as wide as its
/// widest row wants, and the sheet's rows take the sheet's width instead.
class SheetWidthRow final : public QWidget
{
public:
    explicit SheetWidthRow(QWidget *row)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(row);
    }

    // The width of 1 leaves the row's width to the sheet, while the height still comes from the
    // wrapped row.
    [[nodiscard]] QSize sizeHint() const override { return {1, layout()->sizeHint().height()}; }

    // The minimum needs the same override: a parent layout reads its minimum width from here, and
    // a row with a long text would widen the sheet again.
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        return {1, layout()->minimumSize().height()};
    }
};

/// A row that runs its action when tapped: an icon and a text.
class TapRow final : public kit::TapArea
{
public:
    TapRow(kit::Icon icon,
           const QColor &iconColor,
           const QString &text,
           std::function<void()> onTap)
        : kit::TapArea(std::move(onTap))
    {
        // The row keeps a height of at least 44 as a tap target, even though the icon of 20 and
        // the margins of 8 need only 36.
        setMinimumHeight(44);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 8, 16, 8);
        layout->setSpacing(12);
        layout->addWidget(new kit::IconGlyph(icon, iconColor, 20, this));
        // The stretch of 1 gives the label all the width the icon leaves.
        layout->addWidget(kit::makeStyledLabel(
                              text, kit::ThemeService::current().app.text.bodyMedium, this, true),
                          1);
    }
};

} // namespace

// The registry is kept as a reference and read again by later rebuilds, so it must outlive the
// sheet.
EditMetricSheet::EditMetricSheet(EditMetricSheetInputs inputs,
                                 EditMetricSheetCallbacks callbacks,
                                 runtime::ServiceRegistry &registry,
                                 QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_callbacks(std::move(callbacks))
    , m_registry(registry)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("editMetricSheet"));
    m_column->setContentsMargins(16, 0, 16, 24);
    m_column->setSpacing(16);
    // The metric tile follows the custom metrics while the sheet is open.
    followCustomMetrics(registry, this, [this] { scheduleRebuild(); });
    // The first build runs directly, so the rows exist when the constructor returns; later ones go
    // through scheduleRebuild.
    rebuild();
}

EditMetricSheet::~EditMetricSheet() = default;

// The new series is stored before the host hears of it, so a callback that reads the sheet, or an
// edit that follows at once, starts from the current value.
void EditMetricSheet::updateVariable(const TavroloVariable &series)
{
    m_inputs.series = series;
    // The rebuild is scheduled and not run here, because this is usually called from a callback of
    // a control that rebuild would delete.
    scheduleRebuild();
    // The host's callback comes last and is called through a local copy, since it may close the
    // sheet. No member is touched after it.
    if (const auto onChanged = m_callbacks.onChanged)
        onChanged(series);
}

// The change works on a copy, so m_inputs.series still holds the old values while it runs. It is
// run before edit returns, which is why callers may capture their arguments by reference.
void EditMetricSheet::edit(const std::function<void(TavroloVariable &)> &change)
{
    updateVariable(m_inputs.series.copyWith(change));
}

// The custom metric names are read from the registry on each call, so a rebuild after a change to
// them offers the new list.
std::vector<TavroloQuerableMetric> EditMetricSheet::offeredMetrics() const
{
    return metricChoices(m_inputs.availableMetrics, registeredCustomMetricNames(m_registry));
}

void EditMetricSheet::chooseMetric(const TavroloQuerableMetric &metric)
{
    // The helper returns a whole series, so it goes straight to updateVariable and not through
    // edit.
    updateVariable(seriesWithThemedMetric(m_inputs.series, metric, m_registry));
}

// Returns a reference so that toggleSection can flip the flag in place. Advanced leaves the switch
// and shares the last return, which gives every path a result.
bool &EditMetricSheet::flagOf(Section section)
{
    switch (section) {
    case Section::Trends:
        return m_trendsOpen;
    case Section::ExtraVisualizations:
        return m_extraOpen;
    case Section::MetricSpecific:
        return m_metricSpecificOpen;
    case Section::Advanced:
        break;
    }
    return m_advancedOpen;
}

void EditMetricSheet::toggleSection(Section section)
{
    bool &flag = flagOf(section);
    flag = !flag;
    // The section on screen is opened or closed in place, without a rebuild, so its animation can
    // run. A section that is not shown has only its flag changed.
    if (const auto found = m_sections.find(section); found != m_sections.end() && found->second)
        found->second->setExpanded(flag);
    // The limit editor exists only while its section is open. The call must follow the flip above,
    // as syncLimitEditor reads the new flag.
    if (section == Section::ExtraVisualizations)
        syncLimitEditor();
}

bool EditMetricSheet::isSectionOpen(Section section) const
{
    // flagOf is not const because it hands out a writable reference. The cast is used only to read
    // the flag; nothing is changed through it.
    return const_cast<EditMetricSheet *>(this)->flagOf(section);
}

// Only the sheet's look changes here, so the host is not told. The flag is kept across rebuilds,
// where makeStyleField passes it to styleIsSegmented.
void EditMetricSheet::showMoreStyles()
{
    m_moreStyles = true;
    scheduleRebuild();
}

// The series gets a range derived from the widget's own. Once timeRange is set, the next rebuild
// shows the range block in place of the "Use metric specific time" row.
void EditMetricSheet::useOwnTimeRange()
{
    edit([this](TavroloVariable &next) {
        next.timeRange = initialOwnTimeRange(m_inputs.widgetTimeRange);
    });
}

// The host gets two calls in this order: onClearTimeRange, then onChanged with a series that has
// no range. The first one must leave the sheet alive, because edit runs after it.
void EditMetricSheet::clearOwnTimeRange()
{
    if (const auto clear = m_callbacks.onClearTimeRange)
        clear();
    edit([](TavroloVariable &next) { next.timeRange.reset(); });
}

// Having no filters of its own is stored as an empty list, so clearing the list is the whole step.
// The chips row is left out at the next rebuild.
void EditMetricSheet::useGlobalFilters()
{
    edit([](TavroloVariable &next) { next.filters.clear(); });
}

// Only passes the request on. The sheet neither closes itself nor changes its series; that is left
// to the host.
void EditMetricSheet::removeMetric()
{
    if (const auto remove = m_callbacks.onRemove)
        remove();
}

// Puts a label, and an optional widget at its right, above a control. The box starts without a
// parent and is taken by the section it is added to; the control and the trailing widget become
// its children through the layout. It also records the label, so the order of the calls is the
// order in m_labels.
QWidget *EditMetricSheet::field(const QString &label, QWidget *control, QWidget *trailing)
{
    const kit::AppTheme &app = kit::ThemeService::current().app;
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(6);
    auto *line = new QHBoxLayout;
    QColor labelColor = app.scheme.onSurface;
    labelColor.setAlphaF(0.6F);
    line->addWidget(
        kit::makeStyledLabel(label, app.text.bodyMedium.withColor(labelColor), box, true), 1);
    if (trailing)
        line->addWidget(trailing);
    column->addLayout(line);
    column->addWidget(control);
    m_labels << label;
    return box;
}

QWidget *EditMetricSheet::makeMetricTile()
{
    const std::vector<TavroloQuerableMetric> offered = offeredMetrics();
    const QString &metric = m_inputs.series.metric;
    // The result is empty when the series' metric is not among the offered ones. The title and
    // subtitle helpers get the raw metric name as well, to cover that case.
    const std::optional<TavroloQuerableMetric> selected = chosenMetricOf(offered, metric);
    const QString title = sheetMetricName(selected, metric);
    const QString subtitle = sheetMetricSubtitle(selected, metric).value_or(QString());
    // A picker can call back after the sheet has gone. The QPointer is null by then and the choice
    // is dropped; the other callbacks in this class use the same guard.
    const QPointer<EditMetricSheet> self(this);
    auto *dropdown = new metric_picker::QuerableMetricsDropdown2(
        {.selectedMetric = selected,
         .onMetricSelected =
             [self](const TavroloQuerableMetric &chosen) {
                 if (self)
                     self->chooseMetric(chosen);
             },
         .label = QStringLiteral("Metric"),
         .showLabel = false,
         .width = 0,
         .items = offered,
         .triggerBuilder = [title, subtitle](QWidget *, std::function<void()> open) -> QWidget * {
             // The tile takes the place of the dropdown's own trigger and opens the list through
             // the function it is given. Title and subtitle are captured by value, as the builder
             // can run after this method has returned.
             auto *tile = new kit::IosSettingsListTile(
                 {.title = title, .subtitle = subtitle, .onTap = std::move(open)});
             tile->setObjectName(QStringLiteral("metricTile"));
             return tile;
         }},
        metric_picker::RecentMetricsRepository::instance(m_registry),
        m_registry.tryFind<metric_query_engine::QueryableMetricsProvider>().get());
    dropdown->setObjectName(QStringLiteral("sheetMetricPicker"));
    // The tile is not made by field, so its title is added to the labels by hand.
    m_labels << title;
    return new kit::IosSettingsSection({.children = {dropdown}, .headerPadding = {}});
}

// Shows the calculation as a dropdown or as segments, as calculateField decides from the options
// and the present type. Both forms write through the same setter, and the running total checkbox
// uses it too.
QWidget *EditMetricSheet::makeCalculateField()
{
    const auto &series = m_inputs.series;
    const auto entry = chosenMetricOf(m_inputs.availableMetrics, series.metric);
    const auto options =
        sheetCalculationOptions(m_inputs.calculationTypes, entry, series.calculationType);
    const CalculateField shape = calculateField(options, series.calculationType);
    const QPointer<EditMetricSheet> self(this);
    auto set = [self](CalculationType type) {
        if (self)
            self->edit([type](TavroloVariable &next) { next.calculationType = type; });
    };
    if (!shape.segmented) {
        auto *dropdown = outlinedDropdown<CalculationType>({.value = series.calculationType,
                                                            .onChanged = set,
                                                            .items = shape.choices,
                                                            .itemLabel = sheetCalculationLabel});
        dropdown->setObjectName(QStringLiteral("metric_sheet_calculate"));
        return field(sheet_texts::calculate(), dropdown);
    }
    std::vector<kit::TavroloSegment<CalculationType>> segments;
    for (const CalculationType type : shape.choices)
        segments.push_back({type, sheetCalculationLabel(type)});
    auto *control = new QWidget;
    auto *column = new QVBoxLayout(control);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The selected segment is shape.shown and not the series' own type, since the running total is
    // set by the checkbox below and not by a segment.
    auto *segmented = new kit::TavroloSegmentedControl<CalculationType>(
        {.segments = std::move(segments), .value = shape.shown, .onChanged = set, .height = 36});
    segmented->setObjectName(QStringLiteral("metric_sheet_calculate"));
    column->addWidget(segmented);
    if (shape.runningTotal) {
        const bool ticked = shape.runningTotalTicked;
        auto *row = kit::FormRow::checkbox(
            sheet_texts::runningTotal(),
            [set](bool value) { set(value ? CalculationType::Cumulative : CalculationType::Sum); },
            ticked,
            QStringLiteral("metric_sheet_running_total"));
        row->setObjectName(QStringLiteral("metric_sheet_running_total"));
        row->setMinimumHeight(44);
        column->addWidget(row);
        m_labels << sheet_texts::runningTotal();
    }
    return field(sheet_texts::calculate(), control);
}

// Offers three common styles as segments with a "more styles" button, or the full list as a
// dropdown. The choice is made anew at each rebuild from the series' type and m_moreStyles.
QWidget *EditMetricSheet::makeStyleField()
{
    const GraphType type = m_inputs.series.type;
    const QPointer<EditMetricSheet> self(this);
    auto set = [self](GraphType chosen) {
        if (self)
            self->edit([chosen](TavroloVariable &next) { next.type = chosen; });
    };
    if (!styleIsSegmented(type, m_moreStyles)) {
        auto *dropdown = outlinedDropdown<GraphType>({.value = type,
                                                      .onChanged = set,
                                                      .items = offeredGraphTypes(),
                                                      .itemLabel = graphTypeLabel});
        dropdown->setObjectName(QStringLiteral("metricSheetStyle"));
        return field(sheet_texts::style(), dropdown);
    }
    std::vector<kit::TavroloSegment<GraphType>> segments;
    for (const GraphType shown : {GraphType::Line, GraphType::Bar, GraphType::Point})
        segments.push_back({shown, sheet_texts::styleSegment(shown)});
    auto *segmented = new kit::TavroloSegmentedControl<GraphType>(
        {.segments = std::move(segments), .value = type, .onChanged = set, .height = 36});
    segmented->setObjectName(QStringLiteral("metricSheetStyle"));
    // The button changes no style itself; it sets m_moreStyles, and the rebuild that follows asks
    // again which form to show.
    auto *more = new kit::TavroloTextButton(sheet_texts::moreStyles(), {.onPressed = [self] {
                                                if (self)
                                                    self->showMoreStyles();
                                            }});
    more->setObjectName(QStringLiteral("moreStyles"));
    m_labels << sheet_texts::moreStyles();
    return field(sheet_texts::style(), segmented, more);
}

QWidget *EditMetricSheet::makeColorField()
{
    const QPointer<EditMetricSheet> self(this);
    // Both the swatches and the colour picker end in this function, so a colour is stored the same
    // way from either.
    auto pick = [self](ArgbColor color) {
        if (self)
            self->edit([color](TavroloVariable &next) { next.color = color; });
    };
    auto *swatches =
        new MetricColorSwatches({.selected = m_inputs.series.color,
                                 .colors = swatchColors(m_inputs.series.color),
                                 .moreLabel = sheet_texts::moreColors(),
                                 .onSelected = pick,
                                 .onMore = [self, pick] {
                                     // The colour is read from the sheet when the button is
                                     // tapped, so the picker starts from the latest one and not
                                     // from the one this row was built with.
                                     if (self)
                                         pickMoreColors(self, self->m_inputs.series.color, pick);
                                 }});
    return field(sheet_texts::color(), swatches);
}

// Adds the metric tile, the name, the appearance group and the advanced section, in that order
// from the top. sheetFields decides on each from the series, the coordinates type and whether the
// series is a child.
void EditMetricSheet::addPrimarySettings()
{
    const auto &series = m_inputs.series;
    const SheetFields fields = sheetFields(series, m_inputs.coordinatesType, m_inputs.isChild);
    const QPointer<EditMetricSheet> self(this);
    if (fields.metricTile)
        m_column->addWidget(makeMetricTile());
    if (fields.displayName) {
        auto *name = new kit::TavroloSaveableTextField(
            {.initialValue = series.name,
             .onSave =
                 [self](const QString &text) {
                     if (self)
                         self->edit([text](TavroloVariable &next) { next.name = text; });
                 },
             .hint = sheet_texts::customNamePlaceholder(),
             .width = 260});
        name->setObjectName(QStringLiteral("metricSheetName"));
        m_column->addWidget(new kit::IosSettingsSection(
            {.children = {field(sheet_texts::displayName(), name)}, .headerPadding = {}}));
    }
    if (fields.appearance()) {
        m_labels << sheet_texts::appearance();
        // The rows are gathered first because the section takes them all at once when it is made.
        // Their order here is their order on screen.
        std::vector<QWidget *> rows;
        if (fields.calculate)
            rows.push_back(makeCalculateField());
        if (fields.style)
            rows.push_back(makeStyleField());
        if (fields.axis) {
            auto *axis = new kit::TavroloSegmentedControl<YAxisSide>(
                {.segments = {{YAxisSide::Left, sheet_texts::yAxisSide(YAxisSide::Left)},
                              {YAxisSide::Right, sheet_texts::yAxisSide(YAxisSide::Right)}},
                 .value = series.yAxisSide,
                 .onChanged =
                     [self](const YAxisSide &side) {
                         if (self)
                             self->edit([side](TavroloVariable &next) { next.yAxisSide = side; });
                     },
                 .height = 36});
            axis->setObjectName(QStringLiteral("metricSheetAxis"));
            rows.push_back(field(sheet_texts::axis(), axis));
        }
        if (fields.color)
            rows.push_back(makeColorField());
        m_column->addWidget(new kit::IosSettingsSection(
            {.header = sheet_texts::appearance(), .children = std::move(rows)}));
    }
    // The section is made only when it has a field to show, so no empty header appears.
    if (fields.advanced())
        addSection(Section::Advanced, sheet_texts::advanced(), makeAdvancedRows());
}

// Returns rows without a parent; addSection wraps them and hands them to the section. Its labels
// are recorded before the section's title, as the rows are built before addSection runs.
std::vector<QWidget *> EditMetricSheet::makeAdvancedRows()
{
    const auto &series = m_inputs.series;
    const SheetFields fields = sheetFields(series, m_inputs.coordinatesType, m_inputs.isChild);
    const QPointer<EditMetricSheet> self(this);
    std::vector<QWidget *> rows;
    if (fields.xAxisSide) {
        auto *side = outlinedDropdown<XAxisSide>(
            {.value = series.xAxisSide,
             .onChanged =
                 [self](const XAxisSide &chosen) {
                     if (self)
                         self->edit([chosen](TavroloVariable &next) { next.xAxisSide = chosen; });
                 },
             .items = {XAxisSide::Bottom, XAxisSide::Top},
             .itemLabel = sheet_texts::xAxisSideValue,
             .look = {.placeholder = {}, .label = sheet_texts::xAxisSide()}});
        side->setObjectName(QStringLiteral("metricSheetXAxisSide"));
        rows.push_back(paddedSheetRow(side));
        m_labels << sheet_texts::xAxisSide();
    }
    if (fields.showValues) {
        // The helper takes a function that applies a change to the series and not a plain setter,
        // so edit is passed through. The present mode is not part of that call and is set on the
        // result.
        auto choice = valueLabelModeChoice(
            [self](const std::function<void(TavroloVariable &)> &change) {
                if (self)
                    self->edit(change);
            },
            {.placeholder = {}, .label = QStringLiteral("Show values")});
        choice.value = series.valueLabelMode;
        auto *values = outlinedDropdown<GraphValueLabelMode>(std::move(choice));
        values->setObjectName(QStringLiteral("metricSheetShowValues"));
        rows.push_back(paddedSheetRow(values));
        m_labels << QStringLiteral("Show values");
    }
    return rows;
}

std::vector<QWidget *> EditMetricSheet::makeTrendRows()
{
    const QPointer<EditMetricSheet> self(this);
    std::vector<QWidget *> rows;
    for (const TrendOption &option : trendOptions(m_inputs.series, m_inputs.coordinatesType)) {
        const QString label = option.label;
        rows.push_back(kit::FormRow::checkbox(
            label,
            [self, label](bool) {
                if (!self)
                    return;
                // The overlay as it is now, not as it was when the row was made.
                for (const TrendOption &now :
                     trendOptions(self->m_inputs.series, self->m_inputs.coordinatesType)) {
                    if (now.label == label)
                        self->updateVariable(now.toggled);
                }
            },
            option.checked));
        m_labels << label;
    }
    return rows;
}

// Gives the filter input, then either the row that starts an own time range or the block that
// edits it, then the filter chips. Filter changes from the input and from the chips go through the
// same setter.
std::vector<QWidget *> EditMetricSheet::makeMetricSpecificRows()
{
    const auto &series = m_inputs.series;
    const QPointer<EditMetricSheet> self(this);
    auto setFilters = [self](std::vector<TavroloFilter> filters) {
        // The list can be captured by reference and moved from, because edit runs the change once
        // before it returns.
        if (self)
            self->edit([&filters](TavroloVariable &next) { next.filters = std::move(filters); });
    };
    std::vector<QWidget *> rows;

    auto *useGlobal =
        new kit::TavroloTextButton(QStringLiteral("Use Global Filters"), {.onPressed = [self] {
                                       if (self)
                                           self->useGlobalFilters();
                                   }});
    useGlobal->setObjectName(QStringLiteral("useGlobalFilters"));
    // The input hands over a const list and setFilters takes its own by value, so the move inside
    // it works on a copy.
    auto *input = new filter_editor::FilterInput(
        series.filters, [setFilters](const std::vector<TavroloFilter> &next) { setFilters(next); });
    input->setObjectName(QStringLiteral("metricSheetFilterInput"));
    rows.push_back(
        makeTitledSheetBlock(QStringLiteral("Metric specific filters"), useGlobal, input));
    m_labels << QStringLiteral("Metric specific filters");

    // The presence of timeRange is the whole switch: without one the tap row offers to start a
    // range, and with one the block shows it with a way to clear it.
    if (!series.timeRange) {
        auto *row = new TapRow(
            clockIcon, settingsRowIconGrey(), QStringLiteral("Use metric specific time"), [self] {
                if (self)
                    self->useOwnTimeRange();
            });
        row->setObjectName(QStringLiteral("useOwnTime"));
        rows.push_back(row);
        m_labels << QStringLiteral("Use metric specific time");
    } else {
        auto *block = makeOwnTimeRangeBlock(
            QStringLiteral("Metric specific time range"),
            QStringLiteral("Clear metric specific time range"),
            *series.timeRange,
            [self] {
                if (self)
                    self->clearOwnTimeRange();
            },
            [self](const widget_spec::TavroloTimeRange &picked) {
                if (self)
                    self->edit([&picked](TavroloVariable &next) { next.timeRange = picked; });
            });
        rows.push_back(block);
        m_labels << QStringLiteral("Metric specific time range");
    }

    // An empty filter list gets no chips row, which would otherwise leave a blank padded strip.
    if (!series.filters.empty()) {
        auto *chips = new filter_editor::FilterChipFlow;
        chips->setObjectName(QStringLiteral("metricSheetFilterChips"));
        // The chip widget is new on each rebuild, so a fresh state that lives only for this call
        // goes with it.
        SeriesChipState state;
        syncSeriesFilterChips(chips, state, series.filters, setFilters);
        rows.push_back(paddedSheetRow(chips));
    }
    return rows;
}

// Wraps the rows, puts them in a collapsible section and registers it in m_sections, where
// toggleSection looks it up. The stored flag decides whether it starts open, which is how a
// section stays open across a rebuild.
void EditMetricSheet::addSection(Section section, const QString &title, std::vector<QWidget *> rows)
{
    const QPointer<EditMetricSheet> self(this);
    // The loop variable is a reference to the pointer, so the list itself then holds the wrappers
    // that the section takes.
    for (QWidget *&row : rows)
        row = new SheetWidthRow(row);
    auto *collapsible = new CollapsibleSection({.title = title,
                                                .children = std::move(rows),
                                                .isExpanded = flagOf(section),
                                                .onToggle = [self, section] {
                                                    if (self)
                                                        self->toggleSection(section);
                                                }});
    m_column->addWidget(collapsible);
    m_sections[section] = collapsible;
    m_labels << title;
}

// Brings the limit editor in line with m_extraOpen and the series' limits: it is deleted when the
// section is closed, updated when it exists and created otherwise. Both toggleSection and rebuild
// call it, so it must give the same result when repeated.
void EditMetricSheet::syncLimitEditor()
{
    if (!m_limitsHolder)
        return;
    // The editor is looked up under the holder each time, so no separate pointer has to be kept in
    // step with its deletion.
    auto *editor = m_limitsHolder->findChild<metric_picker::GraphLimitEditorMobile *>();
    if (!m_extraOpen) {
        // The editor lives while its section is open; a pending value change goes with it.
        delete editor;
        return;
    }
    if (editor) {
        // An edit made in the editor comes back here through the rebuild it caused. Passing the
        // limits to the same editor keeps it in place, where a new one would lose the open limit.
        editor->setLimits(m_inputs.series.limits);
        return;
    }
    const QPointer<EditMetricSheet> self(this);
    editor = new metric_picker::GraphLimitEditorMobile(
        m_inputs.series.limits,
        [self](const std::vector<widget_spec::GraphLimit> &limits) {
            if (self)
                self->edit([&limits](TavroloVariable &next) { next.limits = limits; });
        },
        m_limitsHolder);
    m_limitsHolder->layout()->addWidget(editor);
}

// Makes the sheet's content again from m_inputs. Apart from the limits section, all rows are
// deleted and created anew, so no caller may keep a pointer to a control across this call.
void EditMetricSheet::rebuild()
{
    m_labels.clear();
    const auto &series = m_inputs.series;
    const SheetFields fields = sheetFields(series, m_inputs.coordinatesType, m_inputs.isChild);
    // The limits section stays: its editor keeps the open limit and the value being typed.
    if (m_extraSection)
        m_column->removeWidget(m_extraSection);
    kit::deleteLayoutItems(m_column);
    // The entries point to sections that were just deleted; those that still apply are registered
    // again below.
    m_sections.clear();
    addPrimarySettings();
    if (fields.trends)
        addSection(Section::Trends, QStringLiteral("Trends"), makeTrendRows());
    if (fields.extraVisualizations) {
        if (!m_extraSection) {
            auto *holder = new QWidget;
            auto *holderLayout = new QVBoxLayout(holder);
            holderLayout->setContentsMargins(0, 8, 0, 8);
            // The holder is stored before syncLimitEditor runs, since that method does nothing
            // without one and adds the editor to the holder's layout.
            m_limitsHolder = holder;
            const QPointer<EditMetricSheet> self(this);
            m_extraSection =
                new CollapsibleSection({.title = QStringLiteral("Extra visualizations"),
                                        .children = {new SheetWidthRow(holder)},
                                        .isExpanded = m_extraOpen,
                                        .onToggle = [self] {
                                            if (self)
                                                self->toggleSection(Section::ExtraVisualizations);
                                        }});
        }
        // Adding the kept section at this point puts it back between the trends and the metric
        // specific settings.
        m_column->addWidget(m_extraSection);
        // It is shown only after the layout has made it a child of the sheet; a widget without a
        // parent would open as a window of its own.
        m_extraSection->show();
        m_sections[Section::ExtraVisualizations] = m_extraSection;
        m_labels << QStringLiteral("Extra visualizations");
        syncLimitEditor();
    } else if (m_extraSection) {
        // A series that no longer offers this section loses the editor and any unfinished input
        // with it. m_extraOpen is kept, so the section comes back open if it was open before.
        delete m_extraSection;
    }
    if (fields.metricSpecific)
        addSection(Section::MetricSpecific,
                   QStringLiteral("Metric specific Settings"),
                   makeMetricSpecificRows());
    const QPointer<EditMetricSheet> self(this);
    auto *remove = new kit::TavroloTextButton(sheet_texts::removeMetric(),
                                              {.onPressed =
                                                   [self] {
                                                       if (self)
                                                           self->removeMetric();
                                                   },
                                               .leading = kit::icons::trash});
    remove->setObjectName(QStringLiteral("removeMetric"));
    m_column->addWidget(remove, 0, Qt::AlignHCenter);
    // The stretch takes the spare height, so the rows stay together at the top of a tall sheet.
    m_column->addStretch(1);
}

} // namespace tavrolo::graph
