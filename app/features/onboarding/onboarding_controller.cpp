/*
 * Drives a first-run wizard: members hold the step, the chosen template and the integration
 * states, and coroutines update them as their work ends. State changes end in
 * notifyUnlessDisposed(), the single place that emits changed(). Connecting and disconnecting
 * share runIntegrationOperation(), which marks the key as loading, runs a static operation and
 * then reloads the statuses. finishOnboarding() keeps a fixed order: dashboard, athlete settings,
 * completion flag. A coroutine can outlive the controller, so those that use members after a wait
 * hold a QPointer and test it first.
 */
#include "features/onboarding/onboarding_controller.h"

#include "authentication/auth_notifier.h"
#include "common/integration_keys.h"
#include "common/uuid.h"
#include "features/dashboard/dashboard_use_cases.h"
#include "features/dashboard/premade_dashboards.h"
#include "features/integrations/integration_connections.h"
#include "features/integrations/integration_services.h"
#include "features/integrations/intervals/intervals_integration_info_controller.h"
#include "features/integrations/oauth/oauth_coordinator.h"
#include "features/onboarding/onboarding_completion_store.h"
#include "features/settings/athlete_settings_notifier.h"
#include "http/http_client.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <cmath>
#include <exception>
#include <stdexcept>

namespace tavrolo::onboarding {

namespace {
using settings::AthleteSettings;
using settings::HeartRateZone;

// Must equal the catalogue's name for this integration: isIntegrationToggleEnabled() compares the
// two, and disconnectIntervalsIntegration() uses it as the loading mark that a card looks up by
// name.
const QString intervalsKey = QStringLiteral("intervals");

// The default weight is not the athlete's own value, so the finish does not write it back.
constexpr double unmeasuredWeightKg = 70.0;

// The product is formed in integers, so only the division by 100 can leave a fraction: 65 % of 190
// is 12350 / 100 = 123.5, which becomes 124.
std::int64_t percentOf(int percent, std::int64_t value)
{
    // Exact halves are representable, so llround rounds them away from zero.
    return std::llround(static_cast<double>(percent * value) / 100.0);
}

// Raises the message as an exception: finishOnboarding() catches it and turns it into
// errorMessage(), while runIntegrationOperation() passes it on to its caller.
[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}
} // namespace

OnboardingController::OnboardingController(
    std::shared_ptr<settings::AthleteSettingsNotifier> athleteSettings,
    std::shared_ptr<authentication::AuthNotifier> auth,
    runtime::ServiceRegistry *registry,
    QObject *parent)
    : QObject(parent)
    , m_athleteSettings(std::move(athleteSettings))
    , m_auth(std::move(auth))
    , m_registry(registry ? registry : &runtime::ServiceRegistry::instance())
{
    if (m_athleteSettings) {
        const AthleteSettings &current = m_athleteSettings->settings();
        // A snapshot of the profile as the wizard opens; finishedSettings() later lays it over the
        // settings of that moment. A weight of 72.5 is captured, one of exactly 70.0 becomes
        // nullopt and so stays out of the changes.
        m_captured = {current.maxHeartRate,
                      current.ftp,
                      current.speedUnit,
                      current.gender,
                      current.weightKg == unmeasuredWeightKg
                          ? std::nullopt
                          : std::optional<double>(current.weightKg)};
    }
    if (m_auth) {
        // A sign-in or sign-out can change which integrations are connected, so each change of the
        // auth record starts another load. The connection is kept so that dispose() can cut it
        // before the controller is destroyed.
        m_authListener =
            connect(m_auth.get(), &authentication::AuthNotifier::changed, this, [this] {
                runtime::fireAndForget(loadIntegrationStatuses(),
                                       QStringLiteral("onboarding integration statuses"));
            });
    }
    runtime::fireAndForget(loadIntegrationStatuses(),
                           QStringLiteral("onboarding integration statuses"));
}

OnboardingController::~OnboardingController() = default;

bool OnboardingController::isSignedIn() const
{
    // Without an auth notifier the wizard counts as signed out.
    return m_auth && m_auth->userRecord().has_value();
}

void OnboardingController::setCurrentStepForTesting(int step)
{
    m_currentStep = step;
    notifyUnlessDisposed();
}

void OnboardingController::nextStep()
{
    // Sign-in mode lies over the steps instead of being one of them. Going forward from it leads
    // to step 1, whatever step it was opened from.
    if (m_signInMode) {
        m_signInMode = false;
        m_currentStep = 1;
    } else if (m_currentStep < lastStep) {
        ++m_currentStep;
    } else {
        // On the last step nothing changes, so no signal goes out; leaving the wizard is the work
        // of finishOnboarding().
        return;
    }
    notifyUnlessDisposed();
}

void OnboardingController::previousStep()
{
    // Going back only closes the sign-in view and keeps the step: opened from step 1, it returns
    // to step 1, not to step 0.
    if (m_signInMode)
        m_signInMode = false;
    else if (m_currentStep > 0)
        --m_currentStep;
    else
        return;
    notifyUnlessDisposed();
}

void OnboardingController::goToSignIn()
{
    // The step is left untouched, which is what lets previousStep() return to it.
    m_signInMode = true;
    notifyUnlessDisposed();
}

void OnboardingController::setSelectedDashboardTemplate(std::optional<QString> templateId)
{
    m_selectedTemplate = std::move(templateId);
    notifyUnlessDisposed();
}

QString OnboardingController::firstConnected(std::initializer_list<const char *> priority,
                                             const char *fallback) const
{
    // The order of the list decides, not the order of the catalogue. Until the first status load
    // has ended no key counts as connected, so the fallback is returned.
    for (const char *key : priority) {
        if (isIntegrationConnected(QString::fromLatin1(key)))
            return QString::fromLatin1(key);
    }
    return QString::fromLatin1(fallback);
}

QString OnboardingController::bestTrainingIntegration() const
{
    // With no service connected the sessions can only come from files.
    return firstConnected({"polar", "garmin", "apple_health", "oura"},
                          common::fileImportIntegration);
}

QString OnboardingController::bestRecoveryIntegration() const
{
    return firstConnected({"oura", "polar", "garmin", "apple_health"}, "oura");
}

QCoro::Task<void> OnboardingController::loadIntegrationStatuses()
{
    // The controller may be destroyed during any of the waits below. What the loop needs is
    // therefore held in locals, and self is tested after each wait.
    const QPointer self(this);
    runtime::ServiceRegistry *registry = m_registry;
    // Results are collected here and replace m_statuses in one move, so readers see the previous
    // complete list until the new one is ready.
    std::vector<std::pair<QString, bool>> statuses;
    // A named list: g++ 12 loses a range-for's temporary across a suspension.
    const std::vector<integrations::AvailableIntegration> catalogue =
        integrations::getAvailableIntegrations();
    for (const integrations::AvailableIntegration &integration : catalogue) {
        // Named before the wait: g++ 12 destroys a temporary inside a co_await twice.
        integrations::Integration key{integration.name};
        auto check = integrations::isIntegrationActive(std::move(key), registry);
        const bool connected = co_await std::move(check);
        if (!self)
            co_return;
        statuses.emplace_back(integration.name, connected);
    }
    // Overlapping loads write the same keys; the last one to end wins.
    m_statuses = std::move(statuses);
    // Never set back to false: a later reload keeps showing the old statuses instead of returning
    // to the state before the first load.
    m_statusesLoaded = true;
    notifyUnlessDisposed();
}

bool OnboardingController::isIntegrationConnected(const QString &key) const
{
    for (const auto &[name, connected] : m_statuses) {
        if (name == key)
            return connected;
    }
    // An unknown key and a key asked for before the first load both read as not connected.
    return false;
}

bool OnboardingController::isIntegrationLoading(const QString &key) const
{
    return m_loading.contains(key);
}

bool OnboardingController::isIntegrationToggleEnabled(
    const integrations::AvailableIntegration &integration) const
{
    return integration.name == intervalsKey || isSignedIn();
}

std::optional<QString> OnboardingController::getIntegrationDisabledReason(
    const integrations::AvailableIntegration &integration,
    const l10n::AppLocalizations &localizations) const
{
    if (isIntegrationToggleEnabled(integration))
        return std::nullopt;
    return localizations.pick(u"Needs a Tavrolo account", u"Vaatii Tavrolo-tilin");
}

void OnboardingController::setLoading(const QString &key, bool loading)
{
    // The marks form a set, so operations on different integrations can run side by side, each
    // with its own mark.
    if (loading)
        m_loading.insert(key);
    else
        m_loading.erase(key);
    notifyUnlessDisposed();
}

QCoro::Task<void> OnboardingController::runIntegrationOperation(
    QString key, QCoro::Task<void> (*operation)(QPointer<OnboardingController>, QString))
{
    const QPointer self(this);
    // Marked before the operation starts, so that the signal shows the integration as busy for the
    // whole run.
    setLoading(key, true);
    std::exception_ptr error;
    try {
        co_await operation(self, key);
    } catch (...) {
        // C++ allows no co_await inside a handler, so the exception is kept and raised again after
        // the reload below.
        error = std::current_exception();
    }
    // If the controller is gone there is no mark to remove and nothing to reload, but the caller
    // still gets the operation's error.
    if (self) {
        setLoading(key, false);
        co_await loadIntegrationStatuses();
    }
    if (error)
        std::rethrow_exception(error);
}

QCoro::Task<void> OnboardingController::connectOperation(QPointer<OnboardingController> self,
                                                         QString key)
{
    // self is used only here, before the first wait: a QCoro task starts running at the call,
    // while the controller still exists. The auth notifier is held as a shared pointer, so the
    // reload below does not need the controller.
    const auto coordinator = self->m_registry->tryFind<integrations::OAuthCoordinator>();
    const auto auth = self->m_auth;
    if (!coordinator) {
        // The web page finishes the connection; the next status load finds it.
        integrations::OAuthHelper::startOAuthFlow(key);
        co_return;
    }
    // A result without success ends the run without an exception, and the account record is not
    // fetched again.
    const integrations::OAuthResult result = co_await coordinator->startOAuthFlow(key);
    if (result.success && auth)
        co_await auth->reload();
}

QCoro::Task<void> OnboardingController::disconnectOperation(QPointer<OnboardingController> self,
                                                            QString key)
{
    const auto client = self->m_registry->tryFind<http::HttpClient>();
    const auto auth = self->m_auth;
    if (!client)
        fail(QStringLiteral("The backend is not available"));
    // The key goes into the path as it is: "polar" gives "/api/polar/connection-status".
    auto request =
        client->del(QStringLiteral("/api/") + key + QStringLiteral("/connection-status"));
    // A failed request raises the backend's message, so the record is reloaded only after a
    // successful removal.
    const http::HttpResult result = co_await std::move(request);
    if (!result)
        fail(result.error().message);
    if (auth)
        co_await auth->reload();
}

// The unnamed key is there only to match the function pointer that runIntegrationOperation()
// takes. Unlike the other two operations, this one does not reload the account record.
QCoro::Task<void>
OnboardingController::disconnectIntervalsOperation(QPointer<OnboardingController> self, QString)
{
    const auto intervals =
        self->m_registry->tryFind<intervals::IntervalsIntegrationInfoController>();
    if (!intervals)
        fail(QStringLiteral("The Intervals connection is not available"));
    co_await intervals->disconnect();
}

QCoro::Task<void> OnboardingController::connectOAuthIntegration(QString key)
{
    return runIntegrationOperation(std::move(key), &OnboardingController::connectOperation);
}

QCoro::Task<void> OnboardingController::disconnectOAuthIntegration(QString key)
{
    return runIntegrationOperation(std::move(key), &OnboardingController::disconnectOperation);
}

QCoro::Task<void> OnboardingController::disconnectIntervalsIntegration()
{
    return runIntegrationOperation(intervalsKey,
                                   &OnboardingController::disconnectIntervalsOperation);
}

// Each lower bound is taken one percent above the upper bound before it. For a maximum of 190 the
// zones are 0-124, 125-143, 144-162, 163-181 and 182-190.
std::vector<HeartRateZone> OnboardingController::calculateHeartRateZones(std::int64_t max)
{
    return {
        {QStringLiteral("Zone 1"), 0, percentOf(65, max)},
        {QStringLiteral("Zone 2"), percentOf(66, max), percentOf(75, max)},
        {QStringLiteral("Zone 3"), percentOf(76, max), percentOf(85, max)},
        {QStringLiteral("Zone 4"), percentOf(86, max), percentOf(95, max)},
        {QStringLiteral("Zone 5"), percentOf(96, max), max},
    };
}

AthleteSettings
OnboardingController::finishedSettings(const std::optional<l10n::AppLocalizations> &localizations)
{
    // Requires a settings notifier; finishOnboarding() checks for it before calling.
    const AthleteSettings current = m_athleteSettings->settings();
    if (!localizations)
        return current.copyWith({.onboardingCompleted = true});
    AthleteSettings::Changes changes{
        .maxHeartRate = m_captured.maxHeartRate,
        .ftp = m_captured.ftp,
        .weightKg = m_captured.weightKg,
        .speedUnit = m_captured.speedUnit,
        .onboardingCompleted = true,
        .gender = m_captured.gender,
    };
    // Zones are derived anew only when the captured maximum differs from the one now stored. If
    // both are 190, the stored zones stay, including any that do not follow the formula.
    if (m_captured.maxHeartRate && *m_captured.maxHeartRate != current.maxHeartRate)
        changes.heartRateZones = calculateHeartRateZones(*m_captured.maxHeartRate);
    // The same rule for pace: default zones replace the stored ones only when the unit changes.
    if (m_captured.speedUnit && *m_captured.speedUnit != current.speedUnit)
        changes.paceZones = settings::defaultPaceZones(*m_captured.speedUnit);
    return current.copyWith(changes);
}

QCoro::Task<void>
OnboardingController::createDashboardFromTemplate(l10n::AppLocalizations localizations)
{
    const QPointer self(this);
    const std::optional<QString> selected = m_selectedTemplate;
    // Having no choice is no error: the finish goes on without a dashboard. The last test serves a
    // repeated finish: if the dashboard was saved but the settings then failed, a second attempt
    // with the same template does not create it twice.
    if (!selected || selected->isEmpty() || selected == m_lastCreatedTemplateId)
        co_return;
    std::vector<widget_spec::TavroloWidgetSpecV2> widgets;
    std::vector<dashboard::PremadeTemplate> premades = dashboard::getPremadeDashboards(
        localizations, bestTrainingIntegration(), bestRecoveryIntegration());
    for (dashboard::PremadeTemplate &premade : premades) {
        if (premade.templateId == *selected) {
            widgets = std::move(premade.widgets);
            break;
        }
    }
    // Covers both an id that no premade template has and a template without widgets.
    if (widgets.empty())
        fail(QStringLiteral("Selected dashboard template is unavailable"));
    const auto save = m_registry->tryFind<dashboard::SaveDashboardUseCase>();
    if (!save)
        fail(QStringLiteral("Dashboards cannot be saved"));
    const common::DateTime now = common::DateTime::now();
    const QString name = dashboard::premadeTemplateDisplayName(*selected, localizations);
    dashboard::Dashboard created{
        .name = name,
        .id = common::generateUuidV4(),
        .layoutType = dashboard::DashboardLayoutType::Grid,
        .widgets = std::move(widgets),
        .isPublic = false,
        .fileVersion = std::nullopt,
        .updatedAt = now,
        .createdAt = now,
    };
    dashboard::SaveDashboardParams params{std::move(created)};
    auto saveTask = save->call(std::move(params));
    const auto result = co_await std::move(saveTask);
    if (result.isFailure())
        fail(result.error().message);
    // Remembered only after a successful save, so a failed one is tried again at the next finish.
    if (self) {
        m_lastCreatedTemplateId = selected;
        m_createdDashboardName = name;
    }
}

QCoro::Task<bool>
OnboardingController::finishOnboarding(std::optional<l10n::AppLocalizations> localizations)
{
    // A second call during a run returns false at once and leaves the running finish and its
    // message alone.
    if (m_finishing)
        co_return false;
    const QPointer self(this);
    m_finishing = true;
    m_errorMessage.reset();
    notifyUnlessDisposed();
    // Copied out of the members because the steps below must work even if the controller is
    // destroyed during a wait.
    const auto athleteSettings = m_athleteSettings;
    const auto store = m_registry->tryFind<OnboardingCompletionStore>();
    std::exception_ptr error;
    try {
        // The completion flag comes last, so a failed dashboard or settings save leaves it unset
        // and the finish can be repeated.
        if (localizations)
            co_await createDashboardFromTemplate(*localizations);
        if (!self)
            co_return false;
        if (!athleteSettings)
            fail(QStringLiteral("Could not save athlete settings"));
        // The settings are put together only now, after the dashboard's wait, so changes made to
        // them meanwhile are the base.
        auto saveTask = athleteSettings->updateSettings(finishedSettings(localizations), false);
        const bool saved = co_await std::move(saveTask);
        if (!saved)
            fail(QStringLiteral("Could not save athlete settings"));
        if (!store)
            fail(QStringLiteral("Could not save onboarding completion"));
        co_await store->setCompleted();
    } catch (...) {
        error = std::current_exception();
    }
    // No member may be touched from here on, but the outcome still counts: if all steps succeeded,
    // the caller gets true.
    if (!self)
        co_return !error;
    // Reset before the signal, so that listeners see the end of the run and its error message
    // together.
    m_finishing = false;
    if (error) {
        const QString message = runtime::errorMessage(error);
        logging::getLogger().error(QStringLiteral("Could not finish onboarding"), message);
        m_errorMessage = message;
    }
    notifyUnlessDisposed();
    co_return !error;
}

void OnboardingController::dispose()
{
    // Runs already started go on and still update the members; they just no longer emit changed().
    m_disposed = true;
    disconnect(m_authListener);
}

void OnboardingController::notifyUnlessDisposed()
{
    if (!m_disposed)
        emit changed();
}

} // namespace tavrolo::onboarding
