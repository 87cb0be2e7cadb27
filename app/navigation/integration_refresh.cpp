/*
 * Runs integration syncs from the user interface and reports them as notices. A plain refresh
 * takes a fixed range, while a manual one first asks for a range in a dialog; both then go through
 * syncAndTell, which awaits runSync and words the result. The registered sync entry may tell its
 * own outcome, so an empty optional travels back as the sign to stay silent. What must survive a
 * wait is held by value, by shared pointer or in the coroutine's frame, and the window for the
 * outcome is looked up only after the wait.
 */
#include "navigation/integration_refresh.h"

#include "common/notice_error_text.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "navigation/navigator.h"
#include "runtime/clock.h"
#include "runtime/tasks.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/form/ios_settings_section.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/time_range/tavrolo_widget_time_range_picker_with_settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QObject>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::navigation {

namespace {
using integrations::SyncOutcome;
using integrations::SyncRange;

constexpr std::int64_t daySeconds = 86400;

// Null when there is no root navigator; callers then leave out the notice and carry on.
QWidget *currentContext()
{
    const Navigator *navigator = RootNavigatorKey::current();
    return navigator ? navigator->context() : nullptr;
}

common::DateTime clockNow()
{
    return common::DateTime::fromQDateTime(runtime::Clock::shared()->now().toLocalTime());
}

// Counts days of exactly 24 hours, so the local hour can shift across a daylight saving change. 28
// days are 2,419,200,000,000 microseconds, too many for 32 bits; the product stays in range
// because the 64-bit daySeconds comes in before the million. The result keeps the UTC or local
// kind of the given time.
common::DateTime daysBefore(const common::DateTime &now, int days)
{
    return common::DateTime::fromMicrosecondsSinceEpoch(
        now.microsecondsSinceEpoch() - days * daySeconds * 1'000'000, now.isUtc());
}

using ProgressList = std::vector<integrations::SyncDataTypeProgress>;

/// The data types a sync last reported, kept while it runs: the controller empties an
/// integration's progress when its sync finishes, before the refresh reads it.
class ReportedProgress
{
public:
    // The key is the name under which the controller files the integration's progress. Without a
    // controller nothing is connected and the latest list stays empty, which later leads to the
    // general success text.
    ReportedProgress(runtime::ServiceRegistry &registry, QString key)
        : m_key(std::move(key))
        , m_loading(registry.tryFind<integrations::SyncLoadingController>())
    {
        if (const auto loading = m_loading.lock())
            QObject::connect(loading.get(),
                             &integrations::SyncLoadingController::changed,
                             &m_context,
                             [this] { keepLatest(); });
    }

    [[nodiscard]] const ProgressList &latest() const { return m_latest; }

private:
    // Only a list with entries replaces the kept one. After a report of two data types, a change
    // that leaves the integration absent or empty keeps those two.
    void keepLatest()
    {
        const auto loading = m_loading.lock();
        if (!loading)
            return;
        const auto all = loading->getAllSyncProgress();
        if (const auto found = all.find(m_key); found != all.end() && !found->second.empty())
            m_latest = found->second;
    }

