#pragma once

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace tavrolo::bench {

/// Runs the registered benchmarks inside an application object, for benchmarks that await
/// worker results or deliver queued calls; a QApplication for those that show widgets.
template<typename Application = QCoreApplication>
int runBenchmarksInApplication(int argc, char **argv)
{
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tavrolo::bench
