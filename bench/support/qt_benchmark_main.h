#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <type_traits>

namespace tavrolo::bench {

/// Runs the registered benchmarks inside an application object, for benchmarks that await
/// worker results or deliver queued calls; a QApplication for those that show and paint
/// widgets, offscreen unless a platform is asked for. `afterRun` runs once the benchmarks have
/// run, while the application object still exists (to close what they shared).
template<typename Application = QCoreApplication>
inline int
runBenchmarksInApplication(int argc, char **argv, const std::function<void()> &afterRun = {})
{
    if constexpr (std::is_base_of_v<QGuiApplication, Application>) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (afterRun)
        afterRun();
    benchmark::Shutdown();
    return 0;
}

} // namespace tavrolo::bench
