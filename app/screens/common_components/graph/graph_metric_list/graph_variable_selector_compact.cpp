/*
 * Shows one graph series as a collapsible card, with a header that is built once and a body of
 * setting sections that is replaced when its set of rows changes. Data comes in through m_inputs
 * and sync(), which refreshes the header, rebuilds the body if bodyShape() differs from the shape
 * last built, and then fills in the values. Edits go the other way: a control's callback changes a
 * copy of the current series and reports it, leaving m_inputs as it is. Body holds the widgets of
 * the present body, and a null pointer there means the row was left out.
 */
#include "screens/common_components/graph/graph_metric_list/graph_variable_selector_compact.h"

#include "runtime/service_registry.h"
#include "screens/common_components/filter_editor/filter_chip_flow.h"
#include "screens/common_components/metric_picker/graph_limit_editor.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/form/ios_settings_section.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_saveable_text_field.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/size_reveal.h"
#include "ui_kit/kit/tap_area.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/time_range/tavrolo_widget_time_range_picker_with_settings.h"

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

// The alpha replaces whatever alpha the theme colour has, it does not scale it. The theme is read
// on each call, so a repaint after a theme change picks up the new colour.
QColor dividerAt30()
{
    QColor color = kit::ThemeService::current().app.scheme.outlineVariant;
    color.setAlphaF(0.3F);
    return color;
}

/// A settings row: the control with the row's padding.
QWidget *padded(QWidget *control)
{
    // The row becomes the control's parent and so its owner. The row itself is returned without a
    // parent, so the caller has to place it in a section or layout.
    auto *row = new QWidget;
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(control);
    control->setParent(row);
    return row;
}

/// A tappable settings row: an icon in front and a text.
class IconTextRow final : public kit::TapArea
{
public:
    IconTextRow(char16_t glyph, std::function<void()> onTap)
        : kit::TapArea(std::move(onTap))
        , m_glyph(glyph)
    {
        // The left margin keeps the text clear of the icon that paintEvent() draws: the icon
        // starts at 12 and is 20 wide, which leaves a gap of 10 before the text at 42. Change
        // these numbers together.
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(42, 10, 12, 10);
        m_text =
            kit::makeStyledLabel({}, kit::ThemeService::current().app.text.bodyMedium, this, true);
        layout->addWidget(m_text, 1);
    }

    void setText(const QString &text) { m_text->setText(text); }

    [[nodiscard]] QString text() const { return m_text->text(); }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        // The icon is painted on the row itself, not held in a child widget. It is centred on the
        // height: a row 40 high puts its top at 10, and one 41 high at 10.5, because the division
        // is done in floating point.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        kit::paintIcon(painter,
                       kit::Icon{m_glyph},
                       QRectF(12, (height() - 20) / 2.0, 20, 20),
                       20,
                       settingsRowIconGrey());
    }

private:
    char16_t m_glyph;
    QLabel *m_text;
};

} // namespace

// The widgets of one built body. The pointers do not own: Qt deletes the widgets together with
// root. All of them start as null and are set by the make functions, so syncBody() can test a
// pointer to learn whether its row exists.
struct GraphVariableSelectorCompact::Body
{
    QWidget *root = nullptr;
    // The titles of the rows and sections in the order they were built, which shownSections()
    // hands out.
    QStringList sections;
    kit::TavroloSaveableTextField *name = nullptr;
    SeriesMetricPickerSlot *metricHolder = nullptr;
    kit::TavroloDropdownButton<CalculationType> *calculation = nullptr;
    kit::TavroloDropdownButton<GraphType> *graphType = nullptr;
    kit::TavroloDropdownButton<YAxisSide> *yAxis = nullptr;
    kit::TavroloDropdownButton<XAxisSide> *xAxis = nullptr;
    SeriesColorSwatch *colorButton = nullptr;
    kit::TavroloDropdownButton<GraphValueLabelMode> *valueLabels = nullptr;
    // In the order of trendOptions(), because syncBody() pairs boxes and options by index.
    std::vector<kit::TavroloCheckbox *> trendBoxes;
    metric_picker::GraphLimitEditor *limits = nullptr;
    kit::TavroloWidgetTimeRangePickerWithSettings *picker = nullptr;
    IconTextRow *filterRow = nullptr;
    filter_editor::FilterChipFlow *chips = nullptr;
    // Kept beside the chips it describes, so a rebuilt body starts with a fresh state for its new
    // chip widget.
    SeriesChipState chipState;
    // Opened from filterRow, a widget of this body, so it must be closed before the body goes.
    AnchoredPopover filterPopover;
};

