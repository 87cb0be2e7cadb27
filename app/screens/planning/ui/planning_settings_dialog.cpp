/*
 * Builds the form for the planning switches and shows it as a dialog or as the body of a page
 * sheet. The constructor copies the given settings into one flag per switch. A toggle changes its
 * flag and calls refresh(), which brings the widgets in line with the flags. saveSettings() merges
 * the flags into the loaded settings, awaits the store, and closes the overlay with the result.
 * Both presentations save through it, and canSave() blocks it during a running save and after a
 * failed load.
 */
#include "screens/planning/ui/planning_settings_dialog.h"

#include "data/database/tavrolo_database.h"
#include "features/planning/data/planning_settings_repository.h"
#include "features/planning/state/fit_export_folder.h"
#include "features/settings/athlete_settings_notifier.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/planning/ui/internal/confirming_page_sheet.h"
#include "screens/planning/ui/internal/dialog_actions.h"
#include "screens/planning/ui/internal/planning_dialog_parts.h"
#include "screens/planning/ui/internal/planning_settings_parts.h"
#include "ui_kit/kit/choice/tavrolo_switch.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::planning {
namespace {

using internal::textLabel;

// Fixed width of the content in dialog form. The dialog around it gets 48 more, 520 + 48 = 568, so
// the content is not squeezed.
constexpr int settingsWidth = 520;

QString settingsTitle()
{
    return QStringLiteral("Planning Settings");
}

} // namespace

// Binds the callbacks to one repository shared by save and load. The choices and athlete settings
// are looked up with tryFind and may be null; loading and saving use them only when both are
// present.
PlanningSettingsDialogServices
PlanningSettingsDialogServices::fromRegistry(runtime::ServiceRegistry &registry,
                                             const QString &settingsFolderPath)
{
    PlanningSettingsDialogServices services;
    const auto repository = std::make_shared<PlanningSettingsRepository>(
        registry.find<database::TavroloDatabase>(), settingsFolderPath);
    // The lambda owns a share of the repository and returns its task directly. Whoever awaits that
    // task should keep a copy of the services until it ends, as saveSettings() does, so the
    // repository outlives the work.
    services.save = [repository](PlanningSettings settings) {
        return repository->savePlanningSettings(std::move(settings));
    };
    services.load = [repository] { return repository->loadPlanningSettings(); };
    // The folder the export writes below, not the one the settings document names.
    services.applicationFolder = &fitExportApplicationFolder;
    services.loadMetricChoices = registry.tryFind<settings::AthleteLoadMetricChoices>();
    services.athleteSettings = registry.tryFind<settings::AthleteSettingsNotifier>();
    return services;
}

// With asDialog the content has a fixed width; without it the surrounding sheet decides the width.
PlanningSettingsDialog::PlanningSettingsDialog(PlanningSettings settings,
                                               PlanningSettingsDialogServices services,
                                               bool asDialog,
                                               QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("planning-settings-dialog"));
    if (asDialog)
        setFixedWidth(settingsWidth);
    // Runs before any widget is built, because the switches take their initial state from the
    // flags and the export box takes its text from m_exportPath.
    loadSettings(settings);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_garminSwitch = new kit::TavroloSwitch(
        m_garminExportEnabled, [this](bool on) { setGarminExportEnabled(on); }, this);
    m_garminSwitch->setObjectName(QStringLiteral("planning-settings-fit-export"));
    m_garminSwitch->setAccessibleName(QStringLiteral("Export FIT files for manual upload"));
    QFrame *fitCard = internal::switchCard(
        QStringLiteral("Export FIT files for manual upload"),
        QStringLiteral("Planned sessions saved from now on are written as FIT workout "
                       "files that you copy to your watch yourself."),
        m_garminSwitch,
        this);
    // The box is built once with the path known now. Later toggles only show or hide it, so the
    // path must not change after construction.
    m_exportDetails = internal::fitExportDetailsBox(m_exportPath, fitCard);
    fitCard->layout()->addWidget(m_exportDetails);
    column->addWidget(fitCard);

    m_intervalsSwitch = new kit::TavroloSwitch(
        m_intervalsPlannedSessionSyncEnabled,
        [this](bool on) { setIntervalsPlannedSessionSyncEnabled(on); },
        this);
    m_intervalsSwitch->setObjectName(QStringLiteral("planning-settings-intervals-sync"));
    m_intervalsSwitch->setAccessibleName(QStringLiteral("Sync planned sessions with Intervals"));
    column->addWidget(
        internal::switchCard(QStringLiteral("Sync planned sessions with Intervals"),
                             QStringLiteral("Each Intervals sync also exchanges templates and "
                                            "planned sessions with your Intervals calendar."),
                             m_intervalsSwitch,
                             this));

    const internal::DialogActions actions =
        internal::dialogActions(this,
                                {.cancel = QStringLiteral("Cancel"),
                                 .cancelName = QStringLiteral("planning-settings-cancel"),
                                 .primary = QStringLiteral("Save"),
                                 .primaryName = QStringLiteral("planning-settings-save"),
                                 .task = QStringLiteral("planning settings save")},
                                &PlanningSettingsDialog::saveSettings,
                                column,
                                asDialog);
    // refresh() uses these three pointers without a null check, so they have to be set in both
    // presentations.
    m_cancel = actions.cancel;
    m_save = actions.primary;
    m_spinner = actions.spinner;
    // Has to come last: it touches the switches, the export box, the buttons and the spinner.
    refresh();
}

