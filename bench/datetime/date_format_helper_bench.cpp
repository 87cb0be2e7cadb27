/*
 * Times four date formatting calls under an active theme that sets its own date pattern. The theme
 * reaches the formatter through the process-wide service registry, not as an argument, so it must
 * be registered before the loop starts. The registry is emptied afterwards.
 */
#include "common_components/datetime/date_format_helper.h"
#include "features/user_themes/tavrolo_theme_notifier.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"

#include <benchmark/benchmark.h>

namespace {

using tavrolo::common::DateTime;
using tavrolo::datetime::DateFormatHelper;

// A screen's worth of dates under a theme pattern: 10,000 calls of the four common forms.
void formatThemedDates(benchmark::State &state)
{
    tavrolo::user_themes::TavroloTheme theme;
    theme.id = QStringLiteral("bench");
    theme.isActive = true;
    theme.dateFormat = QStringLiteral("dd.MM.yyyy");
    auto &registry = tavrolo::runtime::ServiceRegistry::instance();
    registry.put(std::make_shared<tavrolo::user_themes::TavroloThemeNotifier>(
        std::vector{theme},
        theme,
        std::make_shared<tavrolo::platform::InMemoryPreferencesStore>()));
    const DateTime start = DateTime::local(2025, 3, 5, 14, 7, 9);
    for (auto _ : state) {
        for (int i = 0; i < 2500; ++i) {
            // Steps of 37 minutes vary both day and time; 2,500 of them cover about 64 days.
            const DateTime value = start.add(std::chrono::minutes(i * 37));
            benchmark::DoNotOptimize(DateFormatHelper::formatDate(value));
            benchmark::DoNotOptimize(DateFormatHelper::formatDateTime(value));
            benchmark::DoNotOptimize(DateFormatHelper::formatTime(value));
            benchmark::DoNotOptimize(DateFormatHelper::formatMonthDayYear(value));
        }
    }
    // 2,500 dates in four forms make 10,000 items a round.
    state.SetItemsProcessed(state.iterations() * 10000);
    registry.deleteAll();
}

} // namespace

BENCHMARK(formatThemedDates)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