GraphVariableSelectorCompact::GraphVariableSelectorCompact(GraphDataSelectorInputs inputs,
                                                           GraphDataSelectorCallbacks callbacks,
                                                           runtime::ServiceRegistry &registry,
                                                           QWidget *parent)
    : SeriesRow(std::move(inputs), std::move(callbacks), registry, parent)
{
    // The base has taken the inputs by now, and both calls below read them. The header comes first
    // because sync() writes into its labels, swatch and buttons without null checks.
    setObjectName(QStringLiteral("graphVariableSelectorCompact"));
    buildHeader();
    sync();
}

// Defaulted here and not in the header, because destroying the owning pointer to Body needs the
// complete type, which is defined in this file.
GraphVariableSelectorCompact::~GraphVariableSelectorCompact() = default;

void GraphVariableSelectorCompact::sync()
{
    // This must come before the header and body are synced, as both read shownColor(). A host
    // colour equal to the last one changes nothing, so a colour just saved in the dialog stays on
    // the swatch until the host sends a different one.
    m_color->setInputColor(m_inputs.color);
    syncHeader();
    // syncBody() dereferences m_body, so the first pass has to find a difference here and build.
    // Later passes with an equal shape keep the widgets, and with them things such as focus and an
    // open filter popover.
    if (bodyShape() != m_shownShape)
        rebuildBody();
    syncBody();
}

void GraphVariableSelectorCompact::buildHeader()
{
    auto *column = new QVBoxLayout(this);
    // One pixel on each side keeps the children off the border that paintEvent() draws.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(0);
    const auto &text = kit::ThemeService::current().app.text;
    m_position = kit::makeStyledLabel({}, text.labelLarge, header, true);
    m_position->setFixedWidth(24);
    m_position->setAlignment(Qt::AlignCenter);
    row->addWidget(m_position);
    row->addSpacing(8);
    // The callbacks below are stored in other objects and may run when the row is already gone.
    // The guarded pointer is null by then, and the callback does nothing.
    const QPointer<GraphVariableSelectorCompact> self(this);
    addMoveButtons(row, header);
    row->addSpacing(8);
    m_title = kit::makeStyledLabel({}, text.bodyMedium, header, true);
    m_title->setObjectName(QStringLiteral("compactTitle"));
    // The title's own width is ignored, so a long name cannot force the card wider. With its
    // stretch of 1 the label takes what the fixed items leave.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_title, 1);
    m_swatch = new SeriesColorSwatch(
        QSize(24, 20),
        [self] {
            if (self)
                self->openColorDialog();
        },
        header);
    row->addSpacing(8);
    row->addWidget(m_swatch);
    row->addSpacing(8);
    row->addWidget(seriesIconButton(series_icons::copy,
                                    QStringLiteral("Copy metric"),
                                    seriesCallbackPress(&GraphDataSelectorCallbacks::onDuplicate),
                                    header));
    row->addWidget(seriesIconButton(kit::icons::trash.codePoint,
                                    QStringLiteral("Remove metric"),
                                    seriesCallbackPress(&GraphDataSelectorCallbacks::onRemove),
                                    header));
    row->addSpacing(8);
    auto toggle = [self] {
        if (self)
            self->toggleCollapsed();
    };
    // Two buttons share one toggle and swap visibility, so each keeps its own icon, tooltip and
    // object name.
    m_expand = seriesIconButton(
        kit::icons::chevronDown.codePoint, QStringLiteral("Expand"), toggle, header);
    m_collapse = seriesIconButton(
        kit::icons::chevronUp.codePoint, QStringLiteral("Collapse"), toggle, header);
    m_expand->setObjectName(QStringLiteral("expandCard"));
    m_collapse->setObjectName(QStringLiteral("collapseCard"));
    row->addWidget(m_expand);
    row->addWidget(m_collapse);
    column->addWidget(header);

    // The host and its layout outlive every rebuild: only the root widget inside them is
    // exchanged, so the reveal keeps its content widget and its state.
    m_bodyHost = new QWidget;
    m_bodyLayout = new QVBoxLayout(m_bodyHost);
    m_bodyLayout->setContentsMargins(12, 8, 12, 12);
    m_bodyLayout->setSpacing(16);
    m_reveal = new kit::SizeReveal(m_bodyHost, Qt::Vertical, this, kit::MotionKind::CardReveal);
    column->addWidget(m_reveal);
}

