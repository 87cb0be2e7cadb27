/*
 * Holds the observable state behind one session details page and loads what the page is not
 * handed. Once onInit runs, lap colours are derived from the session at once and again when it
 * changes, while athlete settings and the optimal zone arrive through two independent coroutines.
 * Trimming passes a cut to another view, and only a cut saved over the stored session flows back,
 * read by id and put in through setSession. The page can close during these waits, so code after
 * an await checks a QPointer before touching the controller.
 */
#include "screens/training/details_view/training_session_details_controller.h"

#include "common/navigation_context.h"
#include "common/notice_error_text.h"
#include "data/database/tavrolo_database.h"
#include "features/training/optimal_zone/efficiency_zone_analyzer.h"
#include "features/training/session_trimmer/session_trimmer.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"
#include "screens/training/details_view/session_by_id_loader.h"
#include "screens/training/details_view/session_trim.h"
#include "screens/training/details_view/session_trim_opener.h"
#include "screens/training/details_view/session_trim_view.h"

#include <QPointer>

namespace tavrolo::training_details_view {

namespace {

// Sums the laps over all sub-sessions, since the colours are counted for the whole session: two
// sub-sessions with 3 and 2 laps give 5, and no sub-sessions give 0.
std::size_t lapCountOf(const training::TrainingSession &value)
{
    std::size_t count = 0;
    for (const auto &sub : value.sessions()) {
        count += sub.laps().size();
    }
    return count;
}

// The default lookup. It holds the registry by reference, so the registry has to outlive the
// returned function; without a registered store it answers with no zone instead of failing.
OptimalZoneLookup storeOptimalZoneLookup(runtime::ServiceRegistry &registry)
{
    return
        [&registry](QString sport) -> QCoro::Task<std::optional<optimal_zone::OptimalZoneResult>> {
            // Held across the read: a page closed meanwhile must not free the store under it.
            const auto database = registry.tryFind<database::TavroloDatabase>();
            if (!database) {
                co_return std::nullopt;
            }
            optimal_zone::EfficiencyZoneAnalyzer analyzer(*database);
            co_return co_await analyzer.getOptimalZone(std::move(sport));
        };
}

} // namespace

TrainingSessionDetailsController::TrainingSessionDetailsController(
    training::TrainingSession value,
    runtime::ServiceRegistry &registry,
    OptimalZoneLookup optimalZoneLookup)
    : session(std::move(value))
    , m_registry(registry)
    , m_optimalZoneLookup(optimalZoneLookup ? std::move(optimalZoneLookup)
                                            : storeOptimalZoneLookup(registry))
{}

// Connecting does not replay the current value, so initializeData() runs once by hand for the
// session given at construction. Neither load waits for the other, so settings and zone may arrive
// in either order.
void TrainingSessionDetailsController::onInit()
{
    connect(&session, &runtime::RxNotifier::changed, this, [this] { initializeData(); });
    initializeData();
    runtime::fireAndForget(loadAthleteSettings(), QStringLiteral("session details settings"));
    runtime::fireAndForget(loadOptimalZone(), QStringLiteral("session details optimal zone"));
}

void TrainingSessionDetailsController::setSession(training::TrainingSession value)
{
    session.update([&value](training::TrainingSession &shown) { shown = std::move(value); });
}

void TrainingSessionDetailsController::setTemplateToShow(planning::TrainingSessionTemplate value)
{
    templateToShow.set(std::move(value));
}

void TrainingSessionDetailsController::updateCurrentTime(std::optional<common::DateTime> time)
{
    currentTime.set(time);
}

bool TrainingSessionDetailsController::hasAnySamples() const
{
    return session().hasAnySamples();
}

void TrainingSessionDetailsController::handleTrim(const training::TrainingSession &source,
                                                  common::DateTime start,
                                                  common::DateTime end)
{
    auto cut = session_trimmer::trimTrainingSession(source, start, end);
    const auto context = m_registry.tryFind<common::NavigationContext>();
    // The registered opener (tests put theirs), else the app's windows and sheets.
    std::shared_ptr<SessionTrimViewOpener> opener = m_registry.tryFind<SessionTrimViewOpener>();
    if (!opener) {
        opener = std::make_shared<SessionTrimWindows>(m_registry);
    }
    if (!context || !context->isMounted()) {
        return;
    }
    // The trim view may report a save after this page is gone; the callback then finds self null
    // and does nothing.
    QPointer<TrainingSessionDetailsController> self(this);
    opener->openTrimView(cut, [self](const TrimSaveOutcome &saved) {
        // A copy saved as new is another session: this page keeps the one it shows.
        if (self && saved.overwrote) {
            runtime::fireAndForget(reloadSession(self, saved.savedId),
                                   QStringLiteral("reload trimmed session"));
        }
    });
}

// Static, with the controller passed as a QPointer, because the page may close while the read
// runs. self is used unchecked before the first await, so callers must pass a live one. A session
// that is not found leaves the shown one in place.
QCoro::Task<void>
TrainingSessionDetailsController::reloadSession(QPointer<TrainingSessionDetailsController> self,
                                                QString id)
{
    const auto reader = self->sessionReader();
    auto stored = co_await reader(std::move(id));
    if (self && stored) {
        self->setSession(std::move(*stored));
    }
}

std::function<QCoro::Task<std::optional<training::TrainingSession>>(QString id)>
TrainingSessionDetailsController::sessionReader() const
{
    return m_sessionReader ? m_sessionReader : storedSessionReader(m_registry);
}

std::optional<training::AthleteSettings> TrainingSessionDetailsController::athleteSettings() const
{
    return athleteSettingsValue();
}

std::optional<optimal_zone::OptimalZoneResult>
TrainingSessionDetailsController::optimalZoneResult() const
{
    return optimalZone();
}

void TrainingSessionDetailsController::initializeData()
{
    lapColors.set(training_charts::sessionLapColors(lapCountOf(session())));
}

QCoro::Task<void> TrainingSessionDetailsController::loadAthleteSettings()
{
    isLoading.set(true);
    errorMessage.set({});
    QPointer<TrainingSessionDetailsController> self(this);
    std::optional<training::AthleteSettings> loaded;
    QString failure;
    try {
        const auto repository = m_registry.find<training::AbstractAthleteSettingsRepository>();
        loaded = co_await repository->loadAthleteSettings();
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Failed to load athlete settings"),
                                   runtime::errorMessage());
        failure = common::noticeErrorText();
    }
    // The controller may have been destroyed during the await. Between the await and this check
    // only locals and the log are used, no members.
    if (!self) {
        co_return;
    }
    if (loaded) {
        athleteSettingsValue.set(std::move(loaded));
    } else {
        errorMessage.set(QStringLiteral("Failed to load athlete settings: ") + failure);
        athleteSettingsValue.set(training::AthleteSettings::defaultSettings());
    }
    // Set last, so that an observer seeing the loading end finds the settings, loaded or default,
    // already in place.
    isLoading.set(false);
}

QCoro::Task<void> TrainingSessionDetailsController::loadOptimalZone()
{
    QPointer<TrainingSessionDetailsController> self(this);
    // The copy in this frame keeps the function and its captures alive until the await ends, even
    // if the controller and its member are destroyed meanwhile.
    const OptimalZoneLookup lookup = m_optimalZoneLookup;
    try {
        auto zone = co_await lookup(session().sessionType());
        if (self) {
            self->optimalZone.set(std::move(zone));
        }
    } catch (...) {
        // Without a zone the training chart draws no optimal band; nothing to tell the user.
    }
}

} // namespace tavrolo::training_details_view
