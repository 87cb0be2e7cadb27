/*
 * Opens the widget editor for adding or editing and registers it, with its extensions and the
 * creation confirmation, in the service registry. Both opener methods pack their request into an
 * EditorOpening and hand it to openEditor, which builds the dialog and either pushes it as a page
 * or places it in the window's overlay. The returned task ends once the editor is open and does
 * not wait for the user. Saving runs later as a task of its own, started by the dialog's onSave
 * callback, and closes the editor when the caller's save is done.
 */
#include "screens/home/widget_add/widget_editor_opening.h"

#include "features/agent/agent.h"
#include "features/home/home_page_controller.h"
#include "logging/log_manager.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/navigator.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/home/widget_add/add_edit_widget_dialog.h"
#include "screens/home/widget_add/ai_widget_editing_chat.h"
#include "screens/home/widget_add/import_widget_json_dialog.h"
#include "screens/home/widget_add/mobile_widget_creation_wizard.h"
#include "screens/home/widget_add/widget_creation_confirmation_dialog.h"
#include "screens/home/widget_add/widget_editor_extensions.h"
#include "screens/home/widget_add/widget_preview.h"
#include "ui_kit/kit/dialog/dialog_frames.h"
#include "ui_kit/kit/form_factor.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/menu/anchored_menu.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QHBoxLayout>