// Fills the flags from the given settings and works out the export folder. The steps that may
// throw come first, and the catch block resets the settings and flags together, so no half-loaded
// mix remains.
void PlanningSettingsDialog::loadSettings(const PlanningSettings &given)
{
    try {
        const QString folder =
            m_services.applicationFolder ? m_services.applicationFolder() : QString();
        // An empty folder means unknown and leaves the path empty, rather than building a path
        // from nothing.
        m_exportPath = folder.isEmpty() ? QString() : PlanningSettings::getGarminExportPath(folder);
        // Seeds the shared choices with the athlete's current metrics, since saveSettings() writes
        // back whatever the choices hold. Without this, saving could replace the metrics with
        // stale values.
        if (m_services.loadMetricChoices && m_services.athleteSettings) {
            const settings::AthleteSettings &athlete = m_services.athleteSettings->settings();
            m_services.loadMetricChoices->setChoices(athlete.acuteLoadMetric,
                                                     athlete.chronicLoadMetric);
        }
        m_settings = given;
        m_garminExportEnabled = given.garminExportEnabled;
        m_garminApiExportEnabled = given.garminApiExportEnabled;
        m_intervalsPlannedSessionSyncEnabled = given.intervalsPlannedSessionSyncEnabled;
        m_appleWatchAutoExportEnabled = given.appleWatchAutoExportEnabled;
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error loading planning settings"),
                                   runtime::errorMessage(std::current_exception()));
        // Saving now would write every switch off, the two hidden ones too.
        m_loadFailed = true;
        m_settings = PlanningSettings{};
        m_garminExportEnabled = m_garminApiExportEnabled = false;
        m_intervalsPlannedSessionSyncEnabled = m_appleWatchAutoExportEnabled = false;
    }
}

// Drives the Save button's enabled state and also guards saveSettings() itself, because a sheet's
// check-mark reaches that method without going through the button.
bool PlanningSettingsDialog::canSave() const
{
    return !m_saving && !m_loadFailed;
}

void PlanningSettingsDialog::setGarminExportEnabled(bool enabled)
{
    m_garminExportEnabled = enabled;
    refresh();
}

void PlanningSettingsDialog::setIntervalsPlannedSessionSyncEnabled(bool enabled)
{
    m_intervalsPlannedSessionSyncEnabled = enabled;
    refresh();
}

// Derives the widget states from the flags alone, so it can be called after any change and as
// often as needed. During a save the spinner takes the place of the Save button and Cancel is
// disabled.
void PlanningSettingsDialog::refresh()
{
    m_garminSwitch->setOn(m_garminExportEnabled);
    m_intervalsSwitch->setOn(m_intervalsPlannedSessionSyncEnabled);
    m_exportDetails->setVisible(m_garminExportEnabled);
    m_cancel->setEnabled(!m_saving);
    m_save->setEnabled(canSave());
    m_save->setVisible(!m_saving);
    m_spinner->setVisible(m_saving);
}

