#pragma once

#include "features/integrations/integration_services.h"
#include "runtime/service_registry.h"

#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace tavrolo::widget_spec {
struct TavroloTimeRange;
}

namespace tavrolo::navigation {

/// The message of a finished sync: the completed data types of the integration's progress,
/// joined, else "Successfully synced <name> data".
[[nodiscard]] QString syncSuccessMessage(
    const QString &name,
    const std::map<QString, std::vector<integrations::SyncDataTypeProgress>> &progress,
    bool finnish);

/// The sync range of the plain refresh: the last 27 days up to now.
[[nodiscard]] integrations::SyncRange plainRefreshRange(const common::DateTime &now);

/// Syncs the integration over the plain refresh range through the sync entry, after a notice
/// that it starts. The entry shows failures and successes with a message; a success without
/// one shows "Sync Complete", and a sync that cannot run at all shows "Sync Failed: Failed to
/// sync <name> data: <reason>".
QCoro::Task<void> refreshIntegration(QPointer<QWidget> context,
                                     integrations::Integration integration,
                                     QString name,
                                     runtime::ServiceRegistry *registry);

/// The range a manual sync takes from the picker's choice: its start, else 28 days before now;
/// its end, else now.
[[nodiscard]] integrations::SyncRange manualSyncRange(const widget_spec::TavroloTimeRange &chosen,
                                                      const common::DateTime &now);

/// The texts of the manual sync's range dialog.
struct ManualSyncDialogTexts
{
    QString title, prompt, cancel, start;
};

/// The manual sync's body: the prompt and, 16 below, the picker of the range, which hands each
/// choice to `onChanged` as manualSyncRange makes it. With `phoneButtons` (cancel and start)
/// the picker sits in a grouped section and the body ends with those two buttons, which close
/// the sheet with false or true.
[[nodiscard]] QWidget *
manualSyncBody(const QString &prompt,
               const integrations::SyncRange &initial,
               const std::function<void(const integrations::SyncRange &)> &onChanged,
               const std::optional<std::pair<QString, QString>> &phoneButtons);

/// The form of the manual sync's range dialog.
struct ManualSyncForm
{
    /// The body's own Cancel and Start sync buttons instead of the dialog's actions.
    bool phoneBody = false;
    /// Asked to open as a bottom sheet (phones only).
    bool bottomSheet = false;
};

/// The manual sync's range dialog in the context's window: the Cancel (false) and Start sync
/// (true) actions, or, in the phone body's form, no actions and the body's own buttons. None
/// when it is dismissed otherwise. A plain function: the options' temporaries stay out of the
/// awaiting coroutine's frame, where g++ 12 destroys them twice.
QCoro::Task<std::optional<bool>>
askManualSyncRange(QWidget *context,
                   const ManualSyncDialogTexts &texts,
                   const integrations::SyncRange &initial,
                   const std::function<void(const integrations::SyncRange &)> &onChanged,
                   ManualSyncForm form);

/// Asks for the range of a manual sync, the last 28 days at first, with a time range picker;
/// on Start sync syncs the range chosen, with localized reports.
QCoro::Task<void> refreshIntegrationWithTimeRange(QPointer<QWidget> context,
                                                  integrations::Integration integration,
                                                  QString name,
                                                  runtime::ServiceRegistry *registry);

/// The localized sync of a chosen range, with the same division of notices.
QCoro::Task<void> performSync(integrations::Integration integration,
                              QString name,
                              integrations::SyncRange range,
                              runtime::ServiceRegistry *registry);

} // namespace tavrolo::navigation
