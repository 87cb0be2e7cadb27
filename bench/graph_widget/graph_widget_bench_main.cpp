#include "bench/support/qt_benchmark_main.h"

#include <QApplication>

// The graph controller awaits its worker pool and the hover bus forwards through queued calls;
// the graph card is a widget.
int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
