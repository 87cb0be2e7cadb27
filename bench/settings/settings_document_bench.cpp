// The settings document of a build that finds 100,000 keys it does not read (a newer build's,
// or a damaged file's): read at start-up, kept and written back. Target: at most 2 s together.
#include "features/settings/settings_model.h"

#include <QString>

#include <benchmark/benchmark.h>

namespace {

using namespace tavrolo;

QString documentWithUnknownKeys(int count)
{
    QString text = QStringLiteral(R"({"hasSeenWelcomeDialog":true)");
    text.reserve(count * 32);
    for (int key = 0; key < count; ++key)
        text += QStringLiteral(R"(,"newer_key_%1":{"value":%1})").arg(key);
    return text + u'}';
}

void BM_ReadAndWriteBackUnknownKeys(benchmark::State &state)
{
    const QString text = documentWithUnknownKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const settings::SettingsModel model = settings::SettingsModel::fromJson(text);
        QString written = model.toJson();
        benchmark::DoNotOptimize(written);
    }
}

BENCHMARK(BM_ReadAndWriteBackUnknownKeys)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