// Runs in three stages: set m_saving and build the new settings, await the writes, then report on
// the page if it still exists.
QCoro::Task<void> PlanningSettingsDialog::saveSettings()
{
    if (!canSave())
        co_return;
    // The page may be destroyed while a write is awaited. After that, members may only be reached
    // through this pointer, which then reads as null.
    const QPointer<PlanningSettingsDialog> self(this);
    // The copy lives in the coroutine frame and keeps the callbacks and shared objects alive even
    // if the page and its m_services are gone.
    const PlanningSettingsDialogServices services = m_services;
    m_saving = true;
    refresh();
    // Holding the error here lets success and failure share the same check of the page and the
    // same reset of m_saving below.
    std::optional<QString> failure;
    PlanningSettings saved;
    try {
        const bool catchUp =
            !m_settings.appleWatchAutoExportEnabled && m_appleWatchAutoExportEnabled;
        PlanningSettingsChanges changes;
        changes.garminExportEnabled = m_garminExportEnabled;
        changes.garminApiExportEnabled = m_garminApiExportEnabled;
        changes.intervalsPlannedSessionSyncEnabled = m_intervalsPlannedSessionSyncEnabled;
        changes.appleWatchAutoExportEnabled = m_appleWatchAutoExportEnabled;
        // Starts from the loaded settings and replaces the four switches. With FIT export loaded
        // off and Intervals on, turning FIT export on gives both on, while the two hidden switches
        // keep their loaded values.
        saved = m_settings.copyWith(changes);
        auto saving = services.save(saved);
        co_await std::move(saving);
        // Skipped when the page went away during the first write; the planning switches are stored
        // by then, the metrics stay as they were.
        if (self && services.loadMetricChoices && services.athleteSettings) {
            // Copied only after the first await, so changes made to the athlete settings meanwhile
            // are kept. Only the two load metrics are replaced.
            settings::AthleteSettings athlete = services.athleteSettings->settings();
            athlete.acuteLoadMetric = services.loadMetricChoices->acuteLoadMetric();
            athlete.chronicLoadMetric = services.loadMetricChoices->chronicLoadMetric();
            auto updating = services.athleteSettings->updateSettings(std::move(athlete));
            co_await std::move(updating);
        }
        if (catchUp) {
            // This platform has no watch bridge.
            logging::getLogger().debug(
                QStringLiteral("Apple Watch not available - skipping catch-up sync"));
        }
    } catch (...) {
        failure = runtime::errorMessage(std::current_exception());
    }
    if (!self)
        co_return;
    // Cleared for both outcomes, so after a failure the form can be edited and saved again.
    self->m_saving = false;
    self->refresh();
    if (failure) {
        kit::showTavroloErrorSnackbar(self, QStringLiteral("Failed to save settings: ") + *failure);
        co_return;
    }
    // The success message goes to the window, because this page is about to close; the error
    // message above stays on the page.
    const QPointer<QWidget> window = self->window();
    if (window)
        kit::showTavroloSuccessSnackbar(window,
                                        QStringLiteral("Planning settings saved successfully"));
    // Comes last, as closing may end the page's life. The saved settings become the result that
    // showPlanningSettingsDialog() returns.
    kit::OverlayHost::finish(self, saved);
}

// Picks the presentation from the context: the kit's own dialog with Cancel and Save inside the
// content, or a page sheet that confirms through its header. Closing without a save yields an
// empty result either way.
QCoro::Task<std::optional<PlanningSettings>> showPlanningSettingsDialog(
    QWidget *context, PlanningSettings settings, PlanningSettingsDialogServices services)
{
    if (!kit::TavroloDialog::useNativePresentation(context)) {
        auto *content = new PlanningSettingsDialog(settings, services, true);
        auto shown = kit::TavroloDialog::show<PlanningSettings>(
            context, content, {.title = settingsTitle(), .maxWidth = settingsWidth + 48});
        co_return co_await std::move(shown);
    }
    // The builder copies the settings and services, so it does not depend on this function's
    // arguments when the sheet calls it. The member pointer tells the sheet what its check-mark
    // runs.
    auto [build, sheet] = internal::confirmingPageSheet(
        [settings, services] { return new PlanningSettingsDialog(settings, services, false); },
        &PlanningSettingsDialog::saveSettings,
        QStringLiteral("planning settings save"),
        {.title = settingsTitle()});
    auto shown =
        kit::TavroloDialog::showPageSheet<PlanningSettings>(context, build, std::move(sheet));
    co_return co_await std::move(shown);
}

} // namespace tavrolo::planning
