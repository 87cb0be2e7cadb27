/*
 * Supplies the building blocks of the series editors: the colour swatch, an anchored popover, the
 * filter and colour editors, the metric picker slot and ready-made dropdown options. None of them
 * changes a series in place; edits leave through callbacks, as a new value or as a function to
 * apply. Pieces that are synced repeatedly remember what they last showed and rebuild only on a
 * difference. Replaced widgets are hidden and deleted later, because the signal that led to the
 * replacement may still be running in them. Overlay content is closed through guarded pointers.
 */
#include "screens/common_components/graph/graph_metric_list/series_controls.h"

#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "features/custom_metrics/custom_metrics_notifier.h"
#include "features/user_themes/tavrolo_theme_provider.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/filter_editor/filter_chip_flow.h"
#include "screens/common_components/filter_editor/filter_input.h"
#include "screens/common_components/filter_editor/filter_suggestion_list.h"
#include "screens/common_components/filter_editor/tavrolo_filter_chip.h"
#include "screens/common_components/metric_picker/graph_limit_editor.h"
#include "screens/common_components/metric_picker/metric_popover.h"
#include "screens/common_components/metric_picker/querable_metrics_dropdown.h"
#include "screens/common_components/metric_picker/recent_metrics_repository.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/time_range/tavrolo_widget_time_range_picker_with_settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::graph {

using widget_spec::GraphValueLabelMode;
using widget_spec::TavroloFilter;
using widget_spec::XAxisSide;
using widget_spec::YAxisSide;

SeriesColorSwatch::SeriesColorSwatch(QSize size, std::function<void()> onPressed, QWidget *parent)
    : QAbstractButton(parent)
    , m_size(size)
{
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Change color"));
    setObjectName(QStringLiteral("colorSwatch"));
    // The handler moves into the connection and lives as long as the swatch does. An empty handler
    // makes a click do nothing.
    connect(this, &QAbstractButton::clicked, this, [onPressed = std::move(onPressed)] {
        if (onPressed)
            onPressed();
    });
}

void SeriesColorSwatch::setColor(ArgbColor color)
{
    // An unchanged colour schedules no repaint, so a sync may call this as often as it likes.
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void SeriesColorSwatch::setLabel(const QString &label)
{
    m_label = label;
    update();
}

void SeriesColorSwatch::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto &tokens = kit::ThemeService::current();
    painter.setPen(QPen(tokens.app.scheme.outlineVariant, 1.0));
    const QColor fill = QColor::fromRgba(m_color.argb);
    painter.setBrush(fill);
    // The label decides the shape as well as the text: corners of 4 for a bare swatch, 8 for one
    // with a label.
    const double radius = m_label.isEmpty() ? 4.0 : 8.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    if (m_label.isEmpty())
        return;
    const auto style = tokens.app.text.labelMedium.withWeight(600);
    painter.setFont(style.font());
    // Picks the text colour that contrasts with the fill, by HSL lightness. For 0xFF8B5CF6 that is
    // (246 + 92) / 510, about 0.66, so the label is black; for 0xFFEF4444 it is (239 + 68) / 510,
    // about 0.60 and just above the limit, so it is black too.
    painter.setPen(fill.lightnessF() > 0.6 ? Qt::black : Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, m_label);
}

// One button can both open and close the popover through this. `make` is called only when opening,
// so the content is built afresh each time and shows the state of that moment.
void AnchoredPopover::toggle(QWidget *anchor, int width, const std::function<QWidget *()> &make)
{
    if (isOpen()) {
        close();
        return;
    }
    auto *host = kit::OverlayHost::of(anchor->window());
    QWidget *content = make();
    content->setFixedWidth(width);
    // The placement function is kept by the host and may be called after the anchor is destroyed.
    // The guarded pointer lets it answer with an empty rectangle then.
    const QPointer<QWidget> anchored(anchor);
    host->open(content,
               kit::SurfaceOptions{
                   .place =
                       [anchored, host](const kit::PlacementInput &input) {
                           if (!anchored)
                               return QRect();
                           // The host lies over the window beside the anchor, not above it.
                           const QPoint origin =
                               anchored->mapTo(anchored->window(), QPoint(0, 0)) - host->pos();
                           // The origin is the anchor's position in the window less the host's own
                           // offset, which gives host coordinates. An anchor at (300, 200) with
                           // the host at (0, 40) ends up at (300, 160).
                           const QRect box(origin, anchored->size());
                           return kit::placeUnderAnchor(box, input.surfaceHint, input.area);
                       },
                   .anchor = anchor});
    // Remembered so that the next toggle or close can find the surface.
    m_surface = content;
}

