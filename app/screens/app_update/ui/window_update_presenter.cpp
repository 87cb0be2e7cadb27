/*
 * Carries the update service's requests to the user interface of one window. The offer goes to the
 * registered notification controller, while progress, the installer notice and errors need the
 * window and are dropped once it is gone. Dialogs run as detached coroutines; only the progress
 * dialog's view is remembered, so that the service can close it later.
 */
#include "screens/app_update/ui/window_update_presenter.h"

#include "app_update/app_update_service.h"
#include "l10n/l10n.h"
#include "notifications/notification_controller.h"
#include "runtime/service_registry.h"
#include "screens/app_update/ui/update_progress_view.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"

namespace tavrolo::app_update {
namespace {

using l10n::L10n;

// Looked up on every call, so a controller registered later is found; callers must handle null.
std::shared_ptr<notifications::NotificationController> notificationController()
{
    return runtime::ServiceRegistry::instance().tryFind<notifications::NotificationController>();
}

// Dialog tasks run on their own; the presenter only closes them.
QCoro::Task<void> detach(QCoro::Task<std::optional<bool>> dialog, std::function<void(bool)> done)
{
    // Both parameters are taken by value, so they live in the coroutine while the dialog is open.
    // A dialog that ends without a value reports false, and an empty callback is skipped.
    const std::optional<bool> value = co_await std::move(dialog);
    if (done)
        done(value.value_or(false));
}

} // namespace

WindowUpdatePresenter::WindowUpdatePresenter(QWidget *window)
    : m_window(window)
{}

void WindowUpdatePresenter::showUpdateAvailable(const QString &version,
                                                std::function<void()> updateNow,
                                                std::function<void()> later)
{
    auto controller = notificationController();
    // Without a controller the offer is dropped and neither callback runs.
    if (!controller)
        return;
    controller->show(L10n::pick(u"A new version (", u"Uusi versio (") + version
                         + L10n::pick(u") is available.", u") on saatavilla."),
                     L10n::pick(u"Update Available", u"Päivitys saatavilla"),
                     notifications::NotificationType::Update,
                     std::vector<notifications::NotificationAction>{
                         {L10n::pick(u"Update Now", u"Päivitä nyt"), std::move(updateNow)},
                         {L10n::pick(u"Later", u"Myöhemmin"), std::move(later)},
                     });
}

void WindowUpdatePresenter::dismissNotifications()
{
    if (auto controller = notificationController())
        controller->dismissAll();
}

void WindowUpdatePresenter::showProgress(AppUpdateService &service)
{
    // Checked before the view is made, since the view has no parent yet and an early return after
    // that would leak it.
    if (!m_window)
        return;
    auto *view = new UpdateProgressView(service);
    // The view, not the dialog around it, is the handle that closeDialog passes to the overlay.
    m_dialog = view;
    // The dialog may outlast the service, so the callback holds a guarded pointer instead of the
    // reference.
    QPointer<AppUpdateService> target(&service);
    detach(kit::TavroloDialog::show<bool>(
               m_window,
               view,
               {.title = L10n::pick(u"Downloading Update", u"Ladataan päivitystä"),
                .actions =
                    std::vector<kit::TavroloDialogAction<bool>>{
                        {L10n::pick(u"Cancel", u"Peruuta"),
                         true,
                         kit::TavroloDialogActionStyle::Cancel}},
                .barrierDismissible = false}),
           [target](bool cancelled) {
               // Only the Cancel action carries true; an end without a value leaves the download
               // alone.
               if (cancelled && target)
                   target->cancelDownload();
           });
}

void WindowUpdatePresenter::closeDialog()
{
    // The guarded pointer is null when no progress dialog was shown or its view is already
    // destroyed, so closing twice does nothing.
    if (m_dialog)
        kit::OverlayHost::finish(m_dialog);
    m_dialog = nullptr;
}

void WindowUpdatePresenter::showInstallerRunning()
{
    if (!m_window)
        return;
    // Not stored in m_dialog, so closeDialog does not reach this dialog. Nothing depends on its
    // answer, hence the empty callback.
    detach(kit::TavroloDialog::alert<bool>(
               m_window,
               L10n::pick(u"Update Ready", u"Päivitys valmis"),
               L10n::pick(u"The installer is running. Please follow the installation wizard. The "
                          u"application will restart automatically when complete.",
                          u"Asennusohjelma on käynnissä. Seuraa asennusohjatun toiminnon ohjeita. "
                          u"Sovellus käynnistyy automaattisesti uudelleen, kun asennus on valmis."),
               {{L10n::pick(u"Close", u"Sulje"), true}}),
           {});
}

void WindowUpdatePresenter::showError(const QString &title, const QString &message)
{
    if (m_window)
        kit::showTavroloErrorSnackbar(m_window, kit::formatTavroloSnackbarMessage(title, message));
}

} // namespace tavrolo::app_update
