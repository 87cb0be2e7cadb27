/*
 * Pins the arithmetic, the grammar, the limits and the error texts of metric expressions. Most
 * tests are tables of expressions that go through one shared evaluator, either to a number through
 * value() or to an error text through failureOf(). Variables are handed in with each call, so an
 * expression sees only the values of its own call. The last test calls the message formatter
 * directly, because the cut at 200 characters is easier to hit with made-up texts than with real
 * parse errors.
 */
#include "features/custom_metrics/custom_metric_evaluator.h"

#include "features/custom_metrics/evaluation_exceptions.h"
#include "features/custom_metrics/script_error_message_formatter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::custom_metrics::custom_metric_evaluator_test {
namespace {

const CustomMetricEvaluator evaluator;

// An expression that fails throws out of here, which fails the calling test; use failureOf() where
// the failure is expected.
double value(const char *expression, const VariableValues &variables = {})
{
    return evaluator.evaluate(QString::fromUtf8(expression), variables);
}

/// The message of the MetricEvaluationException the expression fails with.
QString failureOf(const QString &expression, const VariableValues &variables = {})
{
    try {
        (void)evaluator.evaluate(expression, variables);
    } catch (const MetricEvaluationException &error) {
        return error.message();
    }
    // Reached only when nothing was thrown. The test is marked as failed, and the empty text
    // returned lets it run on to its next case. An exception of another type is not caught here
    // and ends the test.
    ADD_FAILURE() << "no failure for " << expression.left(80).toStdString();
    return {};
}

// Plain == is wrong twice for these tables: NaN differs from itself, and -0.0 equals 0.0. Here two
// NaNs match, and zeros match only with the same sign.
bool sameDouble(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// The table fixes choices that differ from common calculators. A sign binds tighter than a power,
// so -2^2 is (-2)^2 = 4. Powers group from the right, so 2^3^2 is 2^9 = 512, while minus and
// division group from the left: 10-4-3 is 3. A trailing % is the remainder of division by one,
// brought into the range from zero up: 2.75% is 0.75 and -1.25% is -1.25 + 2 = 0.75. The infinite
// and negative-zero bases raised to 0.5 tell a power from a square root, which would give NaN and
// -0.
TEST(CustomMetricEvaluatorTest, OperatorsBindAndGroupByTheirLevel)
{
    const struct
    {
        const char *expression;
        double expected;
    } cases[] = {
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"2*3/4", 1.5},
        {"8/4/2", 1},
        {"10-4-3", 3},
        {"2^3^2", 512},
        {"-2^2", 4},
        {"2^-1", 0.5},
        {"- -5", 5},
        {"--5", 5},
        {"---5", -5},
        {"2.75%", 0.75},
        {"-0.25%", 0.75},
        {"-1.25%", 0.75},
        {"-3%", 0.0},
        {"50%", 0},
        {"5%^2", 0},
        {"3%%", 0},
        {"1/0", HUGE_VAL},
        {"-1/0", -HUGE_VAL},
        {"0/0", NAN},
        {"(-8)^0.5", NAN},
        {"0^0", 1},
        {"(0/0)^0", 1},
        {"1^(0/0)", 1},
        {"(-0)^0.5", 0.0},
        {"-(1/0)^0.5", HUGE_VAL},
        {"(-(1/0))^0.5", HUGE_VAL},
        {"007", 7},
        {"0.000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000001",
         0.0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_TRUE(sameDouble(value(c.expression), c.expected)) << value(c.expression);
    }
    // -3% is +0, not -0.
    EXPECT_FALSE(std::signbit(value("-3%")));
    // A cube is multiplied out.
    EXPECT_EQ(value("x^3", {{QStringLiteral("x"), 1.1}}), 1.1 * 1.1 * 1.1);
}

TEST(CustomMetricEvaluatorTest, WhiteSpaceMayStandAroundEveryToken)
{
    const VariableValues values{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}};
    EXPECT_EQ(value(" \t a \n+  b ", values), 3);
    // The sign and the % both belong to b: (1) * ((-2)%) is 1 * 0.
    EXPECT_EQ(value(" ( a ) * - b % ", values), 0);
    // custom.my-metric reads as custom.my minus metric.
    EXPECT_EQ(value("custom.my-metric",
                    {{QStringLiteral("custom.my"), 5}, {QStringLiteral("metric"), 2}}),
              3);
    // After a dot, a part of a name may start with a digit.
    EXPECT_EQ(value("sleep.1st + training.avg_hr",
                    {{QStringLiteral("sleep.1st"), 1}, {QStringLiteral("training.avg_hr"), 2}}),
              3);
}

// Which text appears depends on how far reading gets. If no complete expression stands at the
// start, as in "(1+2", the text is "letter expected", even where a digit would do. If one does and
// something is left over, it is "end of input expected": "a +" reads as a with " +" left, and "a %
// 2" reads as a% with 2 left, since % takes no right operand.
TEST(CustomMetricEvaluatorTest, TextsOutsideTheGrammarFailWithOneOfTwoTexts)
{
    const auto message = [](const char *expression, const char *failure) -> QString {
        return QStringLiteral("Expression error in \"") + QString::fromUtf8(expression)
               + QStringLiteral("\": ") + QString::fromUtf8(failure);
    };

    const struct
    {
        const char *expression;
        const char *failure;
    } cases[] = {
        {"a % 2", "end of input expected"},
        {"", "letter expected"},
        {"   ", "letter expected"},
        {"-", "letter expected"},
        {"+1", "letter expected"},
        {".5", "letter expected"},
        {"*2", "letter expected"},
        {"(1+2", "letter expected"},
        {"a +", "end of input expected"},
        {"(a))", "end of input expected"},
        {"2x", "end of input expected"},
        {"1.", "end of input expected"},
        {"1e5", "end of input expected"},
        {"x.rollup(avg, day)", "end of input expected"},
        {"a b", "end of input expected"},
        {"weight·2", "end of input expected"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression);
        const QString expression = QString::fromUtf8(c.expression);
        EXPECT_EQ(failureOf(expression), message(c.expression, c.failure));
        // Listing variables parses too, so it must reject the same texts.
        EXPECT_THROW((void)evaluator.extractVariables(expression), MetricEvaluationException);
    }
}

TEST(CustomMetricEvaluatorTest, VariablesAreListedInOrderOfFirstAppearanceAndNeedValues)
{
    // b occurs twice but is listed once, at its first place.
    EXPECT_EQ(evaluator.extractVariables(QStringLiteral("b + a * b - sleep.x")),
              QStringList({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("sleep.x")}));
    EXPECT_TRUE(evaluator.extractVariables(QStringLiteral("42")).isEmpty());
    // Only a has a value, so the message must name b.
    EXPECT_EQ(failureOf(QStringLiteral("a + b"), {{QStringLiteral("a"), 1}}),
              QStringLiteral("Expression error in \"a + b\": Variable \"b\" does not have a value. "
                             "Make sure the metric is enabled and has data for this "
                             "calculation."));
    // Names are case-sensitive.
    EXPECT_EQ(failureOf(QStringLiteral("Mood"), {{QStringLiteral("mood"), 1}}).contains(u"Mood"),
              true);
}

TEST(CustomMetricEvaluatorTest, LongRunsOfSignsFoldExactly)
{
    // An odd count of signs negates and an even one cancels out. With 3,999 or 4,000 signs the
    // texts stay below the 4,096 character limit, so length is not what is tested here.
    const QString minuses(3999, u'-');
    EXPECT_EQ(evaluator.evaluate(minuses + u'5', {}), -5);
    EXPECT_EQ(evaluator.evaluate(u'-' + minuses + u'5', {}), 5);
    EXPECT_EQ(evaluator.evaluate(QStringLiteral("2.75") + QString(4000, u'%'), {}), 0.75);
    // A remainder tiny below zero rounds up to 1 once, and to 0 the second time.
    const VariableValues tiny{{QStringLiteral("x"), -1e-20}};
    // The exact remainder is 1 - 1e-20, which a double can only hold as 1. Taking the remainder of
    // that 1 gives 0, so a run of % signs may not be folded into a single one.
    EXPECT_EQ(value("x%", tiny), 1);
    EXPECT_EQ(value("x%%", tiny), 0);
    EXPECT_EQ(evaluator.evaluate(QStringLiteral("x") + QString(4000, u'%'), tiny), 0);
}

// Two limits are covered, and each row is built to hit one of them. The nested rows have 4,001,
// 2,000 and 3,001 characters, so they pass the length check and must fail on depth. The 2,000 open
// parentheses are also unbalanced, yet the depth error is the one reported.
TEST(CustomMetricEvaluatorTest, OversizedAndDeeplyNestedTextsFailWithTheTypedError)
{
    const struct
    {
        const char *what;
        QString expression;
        const char *failure;
    } cases[] = {
        {"100,000 open parentheses", QString(100'000, u'('), "longer than 4096 characters"},
        {"a 100,000-term sum",
         QStringLiteral("1") + QStringLiteral("+1").repeated(99'999),
         "longer than 4096 characters"},
        {"4,097 characters", QString(4097, u'1'), "longer than 4096 characters"},
        {"2,000 nested parentheses",
         QString(2000, u'(') + u'1' + QString(2000, u')'),
         "nested deeper than 100 levels"},
        {"2,000 open parentheses", QString(2000, u'('), "nested deeper than 100 levels"},
        {"negated parentheses",
         QStringLiteral("-(").repeated(1000) + u'1' + QString(1000, u')'),
         "nested deeper than 100 levels"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString message = failureOf(c.expression);
        EXPECT_TRUE(message.startsWith(u"Expression error in \""))
            << message.left(300).toStdString();
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.failure)))
            << message.right(100).toStdString();
        // The message quotes at most the beginning of a text too long to parse.
        EXPECT_LT(message.size(), 400);
    }
    // Within the limits: 4,096 characters and 100 levels.
    // A number too large for a double reads as infinity.
    EXPECT_EQ(evaluator.evaluate(QString(4096, u'1'), {}), HUGE_VAL);
    EXPECT_EQ(evaluator.evaluate(QString(100, u'(') + u'7' + QString(100, u')'), {}), 7);
    // These two texts have 4,095 characters each. Their 2,047 chained operators must not count as
    // nesting, or the limit of 100 levels would reject them.
    const QString sum = QStringLiteral("1") + QStringLiteral("+1").repeated(2047);
    EXPECT_EQ(evaluator.evaluate(sum, {}), 2048);
    EXPECT_EQ(evaluator.evaluate(QStringLiteral("1^").repeated(2047) + u'1', {}), 1);
}

TEST(ScriptErrorMessageFormatterTest, ExpressionErrorsAreCutAtTwoHundredCharactersOnACodePoint)
{
    EXPECT_EQ(
        ScriptErrorMessageFormatter::formatExpressionError(QStringLiteral("a"), QString(200, u'x')),
        QStringLiteral("Expression error in \"a\": ") + QString(200, u'x'));
    // One character over the limit: the first 200 are kept and the dots come on top of them.
    EXPECT_EQ(
        ScriptErrorMessageFormatter::formatExpressionError(QStringLiteral("a"), QString(201, u'x')),
        QStringLiteral("Expression error in \"a\": ") + QString(200, u'x') + QStringLiteral("..."));
    // A pair of surrogates that straddles the cut stays whole or goes whole.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The emoji takes two UTF-16 units, at positions 199 and 200, so a cut after 200 units would
    // split it. Only the 199 letters before it remain.
    const QString straddling = QString(199, u'x') + emoji + u'y';
    EXPECT_EQ(ScriptErrorMessageFormatter::formatExpressionError(QStringLiteral("a"), straddling),
              QStringLiteral("Expression error in \"a\": ") + QString(199, u'x')
                  + QStringLiteral("..."));
    // The older parser messages get their help texts.
    EXPECT_TRUE(ScriptErrorMessageFormatter::formatExpressionError(
                    QStringLiteral("a+"), QStringLiteral("Invalid expression at 2"))
                    .startsWith(u"Could not parse expression: a+"));
    EXPECT_TRUE(ScriptErrorMessageFormatter::formatExpressionError(
                    QStringLiteral("x"), QStringLiteral("Variable x not provided"))
                    .startsWith(u"Expression references a variable that has no value: x"));
}

} // namespace
} // namespace tavrolo::custom_metrics::custom_metric_evaluator_test