namespace tavrolo::home_widget_add {

using widget_spec::TavroloWidgetSpecV2;

namespace {

using SaveTask = std::function<QCoro::Task<void>(TavroloWidgetSpecV2)>;

// The common form of both requests. A set widget means editing, an unset one adding; lane and
// section are passed only when adding.
struct EditorOpening
{
    QPointer<QObject> context{};
    bool phoneForm = false;
    std::optional<TavroloWidgetSpecV2> widget{};
    std::optional<int> laneIndex{};
    std::optional<int> sectionIndex{};
    SaveTask onSaved{};
};

// Closes by the way the editor was opened: a page is popped from its navigator, a dialog finishes
// its overlay surface. A save can outlast the editor, so a dialog that is already gone is accepted
// and nothing happens.
void closeEditor(QPointer<AddEditWidgetDialog> dialog, bool page)
{
    if (!dialog)
        return;
    if (!page) {
        kit::OverlayHost::finish(dialog);
        return;
    }
    if (auto *navigator = navigation::MobileNavigationHelper::navigatorFor(dialog))
        navigator->maybePop();
}

// The parameters are values because the coroutine outlives the callback that starts it. An
// exception from onSaved skips closeEditor, so the editor stays open with the user's input;
// without an onSaved it closes at once.
QCoro::Task<void> saveThenClose(SaveTask onSaved,
                                TavroloWidgetSpecV2 widget,
                                QPointer<AddEditWidgetDialog> dialog,
                                bool page)
{
    if (onSaved)
        co_await onSaved(std::move(widget));
    closeEditor(dialog, page);
}

/// The page form's app-bar actions while editing: save (off on phones, which have their own
/// button) and the JSON menu.
navigation::PageActions editPageActions(QPointer<AddEditWidgetDialog> dialog, bool showSave)
{
    navigation::PageActions actions;
    if (showSave)
        actions.actions.push_back(new kit::TavroloIconButton(kit::icons::check,
                                                             kit::IconButtonFrame::Borderless,
                                                             {.onPressed =
                                                                  [dialog] {
                                                                      if (dialog)
                                                                          dialog->save();
                                                                  },
                                                              .tooltip = QStringLiteral("Save")}));
    // The callback below is created before the button it has to anchor the menu to, so it reaches
    // the button through this shared holder, which is filled once the button exists. The QPointer
    // inside does not keep the button alive.
    auto anchor = std::make_shared<QPointer<QWidget>>();
    auto *more = new kit::TavroloIconButton(
        kit::icons::more,
        kit::IconButtonFrame::Borderless,
        {.onPressed =
             [dialog, anchor] {
                 // Both can be gone by the time of the press: the dialog with its page, the button
                 // with the app bar.
                 if (!dialog || !*anchor)
                     return;
                 runtime::fireAndForget(
                     kit::showAnchoredMenuAt(*anchor,
                                             {{.label = QStringLiteral("Copy widget JSON"),
                                               .action =
                                                   [dialog] {
                                                       // Tested again, since the editor can close while the
                                                       // menu is open.
                                                       if (dialog)
                                                           dialog->copyJson();
                                                   }},
                                              {.label = QStringLiteral("Import from JSON"),
                                               .action =
                                                   [dialog] {
                                                       if (dialog)
                                                           dialog->importJson();
                                                   }}}),
                     QStringLiteral("Widget editor menu"));
             },
         .tooltip = QStringLiteral("More")});
    more->setObjectName(QStringLiteral("widget_editor_mobile_overflow_menu"));
    *anchor = more;
    actions.actions.push_back(more);
    return actions;
}

// Context and window are looked up before anything is shown; a context that is gone ends in a log
// entry, not in an error for the caller.
QCoro::Task<void> openEditor(runtime::ServiceRegistry &registry, EditorOpening opening)
{
    auto *context = qobject_cast<QWidget *>(opening.context.data());
    if (!context) {
        logging::getLogger().info(QStringLiteral("Widget editor: the opening view is gone"));
        co_return;
    }
    const bool page = opening.phoneForm;
    const bool editing = opening.widget.has_value();
    // The save and cancel callbacks go into the dialog's constructor, so they cannot hold the
    // dialog itself. They share this holder and read it when they run, after it has been filled
    // below.
    auto shown = std::make_shared<QPointer<AddEditWidgetDialog>>();
    AddEditWidgetInputs inputs{
        .initialWidget = std::move(opening.widget),
        .onSave =
            [shown, page, onSaved = std::move(opening.onSaved)](TavroloWidgetSpecV2 widget) {
                // onSaved is copied, not moved, so that a save that failed can be tried again from
                // the open editor.
                runtime::fireAndForget(saveThenClose(onSaved, std::move(widget), *shown, page),
                                       QStringLiteral("Widget editor save"));
            },
        .onCancel = [shown, page] { closeEditor(*shown, page); },
        .laneIndex = opening.laneIndex,
        .sectionIndex = opening.sectionIndex,
        .isDialog = !page,
    };
    auto *dialog = new AddEditWidgetDialog(std::move(inputs), {.registry = &registry});
    *shown = dialog;
    if (page) {
        const QWidget *window = context->window();
        // The page form can also appear in a window wider than a phone; only there does the app
        // bar get its own save button.
        const bool phoneScreen = kit::isPhone(window ? window->width() : context->width());
        try {
            navigation::MobileNavigationHelper::to(
                dialog,
                editing ? QStringLiteral("Edit widget") : QStringLiteral("Add widget"),
                {.context = context,
                 .actions =
                     editing ? editPageActions(dialog, !phoneScreen) : navigation::PageActions{}});
        } catch (const std::exception &error) {
            logging::getLogger().warning(QString::fromUtf8(error.what()));
        }
        co_return;
    }
    kit::OverlayHost *host = kit::OverlayHost::of(context);
    if (!host) {
        // No surface has taken the dialog over and it has no parent, so it has to be deleted here.
        delete dialog;
        logging::getLogger().info(QStringLiteral("Widget editor: no overlay in the window"));
        co_return;
    }
    (void)host->open(dialog,
                     {.barrierColor = kit::dialog_detail::kitBarrierColor(),
                      .place = [](const kit::PlacementInput &input) {
                          // Worked out from the area the host passes in, with no system insets.
                          return addEditDialogPlacement(input.area);
                      }});
}

} // namespace

AddEditWidgetOpener::AddEditWidgetOpener(runtime::ServiceRegistry &registry)
    : m_registry(registry)
{}

// onCreated travels as onSaved, so adding and editing share one save path.
QCoro::Task<void> AddEditWidgetOpener::openAddWidgetEditor(home::AddWidgetEditorRequest request)
{
    return openEditor(m_registry,
                      {.context = std::move(request.context),
                       .phoneForm = request.phoneForm,
                       .laneIndex = request.laneIndex,
                       .sectionIndex = request.sectionIndex,
                       .onSaved = std::move(request.onCreated)});
}

// Lane and section stay unset here; the request's widget is what makes openEditor treat this as
// editing.
QCoro::Task<void> AddEditWidgetOpener::openEditWidgetEditor(home::EditWidgetEditorRequest request)
{
    return openEditor(m_registry,
                      {.context = std::move(request.context),
                       .phoneForm = request.phoneForm,
                       .widget = std::move(request.widget),
                       .onSaved = std::move(request.onSaved)});
}

// The opener keeps a reference to the registry that holds it, so the registry must not be moved or
// replaced while the opener is in use.
void registerWidgetEditor(runtime::ServiceRegistry &registry)
{
    // Registered under the interface type, which is the type the home page has to ask for.
    registry.put<home::WidgetEditorOpener>(std::make_shared<AddEditWidgetOpener>(registry));
    registry.put(std::make_shared<WidgetEditorExtensions>(WidgetEditorExtensions{
        // No chat while the assistant is not there, whenever the editor asks.
        .aiChat = [](AddEditWidgetController &editor, QWidget *parent) -> QWidget * {
            // Asked on each call, so an assistant that appears or goes after registration is taken
            // into account.
            return agent::isAgentAvailable(editor.registry())
                       ? AiWidgetEditingChat::create(editor, parent)
                       : nullptr;
        },
        // The tab waits for the embedded chat and the widget check it runs on.
        .offersAiChat =
            [](AddEditWidgetController &editor) {
                return findAiWidgetEditingServices(editor.registry()).has_value();
            },
        .importJson = &ImportWidgetJsonDialog::show,
        .creationWizard = [](AddEditWidgetController &editor, QWidget *parent) -> QWidget * {
            return new MobileWidgetCreationWizard(editor, {}, parent);
        }}));
    // show takes no registry: its preview controllers go to ServiceRegistry::instance(), whichever
    // registry is passed here.
    registry.put(std::make_shared<home::WidgetCreationConfirmation>(
        home::WidgetCreationConfirmation{.show = &WidgetCreationConfirmationDialog::show}));
}

} // namespace tavrolo::home_widget_add
