// The script editor's views: a year of ten-key result rows shown as an open tree (target:
// 50 ms), and the editor built and shown over a store of 500 saved scripts (target: 200 ms).
#include "bench/support/qt_benchmark_main.h"
#include "features/custom_scripting/custom_script_editor_state.h"
#include "features/custom_scripting/settings_custom_scripts_page_controller.h"
#include "runtime/service_registry.h"
#include "screens/custom_scripting/ui/custom_script_text_field.h"
#include "screens/custom_scripting/ui/json_tree_widget.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace tavrolo::custom_scripting_ui {
namespace {

using Json = nlohmann::ordered_json;

void BM_OpenYearOfResultRows(benchmark::State &state)
{
    Json days = Json::array();
    for (int day = 0; day < 365; ++day) {
        Json row = Json::object();
        for (int key = 0; key < 10; ++key)
            row["metric_" + std::to_string(key)] = day * 0.5 + key;
        days.push_back(std::move(row));
    }
    for (auto _ : state) {
        // Every node opened first, on an empty tree; then the value's rows built once.
        JsonTreeWidget tree;
        tree.toggle(QStringLiteral("_0"));
        for (int day = 0; day < 365; ++day)
            tree.toggle(QString::number(day) + QStringLiteral("_1"));
        tree.setValue(days);
        if (tree.rows().size() != 1 + 365 * 11U) {
            state.SkipWithError("the tree did not open every day");
            return;
        }
    }
}

BENCHMARK(BM_OpenYearOfResultRows)->Unit(benchmark::kMillisecond)->Iterations(3);

/// A store that lists the same 500 scripts every time.
class FiveHundredScripts final : public training::AbstractCustomScriptRepository
{
public:
    QCoro::Task<std::vector<training::CustomTavroloScript>> getScripts() override
    {
        std::vector<training::CustomTavroloScript> scripts;
        for (int i = 0; i < 500; ++i) {
            scripts.push_back({.id = QStringLiteral("id-%1").arg(i),
                               .name = QStringLiteral("script_%1").arg(i),
                               .source = QStringLiteral("script_%1(s) => {};").arg(i)});
        }
        co_return scripts;
    }
};

void BM_EditorOverFiveHundredScripts(benchmark::State &state)
{
    runtime::ServiceRegistry registry;
    registry.put<training::AbstractCustomScriptRepository>(std::make_shared<FiveHundredScripts>());
    const auto controller =
        std::make_shared<custom_scripting::SettingsCustomScriptsPageController>(registry);
    for (auto _ : state) {
        CustomScriptTextField editor(controller, registry);
        editor.resize(1200, 900);
        editor.show();
        QCoreApplication::processEvents();
        if (editor.state().savedScripts().size() != 500) {
            state.SkipWithError("the chooser did not list the 500 scripts");
            return;
        }
    }
}

BENCHMARK(BM_EditorOverFiveHundredScripts)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace tavrolo::custom_scripting_ui

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
