#pragma once

#include "common/navigation_context.h"
#include "features/settings/athlete_settings_notifier.h"
#include "features/training/data/athlete_settings.h"
#include "features/training/model/training_session.h"
#include "runtime/service_registry.h"
#include "screens/training/details_view/session_trim.h"
#include "screens/training/details_view/session_trim_view.h"
#include "screens/training/details_view/training_session_details.h"
#include "support/await_task.h"

#include <QTest>

#include <optional>
#include <stdexcept>
#include <vector>

namespace tavrolo::training_details_view::testing {

/// Athlete settings over the registry's store, put where the page listens for them: a test
/// changes them as the settings screen would.
inline std::shared_ptr<settings::AthleteSettingsNotifier>
listenedAthleteSettings(runtime::ServiceRegistry &registry)
{
    auto athlete = std::make_shared<settings::AthleteSettingsNotifier>(
        settings::AthleteSettings::defaultSettings(), &registry);
    tavrolo::testing::awaitTask(athlete->initialize());
    registry.put<settings::AthleteSettingsNotifier>(athlete);
    return athlete;
}

class FakeAthleteSettingsStore final : public training::AbstractAthleteSettingsRepository
{
public:
    std::optional<training::AthleteSettings> stored;
    bool fails = false;

    QCoro::Task<std::optional<training::AthleteSettings>> getSettings() override
    {
        if (fails) {
            throw std::runtime_error("settings row unreadable");
        }
        // A copy: QCoro moves from a co_returned member, which would empty the fake.
        auto copy = stored;
        co_return copy;
    }

    QCoro::Task<training::AthleteSettings> saveSettings(training::AthleteSettings value) override
    {
        stored = value;
        co_return value;
    }
};

/// An empty settings store put where the page reads the athlete's settings.
inline std::shared_ptr<FakeAthleteSettingsStore>
putAthleteSettingsStore(runtime::ServiceRegistry &registry)
{
    auto store = std::make_shared<FakeAthleteSettingsStore>();
    registry.put<training::AbstractAthleteSettingsRepository>(store);
    return store;
}

class FakeNavigationContext final : public common::NavigationContext
{
public:
    bool mounted = true;

    [[nodiscard]] bool isMounted() const override { return mounted; }

    [[nodiscard]] double logicalWidth() const override { return 1200; }

    QCoro::Task<void> showErrorSnackbar(QString, QString) override { co_return; }

    QCoro::Task<void> showSuccessSnackbar(QString, QString) override { co_return; }

    QCoro::Task<void> showInfoSnackbar(QString, QString) override { co_return; }
};

class FakeTrimViewOpener final : public SessionTrimViewOpener
{
public:
    std::vector<training::TrainingSession> opened;
    std::function<void(const TrimSaveOutcome &)> onSessionSaved;

    void openTrimView(const training::TrainingSession &session,
                      std::function<void(const TrimSaveOutcome &)> saved) override
    {
        opened.push_back(session);
        onSessionSaved = std::move(saved);
    }
};

/// Waits until the page has built the parts it builds over later turns.
[[nodiscard]] inline bool partsBuilt(const TrainingSessionDetails &page)
{
    return QTest::qWaitFor([&page] { return !page.isBuildingParts(); });
}

} // namespace tavrolo::training_details_view::testing
