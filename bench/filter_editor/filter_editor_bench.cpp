/*
 * Times the two costs of the filter editor's suggestions: narrowing the catalogue's variable names
 * as a field name is typed, and scrolling a long list of values. The first calls the matching
 * function directly and needs no widget. The second shows a real list, which is why main starts a
 * QApplication, and needs a theme service registered for as long as that list exists.
 */
#include "bench/support/qt_benchmark_main.h"
#include "core/metric_query/queryable_metric_catalogue.h"
#include "runtime/service_registry.h"
#include "screens/common_components/filter_editor/filter_suggestion_list.h"
#include "screens/common_components/filter_editor/filter_suggestions.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using tavrolo::filter_editor::FilterSuggestionList;
using tavrolo::filter_editor::matchingVariableNames;

// One keystroke of a field name: the catalogue's variable names narrowed to those containing
// the typed text. Target 1 ms.
void BM_FilterCatalogueNamesPerKeystroke(benchmark::State &state)
{
    const QStringList variables = tavrolo::metric_query::kAllQueryableVariables();
    const QString typed = QStringLiteral("training.heart_rate");
    qsizetype length = 1;
    for (auto _ : state) {
        const QStringList matches = matchingVariableNames(typed.left(length), variables);
        benchmark::DoNotOptimize(matches.size());
        // Runs through the lengths 1 to 19 and back to 1, so the typed text is never empty.
        length = length % typed.size() + 1;
    }
    state.counters["variables"] = static_cast<double>(variables.size());
}

BENCHMARK(BM_FilterCatalogueNamesPerKeystroke)->Unit(benchmark::kMicrosecond);

// 5,000 value suggestions shown and scrolled a page at a time: the list lays out only the rows
// in view (uniform rows), never 5,000 widgets.
void BM_FilterSuggestionsScrollFiveThousand(benchmark::State &state)
{
    // Registered before the list is built and removed after the inner block has destroyed it.
    tavrolo::runtime::ServiceRegistry::instance().put<tavrolo::kit::ThemeService>(
        std::make_shared<tavrolo::kit::ThemeService>(false));
    {
        FilterSuggestionList list;
        QStringList values;
        for (int i = 0; i < 5000; ++i)
            values << QStringLiteral("value %1").arg(i);
        list.suggestionModel()->setSuggestions(values, false, -1);
        list.resize(400, FilterSuggestionList::maxHeight);
        list.show();
        QScrollBar *bar = list.verticalScrollBar();
        for (auto _ : state) {
            // Wraps to near the top past the end: with maximum 100 and page 30, 90 goes to 120 %
            // 101 = 19. The + 1 also avoids dividing by zero when nothing scrolls.
            bar->setValue((bar->value() + bar->pageStep()) % (bar->maximum() + 1));
            // repaint() paints at once, whereas update() would leave the painting for the event
            // loop, outside the timing.
            list.viewport()->repaint();
        }
        state.counters["children"] = static_cast<double>(list.findChildren<QWidget *>().size());
    }
    tavrolo::runtime::ServiceRegistry::instance().remove<tavrolo::kit::ThemeService>();
}

BENCHMARK(BM_FilterSuggestionsScrollFiveThousand)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
