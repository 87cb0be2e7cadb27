/*
 * Presents custom metric management as one widget that switches between the list, the editor, the
 * form for a manual value and the list of such values. The current view and the selected metric
 * are its whole navigation state: showView() sets both, and rebuild() replaces the header and the
 * body from them. The child views report back through callbacks that call showView() or start a
 * write on the shared notifier, whose changed signal redraws the list. The same widget sits in a
 * fixed-width dialog card or in a scrolling page sheet, depending on the window.
 * registerCustomMetricDialogs() makes it and the manual input dialog reachable from the rest of
 * the application.
 */
#include "screens/custom_metrics/ui/custom_metric_list_dialog.h"

#include "data/database/tavrolo_database.h"
#include "features/custom_metrics/custom_metrics_notifier.h"
#include "navigation/command_entry_points.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/date_menu.h"
#include "screens/custom_metrics/ui/add_manual_input_view.h"
#include "screens/custom_metrics/ui/add_or_update_custom_metric_view.h"
#include "screens/custom_metrics/ui/custom_metric_list.h"
#include "screens/custom_metrics/ui/internal/view_theme.h"
#include "screens/custom_metrics/ui/manual_input_notifier.h"
#include "screens/custom_metrics/ui/manual_input_values_list.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/dividers.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::custom_metrics_ui {

using internal::tokens;

using custom_metrics::CustomMetric;

namespace {

constexpr int listDialogWidth = 600;

// Looked up at each use, and callers test the result: without a notifier the dialog still opens
// and shows its empty text.
std::shared_ptr<custom_metrics::CustomMetricsNotifier> notifier()
{
    return runtime::ServiceRegistry::instance().tryFind<custom_metrics::CustomMetricsNotifier>();
}

QString titleOf(CustomMetricView view)
{
    switch (view) {
    case CustomMetricView::list:
        return QStringLiteral("Custom metrics");
    case CustomMetricView::add:
        return QStringLiteral("Add Custom Metric");
    case CustomMetricView::manualInput:
        return QStringLiteral("Add Manual Input");
    case CustomMetricView::manualInputsList:
        return QStringLiteral("Manual Input Values");
    }
    return {};
}

/// Runs a write of the notifier; its failure is logged there and leaves the view as it is.
void runNotifierWrite(QCoro::Task<void> task, const QString &what)
{
    // The lambda captures nothing and takes the task as a parameter on purpose. A parameter lives
    // in the coroutine's frame, whereas a capture would belong to the closure, which is gone once
    // this function returns with the write still pending.
    auto guarded = [](QCoro::Task<void> write) -> QCoro::Task<void> {
        try {
            co_await std::move(write);
        } catch (...) {
            // The notifier has logged the refusal.
        }
    };
    runtime::fireAndForget(guarded(std::move(task)), what);
}

} // namespace

// The texts are written out one by one, so renaming an enumerator does not change what is
// returned.
QString customMetricViewText(CustomMetricView view)
{
    switch (view) {
    case CustomMetricView::list:
        return QStringLiteral("CustomMetricView.list");
    case CustomMetricView::add:
        return QStringLiteral("CustomMetricView.add");
    case CustomMetricView::manualInput:
        return QStringLiteral("CustomMetricView.manualInput");
    case CustomMetricView::manualInputsList:
        return QStringLiteral("CustomMetricView.manualInputsList");
    }
    return {};
}

CustommetricListDialog::CustommetricListDialog(bool isDialog, QWidget *parent)
    : QWidget(parent)
    , m_isDialog(isDialog)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("customMetricListDialog"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    // Header and body have layouts of their own, so each can be emptied and filled again while the
    // outer column keeps their order.
    m_header = new QVBoxLayout;
    m_header->setContentsMargins(0, 0, 0, 0);
    m_column->addLayout(m_header);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_column->addLayout(m_body, 1);
    if (isDialog)
        setFixedWidth(listDialogWidth);
    // The connection has this widget as its context, so it ends with it. With a metric selected, a
    // change leaves the value form alone and typed input survives; without one, the two manual
    // input views show the list and are therefore redrawn like it. If no notifier is registered by
    // now, later changes do not reach the widget.
    if (const auto list = notifier())
        connect(list.get(), &custom_metrics::CustomMetricsNotifier::changed, this, [this] {
            // The list follows the notifier; a form keeps what was typed in it.
            if (m_view == CustomMetricView::list
                || (m_view != CustomMetricView::add && !m_selected))
                rebuild();
        });
    rebuild();
}

// Takes the metric by value because callers pass references into rows, or m_selected itself, and
// rebuild() discards the old content. Both members are set before the rebuild, as the header and
// the body are made from them.
void CustommetricListDialog::showView(CustomMetricView view, std::optional<CustomMetric> selected)
{
    m_view = view;
    m_selected = std::move(selected);
    rebuild();
}

// Replaces the content instead of updating it, so whatever was typed in a form is lost. That is
// why the change handler in the constructor picks its moments.
void CustommetricListDialog::rebuild()
{
    rebuildHeader();
    kit::discardLayoutItems(m_body);
    m_body->addWidget(content());
}

