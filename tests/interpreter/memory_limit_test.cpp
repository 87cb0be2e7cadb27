#include "script_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace tavrolo::interpreter {
namespace {

using testing::runScript;

RunLimits memoryCap(std::int64_t bytes)
{
    RunLimits limits;
    limits.maxMemoryBytes = bytes;
    return limits;
}

TEST(MemoryLimitTest, LiveValuesOverTheCapEndTheRunWithOutOfMemory)
{
    // Each grows without one collection or string passing its own cap.
    const struct
    {
        const char *name;
        const char *source;
    } cases[] = {
        {"lists of lists",
         "main() { final all = <int, List<int>>{}; var k = 0;\n"
         "  while (true) { all[k++] = [for (var i = 0; i < 1000; i++) i]; } }"},
        {"a map of strings",
         "main() { final m = <int, String>{}; for (var i = 0; i < 100000; i++) { m[i] = 'row $i "
         "${'x' * 100}'; } }"},
        {"a chain of instances",
         "class Link { final Link? next; final int v; Link(this.next, this.v); }\n"
         "main() { Link? head; for (var i = 0; i < 1000000; i++) { head = Link(head, i); } }"},
        {"a chain of closures",
         "main() { var f = () => 0; for (var i = 0; i < 1000000; i++) { final g = f; f = () => g() "
         "+ 1; } }"},
        {"strings held down a recursion",
         "int deep(int n) { final s = 'x' * 100000; return n == 0 ? 0 : deep(n - 1) + 1; }\n"
         "main() => deep(400);"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = runScript(QString::fromUtf8(c.source), memoryCap(4 * 1024 * 1024));
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message.toStdString(), "Out of memory");
        EXPECT_FALSE(result.error().aborted);
    }
}

TEST(MemoryLimitTest, BytesOfValuesNoLongerHeldAreGivenBack)
{
    // Several times the cap passes through the run, never more than a little of it at once.
    const auto result =
        runScript(QStringLiteral(R"(class Box { final List<int> items; Box(this.items); }
main() {
  var kept = '';
  for (var round = 0; round < 40; round++) {
    final box = Box([for (var i = 0; i < 2000; i++) i]);
    final text = '${'y' * 20000}$round';
    final map = {for (var i = 0; i < 500; i++) i: text};
    kept = '${box.items[1999]} ${map[499] == text}';
  }
  return kept;
}
)"),
                  memoryCap(4 * 1024 * 1024));
    ASSERT_TRUE(result) << result.error().message.toStdString();
    EXPECT_EQ(result->text().toStdString(), "1999 true");
}

// The run's thread takes bytes from the meter in chunks, yet the cap holds to the byte: a
// charge that no chunk fits takes exactly what it needs, bytes given back on the thread serve it
// again, and bytes given back on another thread (a value the host drops) count at once.
TEST(MemoryLimitTest, TheMeterHoldsItsCapToTheByteWhileAThreadTakesChunks)
{
    MemoryMeter *meter = MemoryMeter::make(1000);
    MemoryCharge first;
    auto second = std::make_unique<MemoryCharge>();
    EXPECT_TRUE(first.resize(meter, 600));
    EXPECT_TRUE(second->resize(meter, 400));
    MemoryCharge over;
    EXPECT_FALSE(over.resize(meter, 1));
    EXPECT_EQ(over.bytes(), 0);
    EXPECT_TRUE(first.resize(meter, 100));
    EXPECT_TRUE(over.resize(meter, 500));
    EXPECT_FALSE(over.resize(meter, 501));
    EXPECT_EQ(over.bytes(), 500);
    std::thread([dropped = std::move(second)]() mutable { dropped.reset(); }).join();
    EXPECT_TRUE(over.resize(meter, 900));
    EXPECT_FALSE(first.resize(meter, 101));
    EXPECT_EQ(first.bytes(), 100);
    // The meter outlives its maker while charges hold bytes of it.
    meter->release();
    EXPECT_TRUE(first.resize(meter, 0));
    EXPECT_TRUE(over.resize(meter, 10));
    EXPECT_EQ(over.bytes(), 10);
}

// With a cap that chunks fit under, the run's thread meets the cap at the same byte, keeps at
// most a little of what it gives back, and its credit keeps the meter after its maker and every
// charge let go, until the thread turns to another meter.
TEST(MemoryLimitTest, TheThreadsCreditMeetsTheCapAtItsByteAndOutlivesTheCharges)
{
    constexpr std::int64_t limit = 1024 * 1024;
    MemoryMeter *meter = MemoryMeter::make(limit);
    MemoryCharge small;
    MemoryCharge rest;
    MemoryCharge last;
    EXPECT_TRUE(small.resize(meter, 1000));
    EXPECT_TRUE(rest.resize(meter, limit - 1001));
    EXPECT_TRUE(last.resize(meter, 1));
    EXPECT_EQ(meter->live(), limit);
    EXPECT_FALSE(last.resize(meter, 2));
    EXPECT_TRUE(rest.resize(meter, 0));
    EXPECT_LE(meter->live(), 1001 + limit / 4);
    EXPECT_TRUE(rest.resize(meter, limit - 1001));
    EXPECT_FALSE(rest.resize(meter, limit - 1000));
    EXPECT_EQ(meter->live(), limit);

    meter->release();
    EXPECT_TRUE(small.resize(meter, 0));
    EXPECT_TRUE(rest.resize(meter, 0));
    EXPECT_TRUE(last.resize(meter, 0));
    // Read while only the credit holds the meter.
    EXPECT_GT(meter->live(), 0);
    EXPECT_LE(meter->live(), limit / 4);
    MemoryMeter *next = MemoryMeter::make(limit);
    MemoryCharge other;
    EXPECT_TRUE(other.resize(next, 10));
    EXPECT_TRUE(other.resize(next, 0));
    next->release();
}

TEST(MemoryLimitTest, TheDefaultCapOf512MiBEndsARunThatHoldsMore)
{
    // Forty strings of 16 MiB, each at the cap of one string.
    const auto result = runScript(
        QStringLiteral("main() => [for (var i = 0; i < 40; i++) 'x' * (8 * 1024 * 1024)];"));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message.toStdString(), "Out of memory");
}

TEST(MemoryLimitTest, ADeeplyNestedValueIsDestroyedWithoutOverflowingTheStack)
{
    // Destroyed here, on a thread with an ordinary stack, after its run has ended.
    const char *programs[] = {
        "main() { var l = []; for (var i = 0; i < 100000; i++) { l = [l]; } return l; }",
        "main() { var m = {}; for (var i = 0; i < 100000; i++) { m = {i: m}; } return [m]; }",
    };
    for (const char *program : programs) {
        SCOPED_TRACE(program);
        auto result = runScript(QString::fromUtf8(program));
        ASSERT_TRUE(result) << result.error().message.toStdString();
        EXPECT_EQ(result->kind, Value::Kind::List);
    }
}

} // namespace
} // namespace tavrolo::interpreter