// Finishes the surface if there is one and forgets it, so a second close has nothing left to do.
void AnchoredPopover::close()
{
    if (m_surface)
        kit::OverlayHost::finish(m_surface);
    m_surface.clear();
}

namespace {

// The card behind a popover's content. It reads the theme on each paint, so new theme colours show
// at the next repaint without any stored state.
class PopoverCard final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto &tokens = kit::ThemeService::current();
        kit::paintSurface(painter,
                          QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                          {.fill = tokens.kit.colors.popover,
                           .border = tokens.app.scheme.outlineVariant,
                           .radius = 8.0});
    }
};

} // namespace

QWidget *makePopoverFrame(const QString &title, QWidget *content, int width)
{
    // The card is created without a parent, so the caller has to hand it to an overlay or a
    // layout. The content becomes its child when it is added to the column.
    auto *card = new PopoverCard;
    card->setFixedWidth(width);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    auto *header = new QHBoxLayout;
    const auto &text = kit::ThemeService::current().app.text;
    // The title takes all the spare width, which keeps the close button at the right edge.
    header->addWidget(kit::makeStyledLabel(title, text.titleSmall, card, true), 1);
    const QPointer<QWidget> self(card);
    header->addWidget(new kit::TavroloIconButton(kit::icons::close,
                                                 kit::IconButtonFrame::Borderless,
                                                 {.onPressed =
                                                      [self] {
                                                          if (self)
                                                              kit::OverlayHost::finish(self);
                                                      },
                                                  .tooltip = QStringLiteral("Close")},
                                                 card));
    column->addLayout(header);
    column->addWidget(content);
    return card;
}

QWidget *makeSeriesFilterPopover(const std::vector<TavroloFilter> &filters,
                                 std::function<void(const std::vector<TavroloFilter> &)> onChanged)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The editor gets the caller's callback directly, so filter edits are reported by the editor
    // itself and not collected for "Apply".
    auto *editor = new filter_editor::FilterInput(filters, onChanged, {}, body);
    editor->setObjectName(QStringLiteral("seriesFilterInput"));
    column->addWidget(editor);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    // The buttons close the popover through the body, which lies inside the frame returned below
    // and is destroyed with it.
    const QPointer<QWidget> self(body);
    auto *useGlobal = new kit::TavroloOutlinedButton(
        QStringLiteral("Use global filters"),
        [self, onChanged] {
            // An empty list is how a series says that it has no filters of its own. It is reported
            // before the popover is closed, and the guard is checked afterwards because the
            // callback may already have torn the popover down.
            onChanged({});
            if (self)
                kit::OverlayHost::finish(self);
        },
        body);
    useGlobal->setObjectName(QStringLiteral("useGlobalFilters"));
    actions->addWidget(useGlobal);
    auto *apply = new kit::TavroloOutlinedButton(
        QStringLiteral("Apply"),
        [self] {
            // Only closes the popover; there is nothing left to report at this point.
            if (self)
                kit::OverlayHost::finish(self);
        },
        body);
    apply->setObjectName(QStringLiteral("applyFilters"));
    actions->addWidget(apply);
    column->addLayout(actions);
    return makePopoverFrame(QStringLiteral("Metric specific Filters"), body, 540);
}

namespace {

QCoro::Task<void> runSeriesColorDialog(QWidget *context,
                                       std::shared_ptr<SeriesColorEditing> editing,
                                       std::function<void(ArgbColor)> onSave)
{
    // Everything the dialog touches is owned by the lambdas; nothing of the caller is held.
    // They are named before the wait: g++ 12 destroys a lambda written inside a co_await twice.
    const ArgbColor start = editing->pendingColor();
    // A pick changes just the shared editing state. The caller's onSave hears of a colour once the
    // dialog's save action runs, with the value that editing->save() returns.
    auto pick = [editing](ArgbColor picked) { editing->pick(picked); };
    auto save = [editing, onSave = std::move(onSave)] { onSave(editing->save()); };
    co_await metric_picker::showGraphLimitColorPickerDialog(
        context, start, std::move(pick), std::move(save));
}

} // namespace

