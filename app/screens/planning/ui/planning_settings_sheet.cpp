/*
 * Shows the planning settings as a page sheet that reads its own data. The constructor builds a
 * stack with a loading page and a body, then starts loadSettings(), which fills m_stored and
 * m_working and switches to the body through showLoaded(). The switch edits m_working only.
 * saveSettings() applies that one change to m_stored, writes it, closes the sheet and then runs
 * the callback that makes the planning state reload.
 */
#include "screens/planning/ui/planning_settings_sheet.h"

#include "features/planning/state/planning_state.h"
#include "runtime/tasks.h"
#include "screens/planning/ui/internal/confirming_page_sheet.h"
#include "screens/planning/ui/internal/planning_dialog_parts.h"
#include "screens/planning/ui/internal/planning_settings_parts.h"
#include "ui_kit/kit/choice/tavrolo_switch.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace tavrolo::planning {
namespace {

using internal::textLabel;

// Shared by the section header, the switch texts and the sync details, so the wording stays the
// same throughout the sheet.
const QString intervalsServiceName = QStringLiteral("Intervals");

// The title takes the stretch, so the icon keeps its size and the text gets the remaining width.
QWidget *settingsSectionHeader(kit::Icon icon, const QString &title, QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 12, 0, 4);
    row->setSpacing(8);
    row->addWidget(
        internal::iconLabel(icon, 18, kit::ThemeService::current().app.scheme.primary, header));
    row->addWidget(textLabel(title, 15, true, header), 1);
    return header;
}

// Puts the service name into each line, for example "• Scheduled sessions appear in Intervals
// Calendar".
QWidget *syncDetailsBox(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(2);
    column->addWidget(textLabel(QStringLiteral("Sync Details"), 13, true, box));
    for (const QString &line :
         {QStringLiteral("• Workout templates sync to %1 Library").arg(intervalsServiceName),
          QStringLiteral("• Scheduled sessions appear in %1 Calendar").arg(intervalsServiceName),
          QStringLiteral("• Sync runs automatically during %1 data sync")
              .arg(intervalsServiceName)})
        column->addWidget(textLabel(line, 12, false, box));
    return box;
}

} // namespace

// Builds both stack pages up front: index 0 is the spinner, index 1 the settings. showLoaded()
// relies on that order.
PlanningSettingsSheet::PlanningSettingsSheet(PlanningSettingsDialogServices services,
                                             std::function<void()> afterSave,
                                             QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_afterSave(std::move(afterSave))
{
    setObjectName(QStringLiteral("planning-settings-sheet"));
    m_stack = new QStackedLayout(this);

    auto *loading = new QWidget(this);
    auto *loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(
        new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium, {}, {}, loading),
        0,
        Qt::AlignHCenter);
    loadingColumn->addWidget(
        textLabel(QStringLiteral("Loading settings..."), 14, false, loading), 0, Qt::AlignHCenter);
    loadingColumn->addStretch(1);
    m_stack->addWidget(loading);

    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(
        settingsSectionHeader(kit::Icon{0xE0B2}, QStringLiteral("Garmin export"), body));
    // Stays an empty container for now, because the export path is only known after loading;
    // showLoaded() puts the details box into it.
    m_exportDetails = new QWidget(body);
    m_exportDetails->setObjectName(QStringLiteral("planning-settings-sheet-export"));
    auto *exportColumn = new QVBoxLayout(m_exportDetails);
    exportColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_exportDetails);
    column->addWidget(settingsSectionHeader(kit::Icon{0xE063}, intervalsServiceName, body));
    // Starts off as a placeholder; showLoaded() sets the stored value before the body becomes
    // visible.
    m_intervalsSwitch = new kit::TavroloSwitch(
        false, [this](bool on) { setIntervalsPlannedSessionSyncEnabled(on); }, body);
    m_intervalsSwitch->setObjectName(QStringLiteral("planning-settings-sheet-intervals-sync"));
    m_intervalsSwitch->setAccessibleName(QStringLiteral("Sync planned sessions to ")
                                         + intervalsServiceName);
    QFrame *card = internal::switchCard(
        QStringLiteral("Sync planned sessions to ") + intervalsServiceName,
        QStringLiteral("Workout templates and scheduled sessions will be synced"),
        m_intervalsSwitch,
        body);
    card->setMinimumHeight(44);
    m_syncDetails = syncDetailsBox(card);
    card->layout()->addWidget(m_syncDetails);
    column->addWidget(card);
    column->addStretch(1);
    m_stack->addWidget(body);
    m_stack->setCurrentIndex(0);

    // Must stay the last step. A QCoro task runs at once until it first suspends, so a load that
    // finishes without waiting reaches showLoaded() inside this constructor and needs all the
    // widgets in place.
    runtime::fireAndForget(loadSettings(), QStringLiteral("planning settings sheet load"));
}

