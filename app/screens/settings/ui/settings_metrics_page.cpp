/*
 * Draws the custom metrics page from the state of one shared controller: picking a metric to edit
 * changes the controller, its changed signal runs syncList and syncEditor, and both read the new
 * state back. rebuild lays out the frame for a wide or narrow window and must run before either
 * sync, because it creates the layouts they fill. The list is refilled on every signal, while the
 * editor is replaced only when its key changes. The add sheet is a separate coroutine with a form
 * of its own, which touches the controller when the form is saved or cancelled.
 */
#include "screens/settings/ui/settings_metrics_page.h"

#include "common/ui_util.h"
#include "features/custom_metrics/custom_metric_use_cases.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/adaptive_card.h"
#include "screens/custom_metrics/ui/add_or_update_custom_metric_view.h"
#include "screens/custom_metrics/ui/custom_metric_list.h"
#include "screens/settings/ui/internal/page_content.h"
#include "screens/settings/ui/internal/side_card_content.h"
#include "screens/settings/ui/internal/window_follower.h"
#include "screens/settings/ui/settings_metrics_page_controller.h"
#include "screens/settings/ui/settings_pages.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::settings_ui {

using custom_metrics::CustomMetric;
using custom_metrics_ui::AddOrUpdateCustomMetricView;
using l10n::L10n;

namespace {

// Shared by both places that show the editor. The panel beside or above the list asks for the
// title and buttons; the sheet turns both off because its own header carries the title and the
// confirm action.
custom_metrics_ui::CustomMetricEditorVariant
settingsVariant(bool phone, bool showTitle, bool showButtons)
{
    return {.offerScriptType = false,
            .showTitle = showTitle,
            .showButtons = showButtons,
            .phone = phone,
            .typeChoiceWidth = 240,
            .settingsTexts = true};
}

// Takes the metric by value so the coroutine owns its copy after the click handler has returned.
// It does not touch the list, which is redrawn only when the controller signals a change.
QCoro::Task<void> deleteMetric(CustomMetric metric)
{
    try {
        const auto useCase =
            runtime::ServiceRegistry::instance().find<custom_metrics::DeleteCustomMetricUseCase>();
        // Named before the await: g++ 12 destroys an aggregate built inside a co_await twice.
        auto deletion = useCase->call(custom_metrics::DeleteCustomMetricParams{metric});
        const auto result = co_await std::move(deletion);
        // A refused deletion comes back as a failed result and a thrown error lands in the catch
        // below; both end in the log and the page shows no message.
        if (result.isFailure())
            logging::getLogger().error(QStringLiteral("Failed to delete metric: ")
                                       + result.error().message);
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Failed to delete metric: ")
                                   + runtime::errorMessage());
    }
}

QWidget *emptyState(const std::function<void()> &onCreate)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("settingsMetricsEmpty"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 32, 16, 32);
    column->setSpacing(8);
    column->addWidget(new kit::IconGlyph(kit::Icon{0xE2A2}, tokens.app.scheme.onSurfaceVariant, 40),
                      0,
                      Qt::AlignHCenter);
    auto *title = kit::makeStyledLabel(
        l10n::L10n::pick(u"No custom metrics found", u"Omia mittareita ei löytynyt"),
        tokens.app.text.titleMedium,
        box,
        true);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *message = kit::makeStyledLabel(L10n::pick(u"Create a metric to track your own data.",
                                                    u"Luo mittari omien tietojesi seuraamiseen."),
                                         tokens.app.text.bodyMedium,
                                         box);
    message->setAlignment(Qt::AlignCenter);
    column->addWidget(message);
    auto *create = new kit::TavroloButton(L10n::pick(u"Create metric", u"Luo mittari"),
                                          {.onPressed = onCreate, .icon = kit::icons::plus},
                                          box);
    create->setObjectName(QStringLiteral("settingsMetricsCreate"));
    column->addWidget(create, 0, Qt::AlignHCenter);
    return box;
}

} // namespace

