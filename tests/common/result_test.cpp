/*
 * Covers the Result type: how successes and failures are made, read, moved and passed to
 * callbacks. Small helper functions return results the way calling code would, through Success,
 * Failure, a bare value or empty braces. The tests then look at them through the optional
 * accessors, through when(), or through value() and error(), which throw for the side that is not
 * there.
 */
#include "common/result.h"

#include "support/await_task.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>

namespace tavrolo::common {
namespace {

enum class SaveFailure { Storage, Validation };

Result<void, SaveFailure> saveSucceeded()
{
    return noValueSuccess;
}

// Negative input takes the failure side and anything else the success side, so a test picks the
// side by its argument.
Result<int, SaveFailure> parsed(int value)
{
    if (value < 0) {
        return Failure{SaveFailure::Validation};
    }
    return Success{value};
}

TEST(ResultTest, SuccessWithoutValueReadsAsSuccessWithNoData)
{
    const auto result = saveSucceeded();
    EXPECT_TRUE(result.isSuccess());
    EXPECT_FALSE(result.isFailure());
    EXPECT_FALSE(result.dataOrNull().has_value());
    EXPECT_FALSE(result.errorOrNull().has_value());
}

TEST(ResultTest, SuccessAndFailureExposeTheirOwnSideOnly)
{
    const auto success = parsed(7);
    // The accessor returns an optional, and comparing it with 7 also fails when it is empty.
    EXPECT_EQ(success.dataOrNull(), 7);
    EXPECT_FALSE(success.errorOrNull().has_value());

    const auto failure = parsed(-1);
    EXPECT_TRUE(failure.isFailure());
    EXPECT_FALSE(failure.dataOrNull().has_value());
    EXPECT_EQ(failure.errorOrNull(), SaveFailure::Validation);
}

TEST(ResultTest, WhenRunsExactlyOneCallbackAndReturnsItsValue)
{
    struct Case
    {
        int input;
        QString expected;
        int successCalls;
        int failureCalls;
    };

    // 3 must reach only the success callback and -2 only the failure one. The counters would show
    // a callback that ran twice or ran on the wrong side.
    const Case cases[] = {{3, u"ok 3"_qs, 1, 0}, {-2, u"failed"_qs, 0, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input);
        int successCalls = 0;
        int failureCalls = 0;
        const QString text = parsed(c.input).when(
            [&](int value) {
                ++successCalls;
                return u"ok %1"_qs.arg(value);
            },
            [&](SaveFailure) {
                ++failureCalls;
                return u"failed"_qs;
            });
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(successCalls, c.successCalls);
        EXPECT_EQ(failureCalls, c.failureCalls);
    }
}

TEST(ResultTest, WhenOnVoidSuccessCallsSuccessWithoutArguments)
{
    bool called = false;
    // FAIL() contains a bare return, so it can only stand in a callback that returns void.
    saveSucceeded().when([&] { called = true; }, [](SaveFailure) { FAIL(); });
    EXPECT_TRUE(called);
}

TEST(ResultTest, FailureWhoseErrorIsNothingIsStillAFailure)
{
    // The error is itself an empty optional, so errorOrNull() looks just as it does for a success.
    // Only isFailure() and isSuccess() can tell the two apart here.
    const Result<int, std::optional<QString>> result = Failure{std::optional<QString>{}};
    EXPECT_TRUE(result.isFailure());
    EXPECT_FALSE(result.isSuccess());
    EXPECT_FALSE(result.errorOrNull().has_value());
}

TEST(ResultTest, MoveOnlyValuesMoveOutThroughWhen)
{
    Result<std::unique_ptr<int>, SaveFailure> result = Success{std::make_unique<int>(5)};
    // Calling when() on an rvalue lets it move the pointer into the callback's by-value parameter;
    // a copy would not compile. The failure callback spells out an empty unique_ptr so that both
    // callbacks return the same type.
    auto owned = std::move(result).when([](std::unique_ptr<int> value) { return value; },
                                        [](SaveFailure) { return std::unique_ptr<int>(); });
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(*owned, 5);
}

// Takes its argument by value, so the coroutine keeps its own copy after the lambda that called it
// has returned.
QCoro::Task<int> doubled(int value)
{
    co_return value * 2;
}

QCoro::Task<int> failedTask()
{
    co_return -1;
}

TEST(ResultTest, WhenReturnsATaskUnchanged)
{
    // when() hands back the task itself without waiting for it; awaitTask then runs it to its
    // result, 21 * 2 = 42.
    auto task = parsed(21).when([](int value) { return doubled(value); },
                                [](SaveFailure) { return failedTask(); });
    EXPECT_EQ(tavrolo::testing::awaitTask(std::move(task)), 42);
}

TEST(ResultTest, ConvertsCompatibleSuccessAndFailureValues)
{
    // Both sides may be converted on the way in: an int becomes a qint64, and a bare SaveFailure
    // becomes an optional holding it.
    const Result<qint64, std::optional<SaveFailure>> widened = Success{5};
    EXPECT_EQ(widened.dataOrNull(), qint64{5});
    const Result<qint64, std::optional<SaveFailure>> failed = Failure{SaveFailure::Storage};
    EXPECT_EQ(failed.errorOrNull(), SaveFailure::Storage);
}

// Codec style: a bare value is the success, the failure is spelled out, and a void result is
// a success when nothing went wrong.
Result<std::size_t, QString> widthOf(int value)
{
    // The check has to come before the conversion to std::size_t, where -1 would wrap round to a
    // huge number.
    if (value < 0) {
        return Failure{u"negative"_qs};
    }
    return value;
}

Result<void, QString> checked(bool ok)
{
    if (!ok) {
        return Failure{u"refused"_qs};
    }
    // Empty braces build the success of a void result.
    return {};
}

TEST(ResultTest, BareValuesAndEmptyBracesAreSuccesses)
{
    const auto width = widthOf(4);
    ASSERT_TRUE(width);
    EXPECT_EQ(*width, 4u);
    EXPECT_EQ(width.value(), 4u);

    const auto negative = widthOf(-1);
    ASSERT_FALSE(negative);
    EXPECT_EQ(negative.error(), u"negative"_qs);

    EXPECT_TRUE(checked(true).isSuccess());
    EXPECT_EQ(checked(false).error(), u"refused"_qs);
}

TEST(ResultTest, TheFailureSideIsNeverTakenForAValue)
{
    // The same type on both sides, and a value type that converts from nearly anything: only
    // Failure{} makes a failure.
    const Result<QString, QString> text = u"value"_qs;
    EXPECT_EQ(text.dataOrNull(), u"value"_qs);
    const Result<QString, QString> refused = Failure{u"error"_qs};
    EXPECT_EQ(refused.errorOrNull(), u"error"_qs);

    // std::nullopt becomes the success value here, so the result is a success that holds an empty
    // optional.
    const Result<std::optional<int>, QString> nothing = std::nullopt;
    ASSERT_TRUE(nothing.isSuccess());
    EXPECT_FALSE(nothing->has_value());

    // std::any could hold the Failure object itself, yet it must still land on the error side. The
    // literal is converted to std::string there.
    const Result<std::any, std::string> failed = Failure{"bad"};
    ASSERT_TRUE(failed.isFailure());
    EXPECT_EQ(failed.error(), "bad");
}

TEST(ResultTest, ReadingTheMissingSideThrows)
{
    // Reading the side that is not held is a std::bad_variant_access, so callers check the result
    // first or use the optional accessors.
    EXPECT_THROW((void)widthOf(-1).value(), std::bad_variant_access);
    EXPECT_THROW((void)widthOf(1).error(), std::bad_variant_access);
}

TEST(ResultTest, AccessorsReachAndMoveTheValue)
{
    struct Named
    {
        QString name;
    };

    Result<Named, SaveFailure> named = Named{u"a"_qs};
    // The arrow operator reaches the stored object, not a copy, so the change shows in the next
    // read.
    named->name += u'b';
    EXPECT_EQ((*named).name, u"ab"_qs);

    Result<std::unique_ptr<int>, SaveFailure> owned = std::make_unique<int>(3);
    // On an rvalue, value() gives the pointer away. The same holds for error() further down, so
    // move-only types work on both sides.
    const std::unique_ptr<int> taken = std::move(owned).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 3);

    Result<int, std::unique_ptr<int>> failed = Failure{std::make_unique<int>(9)};
    const std::unique_ptr<int> error = std::move(failed).error();
    EXPECT_EQ(*error, 9);
}

} // namespace
} // namespace tavrolo::common