void CustommetricListDialog::rebuildHeader()
{
    kit::discardLayoutItems(m_header);
    // In a page sheet the sheet's own bar carries the title and the close button, so the header
    // stays empty.
    if (!m_isDialog)
        return;
    const kit::ThemeTokens &theme = tokens();
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = kit::makeStyledLabel(titleOf(m_view), theme.app.text.titleLarge, this, true);
    title->setObjectName(QStringLiteral("customMetricDialogTitle"));
    title->setAlignment(Qt::AlignCenter);
    titles->addWidget(title);
    if (m_view == CustomMetricView::manualInputsList && m_selected) {
        auto *name = kit::makeStyledLabel(
            m_selected->name, theme.app.text.bodyMedium.withSize(16), this, true);
        name->setAlignment(Qt::AlignCenter);
        titles->addWidget(name);
    }
    // As wide as the button on the other side: the title stays in the middle.
    row->addSpacing(32);
    row->addLayout(titles, 1);
    // The value form has no button back to the list; its onSaved callback, which Cancel uses too,
    // leads there. A gap of the button's width takes its place, so the title is centred with 32 on
    // either side.
    if (m_view != CustomMetricView::manualInput) {
        const bool toEditor = m_view == CustomMetricView::list;
        auto *button = new kit::TavroloIconButton(
            toEditor ? kit::icons::plus : internal::listIcon,
            kit::IconButtonFrame::Borderless,
            {.onPressed =
                 [this, toEditor] {
                     // Starts without a metric in both directions: the plus button opens an empty
                     // editor, and going back to the list drops the selection.
                     showView(toEditor ? CustomMetricView::add : CustomMetricView::list,
                              std::nullopt);
                 },
             .tooltip = toEditor ? QStringLiteral("Add metric") : QStringLiteral("Metric list"),
             .iconSize = 18.0},
            this);
        button->setObjectName(QStringLiteral("customMetricHeaderButton"));
        button->setFixedWidth(32);
        row->addWidget(button);
    } else {
        row->addSpacing(32);
    }
    // The labels and the button were created with this dialog as parent; setLayout() moves them
    // under the holder, so discarding that one widget clears the whole row.
    auto *holder = new QWidget(this);
    holder->setLayout(row);
    m_header->addWidget(holder);
    m_header->addWidget(kit::makeStyledRule(theme.app.scheme.outlineVariant, this));
}

// Finishes the overlay that this widget sits in, so the whole dialog or sheet closes, not just the
// current view.
void CustommetricListDialog::closeRoute()
{
    kit::OverlayHost::finish(this);
}

// Makes the widget for the current view. The two manual input views need a selected metric;
// without one they fall through to the list at the end. The callbacks hold a QPointer because they
// can run after the dialog is gone.
QWidget *CustommetricListDialog::content()
{
    const QPointer<CustommetricListDialog> self(this);
    const bool phone = !m_isDialog;
    if (m_view == CustomMetricView::manualInput && m_selected) {
        // The metric is fixed in advance, so the form asks only for the time or sessions and the
        // value. Saving and cancelling both lead back to the list.
        return new AddManualInputView({.onSaved =
                                           [self] {
                                               if (self)
                                                   self->showView(CustomMetricView::list,
                                                                  std::nullopt);
                                           },
                                       .initialDate = common::DateTime::now(),
                                       .metric = m_selected,
                                       .useMobileLayout = phone},
                                      makeRegisteredManualInputNotifier(),
                                      this);
    }
    if (m_view == CustomMetricView::manualInputsList && m_selected)
        return new ManualInputValuesList(
            *m_selected,
            runtime::ServiceRegistry::instance().tryFind<database::TavroloDatabase>(),
            this);
    if (m_view == CustomMetricView::add) {
        const std::optional<CustomMetric> selected = m_selected;
        // A selected metric is edited, none means a new one. After a save the editor calls onSave,
        // which starts the refresh, and then closeRoute, which closes the whole dialog. The
        // refresh does not redraw the editor under its own save, as the change handler skips this
        // view.
        return new AddOrUpdateCustomMetricView(
            {.metric = selected,
             .onSave =
                 [](const CustomMetric &) {
                     // The editor stored the metric through its use case: the list reads it
                     // again instead of writing it a second time.
                     if (const auto list = notifier())
                         runNotifierWrite(list->refreshCustomMetrics(),
                                          QStringLiteral("custom metric list refresh"));
                 },
             .onCancel =
                 [self] {
                     // Cancel returns to the list instead of closing the dialog. The selection is
                     // passed along unchanged, and the list does not use it.
                     if (self)
                         self->showView(CustomMetricView::list, self->m_selected);
                 },
             .closeRoute =
                 [self] {
                     if (self)
                         self->closeRoute();
                 },
             // The dialog's header already names the editor.
             .variant = {.showTitle = phone, .phone = phone}},
            this);
    }
    std::vector<CustomMetric> metrics;
    if (const auto list = notifier())
        metrics = list->customMetrics();
    // Covers both a missing notifier and one that has no metrics.
    if (metrics.empty()) {
        auto *none = kit::makeStyledLabel(
            QStringLiteral("No custom metrics yet"), tokens().app.text.bodyMedium, this);
        none->setObjectName(QStringLiteral("customMetricListEmpty"));
        none->setAlignment(Qt::AlignCenter);
        none->setContentsMargins(0, 24, 0, 24);
        return none;
    }
    // The handlers that open a view pass on the metric of the tapped row, and showView() copies it
    // before the rows are discarded.
    auto *list = new CustomMetricList(
        {.metrics = std::move(metrics),
         .onEdit =
             [self](const CustomMetric &metric) {
                 if (self)
                     self->showView(CustomMetricView::add, metric);
             },
         .onDelete =
             [](const CustomMetric &metric) {
                 // The list has already asked for confirmation. Nothing is redrawn here: the row
                 // goes when the notifier reports the change, so after a failed delete it stays.
                 if (const auto list = notifier())
                     runNotifierWrite(list->deleteCustomMetric(metric),
                                      QStringLiteral("custom metric delete"));
             },
         .onAddValue =
             [self](const CustomMetric &metric) {
                 if (self)
                     self->showView(CustomMetricView::manualInput, metric);
             },
         .onShowValues =
             [self](const CustomMetric &metric) {
                 if (self)
                     self->showView(CustomMetricView::manualInputsList, metric);
             }},
        this);
    return list;
}