// The controllers are registered before the lookup, and the lookup comes before rebuild, which
// reads the controller's state at once through the two syncs.
SettingsCustomMetricsPage::SettingsCustomMetricsPage(runtime::ServiceRegistry &registry,
                                                     QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("settingsCustomMetricsPage"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    ensureSettingsPageControllers(registry);
    m_controller = registry.find<SettingsMetricsPageController>();
    // The page is the connection's context, so the connection ends with the page even when the
    // shared controller lives on.
    connect(m_controller.get(), &SettingsMetricsPageController::changed, this, [this] {
        syncList();
        syncEditor();
    });
    rebuild();
    // Only crossing the width limit rebuilds: going from 1600 to 1400 px does, going from 1600 to
    // 1700 px leaves the widgets alone.
    new internal::WindowFollower(this, [this] {
        if (m_builtWide != isWide())
            rebuild();
    });
}

SettingsCustomMetricsPage::~SettingsCustomMetricsPage() = default;

std::vector<QWidget *> SettingsCustomMetricsPage::navigationActions(QWidget *page)
{
    // The action may outlive the page it was made for; the guarded pointer turns a late press into
    // no action.
    const QPointer<QWidget> context(page);
    auto *add = new kit::TavroloAdaptiveIconButton(
        kit::icons::plus,
        {.onPressed =
             [context] {
                 if (context)
                     runtime::fireAndForget(openAddSheet(context),
                                            QStringLiteral("custom metric sheet"));
             },
         .tooltip = QStringLiteral("Add metric")});
    add->setObjectName(QStringLiteral("settingsMetricsAddAction"));
    return {add};
}

bool SettingsCustomMetricsPage::isWide() const
{
    const QWidget *shownIn = window();
    // window() returns the widget itself while it has no parent window, so a page not yet placed
    // counts as narrow whatever its own width is. The limit is inclusive: 1500 is wide, 1499 is
    // not.
    return shownIn && shownIn != this && shownIn->width() >= metricsPageWideWidth;
}

void SettingsCustomMetricsPage::createMetric()
{
    if (!isWide()) {
        runtime::fireAndForget(openAddSheet(this), QStringLiteral("custom metric sheet"));
        return;
    }
    m_controller->startAdding();
}

// Builds a fresh frame and swaps it in for the old one, then fills it from the controller, so an
// open editor reappears in the new arrangement.
void SettingsCustomMetricsPage::rebuild()
{
    const bool wide = isWide();
    m_builtWide = wide;
    // The old editor belongs to the content being replaced. Clearing the key as well makes
    // syncEditor build a new editor; with the old key kept it would return early and leave the new
    // frame without one.
    m_editor = nullptr;
    m_editorPanel = nullptr;
    m_editorKey.reset();
    QVBoxLayout *padded = nullptr;
    QScrollArea *scroll = internal::paddedPageScroll(this, padded);
    QWidget *body = scroll->widget();
    auto *listColumn = new QWidget(body);
    listColumn->setMaximumWidth(600);
    m_listHolder = new QVBoxLayout(listColumn);
    m_listHolder->setContentsMargins(0, 0, 0, 0);
    m_listHolder->setSpacing(12);
    if (wide) {
        auto *row = new QHBoxLayout;
        // The list takes 3 parts of the row against the editor's 4, until the maximum widths of
        // 600 and 500 px cap them.
        row->addWidget(listColumn, 3, Qt::AlignTop);
        m_editorParent = row;
        padded->addLayout(row);
    } else {
        auto *column = new QVBoxLayout;
        column->setSpacing(16);
        column->addWidget(listColumn, 0, Qt::AlignTop);
        m_editorParent = column;
        padded->addLayout(column);
    }
    // Takes up the spare height so that the list and editor stay at the top.
    padded->addStretch(1);
    internal::replaceShown(m_layout, m_content, scroll);
    syncList();
    syncEditor();
}

// Empties the holder and fills it with exactly one state: spinner, empty state, or list. Loading
// is tested first, so the empty state does not flash up while the first read is still running.
void SettingsCustomMetricsPage::syncList()
{
    kit::discardLayoutItems(m_listHolder);
    const QPointer<SettingsCustomMetricsPage> self(this);
    if (m_controller->isLoading()) {
        m_listHolder->addWidget(
            new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium), 0, Qt::AlignHCenter);
        return;
    }
    const std::vector<CustomMetric> &metrics = m_controller->metrics();
    if (metrics.empty()) {
        m_listHolder->addWidget(emptyState([self] {
            if (self)
                self->createMetric();
        }));
        return;
    }
    // The optional is compared with true, so an unset value would count as narrow. On narrow
    // windows this button is left out.
    if (m_builtWide == true) {
        // The callbacks hold the controller itself and not the page, so they need no check that
        // the page still exists.
        const auto controller = m_controller;
        auto *add = new kit::TavroloOutlinedButton(QStringLiteral("Add Metric"),
                                                   [controller] { controller->startAdding(); });
        add->setObjectName(QStringLiteral("settingsMetricsAdd"));
        m_listHolder->addWidget(add, 0, Qt::AlignLeft);
    }
    // The manual value views are not offered on this page: their buttons are left out.
    const auto controller = m_controller;
    auto *list = new custom_metrics_ui::CustomMetricList(
        {.metrics = metrics,
         .onEdit = [controller](const CustomMetric &metric) { controller->startEditing(metric); },
         .onDelete =
             [](const CustomMetric &metric) {
                 runtime::fireAndForget(deleteMetric(metric), QStringLiteral("delete metric"));
             }});
    list->setObjectName(QStringLiteral("settingsMetricList"));
    m_listHolder->addWidget(list);
}

