/*
 * Builds and refreshes the wide layout of one series row. buildDesktop makes the widgets once,
 * except the time range picker, which waits for the first range: a wrapping row that stays on view
 * and, below it, three boxes of details that fold away. syncDesktop then writes the current
 * m_inputs into those widgets and decides which of them are shown. Edits run the other way: a
 * control changes a copy of m_inputs.variable and hands it to report, while m_inputs is left as it
 * is here. All steps share m_desktop, so building has to come before a sync or a popover toggle.
 */
#include "screens/common_components/graph/graph_metric_list/graph_data_selector_desktop.h"

#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "screens/common_components/filter_editor/filter_chip_flow.h"
#include "screens/common_components/metric_picker/graph_limit_editor.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_saveable_text_field.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/size_reveal.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/time_range/tavrolo_widget_time_range_picker_with_settings.h"
#include "ui_kit/kit/wrap_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::graph {

using widget_spec::CoordinatesType;
using widget_spec::GraphValueLabelMode;
using widget_spec::TavroloFilter;
using widget_spec::XAxisSide;
using widget_spec::YAxisSide;

namespace {

constexpr int kDropdownWidth = 120;

/// Lines a control without a caption up with the captioned dropdowns beside it.
QWidget *belowCaption(QWidget *control, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(0);
    column->addWidget(control, 0, Qt::AlignLeft | Qt::AlignVCenter);
    return box;
}

bool isSleepOrTrainingMetric(const QString &metric)
{
    // Takes the text before the first dot: "sleep.duration" gives "sleep" and matches, while
    // "sleepiness.score" gives "sleepiness" and does not. A name without a dot is compared whole,
    // and the comparison is case-sensitive.
    const QString domain = metric.section(QLatin1Char('.'), 0, 0);
    return domain == u"sleep" || domain == u"training";
}

} // namespace

DetailGroup::DetailGroup(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_body(new QVBoxLayout)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(8);
    const auto &tokens = kit::ThemeService::current();
    column->addWidget(kit::makeStyledLabel(
        title.toUpper(),
        tokens.app.text.labelSmall.withWeight(600).withColor(tokens.app.scheme.onSurfaceVariant),
        this,
        true));
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(8);
    // m_body is created without a parent; adding it here gives it to this box's layout, and
    // widgets later put in it become children of the box.
    column->addLayout(m_body);
    // The boxes stand side by side and share the height of the tallest, so the stretch takes the
    // spare height and keeps the content at the top.
    column->addStretch(1);
}

void DetailGroup::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The colour is read from the theme at each paint instead of being stored, so a repaint is
    // enough to pick up another theme.
    painter.setPen(QPen(kit::ThemeService::current().app.scheme.outlineVariant, 1.0));
    painter.setBrush(Qt::NoBrush);
    // A pen one pixel wide is centred on its path, so the path is moved in by half a pixel. With a
    // width of 100 it runs from 0.5 to 99.5 and the stroke covers 0 to 1 and 99 to 100; without
    // the inset half of the line would fall outside the widget and be clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8.0, 8.0);
}