// Both `editing` and `onSave` must be set, since they are used without a check. The editing state
// is shared, so it lives as long as the dialog needs it even if the caller drops its own
// reference.
void openSeriesColorDialog(QWidget *context,
                           std::shared_ptr<SeriesColorEditing> editing,
                           std::function<void(ArgbColor)> onSave)
{
    // Must come before the coroutine starts, because that reads pendingColor() for the picker's
    // starting colour, and before `editing` is moved away.
    editing->openDialog();
    runtime::fireAndForget(runSeriesColorDialog(context, std::move(editing), std::move(onSave)),
                           QStringLiteral("series colour"));
}

SeriesMetricPickerSlot::SeriesMetricPickerSlot(int width,
                                               runtime::ServiceRegistry &registry,
                                               QWidget *parent)
    : QWidget(parent)
    , m_width(width)
    , m_registry(registry)
{
    // A width of 0 or less sets no fixed width, which leaves the slot's size to the surrounding
    // layout.
    if (width > 0)
        setFixedWidth(width);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

void SeriesMetricPickerSlot::setChoices(std::vector<TavroloQuerableMetric> choices,
                                        std::optional<TavroloQuerableMetric> selection,
                                        std::function<void(const TavroloQuerableMetric &)> onChosen)
{
    // Unchanged inputs keep the existing picker, so a sync doesn't disturb one that is in use. The
    // new onChosen is dropped in that case and the earlier one stays connected, so callbacks
    // passed over time must be interchangeable. Testing m_picker lets the first call build a
    // picker even for an empty list.
    if (m_picker && choices == m_choices && selection == m_selection)
        return;
    // The old picker remains a child until the event loop deletes it. Hiding it takes it out of
    // the layout at once, so the two pickers never show side by side.
    if (m_picker) {
        // Deleted later: the old picker may be reporting the choice that led here.
        m_picker->hide();
        m_picker->deleteLater();
    }
    // The picker receives copies of the choices and the selection, which are still needed for the
    // comparison on the next call. The metrics provider is optional and is passed as a null
    // pointer when none is registered.
    m_picker = new metric_picker::QuerableMetricsDropdown2(
        {.selectedMetric = selection,
         .onMetricSelected = std::move(onChosen),
         .label = QStringLiteral("Metric"),
         .showLabel = true,
         .width = m_width,
         .items = choices},
        metric_picker::RecentMetricsRepository::instance(m_registry),
        m_registry.tryFind<metric_query_engine::QueryableMetricsProvider>().get(),
        this);
    m_picker->setObjectName(QStringLiteral("metricPicker"));
    layout()->addWidget(m_picker);
    // Moved only now, after the picker has taken its copies.
    m_choices = std::move(choices);
    m_selection = std::move(selection);
}

std::vector<kit::TavroloCheckbox *>
makeTrendCheckboxes(const std::vector<TrendOption> &options,
                    std::function<std::vector<TrendOption>()> current,
                    std::function<void(const TavroloVariable &)> report)
{
    std::vector<kit::TavroloCheckbox *> boxes;
    boxes.reserve(options.size());
    for (std::size_t i = 0; i < options.size(); ++i) {
        // A click looks up its option again through `current`, because `toggled` is a whole series
        // and one from build time would undo edits made since. The box is tied to its option by
        // index, so the order of the options must not change while the boxes live. If the list has
        // shrunk to two, a click on the box with index 2 is ignored.
        boxes.push_back(new kit::TavroloCheckbox(
            options[i].checked,
            [i, current, report](bool) {
                const auto now = current();
                if (i < now.size())
                    report(now[i].toggled);
            },
            options[i].label));
    }
    // The boxes have no parent yet; the caller has to place them in a layout.
    return boxes;
}

void syncSeriesFilterChips(filter_editor::FilterChipFlow *flow,
                           SeriesChipState &state,
                           const std::vector<TavroloFilter> &filters,
                           std::function<void(std::vector<TavroloFilter>)> onChanged)
{
    // `made` separates "never built" from "built with no filters", which the comparison alone
    // would treat as equal. When nothing changed, the existing chips also keep the callback they
    // were made with.
    if (state.made && filters == state.shown)
        return;
    // Deleted later: a chip's own removal may be running.
    for (QWidget *old : flow->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Hidden at once so that the old chips don't show beside the new ones until they are
        // deleted. Only direct children are visited, as anything inside a chip goes with it.
        old->hide();
        old->deleteLater();
    }
    std::vector<QWidget *> chips;
    chips.reserve(filters.size());
    for (std::size_t i = 0; i < filters.size(); ++i) {
        // Each chip holds its own copy of the full list and reports that list without itself: with
        // [a, b, c], removing the chip at index 1 reports [a, c]. The stored index stays right
        // because any change to the list rebuilds all the chips.
        chips.push_back(new filter_editor::TavroloFilterChip(filters[i], [filters, i, onChanged] {
            auto next = filters;
            next.erase(next.begin() + static_cast<std::ptrdiff_t>(i));
            onChanged(std::move(next));
        }));
    }
    flow->setChips(std::move(chips));
    // Recorded last, so the next call compares against what the flow now holds.
    state.shown = filters;
    state.made = true;
}

kit::TavroloIconButton *seriesIconButton(char16_t glyph,
                                         const QString &tooltip,
                                         std::function<void()> onPressed,
                                         QWidget *parent)
{
    return new kit::TavroloIconButton(kit::Icon{glyph},
                                      kit::IconButtonFrame::Borderless,
                                      {.onPressed = std::move(onPressed), .tooltip = tooltip},
                                      parent);
}

QWidget *paddedSheetRow(QWidget *content)
{
    auto *row = new QWidget;
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 10);
    // The layout makes the content a child of the row, so deleting the row deletes the content as
    // well.
    layout->addWidget(content);
    return row;
}