// Brings the editor in line with the controller. The key is empty when closed, "new" when adding,
// and otherwise the name of the metric being edited.
void SettingsCustomMetricsPage::syncEditor()
{
    const auto &editing = m_controller->editingMetric();
    const std::optional<QString> key =
        m_controller->isEditorOpen()
            ? std::optional(editing ? editing->name : QStringLiteral("new"))
            : std::nullopt;
    // A changed signal also arrives when only the list was updated. If "Weight" is open and the
    // store sends new metrics, the key is still "Weight", so the editor and what was typed in it
    // stay.
    if (key == m_editorKey)
        return;
    m_editorKey = key;
    if (m_editorPanel) {
        m_editorParent->removeWidget(m_editorPanel);
        m_editorPanel->hide();
        // This can run inside the editor's own save or cancel callback, through cancelEditing and
        // its signal. Deleting at once would destroy the view while its code is still running, so
        // it is hidden now and deleted later by the event loop.
        m_editorPanel->deleteLater();
        m_editorPanel = nullptr;
        m_editor = nullptr;
    }
    if (!key)
        return;
    const auto controller = m_controller;
    QVBoxLayout *column = nullptr;
    QWidget *content = internal::sideCardContent(column,
                                                 QStringLiteral("settingsMetricEditorClose"),
                                                 [controller] { controller->cancelEditing(); });
    const QWidget *shownIn = window();
    const bool phone = shownIn && shownIn != this && common::isMobileSize(shownIn->width());
    m_editor = new AddOrUpdateCustomMetricView(
        {.metric = editing,
         .onSave = [controller](const CustomMetric &) { controller->cancelEditing(); },
         .onCancel = [controller] { controller->cancelEditing(); },
         .variant = settingsVariant(phone, true, true)},
        content);
    column->addWidget(m_editor);
    auto *panel = new display_blocks::TavroloAdaptiveCard(content, {.padding = 16});
    panel->setObjectName(QStringLiteral("settingsMetricEditorPanel"));
    panel->setMaximumWidth(m_builtWide == true ? 500 : 600);
    m_editorPanel = panel;
    // Beside the list the panel is appended as the second column; in the stacked layout index 0
    // puts it above the list.
    if (m_builtWide == true)
        m_editorParent->addWidget(panel, 4, Qt::AlignTop);
    else
        m_editorParent->insertWidget(0, panel, 0, Qt::AlignTop);
}

// Static and given a guarded pointer, so it can be started from the page or from a header action,
// and it ends quietly if that widget is already gone.
QCoro::Task<void> SettingsCustomMetricsPage::openAddSheet(QPointer<QWidget> context)
{
    if (!context)
        co_return;
    auto &registry = runtime::ServiceRegistry::instance();
    ensureSettingsPageControllers(registry);
    const auto controller = registry.find<SettingsMetricsPageController>();
    // The form does not exist until the sheet calls build, yet the header's confirm action needs
    // it. Both lambdas share this holder, and the guarded pointer inside becomes null once the
    // form is destroyed.
    auto form = std::make_shared<QPointer<AddOrUpdateCustomMetricView>>();
    const QWidget *shownIn = context->window();
    const bool phone = shownIn && common::isMobileSize(shownIn->width());
    auto build = [form, controller, phone] {
        auto *body = new QWidget;
        auto *layout = new QVBoxLayout(body);
        layout->setContentsMargins(16, 0, 16, 24);
        // Closes any editor open in the controller, then finishes the sheet with true for a save
        // or an empty value for a cancel.
        auto done = [form, controller](bool saved) {
            controller->cancelEditing();
            if (*form)
                kit::OverlayHost::finish(*form, saved ? std::any(true) : std::any());
        };
        auto *view =
            new AddOrUpdateCustomMetricView({.onSave = [done](const CustomMetric &) { done(true); },
                                             .onCancel = [done] { done(false); },
                                             .variant = settingsVariant(phone, false, false)},
                                            body);
        view->setObjectName(QStringLiteral("settingsMetricSheetForm"));
        *form = view;
        layout->addWidget(view);
        return body;
    };
    // The form has no buttons of its own here, so the header action starts its save; the sheet is
    // finished from onSave, not from this press.
    auto confirm = [form] {
        return kit::TavroloDialog::pageSheetTrailingConfirm([form] {
            if (*form)
                runtime::fireAndForget((*form)->save(), QStringLiteral("custom metric sheet save"));
        });
    };
    // Named before the wait: g++ 12 destroys a lambda written inside a co_await twice.
    kit::PageSheetOptions options{.title = QStringLiteral("Add Custom Metric"),
                                  .trailing = confirm,
                                  .showCloseButton = false,
                                  .initialHeightRatio = 0.7,
                                  .maxHeightRatio = 0.95,
                                  .headerAtEveryWidth = true};
    auto sheet = kit::TavroloDialog::showPageSheet<bool>(context, build, std::move(options));
    // The result is dropped, since done has already handled both outcomes.
    co_await std::move(sheet);
}

} // namespace tavrolo::settings_ui
