/*
 * Measures how fast an exported dashboard is parsed back. The input is made by the application's
 * own export function before timing starts, so writer and reader have to agree on the format, and
 * a text that fails to parse marks the run as an error.
 */
#include "features/dashboard/premade_dashboards.h"
#include "features/home/dashboard_json.h"
#include "l10n/app_localizations.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using tavrolo::widget_spec::TavroloWidgetSpecV2;

// A dashboard file of about 1 MB: the pre-made widgets repeated under one name.
QString oneMegabyteDashboard()
{
    const auto templates =
        tavrolo::dashboard::getPremadeDashboards(tavrolo::l10n::AppLocalizations::english(),
                                                 QStringLiteral("garmin"),
                                                 QStringLiteral("oura"));
    std::vector<TavroloWidgetSpecV2> widgets;
    QString text;
    // Each round adds the full template set and exports the whole list again, so the text ends at
    // or somewhat above 1 MiB, counted in UTF-8 bytes.
    while (text.toUtf8().size() < 1024 * 1024) {
        for (const auto &each : templates)
            widgets.insert(widgets.end(), each.widgets.begin(), each.widgets.end());
        text = tavrolo::home::dashboardExportJson(QStringLiteral("Season"), widgets);
    }
    return text;
}

void BM_ParseOneMegabyteDashboardJson(benchmark::State &state)
{
    const QString text = oneMegabyteDashboard();
    for (auto _ : state) {
        auto read = tavrolo::home::parseDashboardJson(text);
        if (!read)
            state.SkipWithError("the dashboard did not read");
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}

} // namespace

BENCHMARK(BM_ParseOneMegabyteDashboardJson)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