namespace {

QWidget *makeListDialog()
{
    const kit::ThemeTokens &theme = tokens();
    auto *card = new kit::SurfaceCard(
        {.fill = theme.app.dialog.background, .radius = theme.app.dialog.radius});
    card->setObjectName(QStringLiteral("customMetricsDialog"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 16, 20, 20);
    // Keeps the card from becoming smaller than its content needs, also after a switch to a taller
    // view.
    column->setSizeConstraint(QLayout::SetMinimumSize);
    column->addWidget(new CustommetricListDialog(true, card));
    return card;
}

// The sheet form has no fixed width: the page follows the width of the scroll area and scrolls
// only vertically.
QWidget *makeSheetBody()
{
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 8, 16, 16);
    column->addWidget(new CustommetricListDialog(false, page));
    // Takes up the spare height, so a short list stays at the top of the sheet.
    column->addStretch(1);
    area->setWidget(page);
    // Has to come after setWidget(), which turns on background filling for the page. With both
    // fills off, the sheet's own surface shows through.
    area->viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(false);
    return area;
}

} // namespace

QCoro::Task<void> showCustomMetricsListDialog(QWidget *context)
{
    if (!kit::TavroloDialog::useNativePresentation(context)) {
        // A named local rather than a temporary, so that it lives in this coroutine's frame until
        // the dialog has closed.
        const kit::SurfaceBuilder builder = [] { return makeListDialog(); };
        co_await kit::TavroloDialog::showBuilder<bool>(context, builder);
        co_return;
    }
    // The settings page's "Add metric" is not in this application yet: no leading action.
    kit::PageSheetOptions options{
        .title = QStringLiteral("Custom metrics"),
        .trailing =
            [] {
                // The press closes the sheet that holds the button.
                const auto held = std::make_shared<QPointer<QWidget>>();
                // The press handler is made before the button exists, so it gets a shared slot
                // that is filled right after construction. The slot holds a QPointer, so the
                // handler does not own the button and finds null once it is gone.
                auto *close =
                    new kit::TavroloIconButton(kit::icons::close,
                                               kit::IconButtonFrame::Borderless,
                                               {.onPressed =
                                                    [held] {
                                                        if (*held)
                                                            kit::OverlayHost::finish(*held);
                                                    },
                                                .tooltip = QStringLiteral("Close"),
                                                .iconSize = 20.0});
                *held = close;
                close->setObjectName(QStringLiteral("customMetricsSheetClose"));
                // The cast makes the lambda return a plain QWidget pointer instead of the button's
                // own type.
                return static_cast<QWidget *>(close);
            },
        .showCloseButton = false};
    const kit::SurfaceBuilder builder = [] { return makeSheetBody(); };
    co_await kit::TavroloDialog::showPageSheet<bool>(context, builder, std::move(options));
}

void registerCustomMetricDialogs(runtime::ServiceRegistry &registry)
{
    // Files the dialog under the name that commands look it up by. The string arguments of a
    // command are ignored, and the entry completes when the dialog closes.
    registry.put(std::make_shared<navigation::CommandEntryPoint>(navigation::CommandEntryPoint{
                     [](QWidget *context, QStringList) -> QCoro::Task<void> {
                         co_await showCustomMetricsListDialog(context);
                     }}),
                 QString::fromLatin1(navigation::entry_points::customMetricsListDialog));
    // The date menu's entry is a plain function that cannot await, so the dialog runs detached.
    // The form starts at the beginning of the chosen day: a date of 14:30 opens it at 00:00 on the
    // same day.
    display_blocks::installManualInputEntry(registry, [](QWidget *context, common::DateTime date) {
        runtime::fireAndForget(AddManualInputDialog::show(context, date.startOfDay()),
                               QStringLiteral("manual input dialog"));
    });
}

} // namespace tavrolo::custom_metrics_ui