    QString m_key;
    // Weak, so that watching a sync does not prolong the controller's life.
    std::weak_ptr<integrations::SyncLoadingController> m_loading;
    ProgressList m_latest;
    // Declared last and so destroyed first: the connection is cut while the members that
    // keepLatest writes to still exist.
    QObject m_context; // ends the connection with this object
};

/// The localized texts of a manual sync; made outside the coroutines, whose frames cannot
/// hold the literals' arrays.
struct ManualSyncTexts
{
    QString syncingTitle, starting, completeTitle, failedTitle;
    ManualSyncDialogTexts dialog;
};

ManualSyncTexts manualSyncTexts(const QString &name)
{
    using l10n::L10n;
    // The braces fill the fields by position, the nested ones the dialog's title, prompt, cancel
    // and start. All are strings, so two swapped entries would still compile and show up in the
    // wrong place.
    return {L10n::pick(u"Syncing ", u"Synkronoidaan: ") + name,
            L10n::pick(u"Starting sync for selected date range...",
                       u"Aloitetaan synkronointi valitulta aikaväliltä..."),
            L10n::pick(u"Sync complete", u"Synkronointi valmis"),
            L10n::pick(u"Sync failed", u"Synkronointi epäonnistui"),
            {L10n::pick(u"Manual sync range, ", u"Manuaalisen synkronoinnin aikaväli, ") + name,
             L10n::pick(u"Select the date range to manually sync from ",
                        u"Valitse aikaväli, jolta haluat synkronoida manuaalisesti lähteestä ")
                 + name + QLatin1Char('.'),
             L10n::pick(u"Cancel", u"Peruuta"),
             L10n::pick(u"Start sync", u"Aloita synkronointi")}};
}

QString failureMessage(const QString &name, const QString &reason, bool finnish)
{
    // One arg() call with both values fills the places in a single pass, so a "%2" inside the name
    // stays plain text instead of taking the reason.
    return finnish ? QStringLiteral("Synkronointi epäonnistui (%1): %2").arg(name, reason)
                   : QStringLiteral("Failed to sync %1 data: %2").arg(name, reason);
}

/// The reason a notice gives for a failed sync; the error itself goes to the log, as the
/// registry's text of an absent sync function must never reach the user.
QString loggedSyncFailure(const QString &name)
{
    // errorMessage() is handed no error, so this has to be called from inside a catch block, while
    // the exception is still the current one.
    logging::getLogger().error(QStringLiteral("Sync of ") + name + QStringLiteral(" failed"),
                               runtime::errorMessage());
    return common::noticeErrorText();
}

/// The success text of the data types a sync reported; a plain function, as braced maps
/// inside a coroutine trip g++ 12.
QString reportedSyncMessage(const QString &name, const ProgressList &reported, bool finnish)
{
    // The list is filed under the same name that is looked up, so the lookup succeeds and only the
    // list's content decides the text.
    return syncSuccessMessage(name, {{name, reported}}, finnish);
}

/// Runs the registered sync entry. The entry shows the outcome of a failed sync and of a
/// success with a message; the refresh adds its notice only for a success without one, and
/// then gets the data types the sync reported on its way.
QCoro::Task<std::optional<ProgressList>>
runSync(integrations::Integration integration, SyncRange range, runtime::ServiceRegistry *registry)
{
    // An absent sync function raises an error here, which passes through this coroutine to the
    // catch in syncAndTell and becomes a failure notice.
    const auto sync = registry->find<integrations::SyncFunction>(
        QString::fromLatin1(integrations::SyncFunction::tag));
    // Must listen before the sync is started below, or progress reported during its first steps
    // would be missed.
    const auto reported = std::make_unique<ReportedProgress>(*registry, integration.name);
    // Made before the wait: g++ 12 destroys temporaries of a co_await expression twice.
    auto running = sync->run(integration, range);
    const SyncOutcome outcome = co_await std::move(running);
    // No value means that the entry has already told the user. An empty list is different: a
    // success without details that still needs a notice.
    if (outcome.failed || !outcome.message.isEmpty())
        co_return std::nullopt;
    // Copies the list into the result, as the collector ends with this frame.
    co_return reported->latest();
}

/// What the notice of a finished sync says: the title of a success, whether its counts read
/// in Finnish, and the whole text of a failure from its reason.
struct SyncOutcomeTexts
{
    QString completeTitle;
    bool finnish = false;
    // Called only after a failure, possibly long after the sync began, so it has to own whatever
    // it needs besides the reason.
    std::function<QString(const QString &reason)> failure;
};

/// Runs the sync and tells its outcome on the current window, unless the sync entry told it.
QCoro::Task<void> syncAndTell(integrations::Integration integration,
                              QString name,
                              SyncRange range,
                              runtime::ServiceRegistry *registry,
                              SyncOutcomeTexts texts)
{
    // The try covers starting the sync, waiting for it and showing its success, so an error in any
    // of these ends as one failure notice and does not reach the awaiting caller.
    try {
        auto running = runSync(integration, range, registry);
        const std::optional<ProgressList> reported = co_await std::move(running);
        if (!reported)
            co_return;
        const QString message = reportedSyncMessage(name, *reported, texts.finnish);
        // Looked up after the wait, since the window in use when the sync began may be gone by
        // now.
        if (QWidget *current = currentContext())
            kit::showTavroloSuccessSnackbar(
                current, kit::formatTavroloSnackbarMessage(texts.completeTitle, message));
    } catch (...) {
        // Made before the window is looked up, so the failure is logged even when there is nowhere
        // to show it.
        const QString message = texts.failure(loggedSyncFailure(name));
        if (QWidget *current = currentContext())
            kit::showTavroloErrorSnackbar(current, message);
    }
}

} // namespace

