#pragma once

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace tavrolo::authentication {
class AuthNotifier;
class AuthRepository;
} // namespace tavrolo::authentication

namespace tavrolo::database {
class TavroloDatabase;
}

namespace tavrolo::runtime {
class ServiceRegistry;
class WorkerPool;
} // namespace tavrolo::runtime

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::shell {

/// What the start-up hands to the view tree. It owns nothing: disposal of what it holds is
/// registered with AppRuntimeDisposables.
struct AppInitializationData
{
    /// Absent when authentication could not be initialised: the application then runs in
    /// local-only mode.
    std::shared_ptr<authentication::AuthNotifier> authNotifier;
    /// Whether start-up failed and the data was built from defaults.
    bool usesDefaults = false;
};

/// The pieces of the start-up that tests replace; an unset member is the real one.
struct StartupSteps
{
    std::function<std::shared_ptr<database::TavroloDatabase>()> createDatabase;
    /// A sample store that is not yet initialised.
    std::function<std::shared_ptr<samplestore::AbstractDuckDbService>()> createSampleStore;
    std::function<std::shared_ptr<runtime::WorkerPool>()> createWorkerPool;
    std::function<QCoro::Task<void>(runtime::ServiceRegistry &)> initializeDependencies;
    std::function<std::shared_ptr<authentication::AuthNotifier>(
        std::shared_ptr<authentication::AuthRepository>)>
        createAuthNotifier;
    /// Registers what the default data needs when start-up failed; may throw.
    std::function<void(runtime::ServiceRegistry &)> prepareDefaults;
};

/// The asynchronous start-up of one window: the two stores, the worker pool, every
/// registration, authentication. Guarded steps log and go on; any other failure switches to
/// data built from defaults, so that the user interface still starts.
class AppInitializer final
{
public:
    explicit AppInitializer(StartupSteps steps = {});

    /// Fails only when building the default data after a failure fails as well.
    QCoro::Task<AppInitializationData> initializeApp();

private:
    QCoro::Task<AppInitializationData> initializeNormally();
    QCoro::Task<void> initializeSampleStore();
    void startWorkerPool();
    QCoro::Task<std::shared_ptr<authentication::AuthNotifier>> initializeAuthentication();
    [[nodiscard]] AppInitializationData defaultData();

    StartupSteps m_steps;
};

/// Adds the disposal of what the data holds to AppRuntimeDisposables.
void registerInitDataDisposers(const AppInitializationData &data);

} // namespace tavrolo::shell
