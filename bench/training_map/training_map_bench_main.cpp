/*
 * Runs the registered benchmarks inside a QApplication, which Qt requires before any widget is
 * created.
 */
#include "bench/support/qt_benchmark_main.h"

#include <QApplication>

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