void GraphDataSelector::buildDesktop()
{
    // Has to be in place first, because the fill and build helpers called below reach their
    // widgets through m_desktop.
    m_desktop = std::make_unique<Desktop>();
    Desktop &d = *m_desktop;
    const SeriesEdit edit = desktopEdit();

    d.root = new QWidget(this);
    d.root->setObjectName(QStringLiteral("desktopRow"));
    auto *column = new QVBoxLayout(d.root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Index 0 puts the row ahead of whatever m_column already holds.
    m_column->insertWidget(0, d.root);

    d.primary = new kit::WrapRow(8, 8, d.root);
    column->addWidget(d.primary);
    // Only creates the controls. Values that depend on the series, such as the position number and
    // the swatch colour, stay unset until syncDesktop runs.
    fillDesktopPrimaryRow(edit);

    QWidget *groups = buildDesktopDetailGroups(edit);
    d.details = new kit::SizeReveal(groups, Qt::Vertical, d.root, kit::MotionKind::SeriesDetails);
    d.details->setObjectName(QStringLiteral("seriesDetails"));
    d.details->setRevealed(m_details.detailsShown, false);
    column->addWidget(d.details);
}

/// An edit of the series from the desktop row's controls, dropped once the row is gone.
SeriesEdit GraphDataSelector::desktopEdit()
{
    const QPointer<GraphDataSelector> self(this);
    // The copy is made from m_inputs.variable when the control fires, not when it was built. The
    // controls live through many inputs, and a series captured at build time would bring back old
    // values of the other fields with each edit.
    return [self](const std::function<void(TavroloVariable &)> &change) {
        // The QPointer turns null when the row is destroyed, so a callback that outlives the row
        // does nothing.
        if (self)
            self->report(self->m_inputs.variable.copyWith(change));
    };
}

/// The row always shown: position, row actions, metric, calculation, graph type, colour, value
/// labels and the toggle of the details.
void GraphDataSelector::fillDesktopPrimaryRow(const SeriesEdit &edit)
{
    Desktop &d = *m_desktop;
    const QPointer<GraphDataSelector> self(this);
    const auto &tokens = kit::ThemeService::current();
    // Created empty; syncDesktopPrimary writes the number.
    d.position = kit::makeStyledLabel({}, tokens.app.text.labelLarge, d.primary, true);
    d.position->setAlignment(Qt::AlignCenter);
    d.position->setFixedWidth(24);
    d.position->setObjectName(QStringLiteral("seriesPosition"));
    d.primary->addWidget(belowCaption(d.position, d.primary));
    d.primary->addWidget(belowCaption(buildDesktopRowActions(), d.primary));

    // The slot starts without choices; syncMetricPicker supplies the metrics, the selection and
    // the callback.
    d.metricHolder = new SeriesMetricPickerSlot(240, m_registry, d.primary);
    d.primary->addWidget(d.metricHolder);

    d.calculation = new kit::TavroloDropdownButton<CalculationType>(
        calculationTypeChoice(edit,
                              {.placeholder = QStringLiteral("Calc type"),
                               .label = QStringLiteral("Calc type"),
                               .width = kDropdownWidth}),
        d.primary);
    d.calculation->setObjectName(QStringLiteral("calculationType"));
    d.primary->addWidget(d.calculation);

    d.graphType = new kit::TavroloDropdownButton<GraphType>(
        graphTypeChoice(edit,
                        {.placeholder = QStringLiteral("Graph type"),
                         .label = QStringLiteral("Visualization"),
                         .width = 150}),
        d.primary);
    d.graphType->setObjectName(QStringLiteral("graphType"));
    d.primary->addWidget(d.graphType);

    d.swatch = new SeriesColorSwatch(
        QSize(32, 24),
        [self] {
            if (self)
                self->openColorDialog();
        },
        d.primary);
    d.primary->addWidget(belowCaption(d.swatch, d.primary));

    // The caption is a single space, so this dropdown is added directly, like the captioned ones,
    // and not through belowCaption.
    d.valueLabels = new kit::TavroloDropdownButton<GraphValueLabelMode>(
        valueLabelModeChoice(edit,
                             {.placeholder = QStringLiteral("Show values"),
                              .label = QStringLiteral(" "),
                              .width = kDropdownWidth}),
        d.primary);
    d.valueLabels->setObjectName(QStringLiteral("valueLabelMode"));
    d.primary->addWidget(d.valueLabels);

    d.primary->addWidget(belowCaption(buildDesktopDetailToggles(), d.primary));
}

/// Move up, move down, copy and remove, side by side.
QWidget *GraphDataSelector::buildDesktopRowActions()
{
    auto *moves = new QWidget(m_desktop->primary);
    auto *moveRow = new QHBoxLayout(moves);
    moveRow->setContentsMargins(0, 0, 0, 0);
    moveRow->setSpacing(0);
    addMoveButtons(moveRow, moves);
    // The pointer to member selects the callback that the press goes to. Copy and remove can share
    // the helper because onDuplicate and onRemove have the same signature, both taking a series.
    moveRow->addWidget(
        seriesIconButton(series_icons::copy,
                         QStringLiteral("Copy metric"),
                         seriesCallbackPress(&GraphDataSelectorCallbacks::onDuplicate),
                         moves));
    auto *remove = new kit::TavroloIconButton(
        kit::icons::trash,
        kit::IconButtonFrame::Borderless,
        {.onPressed = seriesCallbackPress(&GraphDataSelectorCallbacks::onRemove),
         .tooltip = QStringLiteral("Remove metric"),
         .destructive = true},
        moves);
    remove->setObjectName(QStringLiteral("removeMetric"));
    moveRow->addWidget(remove);
    return moves;
}

/// "Show more" and "Show less", one of them shown at a time.
QWidget *GraphDataSelector::buildDesktopDetailToggles()
{
    Desktop &d = *m_desktop;
    const QPointer<GraphDataSelector> self(this);
    // Both buttons run the same function. Which of them is on view follows m_details.detailsShown
    // and is settled in syncDesktopPrimary.
    auto toggle = [self] {
        if (self)
            self->toggleDetails();
    };
    d.showMore = seriesIconButton(
        kit::icons::chevronDown.codePoint, QStringLiteral("Show more"), toggle, d.primary);
    d.showLess = seriesIconButton(
        kit::icons::chevronUp.codePoint, QStringLiteral("Show less"), toggle, d.primary);
    d.showMore->setObjectName(QStringLiteral("showMore"));
    d.showLess->setObjectName(QStringLiteral("showLess"));
    auto *toggles = new QWidget(d.primary);
    auto *toggleRow = new QHBoxLayout(toggles);
    toggleRow->setContentsMargins(0, 0, 0, 0);
    // Adding the buttons to this layout moves them from the primary row to the toggles widget, so
    // the row sees them as one item and does not wrap between them.
    toggleRow->addWidget(d.showMore);
    toggleRow->addWidget(d.showLess);
    return toggles;
}

/// The detail groups, side by side: basics, display and data.
QWidget *GraphDataSelector::buildDesktopDetailGroups(const SeriesEdit &edit)
{
    Desktop &d = *m_desktop;
    // Made without a parent; buildDesktop hands it to the SizeReveal that folds it.
    auto *groups = new QWidget;
    auto *groupRow = new QHBoxLayout(groups);
    groupRow->setContentsMargins(0, 0, 0, 0);
    groupRow->setSpacing(12);
    d.basics = new DetailGroup(QStringLiteral("Basics"), groups);
    d.display = new DetailGroup(QStringLiteral("Display"), groups);
    d.data = new DetailGroup(QStringLiteral("Data"), groups);
    groupRow->addWidget(d.basics);
    groupRow->addWidget(d.display);
    // The stretch factor of 1 gives the spare width to the data box, which holds the picker and
    // the filter chips; the other two have a factor of 0.
    groupRow->addWidget(d.data, 1);

    // The fill methods add to the bodies of the three boxes, so the boxes have to exist by now.
    fillDesktopBasics(edit);
    fillDesktopDisplay();
    fillDesktopData();
    return groups;
}

/// The display name, the metric choice no field takes and the sides of the axes.
void GraphDataSelector::fillDesktopBasics(const SeriesEdit &edit)
{
    Desktop &d = *m_desktop;
    d.name = new kit::TavroloSaveableTextField(
        {.initialValue = m_inputs.variable.name,
         .onSave =
             [edit](const QString &text) {
                 edit([text](TavroloVariable &next) { next.name = text; });
             },
         .label = QStringLiteral("Display Name"),
         .hint = QStringLiteral("Use custom name")},
        d.basics);
    d.name->setObjectName(QStringLiteral("displayName"));
    d.basics->body()->addWidget(d.name);
    // The choice is offered but no field of the series takes it.
    d.polarMetric = new kit::TavroloDropdownButton<QString>(
        {.onChanged = [edit](const QString &) { edit([](TavroloVariable &) {}); },
         .items = {QStringLiteral("type"), QStringLiteral("integration")},
         .itemLabel = [](const QString &item) { return item; },
         .look = {.placeholder = QStringLiteral("(metric)"), .width = 240}},
        d.basics);
    d.basics->body()->addWidget(d.polarMetric);
    // Both axis dropdowns sit in one widget, so syncDesktopDetails can show or hide the pair with
    // a single call and test it as one when it decides whether the box has anything to show.
    d.axes = new QWidget(d.basics);
    auto *axisRow = new QHBoxLayout(d.axes);
    axisRow->setContentsMargins(0, 0, 0, 0);
    axisRow->setSpacing(8);
    d.yAxis = new kit::TavroloDropdownButton<YAxisSide>(
        yAxisSideChoice(edit,
                        {.placeholder = QStringLiteral("Y-Axis Side"),
                         .label = QStringLiteral("Y-Axis"),
                         .width = 116}),
        d.axes);
    d.xAxis = new kit::TavroloDropdownButton<XAxisSide>(
        xAxisSideChoice(edit,
                        {.placeholder = QStringLiteral("X-Axis Side"),
                         .label = QStringLiteral("X-Axis"),
                         .width = 116}),
        d.axes);
    d.yAxis->setObjectName(QStringLiteral("yAxisSide"));
    d.xAxis->setObjectName(QStringLiteral("xAxisSide"));
    axisRow->addWidget(d.yAxis);
    axisRow->addWidget(d.xAxis);
    d.basics->body()->addWidget(d.axes);
}

/// The trends and extra visualisations, each opening its popover.
void GraphDataSelector::fillDesktopDisplay()
{
    Desktop &d = *m_desktop;
    const QPointer<GraphDataSelector> self(this);
    // The texts given to the two buttons are only starting values; syncDesktopDetails replaces
    // them with texts worked out from the series.
    d.trends = new kit::TavroloOutlinedButton(
        QStringLiteral("Trends"),
        [self] {
            if (self)
                self->toggleTrendsPopover();
        },
        d.display);
    d.trends->setObjectName(QStringLiteral("trendsButton"));
    d.limits = new kit::TavroloOutlinedButton(
        QStringLiteral("Extra Visualizations"),
        [self] {
            if (self)
                self->toggleLimitsPopover();
        },
        d.display);
    d.limits->setObjectName(QStringLiteral("extraVisualizationsButton"));
    // With an alignment the button keeps its own width; without one the column would stretch it
    // across the box.
    d.display->body()->addWidget(d.trends, 0, Qt::AlignLeft);
    d.display->body()->addWidget(d.limits, 0, Qt::AlignLeft);
}

/// The series' own time range and filters: their buttons, the picker's place and the chips.
void GraphDataSelector::fillDesktopData()
{
    Desktop &d = *m_desktop;
    const QPointer<GraphDataSelector> self(this);
    auto *dataButtons = new QWidget(d.data);
    auto *dataRow = new QHBoxLayout(dataButtons);
    dataRow->setContentsMargins(0, 0, 0, 0);
    dataRow->setSpacing(4);
    // One function serves both the set and the clear button, and the next one serves both filter
    // buttons. The members of a pair differ in tooltip and object name, and sync shows at most one
    // of each pair.
    auto timeRange = [self] {
        if (self)
            self->toggleOwnTimeRange();
    };
    auto filters = [self] {
        if (self)
            self->toggleFilterPopover();
    };
    d.setTimeRange = seriesIconButton(series_icons::calendar,
                                      QStringLiteral("Set metric-specific time range"),
                                      timeRange,
                                      dataButtons);
    d.clearTimeRange = seriesIconButton(series_icons::calendar,
                                        QStringLiteral("Clear metric-specific time range"),
                                        timeRange,
                                        dataButtons);
    d.setTimeRange->setObjectName(QStringLiteral("setOwnTimeRange"));
    d.clearTimeRange->setObjectName(QStringLiteral("clearOwnTimeRange"));
    d.addFilters = seriesIconButton(
        series_icons::filter, QStringLiteral("Add metric specific filters"), filters, dataButtons);
    d.activeFilters = seriesIconButton(series_icons::filter,
                                       QStringLiteral("Metric specific filters active"),
                                       filters,
                                       dataButtons);
    d.addFilters->setObjectName(QStringLiteral("addOwnFilters"));
    d.activeFilters->setObjectName(QStringLiteral("ownFiltersActive"));
    for (auto *button : {d.setTimeRange, d.clearTimeRange, d.addFilters, d.activeFilters})
        dataRow->addWidget(button);
    dataRow->addStretch(1);
    d.data->body()->addWidget(dataButtons);
    // An empty place for the picker, which syncTimeRange creates once the series has a range of
    // its own. The width limit is on the holder, so it applies whenever the picker arrives.
    d.pickerHolder = new QWidget(d.data);
    d.pickerHolder->setMaximumWidth(360);
    auto *pickerColumn = new QVBoxLayout(d.pickerHolder);
    pickerColumn->setContentsMargins(0, 0, 0, 0);
    d.data->body()->addWidget(d.pickerHolder);
    d.chips = new filter_editor::FilterChipFlow(d.data);
    d.data->body()->addWidget(d.chips);
}

// Needs buildDesktop to have run, as both steps dereference m_desktop. It can be repeated freely:
// the widgets are kept and only their values and visibility are written again.
void GraphDataSelector::syncDesktop()
{
    syncDesktopPrimary();
    syncDesktopDetails();
}

void GraphDataSelector::syncDesktopPrimary()
{
    Desktop &d = *m_desktop;
    const auto &series = m_inputs.variable;
    const bool parent = isCompositeParent();
    // Positions count from zero and are shown from one, so position 0 reads "1".
    d.position->setText(QString::number(series.position + 1));
    syncMetricPicker();
    d.metricHolder->setVisible(!parent);
    d.calculation->setVisible(!parent);
    // The items are replaced before the value is set, so that the value meets the list it belongs
    // to.
    d.calculation->setItems(availableCalculationTypes());
    d.calculation->setValue(series.calculationType);
    // The graph type is offered only in box coordinates and not on a child row of a composite.
    // Unlike the metric, calculation and colour, it stays for a composite parent.
    d.graphType->setVisible(m_inputs.coordinatesType == CoordinatesType::Box
                            && !m_inputs.isSubRangeVariable);
    d.graphType->setValue(series.type);
    // Hides the wrapper made by belowCaption, so no empty slot with its margin is left in the row.
    d.swatch->parentWidget()->setVisible(!parent);
    d.swatch->setColor(m_color->shownColor());
    // Value labels are offered for the three line-like types only. Changing a series from Line to
    // another type hides the dropdown, but its stored mode is not touched.
    const bool labelled = series.type == GraphType::Line || series.type == GraphType::SmoothLine
                          || series.type == GraphType::Area;
    d.valueLabels->setVisible(!m_inputs.isSubRangeVariable && labelled);
    d.valueLabels->setValue(series.valueLabelMode);
    d.showMore->setVisible(!m_details.detailsShown);
    d.showLess->setVisible(m_details.detailsShown);
    // Comes after all the visibility changes above, so the wrapping is worked out from the
    // controls that are really shown.
    d.primary->relayout();
    d.details->setRevealed(m_details.detailsShown);
}

void GraphDataSelector::syncMetricPicker()
{
    Desktop &d = *m_desktop;
    // The slot is hidden for a composite parent, so the list of choices is not built for it.
    if (isCompositeParent())
        return;
    auto choices = metricChoices();
    // The selection is looked up before the choices are moved into the slot below; afterwards the
    // vector could no longer be searched.
    auto selection = chosenMetricOf(choices, m_inputs.variable.metric);
    const QPointer<GraphDataSelector> self(this);
    d.metricHolder->setChoices(
        std::move(choices), std::move(selection), [self](const TavroloQuerableMetric &metric) {
            if (self)
                self->chooseMetric(metric);
        });
}

void GraphDataSelector::syncDesktopDetails()
{
    Desktop &d = *m_desktop;
    const auto &series = m_inputs.variable;
    const bool parent = isCompositeParent();
    const bool polar = m_inputs.coordinatesType == CoordinatesType::Polar;
    // The name is hidden only for a composite parent that already has children. A parent whose
    // children list is still empty keeps the field.
    d.name->setVisible(!(parent && !series.children.empty()));
    d.name->setValue(series.name);
    d.polarMetric->setVisible(polar && isSleepOrTrainingMetric(series.metric));
    d.axes->setVisible(!polar && !m_inputs.isSubRangeVariable);
    d.yAxis->setValue(series.yAxisSide);
    d.xAxis->setValue(series.xAxisSide);
    // isHidden tells whether the widget itself was hidden, whereas isVisible is also false while
    // an ancestor is not shown. With isVisible, a sync before the row is on screen would find all
    // three invisible and hide the box although it has content.
    d.basics->setVisible(!d.name->isHidden() || !d.polarMetric->isHidden() || !d.axes->isHidden());

    d.display->setVisible(!m_inputs.isSubRangeVariable);
    d.trends->setText(trendsButtonText(series, m_inputs.coordinatesType));
    // A new text can need another width, so the layout is told to ask for the size hint again.
    d.trends->updateGeometry();
    d.limits->setVisible(!series.isComposite());
    d.limits->setText(extraVisualizationsText(series));
    d.limits->updateGeometry();
    const auto options = trendOptions(series, m_inputs.coordinatesType);
    // Boxes and options are matched by index. With three of each, the ticks are updated in place
    // and an open popover stays open. If the series now has two options, the boxes no longer fit
    // and the popover is closed; the next opening builds new ones.
    if (options.size() == d.trendBoxes.size()) {
        for (std::size_t i = 0; i < options.size(); ++i) {
            // A box is deleted along with its popover, which leaves a null entry while the vector
            // keeps its size.
            if (d.trendBoxes[i])
                d.trendBoxes[i]->setValue(options[i].checked);
        }
    } else {
        d.trendsPopover.close();
    }
    // Null unless the popover's editor exists, so limits are pushed only into a live editor.
    if (d.limitEditor)
        d.limitEditor->setLimits(m_inputs.limits);
    syncTimeRange();
    syncFilters();
}

void GraphDataSelector::syncTimeRange()
{
    Desktop &d = *m_desktop;
    const auto &range = m_inputs.variable.timeRange;
    const bool parent = isCompositeParent();
    d.setTimeRange->setVisible(!parent && !range);
    d.clearTimeRange->setVisible(!parent && range.has_value());
    // The holder follows the range alone, so a composite parent that has a range shows the picker
    // although it has neither button.
    d.pickerHolder->setVisible(range.has_value());
    // An existing picker is kept, only out of sight, when the range is cleared. Setting a range
    // again then updates that same picker and does not create a second one.
    if (!range)
        return;
    if (d.picker) {
        d.picker->setTimeRange(*range);
        return;
    }
    const QPointer<GraphDataSelector> self(this);
    d.picker = new kit::TavroloWidgetTimeRangePickerWithSettings(
        *range,
        [self](const widget_spec::TavroloTimeRange &picked) {
            logging::getLogger().debug(QStringLiteral("onChanged time range: ")
                                       + picked.toString());
            // The change holds picked by reference, so it is valid only because it is applied
            // inside this call; it must not be stored for later.
            if (self)
                self->report(self->m_inputs.variable.copyWith(
                    [&](TavroloVariable &next) { next.timeRange = picked; }));
        },
        d.pickerHolder);
    d.picker->setObjectName(QStringLiteral("ownTimeRangePicker"));
    d.pickerHolder->layout()->addWidget(d.picker);
}

void GraphDataSelector::syncFilters()
{
    Desktop &d = *m_desktop;
    const auto &filters = m_inputs.variable.filters;
    const bool parent = isCompositeParent();
    d.addFilters->setVisible(!parent && filters.empty());
    d.activeFilters->setVisible(!parent && !filters.empty());
    // As with the picker, the chips depend only on the filters, so they also appear on a composite
    // parent that has some.
    d.chips->setVisible(!filters.empty());
    const QPointer<GraphDataSelector> self(this);
    // chipState lives in Desktop and is passed again at each sync, so it carries over from one
    // call to the next. The new filters are moved out of next, so the change may be applied only
    // once.
    syncSeriesFilterChips(d.chips, d.chipState, filters, [self](std::vector<TavroloFilter> next) {
        if (self)
            self->report(self->m_inputs.variable.copyWith(
                [&](TavroloVariable &series) { series.filters = std::move(next); }));
    });
}

void GraphDataSelector::toggleTrendsPopover()
{
    Desktop &d = *m_desktop;
    const QPointer<GraphDataSelector> self(this);
    // The same width, 260, goes to the popover and to the frame of its content; the two should be
    // changed together.
    d.trendsPopover.toggle(d.trends, 260, [this, self] {
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        // Drops the entries of an earlier opening, so that syncDesktopDetails compares the options
        // with the boxes of this popover only.
        m_desktop->trendBoxes.clear();
        // The first argument sets up the boxes; the function after it recomputes the options on
        // demand, because the series can change while the popover is open. Once the row is gone it
        // returns an empty list.
        const auto boxes = makeTrendCheckboxes(
            trendOptions(m_inputs.variable, m_inputs.coordinatesType),
            [self] {
                return self ? trendOptions(self->m_inputs.variable, self->m_inputs.coordinatesType)
                            : std::vector<TrendOption>{};
            },
            [self](const TavroloVariable &series) {
                if (self)
                    self->report(series);
            });
        for (auto *box : boxes) {
            box->setParent(body);
            // Remembered so that a sync can update the ticks of the open popover.
            m_desktop->trendBoxes.emplace_back(box);
            column->addWidget(box);
        }
        return makePopoverFrame(QStringLiteral("Trends"), body, 260);
    });
}

void GraphDataSelector::toggleLimitsPopover()
{
    Desktop &d = *m_desktop;
    const QPointer<GraphDataSelector> self(this);
    // The editor starts from m_inputs.limits, while its edits are reported in the limits of the
    // series copy. Later changes of m_inputs.limits reach it through limitEditor in
    // syncDesktopDetails.
    d.limitsPopover.toggle(d.limits, 560, [this, self] {
        auto *editor = new metric_picker::GraphLimitEditor(
            m_inputs.limits,
            [self](const std::vector<widget_spec::GraphLimit> &limits) {
                if (self)
                    self->report(self->m_inputs.variable.copyWith(
                        [&](TavroloVariable &next) { next.limits = limits; }));
            },
            metric_picker::GraphLimitEditorLayout::Rows);
        m_desktop->limitEditor = editor;
        return makePopoverFrame(QStringLiteral("Extra Visualizations"), editor, 560);
    });
}

void GraphDataSelector::toggleFilterPopover()
{
    Desktop &d = *m_desktop;
    const QPointer<GraphDataSelector> self(this);
    // Anchors to whichever filter button is in use: the add button while the series has no
    // filters, the active one afterwards. isHidden reads the flag set by syncFilters and does not
    // depend on the ancestors being shown.
    QWidget *anchor =
        d.addFilters->isHidden() ? static_cast<QWidget *>(d.activeFilters) : d.addFilters;
    // The content gets the filters as they are at opening. No pointer to it is kept in Desktop, so
    // a sync refreshes the chips but not this content.
    d.filterPopover.toggle(anchor, 540, [this, self] {
        return makeSeriesFilterPopover(
            m_inputs.variable.filters, [self](const std::vector<TavroloFilter> &filters) {
                if (self)
                    self->report(self->m_inputs.variable.copyWith(
                        [&](TavroloVariable &next) { next.filters = filters; }));
            });
    });
}

} // namespace tavrolo::graph