QWidget *makeTitledSheetBlock(const QString &title, QWidget *trailing, QWidget *body)
{
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    // The title's stretch pushes the trailing widget to the right edge. The trailing widget and
    // the body both become children of the block.
    header->addWidget(
        kit::makeStyledLabel(title, kit::ThemeService::current().app.text.labelLarge, block, true),
        1);
    header->addWidget(trailing);
    column->addLayout(header);
    column->addWidget(body);
    return block;
}

QColor settingsRowIconGrey()
{
    // Chosen from the brightness at the time of the call. A caller that keeps the colour has to
    // fetch it again after a theme change.
    return kit::ThemeService::current().brightness() == kit::Brightness::Dark ? QColor(0xFF8E8E93)
                                                                              : QColor(0xFF6D6D70);
}

QWidget *makeOwnTimeRangeBlock(const QString &title,
                               const QString &clearTooltip,
                               const widget_spec::TavroloTimeRange &range,
                               std::function<void()> onClear,
                               std::function<void(const widget_spec::TavroloTimeRange &)> onPicked)
{
    // The two controls are independent: the button reports the wish to drop the series' own range,
    // the picker reports a new one. Neither changes the block, so the caller must rebuild or
    // remove it in response.
    auto *clear = new kit::TavroloIconButton(
        kit::icons::close,
        kit::IconButtonFrame::Borderless,
        {.onPressed = std::move(onClear), .tooltip = clearTooltip, .iconSize = 16});
    clear->setObjectName(QStringLiteral("clearOwnTimeRange"));
    auto *picker = new kit::TavroloWidgetTimeRangePickerWithSettings(range, std::move(onPicked));
    picker->setObjectName(QStringLiteral("ownTimeRangePicker"));
    return makeTitledSheetBlock(title, clear, picker);
}

kit::DropdownDecoration seriesDropdownOutline()
{
    return {.border = kit::ThemeService::current().app.scheme.outline, .radius = 8.0};
}

TavroloVariable seriesWithThemedMetric(const TavroloVariable &series,
                                       const TavroloQuerableMetric &metric,
                                       runtime::ServiceRegistry &registry)
{
    const auto composite = compositeForChoice(metric, registry);
    // Stays empty when no theme is active, and applyChosenMetric then gets no theme colour to work
    // with.
    std::optional<ArgbColor> themeColor;
    if (const auto theme = user_themes::TavroloThemeProvider::of())
        themeColor = theme->getColorForMetric(metric.variable);
    // Returns a new series and leaves the one passed in as it was, so the caller decides whether
    // to report it.
    return applyChosenMetric(series, metric, composite, themeColor);
}

