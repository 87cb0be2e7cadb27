#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

namespace tavrolo::bench {

/// Runs the registered benchmarks inside a widget application, offscreen unless a platform is
/// asked for, for benchmarks that build, show and paint widgets.
inline int runBenchmarksInWidgetApplication(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tavrolo::bench