void GraphVariableSelectorCompact::syncHeader()
{
    const auto &series = m_inputs.variable;
    // Positions count from 0 and are shown from 1, so position 0 reads "1".
    m_position->setText(QString::number(series.position + 1));
    m_title->setText(compactTitle(series, m_inputs.isSubRangeVariable));
    // A composite parent has no colour to edit here, and makeMainSection() leaves out its colour
    // row on the same condition.
    m_swatch->setVisible(!isCompositeParent(series, m_inputs.isSubRangeVariable));
    m_swatch->setColor(m_color->shownColor());
    m_expand->setVisible(m_collapsed);
    m_collapse->setVisible(!m_collapsed);
}

QString GraphVariableSelectorCompact::title() const
{
    return m_title->text();
}

bool GraphVariableSelectorCompact::showsColorSwatch() const
{
    // isHidden() tells whether the swatch itself was hidden. isVisible() would also be false while
    // the card or a parent of it is not on screen yet.
    return !m_swatch->isHidden();
}

void GraphVariableSelectorCompact::toggleCollapsed()
{
    // Collapsing is state of this widget only: it is not reported, and the body is not rebuilt.
    // sync() keeps updating a collapsed body, so it is current when it opens.
    m_collapsed = !m_collapsed;
    m_expand->setVisible(m_collapsed);
    m_collapse->setVisible(!m_collapsed);
    m_reveal->setRevealed(!m_collapsed);
}

void GraphVariableSelectorCompact::chooseMetric(const TavroloQuerableMetric &metric)
{
    // A composite catalogue entry yields a whole composite series that takes over this row's key
    // and position; other entries just change the metric of the present series. No theme colour is
    // passed in from here.
    report(applyChosenMetric(
        m_inputs.variable, metric, compositeForChoice(metric, m_registry), std::nullopt));
}

void GraphVariableSelectorCompact::useOwnTimeRange()
{
    startOwnTimeRange();
}

ArgbColor GraphVariableSelectorCompact::swatchColor() const
{
    return m_color->shownColor();
}

QStringList GraphVariableSelectorCompact::shownSections() const
{
    // Empty as long as no body has been built.
    return m_body ? m_body->sections : QStringList{};
}

QString GraphVariableSelectorCompact::bodyShape() const
{
    // What decides which rows exist; values are updated in place.
    const auto &series = m_inputs.variable;
    const bool parent = isCompositeParent(series, m_inputs.isSubRangeVariable);
    const bool labelled = series.type == GraphType::Line || series.type == GraphType::SmoothLine
                          || series.type == GraphType::Area;
    // One character per flag, in fixed order. A plain line series in box coordinates, without own
    // time range or filters, gives "00000101". Its first filter turns that into "00000100" and
    // forces a rebuild, since the chip row must appear; a second filter leaves the shape alone and
    // only the values are synced. A new row condition in the make functions needs its own flag
    // here, or the old rows stay when it changes.
    QString shape;
    for (const bool flag : {parent,
                            parent && !series.children.empty(),
                            m_inputs.isSubRangeVariable,
                            m_inputs.coordinatesType == CoordinatesType::Polar,
                            series.isComposite(),
                            labelled,
                            series.timeRange.has_value(),
                            series.filters.empty()})
        shape += flag ? QLatin1Char('1') : QLatin1Char('0');
    return shape;
}