// Reads the export folder and the stored switches separately, so a failing folder lookup costs
// only the path. The page's members are written after the await, once the page is known to exist.
QCoro::Task<void> PlanningSettingsSheet::loadSettings()
{
    const QPointer<PlanningSettingsSheet> self(this);
    // Keeps the load callback and what it captures alive while the task runs, even if the sheet is
    // closed meanwhile.
    const PlanningSettingsDialogServices services = m_services;
    QString exportPath;
    std::optional<PlanningSettings> read;
    try {
        const QString folder =
            services.applicationFolder ? services.applicationFolder() : QString();
        if (!folder.isEmpty())
            exportPath = PlanningSettings::getGarminExportPath(folder);
    } catch (...) {
        exportPath.clear();
    }
    // The result stays empty both when reading throws and when there is no load callback; either
    // case counts as a failed load below.
    try {
        if (services.load) {
            auto loading = services.load();
            read = co_await std::move(loading);
        }
    } catch (...) {
        read.reset();
    }
    if (!self)
        co_return;
    self->m_exportPath = exportPath;
    self->m_loadFailed = !read.has_value();
    // After a failed load the sheet shows the defaults, with m_loadFailed marking that they were
    // not read from the store.
    self->m_stored = read.value_or(PlanningSettings{});
    // m_stored stays as the base for saving, while m_working takes the user's edits.
    self->m_working = self->m_stored;
    self->m_loading = false;
    self->showLoaded();
}

// Copies the loaded values into the widgets before turning to the body page, then announces it
// with loaded().
void PlanningSettingsSheet::showLoaded()
{
    // The cast holds because the constructor gave this container a QVBoxLayout.
    auto *exportColumn = static_cast<QVBoxLayout *>(m_exportDetails->layout());
    // The count test keeps a repeated call from adding a second details box.
    if (exportColumn->count() == 0)
        exportColumn->addWidget(internal::fitExportDetailsBox(m_exportPath, m_exportDetails));
    // Follows the stored FIT export switch, which this sheet shows the result of but offers no
    // control for.
    m_exportDetails->setVisible(m_working.garminExportEnabled);
    m_intervalsSwitch->setOn(m_working.intervalsPlannedSessionSyncEnabled);
    m_syncDetails->setVisible(m_working.intervalsPlannedSessionSyncEnabled);
    m_stack->setCurrentIndex(1);
    emit loaded();
}

void PlanningSettingsSheet::setIntervalsPlannedSessionSyncEnabled(bool enabled)
{
    // Ignored until loading ends, since loadSettings() overwrites m_working and the change would
    // be lost.
    if (m_loading)
        return;
    m_working.intervalsPlannedSessionSyncEnabled = enabled;
    m_intervalsSwitch->setOn(enabled);
    m_syncDetails->setVisible(enabled);
}

// Writes the Intervals switch, then closes the sheet. A failed write leaves it open with the edit
// still in m_working, so the user can try again.
QCoro::Task<void> PlanningSettingsSheet::saveSettings()
{
    if (!canSave() || !m_services.save)
        co_return;
    const QPointer<PlanningSettingsSheet> self(this);
    // Copied into the coroutine frame because it runs after the sheet is finished, when
    // m_afterSave may no longer exist.
    const std::function<void()> afterSave = m_afterSave;
    PlanningSettingsChanges changes;
    changes.intervalsPlannedSessionSyncEnabled = m_working.intervalsPlannedSessionSyncEnabled;
    // Only the Intervals switch is replaced. With FIT export stored on and Intervals off, turning
    // the sync on saves both as on.
    const PlanningSettings saved = m_stored.copyWith(changes);
    std::optional<QString> failure;
    try {
        auto saving = m_services.save(saved);
        co_await std::move(saving);
    } catch (...) {
        failure = runtime::errorMessage(std::current_exception());
    }
    // If the sheet is gone by now, neither the messages nor the callback run, even when the write
    // succeeded.
    if (!self)
        co_return;
    if (failure) {
        kit::showTavroloErrorSnackbar(self, QStringLiteral("Failed to save settings: ") + *failure);
        co_return;
    }
    kit::showTavroloSuccessSnackbar(self->window(),
                                    QStringLiteral("Planning settings saved successfully"));
    // Closes the sheet before the callback, which uses the local copy and touches no member.
    kit::OverlayHost::finish(self, saved);
    if (afterSave)
        afterSave();
}

// Opens the sheet and waits until it closes. The result is dropped: the planning state learns of a
// save through the callback, and closing without saving triggers no reload.
QCoro::Task<void> showPlanningSettingsSheet(QWidget *context,
                                            PlanningSettingsDialogServices services,
                                            QPointer<PlanningState> planning)
{
    auto [build, sheet] = internal::confirmingPageSheet(
        [services, planning] {
            // The callback holds the planning state by QPointer, so it does nothing if the state
            // was destroyed while the sheet was open. The reload runs on its own and the sheet
            // does not wait for it.
            return new PlanningSettingsSheet(services, [planning] {
                if (planning)
                    runtime::fireAndForget(planning->reloadSettings(),
                                           QStringLiteral("planning settings reload"));
            });
        },
        &PlanningSettingsSheet::saveSettings,
        QStringLiteral("planning settings save"),
        {.title = QStringLiteral("Planning settings"),
         .initialHeightRatio = 0.9,
         .maxHeightRatio = 0.95,
         .headerAtEveryWidth = true},
        QStringLiteral("planning-settings-sheet-confirm"));
    auto shown =
        kit::TavroloDialog::showPageSheet<PlanningSettings>(context, build, std::move(sheet));
    co_await std::move(shown);
}

} // namespace tavrolo::planning
