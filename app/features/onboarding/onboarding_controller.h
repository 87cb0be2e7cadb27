#pragma once

#include "features/settings/athlete_settings.h"
#include "l10n/app_localizations.h"
#include "runtime/runtime_fwd.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace tavrolo::authentication {
class AuthNotifier;
}

namespace tavrolo::integrations {
struct AvailableIntegration;
}

namespace tavrolo::settings {
class AthleteSettingsNotifier;
}

namespace tavrolo::onboarding {

class OnboardingCompletionStore;

/// The first-run wizard's state: the step, the sign-in mode, the connection state of the
/// integrations with their connect and disconnect runs, and the finish that stores the athlete
/// profile, the chosen premade dashboard and the completion flag. One per wizard screen;
/// changed() follows every change. The outside services (OAuth coordinator, Intervals
/// controller, backend client, dashboard save, completion store) are found in the registry at
/// each use.
class OnboardingController final : public QObject
{
    Q_OBJECT

public:
    static constexpr int lastStep = 2;

    /// Starts the first status load at once; without a registry the application's.
    OnboardingController(std::shared_ptr<settings::AthleteSettingsNotifier> athleteSettings,
                         std::shared_ptr<authentication::AuthNotifier> auth,
                         runtime::ServiceRegistry *registry = nullptr,
                         QObject *parent = nullptr);
    ~OnboardingController() override;

    [[nodiscard]] int currentStep() const { return m_currentStep; }

    [[nodiscard]] bool isSignInMode() const { return m_signInMode; }

    [[nodiscard]] bool isFinishing() const { return m_finishing; }

    [[nodiscard]] const std::optional<QString> &errorMessage() const { return m_errorMessage; }

    [[nodiscard]] bool isLastStep() const { return m_currentStep == lastStep; }

    [[nodiscard]] bool isDisposed() const { return m_disposed; }

    /// The auth notifier holds the backend's record of a signed-in user.
    [[nodiscard]] bool isSignedIn() const;

    [[nodiscard]] const std::shared_ptr<authentication::AuthNotifier> &auth() const
    {
        return m_auth;
    }

    /// For a test that starts somewhere else than the welcome step.
    void setCurrentStepForTesting(int step);

    void nextStep();
    void previousStep();
    void goToSignIn();

    [[nodiscard]] const std::optional<QString> &selectedDashboardTemplate() const
    {
        return m_selectedTemplate;
    }

    void setSelectedDashboardTemplate(std::optional<QString> templateId);

    /// The first connected of "polar", "garmin", "apple_health", "oura"; else the file import.
    [[nodiscard]] QString bestTrainingIntegration() const;
    /// The first connected of "oura", "polar", "garmin", "apple_health"; else "oura".
    [[nodiscard]] QString bestRecoveryIntegration() const;

    /// Checks every catalogue integration in turn and stores whether it is connected.
    QCoro::Task<void> loadIntegrationStatuses();

    [[nodiscard]] bool integrationStatusesLoaded() const { return m_statusesLoaded; }

    [[nodiscard]] bool isIntegrationConnected(const QString &key) const;
    [[nodiscard]] bool isIntegrationLoading(const QString &key) const;
    /// Intervals always; the account integrations only while signed in.
    [[nodiscard]] bool isIntegrationToggleEnabled(const integrations::AvailableIntegration &) const;
    /// "Needs a Tavrolo account" for an account integration while signed out.
    [[nodiscard]] std::optional<QString>
    getIntegrationDisabledReason(const integrations::AvailableIntegration &integration,
                                 const l10n::AppLocalizations &localizations) const;

    /// Through the registered OAuth coordinator, else the browser's web page; the statuses are
    /// loaded again afterwards, and an error goes on to the caller after that.
    QCoro::Task<void> connectOAuthIntegration(QString key);
    /// DELETE "/api/<key>/connection-status" through the backend client, then the record again.
    QCoro::Task<void> disconnectOAuthIntegration(QString key);
    /// Removes the stored Intervals credentials through the registered Intervals controller.
    QCoro::Task<void> disconnectIntervalsIntegration();

    /// With localizations (the template step): creates the chosen dashboard and stores the
    /// captured profile; without (the welcome step's skip): only marks the profile completed.
    /// Then sets the completion flag. False when a finish already runs or this one failed
    /// (errorMessage() holds the failure's text).
    QCoro::Task<bool> finishOnboarding(std::optional<l10n::AppLocalizations> localizations = {});

    /// The name of the dashboard this controller created, for the home to show it.
    [[nodiscard]] const std::optional<QString> &createdDashboardName() const
    {
        return m_createdDashboardName;
    }

    void dispose();

    /// Five zones from 65, 75, 85 and 95 % of the maximum, rounded half away from zero.
    [[nodiscard]] static std::vector<settings::HeartRateZone>
    calculateHeartRateZones(std::int64_t maxHeartRate);

signals:
    void changed();

private:
    struct CapturedProfile
    {
        std::optional<std::int64_t> maxHeartRate;
        std::optional<std::int64_t> ftp;
        std::optional<settings::SpeedUnit> speedUnit;
        std::optional<settings::AthleteGender> gender;
        std::optional<double> weightKg;
    };

    void notifyUnlessDisposed();
    void setLoading(const QString &key, bool loading);
    /// Runs the operation; removes the loading mark and reloads the statuses in every case,
    /// then raises what the operation raised.
    QCoro::Task<void> runIntegrationOperation(
        QString key, QCoro::Task<void> (*operation)(QPointer<OnboardingController>, QString));
    static QCoro::Task<void> connectOperation(QPointer<OnboardingController> self, QString key);
    static QCoro::Task<void> disconnectOperation(QPointer<OnboardingController> self, QString key);
    static QCoro::Task<void> disconnectIntervalsOperation(QPointer<OnboardingController> self,
                                                          QString key);
    QCoro::Task<void> createDashboardFromTemplate(l10n::AppLocalizations localizations);
    [[nodiscard]] settings::AthleteSettings
    finishedSettings(const std::optional<l10n::AppLocalizations> &localizations);
    [[nodiscard]] QString firstConnected(std::initializer_list<const char *> priority,
                                         const char *fallback) const;

    std::shared_ptr<settings::AthleteSettingsNotifier> m_athleteSettings;
    std::shared_ptr<authentication::AuthNotifier> m_auth;
    runtime::ServiceRegistry *m_registry;
    QMetaObject::Connection m_authListener;
    CapturedProfile m_captured;
    int m_currentStep = 0;
    bool m_signInMode = false;
    bool m_finishing = false;
    bool m_disposed = false;
    bool m_statusesLoaded = false;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_lastCreatedTemplateId;
    std::optional<QString> m_createdDashboardName;
    std::optional<QString> m_selectedTemplate;
    /// Insertion-ordered: the catalogue's order.
    std::vector<std::pair<QString, bool>> m_statuses;
    std::set<QString> m_loading;
};

} // namespace tavrolo::onboarding