void GraphVariableSelectorCompact::rebuildBody()
{
    if (m_body) {
        // The old body may be the source of the callback that led here, for instance when its last
        // filter chip is removed. So it is hidden at once but deleted later from the event loop,
        // when no code of its widgets is still running. The popover is closed first, while its
        // anchor row exists.
        m_body->filterPopover.close();
        m_body->root->hide();
        m_body->root->deleteLater();
    }
    // The new Body must be in place before the make functions run, because they store their
    // widgets in it.
    m_body = std::make_unique<Body>();
    m_body->root = new QWidget(m_bodyHost);
    auto *column = new QVBoxLayout(m_body->root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(makeMainSection());
    const bool sub = m_inputs.isSubRangeVariable;
    const auto &series = m_inputs.variable;
    // A plain series gets all four sections, a composite parent only the main and trends sections,
    // and a child row only the main section and its own settings.
    if (!sub)
        column->addWidget(makeTrendsSection());
    if (!series.isComposite() && !sub)
        column->addWidget(makeLimitsSection());
    if (!isCompositeParent(series, sub))
        column->addWidget(makeOwnSettingsSection());
    m_bodyLayout->addWidget(m_body->root);
    // Recorded from the same inputs the rows were just built from, so the next sync() compares
    // against what is really shown.
    m_shownShape = bodyShape();
    m_reveal->updateGeometry();
}

QWidget *GraphVariableSelectorCompact::makeMainSection()
{
    Body &b = *m_body;
    const QPointer<GraphVariableSelectorCompact> self(this);
    // The change is applied to a copy of the series held at the moment of the edit, not at the
    // time of building. Controls live through many syncs, and a series captured here would undo
    // newer changes to other fields.
    auto edit = [self](auto change) {
        if (self)
            self->report(self->m_inputs.variable.copyWith(change));
    };
    const auto &series = m_inputs.variable;
    const bool parent = isCompositeParent(series, m_inputs.isSubRangeVariable);
    const bool sub = m_inputs.isSubRangeVariable;
    std::vector<QWidget *> rows;
    // A composite parent has no name field once it has children; without children it still has
    // one.
    if (!(parent && !series.children.empty())) {
        b.name = new kit::TavroloSaveableTextField(
            {.initialValue = series.name,
             .onSave =
                 [edit](const QString &text) {
                     edit([text](TavroloVariable &next) { next.name = text; });
                 },
             .label = QStringLiteral("Display Name"),
             .hint = QStringLiteral("Use custom name"),
             .width = 280});
        b.name->setObjectName(QStringLiteral("displayName"));
        rows.push_back(padded(b.name));
        b.sections << QStringLiteral("Display Name");
    }
    // These controls are created without choices or values. syncBody(), which follows each
    // rebuild, fills them in.
    if (!parent) {
        b.metricHolder = new SeriesMetricPickerSlot(0, m_registry);
        rows.push_back(padded(b.metricHolder));
        b.calculation = outlinedDropdown(
            calculationTypeChoice(edit,
                                  {.placeholder = QStringLiteral("Select calculation type"),
                                   .label = QStringLiteral("Calculation Type")}));
        b.calculation->setObjectName(QStringLiteral("calculationType"));
        rows.push_back(padded(b.calculation));
        b.sections << QStringLiteral("Metric") << QStringLiteral("Calculation Type");
    }
    // There is no test for a composite parent here or at the axes below, so it keeps its graph
    // type and axis sides although it has no metric of its own.
    if (m_inputs.coordinatesType == CoordinatesType::Box && !sub) {
        b.graphType = outlinedDropdown(graphTypeChoice(edit,
                                                       {.placeholder = QStringLiteral("Graph type"),
                                                        .label = QStringLiteral("Visualization")}));
        b.graphType->setObjectName(QStringLiteral("graphType"));
        rows.push_back(padded(b.graphType));
        b.sections << QStringLiteral("Visualization");
    }
    if (m_inputs.coordinatesType != CoordinatesType::Polar && !sub) {
        auto *axes = new QWidget;
        auto *pair = new QHBoxLayout(axes);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(8);
        b.yAxis = outlinedDropdown(yAxisSideChoice(
            edit,
            {.placeholder = QStringLiteral("Y-Axis Side"), .label = QStringLiteral("Y-Axis")}));
        b.xAxis = outlinedDropdown(xAxisSideChoice(
            edit,
            {.placeholder = QStringLiteral("X-Axis Side"), .label = QStringLiteral("X-Axis")}));
        pair->addWidget(b.yAxis, 1);
        pair->addWidget(b.xAxis, 1);
        rows.push_back(padded(axes));
        b.sections << QStringLiteral("Y-Axis") << QStringLiteral("X-Axis");
    }
    if (!parent) {
        b.colorButton = new SeriesColorSwatch(QSize(96, 32), [self] {
            if (self)
                self->openColorDialog();
        });
        b.colorButton->setLabel(QStringLiteral("Color"));
        b.colorButton->setObjectName(QStringLiteral("colorButton"));
        auto *row = padded(b.colorButton);
        // The alignment keeps the button at the left edge of the row, which is as wide as the
        // section. The cast relies on padded() installing a QVBoxLayout, so a different layout
        // there must be matched here.
        static_cast<QVBoxLayout *>(row->layout())->setAlignment(b.colorButton, Qt::AlignLeft);
        rows.push_back(row);
        b.sections << QStringLiteral("Color");
    }
    // The same test as in bodyShape(). Both must name the same graph types, otherwise a change of
    // type would not add or remove the "Show values" row.
    const bool labelled = series.type == GraphType::Line || series.type == GraphType::SmoothLine
                          || series.type == GraphType::Area;
    if (!sub && !parent && labelled) {
        b.valueLabels =
            outlinedDropdown(valueLabelModeChoice(edit,
                                                  {.placeholder = QStringLiteral("Show values"),
                                                   .label = QStringLiteral("Show values")}));
        rows.push_back(padded(b.valueLabels));
        b.sections << QStringLiteral("Show values");
    }
    return new kit::IosSettingsSection({.children = std::move(rows)});
}

QWidget *GraphVariableSelectorCompact::makeTrendsSection()
{
    Body &b = *m_body;
    const QPointer<GraphVariableSelectorCompact> self(this);
    std::vector<QWidget *> rows;
    // The options passed first decide which boxes are made. The second argument computes them
    // again from the current inputs, so a toggle starts from the series as it is then and keeps
    // edits made since the body was built.
    b.trendBoxes = makeTrendCheckboxes(
        trendOptions(m_inputs.variable, m_inputs.coordinatesType),
        [self] {
            return self ? trendOptions(self->m_inputs.variable, self->m_inputs.coordinatesType)
                        : std::vector<TrendOption>{};
        },
        [self](const TavroloVariable &series) {
            if (self)
                self->report(series);
        });
    for (auto *box : b.trendBoxes)
        rows.push_back(padded(box));
    b.sections << QStringLiteral("Trends");
    return new kit::IosSettingsSection(
        {.header = QStringLiteral("Trends"), .children = std::move(rows)});
}

QWidget *GraphVariableSelectorCompact::makeLimitsSection()
{
    Body &b = *m_body;
    const QPointer<GraphVariableSelectorCompact> self(this);
    // The editor hands over its complete list, which replaces the limits in the reported copy;
    // nothing is merged.
    b.limits = new metric_picker::GraphLimitEditor(
        m_inputs.limits, [self](const std::vector<widget_spec::GraphLimit> &limits) {
            if (self)
                self->report(self->m_inputs.variable.copyWith(
                    [&](TavroloVariable &next) { next.limits = limits; }));
        });
    b.sections << QStringLiteral("Extra Visualizations");
    return new kit::IosSettingsSection(
        {.header = QStringLiteral("Extra Visualizations"), .children = {padded(b.limits)}});
}

QWidget *GraphVariableSelectorCompact::makeOwnSettingsSection()
{
    Body &b = *m_body;
    const QPointer<GraphVariableSelectorCompact> self(this);
    std::vector<QWidget *> rows;
    const auto &series = m_inputs.variable;
    // Whether the series has its own range picks between a row that starts one and a block that
    // edits it. The switch between the two goes through a rebuild, as the range has a flag in
    // bodyShape().
    if (!series.timeRange) {
        auto *row = new IconTextRow(series_icons::calendar, [self] {
            if (self)
                self->useOwnTimeRange();
        });
        row->setText(QStringLiteral("Use metric specific time"));
        row->setObjectName(QStringLiteral("useOwnTime"));
        rows.push_back(row);
    } else {
        auto *block = new QWidget;
        auto *column = new QVBoxLayout(block);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(8);
        auto *line = new QHBoxLayout;
        line->addWidget(kit::makeStyledLabel(QStringLiteral("Metric specific time range"),
                                             kit::ThemeService::current().app.text.bodyMedium,
                                             block,
                                             true),
                        1);
        line->addWidget(new kit::TavroloIconButton(
            kit::icons::close,
            kit::IconButtonFrame::Borderless,
            {.onPressed =
                 [self] {
                     // Clearing has a callback of its own and does not go through report(). The
                     // function is copied before the call, so it stays alive even if the host
                     // replaces the callbacks or removes the row while it runs. An unset callback
                     // is skipped.
                     if (self)
                         if (const auto run = self->m_callbacks.onClearTimeRange)
                             run();
                 },
             .tooltip = QStringLiteral("Clear metric specific time range")},
            block));
        column->addLayout(line);
        b.picker = new kit::TavroloWidgetTimeRangePickerWithSettings(
            *series.timeRange,
            [self](const widget_spec::TavroloTimeRange &picked) {
                if (self)
                    self->report(self->m_inputs.variable.copyWith(
                        [&](TavroloVariable &next) { next.timeRange = picked; }));
            },
            block);
        column->addWidget(b.picker);
        rows.push_back(block);
    }
    b.filterRow = new IconTextRow(series_icons::filter, [self] {
        if (!self || !self->m_body)
            return;
        // The row and the filters are looked up through self when needed, so the popover is
        // anchored to the present body and its editor is made from the current filters.
        self->m_body->filterPopover.toggle(self->m_body->filterRow, 540, [self] {
            return makeSeriesFilterPopover(
                self->m_inputs.variable.filters, [self](const std::vector<TavroloFilter> &filters) {
                    if (self)
                        self->report(self->m_inputs.variable.copyWith(
                            [&](TavroloVariable &next) { next.filters = filters; }));
                });
        });
    });
    b.filterRow->setObjectName(QStringLiteral("ownFiltersRow"));
    rows.push_back(b.filterRow);
    // Matches the last flag of bodyShape(): the chip row comes with the first filter and goes with
    // the last one.
    if (!series.filters.empty()) {
        b.chips = new filter_editor::FilterChipFlow;
        auto *chipRow = new QWidget;
        auto *chipLayout = new QVBoxLayout(chipRow);
        chipLayout->setContentsMargins(16, 16, 16, 16);
        chipLayout->addWidget(b.chips);
        b.chips->setParent(chipRow);
        rows.push_back(chipRow);
    }
    b.sections << QStringLiteral("Metric specific Settings");
    return new kit::IosSettingsSection(
        {.header = QStringLiteral("Metric specific Settings"), .children = std::move(rows)});
}

void GraphVariableSelectorCompact::syncBody()
{
    Body &b = *m_body;
    const auto &series = m_inputs.variable;
    if (b.name)
        b.name->setValue(series.name);
    if (b.metricHolder) {
        const QPointer<GraphVariableSelectorCompact> self(this);
        // The choices are fetched anew on each sync, so metrics that have become available since
        // the last one are offered. The selection must be looked up before the list is moved away
        // below.
        auto choices = metricChoices();
        auto selection = chosenMetricOf(choices, series.metric);
        b.metricHolder->setChoices(
            std::move(choices), std::move(selection), [self](const TavroloQuerableMetric &metric) {
                if (self)
                    self->chooseMetric(metric);
            });
    }
    if (b.calculation) {
        // The items come before the value, because the list depends on the axis: on an intraday
        // axis it lacks the cumulative type.
        b.calculation->setItems(availableCalculationTypes());
        b.calculation->setValue(series.calculationType);
    }
    if (b.graphType)
        b.graphType->setValue(series.type);
    if (b.yAxis)
        b.yAxis->setValue(series.yAxisSide);
    if (b.xAxis)
        b.xAxis->setValue(series.xAxisSide);
    if (b.colorButton)
        b.colorButton->setColor(m_color->shownColor());
    if (b.valueLabels)
        b.valueLabels->setValue(series.valueLabelMode);
    const auto options = trendOptions(series, m_inputs.coordinatesType);
    // Only the ticks are updated, so labels stay as built. The loop stops at the shorter of the
    // two lists, which keeps the index valid for both.
    for (std::size_t i = 0; i < options.size() && i < b.trendBoxes.size(); ++i)
        b.trendBoxes[i]->setValue(options[i].checked);
    if (b.limits)
        b.limits->setLimits(m_inputs.limits);
    // The picker exists only in a body built with an own range; the second test guards the
    // dereference of the optional.
    if (b.picker && series.timeRange)
        b.picker->setTimeRange(*series.timeRange);
    if (b.filterRow) {
        // The row doubles as a counter: with two filters it reads "Metric specific filters (2)",
        // with none it invites adding one.
        b.filterRow->setText(series.filters.empty()
                                 ? QStringLiteral("Add metric specific filters")
                                 : QStringLiteral("Metric specific filters (")
                                       + QString::number(series.filters.size()) + QLatin1Char(')'));
    }
    if (b.chips) {
        const QPointer<GraphVariableSelectorCompact> self(this);
        syncSeriesFilterChips(
            b.chips, b.chipState, series.filters, [self](std::vector<TavroloFilter> next) {
                if (self)
                    self->report(self->m_inputs.variable.copyWith(
                        [&](TavroloVariable &variable) { variable.filters = std::move(next); }));
            });
    }
    // New values can change the height of the body, for example when chips wrap onto another line,
    // so the layout is told to ask the reveal for its size again.
    m_reveal->updateGeometry();
}

void GraphVariableSelectorCompact::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto &tokens = kit::ThemeService::current();
    painter.setPen(QPen(dividerAt30(), 1.0));
    painter.setBrush(tokens.app.card.background);
    // The inset of half a pixel puts the centre of the 1 px pen in the middle of the outermost
    // pixels. On a card 300 wide the outline runs from 0.5 to 299.5, so the border is sharp and
    // not cut off at the edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8.0, 8.0);
    // The divider belongs to the open body: it appears as soon as the reveal starts to open and
    // stays until it is fully closed. It sits on the reveal's top edge and stops 1 px short of
    // both sides, inside the border.
    if (m_reveal->progress() > 0.0) {
        const double y = m_reveal->geometry().top() + 0.5;
        painter.drawLine(QPointF(1, y), QPointF(width() - 1, y));
    }
}

} // namespace tavrolo::graph