void followMetricCatalogue(runtime::ServiceRegistry &registry,
                           QObject *receiver,
                           std::function<void()> onChanged)
{
    // Without a registered provider nothing is connected, and one registered later is not picked
    // up. The receiver is the connection's context, so the callback stops when the receiver is
    // destroyed. Each call adds a connection, so following twice with the same receiver runs its
    // callback twice per change.
    if (const auto provider = registry.tryFind<metric_query_engine::QueryableMetricsProvider>()) {
        QObject::connect(provider.get(),
                         &metric_query_engine::QueryableMetricsProvider::changed,
                         receiver,
                         std::move(onChanged));
    }
}

void followCustomMetrics(runtime::ServiceRegistry &registry,
                         QObject *receiver,
                         std::function<void()> onChanged)
{
    // Follows the same terms as followMetricCatalogue: one lookup at the time of the call and a
    // connection that ends with the receiver.
    if (const auto custom = registry.tryFind<custom_metrics::CustomMetricsNotifier>()) {
        QObject::connect(custom.get(),
                         &custom_metrics::CustomMetricsNotifier::changed,
                         receiver,
                         std::move(onChanged));
    }
}

namespace {

/// A dropdown over the items whose every pick edits the one field of the series.
template<typename T>
kit::TavroloDropdownOptions<T> fieldChoice(SeriesEdit edit,
                                           T TavroloVariable::*field,
                                           std::vector<T> items,
                                           QString (*label)(T),
                                           kit::DropdownLook look)
{
    // The member pointer selects the field, and `edit` is given a function to apply instead of a
    // finished series. Picking Bar with &TavroloVariable::type thus runs next.type = Bar on
    // whatever series `edit` supplies, and its other fields keep their values. The current
    // selection is not set here.
    return {.onChanged =
                [edit = std::move(edit), field](const T &picked) {
                    edit([field, picked](TavroloVariable &next) { next.*field = picked; });
                },
            .items = std::move(items),
            .itemLabel = label,
            .look = std::move(look)};
}

} // namespace

kit::TavroloDropdownOptions<CalculationType> calculationTypeChoice(SeriesEdit edit,
                                                                   kit::DropdownLook look)
{
    // The item list is deliberately passed empty, unlike in the functions below, so the caller has
    // to fill in the types that suit the series.
    return fieldChoice(std::move(edit),
                       &TavroloVariable::calculationType,
                       {},
                       &calculationTypeLabel,
                       std::move(look));
}

kit::TavroloDropdownOptions<GraphType> graphTypeChoice(SeriesEdit edit, kit::DropdownLook look)
{
    // The items come from offeredGraphTypes(), so a type that it leaves out can't be picked here
    // even if a series already has it.
    return fieldChoice(std::move(edit),
                       &TavroloVariable::type,
                       offeredGraphTypes(),
                       &graphTypeLabel,
                       std::move(look));
}

kit::TavroloDropdownOptions<GraphValueLabelMode> valueLabelModeChoice(SeriesEdit edit,
                                                                      kit::DropdownLook look)
{
    return fieldChoice(
        std::move(edit),
        &TavroloVariable::valueLabelMode,
        {GraphValueLabelMode::Off, GraphValueLabelMode::All, GraphValueLabelMode::Extremes},
        &valueLabelModeLabel,
        std::move(look));
}

kit::TavroloDropdownOptions<YAxisSide> yAxisSideChoice(SeriesEdit edit, kit::DropdownLook look)
{
    return fieldChoice(std::move(edit),
                       &TavroloVariable::yAxisSide,
                       {YAxisSide::Left, YAxisSide::Right},
                       &yAxisSideLabel,
                       std::move(look));
}

kit::TavroloDropdownOptions<XAxisSide> xAxisSideChoice(SeriesEdit edit, kit::DropdownLook look)
{
    return fieldChoice(std::move(edit),
                       &TavroloVariable::xAxisSide,
                       {XAxisSide::Bottom, XAxisSide::Top},
                       &xAxisSideLabel,
                       std::move(look));
}

} // namespace tavrolo::graph
