#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <type_traits>

namespace tavrolo::bench {

/// Runs the registered benchmarks inside an application object, for benchmarks that await
/// worker results or deliver queued calls; a QApplication for those that show and paint
/// widgets, offscreen unless a platform is asked for. `afterRun` runs once the benchmarks have
/// run, while the application object still exists (to close what they shared).
/// `beforeRun` runs once the application exists and the arguments are read, before the first
/// benchmark.
template<typename Application = QCoreApplication>
inline int runBenchmarksInApplication(int argc,
                                      char **argv,
                                      const std::function<void()> &afterRun = {},
                                      const std::function<void()> &beforeRun = {})
{
    if constexpr (std::is_base_of_v<QGuiApplication, Application>) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (beforeRun)
        beforeRun();
    benchmark::RunSpecifiedBenchmarks();
    if (afterRun)
        afterRun();
    benchmark::Shutdown();
    return 0;
}

/// The benchmarks over one shared fixture (stored rows, say): made once the application exists,
/// dropped once they have run, while the application still exists.
template<typename Application = QCoreApplication, typename Shared>
inline int runBenchmarksOver(int argc, char **argv, std::unique_ptr<Shared> &shared)
{
    return runBenchmarksInApplication<Application>(
        argc,
        argv,
        [&shared] { shared.reset(); },
        [&shared] { shared = std::make_unique<Shared>(); });
}

} // namespace tavrolo::bench