QWidget *manualSyncBody(const QString &prompt,
                        const SyncRange &initial,
                        const std::function<void(const SyncRange &)> &onChanged,
                        const std::optional<std::pair<QString, QString>> &phoneButtons)
{
    constexpr int pickerGap = 16;
    constexpr int buttonsGap = 24;
    constexpr int buttonSpacing = 12;
    constexpr int bodyWidth = 500;
    // Has no parent yet; askManualSyncRange hands it to the dialog as its content.
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("manual_sync_body"));
    body->setMaximumWidth(bodyWidth);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        kit::makeStyledLabel(prompt, kit::ThemeService::current().app.text.bodyMedium, body));
    column->addSpacing(pickerGap);
    // Made without a parent because its place depends on the form: the body itself or the settings
    // section. The callback is captured by copy, as the reference ends with this call while the
    // picker goes on using it.
    auto *picker = new kit::TavroloWidgetTimeRangePickerWithSettings(
        {.start = initial.start, .end = initial.end},
        [onChanged](const widget_spec::TavroloTimeRange &chosen) {
            // Open ends are filled at the time of the choice, not of the dialog's opening. In a
            // dialog opened at 10:00, a choice without an end made at 10:05 ends at 10:05.
            onChanged(manualSyncRange(chosen, clockNow()));
        });
    // Without phone buttons the body ends here, and the dialog's own actions close it.
    if (!phoneButtons) {
        picker->setParent(body);
        column->addWidget(picker, 0, Qt::AlignTop | Qt::AlignHCenter);
        column->addStretch(1);
        return body;
    }
    // The sheet leaves its content unpadded; these margins line it up with the sheet's title.
    column->setContentsMargins(16, 0, 16, 16);
    auto *section = new kit::IosSettingsSection({.children = {picker}}, body);
    section->setObjectName(QStringLiteral("manual_sync_section"));
    column->addWidget(section);
    column->addSpacing(buttonsGap);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(buttonSpacing);
    // Both buttons close the overlay that holds the body and pass on its result: false here, true
    // for the start button.
    auto *cancel = new kit::TavroloTextButton(
        phoneButtons->first,
        {.onPressed = [body] { kit::OverlayHost::finish(body, false); }, .shrinkWrap = false},
        body);
    cancel->setObjectName(QStringLiteral("manual_sync_cancel"));
    auto *start = new kit::TavroloButton(
        phoneButtons->second,
        {.onPressed = [body] { kit::OverlayHost::finish(body, true); }, .shrinkWrap = false},
        body);
    start->setObjectName(QStringLiteral("manual_sync_start"));
    // Equal widths: both fill and stretch alike.
    buttons->addWidget(cancel, 1);
    buttons->addWidget(start, 1);
    column->addLayout(buttons);
    // Takes up spare height below the buttons, so the content stays at the top of a taller sheet.
    column->addStretch(1);
    return body;
}

QCoro::Task<std::optional<bool>>
askManualSyncRange(QWidget *context,
                   const ManualSyncDialogTexts &texts,
                   const SyncRange &initial,
                   const std::function<void(const SyncRange &)> &onChanged,
                   ManualSyncForm form)
{
    // The body and the dialog's options are chosen together, so exactly one of them supplies
    // Cancel and Start. Mixing the two forms would show two pairs of buttons or none.
    if (form.phoneBody) {
        return kit::TavroloDialog::show<bool>(
            context,
            manualSyncBody(texts.prompt, initial, onChanged, std::pair(texts.cancel, texts.start)),
            {.title = texts.title, .maxWidth = 500.0, .useBottomSheet = form.bottomSheet});
    }
    std::vector<kit::TavroloDialogAction<bool>> actions{
        {texts.cancel, false, kit::TavroloDialogActionStyle::Cancel}, {texts.start, true}};
    return kit::TavroloDialog::show<bool>(
        context,
        manualSyncBody(texts.prompt, initial, onChanged, std::nullopt),
        {.title = texts.title,
         .actions = std::move(actions),
         .maxWidth = 500.0,
         .useBottomSheet = form.bottomSheet});
}

QString syncSuccessMessage(
    const QString &name,
    const std::map<QString, std::vector<integrations::SyncDataTypeProgress>> &progress,
    bool finnish)
{
    // Entries with another status are left out: of A completed and B not completed, the message is
    // just "A". With no completed entry, or none under the name, the general text follows.
    QStringList completed;
    if (const auto found = progress.find(name); found != progress.end()) {
        for (const auto &entry : found->second) {
            if (entry.status == integrations::SyncDataTypeStatus::completed)
                completed << entry.getDisplayText();
        }
    }
    if (!completed.isEmpty())
        return completed.join(QStringLiteral(", "));
    return finnish ? QStringLiteral("Synkronointi onnistui: %1 data").arg(name)
                   : QStringLiteral("Successfully synced %1 data").arg(name);
}

