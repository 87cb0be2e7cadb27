/*
 * Runs one manual sync from question to start. The dialog's own result is just yes or no; the
 * range travels through the controller's manualSyncRange, which the dialog's callback writes and
 * startSync's argument is read from.
 */
#include "screens/integrations/ui/manual_sync_dialog.h"

#include "features/integrations/integration_info_controller.h"
#include "l10n/l10n.h"
#include "navigation/integration_refresh.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"

#include <QWidget>

namespace tavrolo::integrations {

namespace {
/// Made outside the coroutine, whose frame cannot hold the literals' arrays.
navigation::ManualSyncDialogTexts dialogTexts()
{
    using l10n::L10n;
    return {L10n::pick(u"Manual sync range", u"Manuaalisen synkronoinnin aikaväli"),
            L10n::pick(u"Select the date range to manually sync from",
                       u"Valitse aikaväli, jolta haluat synkronoida manuaalisesti"),
            L10n::pick(u"Cancel", u"Peruuta"),
            L10n::pick(u"Start sync", u"Aloita synkronointi")};
}

// The phone body is the wider condition: narrow gives body and sheet, while a wide page with
// native presentation gets the phone body without the sheet.
navigation::ManualSyncForm formOf(QWidget *context, bool narrow)
{
    return {.phoneBody = narrow || kit::TavroloDialog::useNativePresentation(context),
            .bottomSheet = narrow};
}
} // namespace

QCoro::Task<void> showManualSyncDialog(QPointer<QWidget> context,
                                       std::shared_ptr<IntegrationInfoController> controller,
                                       bool narrow)
{
    if (!context || !controller)
        co_return;
    // The callback holds a guarded pointer, not a share, so a copy kept by the dialog does not
    // prolong the controller's life.
    const QPointer<IntegrationInfoController> guarded(controller.get());
    // Each choice lands in the controller at once, so that a cancelled dialog keeps it.
    const std::function<void(const SyncRange &)> keep = [guarded](const SyncRange &range) {
        if (guarded)
            guarded->manualSyncRange.set(range);
    };
    auto asking = navigation::askManualSyncRange(
        context, dialogTexts(), controller->manualSyncRange.value(), keep, formOf(context, narrow));
    const std::optional<bool> start = co_await std::move(asking);
    if (!start.value_or(false))
        co_return;
    // Read again after the wait, since the choices may have replaced the range the dialog opened
    // with.
    auto syncing = controller->startSync(controller->manualSyncRange.value());
    co_await std::move(syncing);
}

} // namespace tavrolo::integrations
