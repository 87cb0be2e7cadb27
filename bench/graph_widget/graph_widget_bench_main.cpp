#include "bench/support/qt_benchmark_main.h"

// The graph controller awaits its worker pool and the hover bus forwards through queued calls.
int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