SyncRange plainRefreshRange(const common::DateTime &now)
{
    // 27 days back plus the present day touch 28 dates: from 28 January at noon the range starts
    // on 1 January at noon. This is why the notice of refreshIntegration speaks of 28 days.
    return {daysBefore(now, 27), now};
}

QCoro::Task<void> refreshIntegration(QPointer<QWidget> context,
                                     integrations::Integration integration,
                                     QString name,
                                     runtime::ServiceRegistry *registry)
{
    const SyncRange range = plainRefreshRange(clockNow());
    const bool allData = name.toLower() == QLatin1String("garmin");
    // A window already gone costs only this notice; the sync runs regardless, and its outcome goes
    // to whichever window is current then.
    if (context)
        kit::showTavroloInfoSnackbar(
            context,
            kit::formatTavroloSnackbarMessage(
                QStringLiteral("Syncing %1").arg(name),
                allData ? QStringLiteral("Starting sync for all available data...")
                        : QStringLiteral("Starting sync for the past 28 days...")));
    // These texts are English in either language, unlike those of performSync, so the flag is
    // fixed at false to keep the success message in English too.
    SyncOutcomeTexts texts{
        QStringLiteral("Sync Complete"), false, [name](const QString &reason) {
            return QStringLiteral("Sync Failed: Failed to sync %1 data: %2").arg(name, reason);
        }};
    auto telling = syncAndTell(integration, name, range, registry, std::move(texts));
    co_await std::move(telling);
}

QCoro::Task<void> performSync(integrations::Integration integration,
                              QString name,
                              SyncRange range,
                              runtime::ServiceRegistry *registry)
{
    // The language is read once, before the wait, so the start and outcome notices match even if
    // it is switched while the sync runs.
    const bool finnish = l10n::L10n::isFinnish();
    const ManualSyncTexts texts = manualSyncTexts(name);
    if (QWidget *current = currentContext())
        kit::showTavroloInfoSnackbar(
            current, kit::formatTavroloSnackbarMessage(texts.syncingTitle, texts.starting));
    // The callback captures copies of the name, the flag and the title, so it does not depend on
    // this frame's variables.
    SyncOutcomeTexts outcomeTexts{
        texts.completeTitle,
        finnish,
        [name, finnish, title = texts.failedTitle](const QString &reason) {
            return kit::formatTavroloSnackbarMessage(title, failureMessage(name, reason, finnish));
        }};
    auto telling = syncAndTell(integration, name, range, registry, std::move(outcomeTexts));
    co_await std::move(telling);
}

SyncRange manualSyncRange(const widget_spec::TavroloTimeRange &chosen, const common::DateTime &now)
{
    // Each end falls back on its own, and the start is counted from now, not from the chosen end.
    // With now at 20 June, a start of 5 June alone gives 5 to 20 June, and an end of 10 June alone
    // gives 23 May to 10 June.
    return {chosen.start.value_or(daysBefore(now, 28)), chosen.end.value_or(now)};
}

QCoro::Task<void> refreshIntegrationWithTimeRange(QPointer<QWidget> context,
                                                  integrations::Integration integration,
                                                  QString name,
                                                  runtime::ServiceRegistry *registry)
{
    // The dialog needs a window, so without one nothing is asked or synced. The context is not
    // used again after the first wait.
    if (!context)
        co_return;
    const common::DateTime now = clockNow();
    // Shared with the picker, which may outlive neither the dialog nor this frame.
    const auto range = std::make_shared<SyncRange>(SyncRange{daysBefore(now, 28), now});
    const ManualSyncTexts texts = manualSyncTexts(name);
    // Each choice overwrites the whole shared range. If the picker is never touched, the initial
    // 28 days are synced.
    const std::function<void(const SyncRange &)> keep = [range](const SyncRange &chosen) {
        *range = chosen;
    };
    // The two flags are independent: the platform's presentation decides whose buttons are used,
    // the window's width whether a bottom sheet is asked for. A width of 849 asks for one, 850
    // does not.
    const ManualSyncForm form{.phoneBody = kit::TavroloDialog::useNativePresentation(context),
                              .bottomSheet = context->window()->width() < 850};
    auto asking = askManualSyncRange(context, texts.dialog, *range, keep, form);
    // A dialog dismissed without a button gives no value, which counts as Cancel below.
    const auto start = co_await std::move(asking);
    // The range's value at the moment Start sync was chosen.
    if (start.value_or(false))
        co_await performSync(integration, name, *range, registry);
}

} // namespace tavrolo::navigation
