#include "bench/support/qt_benchmark_main.h"
#include "runtime/service_registry.h"
#include "screens/custom_metrics/ui/custom_metric_text_input.h"
#include "screens/custom_metrics/ui/expression_suggestions.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tavrolo::custom_metrics_ui;

const QString expression =
    QStringLiteral("(sleep.hr_samples + training.duration * 2) / training.tavrolo_ctl - "
                   "activity.steps + training.distance * sleep.sleep_phase + 3");

QStringList customNames()
{
    QStringList names;
    for (int i = 0; i < 50; ++i)
        names << QStringLiteral("custom.metric_%1").arg(i);
    return names;
}

// The names offered after one more typed character of an expression: the whole catalogue and
// 50 custom names filtered by the last word. Target 1 ms.
void BM_ExpressionSuggestionsPerKeystroke(benchmark::State &state)
{
    const ExpressionCatalogue &catalogue = expressionCatalogue();
    const QStringList custom = customNames();
    qsizetype length = 1;
    for (auto _ : state) {
        const QStringList offered =
            expressionSuggestions(expression.left(length), catalogue.variables, custom);
        benchmark::DoNotOptimize(offered.size());
        length = length % expression.size() + 1;
    }
    state.counters["variables"] = static_cast<double>(catalogue.variables.size());
}

BENCHMARK(BM_ExpressionSuggestionsPerKeystroke)->Unit(benchmark::kMicrosecond);

// The whole-word variables of an expression line with six of them, as the highlighter finds
// them on every change. Target 1 ms.
void BM_ExpressionHighlightPerKeystroke(benchmark::State &state)
{
    const ExpressionCatalogue &catalogue = expressionCatalogue();
    for (auto _ : state) {
        const auto spans = findVariableSpans(expression, catalogue.set, catalogue.longest);
        benchmark::DoNotOptimize(spans.size());
    }
}

BENCHMARK(BM_ExpressionHighlightPerKeystroke)->Unit(benchmark::kMicrosecond);

// One typed character in the shown field: the edit, its highlighting, the suggestions over the
// catalogue and the list they fill. Target 1 ms.
void BM_ExpressionFieldKeystroke(benchmark::State &state)
{
    tavrolo::runtime::ServiceRegistry::instance().put<tavrolo::kit::ThemeService>(
        std::make_shared<tavrolo::kit::ThemeService>(false));
    {
        QWidget window;
        window.resize(700, 500);
        auto *input = new CustomMetricTextInput({}, &window);
        input->setGeometry(10, 10, 600, 200);
        window.show();
        QApplication::processEvents();
        input->editor()->setFocus();
        QApplication::processEvents();
        qsizetype at = 0;
        for (auto _ : state) {
            if (at == expression.size()) {
                state.PauseTiming();
                input->editor()->clear();
                at = 0;
                state.ResumeTiming();
            }
            input->editor()->moveCursor(QTextCursor::End);
            input->editor()->insertPlainText(expression.at(at++));
            benchmark::DoNotOptimize(input->suggestions().size());
        }
    }
    tavrolo::runtime::ServiceRegistry::instance().remove<tavrolo::kit::ThemeService>();
}

BENCHMARK(BM_ExpressionFieldKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
