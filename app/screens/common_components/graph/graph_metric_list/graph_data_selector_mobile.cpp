/*
 * Shows one series as a compact row with its position, move and remove buttons, a title and an
 * edit button that opens a sheet. The row displays m_local, a copy of the series that sheet edits
 * replace at once, before the host answers; the edit is then passed on through m_callbacks. New
 * inputs from the host replace m_local only when their series differs from that of the previous
 * inputs. The sheet comes up as a page sheet or inside a dialog, depending on the window.
 */
#include "screens/common_components/graph/graph_metric_list/graph_data_selector_mobile.h"

#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/graph/graph_metric_list/edit_metric_sheet.h"
#include "screens/common_components/graph/graph_metric_list/metric_sheet_rules.h"
#include "screens/common_components/graph/graph_metric_list/series_controls.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

namespace tavrolo::graph {
namespace {

constexpr kit::Icon editIcon = kit::icons::pencil;

/// A one-line label that ends in an ellipsis when its slot is too narrow.
class ElidedLabel final : public QLabel
{
public:
    using QLabel::QLabel;

    [[nodiscard]] QSize minimumSizeHint() const override
    {
        // A QLabel normally asks for the width of its whole text, which would stop the row from
        // shrinking. A minimum width of 1 lets the layout squeeze the label, and paintEvent
        // shortens the text to fit.
        return {1, QLabel::minimumSizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        // The text is shortened only for drawing, to the width at that moment. text() keeps the
        // full title, so it comes back when the row grows.
        painter.drawText(rect(),
                         Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }
};

kit::TavroloIconButton *rowButton(kit::Icon icon,
                                  const QString &tooltip,
                                  const QString &name,
                                  std::function<void()> onPressed,
                                  QWidget *parent)
{
    auto *button = new kit::TavroloIconButton(
        icon,
        kit::IconButtonFrame::Borderless,
        {.onPressed = std::move(onPressed), .tooltip = tooltip, .iconSize = 18},
        parent);
    button->setObjectName(name);
    return button;
}

} // namespace

// The series copy m_local is taken from m_inputs, because the inputs parameter has already been
// moved from by then.
GraphDataSelectorMobileLayout::GraphDataSelectorMobileLayout(GraphDataSelectorInputs inputs,
                                                             GraphDataSelectorCallbacks callbacks,
                                                             runtime::ServiceRegistry &registry,
                                                             QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_callbacks(std::move(callbacks))
    , m_registry(registry)
    , m_local(m_inputs.variable)
    , m_position(new QLabel(this))
    , m_title(new ElidedLabel(this))
{
    setObjectName(QStringLiteral("graphDataSelectorMobile"));
    const kit::AppTheme &app = kit::ThemeService::current().app;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_position->setObjectName(QStringLiteral("seriesPosition"));
    m_position->setFont(app.text.labelLarge.font());
    row->addWidget(m_position);
    auto *moves = new QHBoxLayout;
    moves->setSpacing(0);
    const QPointer<GraphDataSelectorMobileLayout> self(this);
    moves->addWidget(rowButton(
        kit::Icon{series_icons::moveUp},
        QStringLiteral("Move up"),
        QStringLiteral("moveUp"),
        [self] {
            // The callback is copied before it is called. The host may rebuild or delete the row
            // while it runs, and the copy keeps the function alive until it returns.
            if (self)
                if (const auto up = self->m_callbacks.onMoveUp)
                    up();
        },
        this));
    moves->addWidget(rowButton(
        kit::Icon{series_icons::moveDown},
        QStringLiteral("Move down"),
        QStringLiteral("moveDown"),
        [self] {
            if (self)
                if (const auto down = self->m_callbacks.onMoveDown)
                    down();
        },
        this));
    row->addLayout(moves);
    row->addWidget(rowButton(
        kit::icons::trash,
        QStringLiteral("Remove variable"),
        QStringLiteral("removeVariable"),
        [self] {
            // Passes m_local, so the host receives the series with the latest sheet edits, even
            // those it has not sent back yet.
            if (self)
                if (const auto remove = self->m_callbacks.onRemove)
                    remove(self->m_local);
        },
        this));
    m_title->setObjectName(QStringLiteral("seriesTitle"));
    m_title->setFont(app.text.bodyMedium.font());
    // The only item with a stretch factor, so the title takes the width the buttons leave.
    row->addWidget(m_title, 1);
    row->addWidget(rowButton(
        editIcon,
        QStringLiteral("Edit metric"),
        QStringLiteral("editMetric"),
        [self] {
            if (self)
                self->openEditSheet();
        },
        this));
    showSeries(m_local);
}

GraphDataSelectorMobileLayout::~GraphDataSelectorMobileLayout() = default;

void GraphDataSelectorMobileLayout::setInputs(GraphDataSelectorInputs inputs)
{
    // Compares with the previous inputs and not with m_local. If a sheet edit renamed "A" to "B"
    // and the host sends inputs that still say "A", nothing changed from its side and the row
    // keeps showing "B". The comparison has to come before m_inputs is overwritten.
    const bool seriesChanged = !(inputs.variable == m_inputs.variable);
    m_inputs = std::move(inputs);
    if (seriesChanged)
        showSeries(m_inputs.variable);
}

QString GraphDataSelectorMobileLayout::title() const
{
    return mobileRowTitle(m_local, m_inputs.isSubRangeVariable);
}

void GraphDataSelectorMobileLayout::showSeries(const TavroloVariable &series)
{
    m_local = series;
    m_position->setText(QString::number(series.position + 1));
    // title() reads m_local, so the copy has to be stored before this.
    m_title->setText(title());
}

void GraphDataSelectorMobileLayout::sheetChanged(const TavroloVariable &series)
{
    // The row is updated first, so the new title shows without waiting for the host, and nothing
    // here touches the row after the callback, which may lead to its removal.
    showSeries(series);
    if (const auto onChanged = m_callbacks.onChanged)
        onChanged(series);
}

void GraphDataSelectorMobileLayout::removeFromSheet()
{
    // The sheet is finished before the host hears of the removal, because the row, and m_sheet
    // with it, may be gone once the callback has run. The sheet can also have been closed already,
    // hence the check.
    if (m_sheet)
        kit::OverlayHost::finish(m_sheet);
    if (const auto remove = m_callbacks.onRemove)
        remove(m_local);
}

void GraphDataSelectorMobileLayout::openEditSheet()
{
    const QPointer<GraphDataSelectorMobileLayout> self(this);
    const XAxisType axis = m_inputs.graphConfiguration.xAxisType;
    // The sheet starts from m_local, so reopening it continues from the last edit. Metrics and
    // calculation types are both chosen for the x-axis type of the graph, read once here; an open
    // sheet does not follow later changes of it.
    EditMetricSheetInputs inputs{
        .series = m_local,
        .availableMetrics = catalogueMetricChoices(
            m_registry.tryFind<metric_query_engine::QueryableMetricsProvider>().get(), axis),
        .calculationTypes = availableCalculationTypes(axis),
        .coordinatesType = m_inputs.coordinatesType,
        .isChild = m_inputs.isSubRangeVariable,
        .widgetTimeRange = m_inputs.globalTimeRange};
    EditMetricSheetCallbacks callbacks{.onChanged =
                                           [self](const TavroloVariable &series) {
                                               if (self)
                                                   self->sheetChanged(series);
                                           },
                                       .onRemove =
                                           [self] {
                                               if (self)
                                                   self->removeFromSheet();
                                           },
                                       .onClearTimeRange =
                                           [self] {
                                               if (self)
                                                   if (const auto clear =
                                                           self->m_callbacks.onClearTimeRange)
                                                       clear();
                                           }};
    auto *sheet = new EditMetricSheet(std::move(inputs), std::move(callbacks), m_registry);
    // Kept so that removeFromSheet can close the sheet from the row.
    m_sheet = sheet;
    // Returns the sheet made above and does not create one per call, so that m_sheet and the
    // presented widget are the same object.
    const kit::SurfaceBuilder builder = [sheet] { return sheet; };
    if (kit::TavroloDialog::useNativePresentation(this)) {
        kit::PageSheetOptions options;
        options.title = sheet_texts::title();
        options.showCloseButton = false;
        options.initialHeightRatio = 0.85;
        options.maxHeightRatio = 0.95;
        const QPointer<EditMetricSheet> guard(sheet);
        // The button holds a guarded pointer, so a press after the sheet has been deleted does
        // nothing.
        options.trailing = [guard] {
            auto *done = new kit::TavroloTextButton(sheet_texts::done(), {.onPressed = [guard] {
                                                        if (guard)
                                                            kit::OverlayHost::finish(guard);
                                                    }});
            done->setObjectName(QStringLiteral("editMetricDone"));
            return done;
        };
        // The coroutine lambda captures nothing and takes all it needs as parameters. Parameters
        // are copied into the coroutine's frame and last until it ends, whereas captures would
        // live in the temporary lambda object, which is destroyed at the end of this statement
        // while the sheet is still open.
        runtime::fireAndForget(
            [](kit::SurfaceBuilder builder,
               kit::PageSheetOptions options,
               QPointer<GraphDataSelectorMobileLayout> self) -> QCoro::Task<void> {
                co_await kit::TavroloDialog::showPageSheet<bool>(self, builder, options);
            }(builder, std::move(options), self),
            QStringLiteral("edit metric"));
        return;
    }
    // A wide window has no page sheet: the same content in a dialog closed by "Done".
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("editMetricScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the sheet follow the size of the scroll area; otherwise it would stay at its own size.
    scroll->setWidgetResizable(true);
    scroll->setMinimumSize(480, 560);
    // The scroll area takes ownership of the sheet, so from here on the two are deleted together.
    scroll->setWidget(sheet);
    // Arguments go in as parameters for the same reason as in the page sheet branch.
    runtime::fireAndForget(
        [](QWidget *content, QPointer<GraphDataSelectorMobileLayout> self) -> QCoro::Task<void> {
            kit::TavroloDialogOptions<bool> options;
            options.title = sheet_texts::title();
            options.actions = std::vector<kit::TavroloDialogAction<bool>>{
                {sheet_texts::done(), true, kit::TavroloDialogActionStyle::Primary}};
            options.maxWidth = 600;
            // The result is dropped because edits have already reached the host through onChanged
            // while the dialog was open; "Done" has nothing left to apply.
            co_await kit::TavroloDialog::show<bool>(self, content, options);
        }(scroll, self),
        QStringLiteral("edit metric"));
}

} // namespace tavrolo::graph
