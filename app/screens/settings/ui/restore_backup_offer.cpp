/*
 * Registers a restore offer for one window in the service registry. Each call of the offer gathers
 * a fresh RestoreFlowContext and passes it by value to offerRestore(), which picks the phone or
 * the desktop flow by the logical width. The registry is held by reference, the window by a
 * pointer that turns null when the window is destroyed.
 */
#include "screens/settings/ui/restore_backup_offer.h"

#include "common/navigation_context.h"
#include "common/ui_util.h"
#include "data/backups/icloud_backup_service.h"
#include "data/storage/cloud_drive.h"
#include "features/settings/backup_restore_helper.h"
#include "features/settings/settings_notifier.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "screens/settings/ui/restore_backup_dialog.h"
#include "screens/settings/ui/restore_backup_dialog_mobile.h"

#include <QPointer>
#include <QWidget>

namespace tavrolo::settings_ui {

namespace {
// Made at each offer, so that a drive registered after the window counts.
std::shared_ptr<settings::BackupRestoreHelper> backupHelper(runtime::ServiceRegistry &registry)
{
    auto drive = registry.tryFind<storage::CloudDrive>();
    // NullCloudDrive takes the place of an unregistered drive, so the service below gets a
    // non-null drive either way.
    if (!drive)
        drive = std::make_shared<storage::NullCloudDrive>();
    auto service = std::make_shared<backups::ICloudBackupService>(
        std::move(drive), registry.tryFind<platform::PreferencesStore>(), registry);
    return std::make_shared<settings::BackupRestoreHelper>(
        settings::cloudBackupSource(std::move(service)));
}

QCoro::Task<void> offerRestore(RestoreFlowContext flow, settings::BackupLocation location)
{
    // The window may have been destroyed since the offer was installed, and its width may be
    // needed below.
    if (!flow.window)
        co_return;
    const double width =
        flow.navigation ? flow.navigation->logicalWidth() : flow.window->window()->width();
    if (common::isMobileSize(width))
        co_await RestoreBackupDialogMobile::show(location, std::move(flow));
    else
        co_await showRestoreBackupDialog(location, std::move(flow));
}
} // namespace

void installRestoreBackupOffer(runtime::ServiceRegistry &registry, QWidget *window)
{
    // The registry is the process's and outlives every window and every offer.
    auto show = [&registry, window = QPointer<QWidget>(window)](
                    settings::BackupLocation location,
                    std::shared_ptr<common::NavigationContext> context) -> QCoro::Task<void> {
        // This lambda is no coroutine: it moves the context into the frame of offerRestore(), so
        // its captures need not outlive the call.
        RestoreFlowContext flow{window,
                                context ? std::move(context)
                                        : registry.tryFind<common::NavigationContext>(),
                                backupHelper(registry),
                                nullptr};
        return offerRestore(std::move(flow), location);
    };
    // The earlier offer goes first, so after a second install the registry holds the one for the
    // newer window.
    registry.remove<settings::RestoreBackupOffer>();
    registry.put(std::make_shared<settings::RestoreBackupOffer>(
        settings::RestoreBackupOffer{.show = std::move(show)}));
}

} // namespace tavrolo::settings_ui
