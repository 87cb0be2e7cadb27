/*
 * Checks the order and the failure rules of dualWrite: the row write runs first and decides the
 * outcome, the sample write follows and may fail without failing the call. Both fake writes note
 * themselves in a shared Writes object, which the tests read once the task has ended.
 */
#include "data/storage/dual_write.h"

#include "qt_printers.h"
#include "support/await_task.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::storage {
namespace {

using tavrolo::testing::awaitTask;

// Lives in the test body and is reached by pointer, so it must outlast the task that uses it.
struct Writes
{
    QStringList order;
    bool failRelational = false;
    bool failSamples = false;
};

QCoro::Task<int> writeRow(Writes *writes)
{
    // Noted before the possible throw, so a failed attempt still shows up in the order.
    writes->order << u"row"_qs;
    if (writes->failRelational) {
        throw std::runtime_error("constraint failed");
    }
    co_return 42;
}

QCoro::Task<void> writeSeries(Writes *writes)
{
    writes->order << u"series"_qs;
    if (writes->failSamples) {
        throw std::runtime_error("sample store closed");
    }
    // Without a co_return the function would not be a coroutine, and its throw would reach the
    // caller directly instead of through the task.
    co_return;
}

TEST(DualWriteTest, SampleFailureKeepsTheRowValueAndLogsOneWarning)
{
    struct Case
    {
        const char *name;
        bool failSamples;
        int warnings;
    };

    const Case cases[] = {{"both succeed", false, 0}, {"samples fail", true, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so a warning from one case is not counted in the next.
        tavrolo::testing::LogCapture logs;
        Writes writes;
        writes.failSamples = c.failSamples;
        const int value = awaitTask(dualWrite<int>(
            u"Oura sleep s1"_qs,
            [&writes] { return writeRow(&writes); },
            [&writes] { return writeSeries(&writes); }));
        EXPECT_EQ(value, 42);
        EXPECT_EQ(writes.order, (QStringList{u"row"_qs, u"series"_qs}));
        const QStringList warnings = logs.messages(logging::LogLevel::Warning);
        EXPECT_EQ(warnings.size(), c.warnings);
        if (c.warnings > 0) {
            EXPECT_EQ(warnings.front(),
                      u"Oura sleep s1: DuckDB sample save failed, metadata saved, graphs may be "
                      u"empty for this session"_qs);
            // The cause is kept in the event's error field, apart from the message text checked
            // above.
            EXPECT_EQ(logs.events().back().error, u"sample store closed"_qs);
        }
    }
}

TEST(DualWriteTest, RelationalFailureFailsTheCallWithoutTheSampleWrite)
{
    Writes writes;
    writes.failRelational = true;
    EXPECT_THROW(awaitTask(dualWrite<int>(
                     u"Garmin sleep 7"_qs,
                     [&writes] { return writeRow(&writes); },
                     [&writes] { return writeSeries(&writes); })),
                 std::runtime_error);
    // The missing "series" entry shows that the sample write was not even started.
    EXPECT_EQ(writes.order, QStringList{u"row"_qs});
}

} // namespace
} // namespace tavrolo::storage
