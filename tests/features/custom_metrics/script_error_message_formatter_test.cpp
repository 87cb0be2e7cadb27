/*
 * Pins down the exact help texts users see when a script or expression fails. The formatter picks
 * a message by looking for known phrases in the raw error text, so the tests feed it such texts
 * and compare the whole result, line breaks included. The constants and helpers build the expected
 * messages once for several tests, and the last test ties the timeout exception's own wording to
 * the phrase the formatter looks for.
 */
#include "features/custom_metrics/script_error_message_formatter.h"

#include "features/custom_metrics/evaluation_exceptions.h"

#include <gtest/gtest.h>

namespace tavrolo::custom_metrics {
namespace {

const QString timeLimitMessage = QStringLiteral(
    "Your script took too long to run and was stopped.\n\nTo fix this:\n"
    "  - Simplify your calculations\n  - Avoid loops that process large amounts of data\n"
    "  - Make sure there are no infinite loops");
const QString syntaxMessage =
    QStringLiteral("Your script has a syntax error that prevented it from running.\n\nCheck for:\n"
                   "  - Missing semicolons or brackets\n  - Undefined variables or functions\n"
                   "  - Incorrect function signatures");
const QString divisionMessage =
    QStringLiteral("Your script tried to divide by zero.\n\nAdd a check before dividing:\n"
                   "  if (divisor != 0) { result = numerator / divisor; }");
const QString variableMessage =
    QStringLiteral("Your script referenced a variable that is not available.\n\nMake sure the "
                   "variable name is correct and the metric is enabled for this script.");
// The common ending of the tool messages; the cases put the opening in front, with or without a
// tool name.
const QString toolTail = QStringLiteral("failed while your script was running. Try simplifying "
                                        "the tool call or check that the requested data exists.");

// Takes the error text as it should be shown, so a caller expecting a cut text passes it already
// cut.
QString genericMessage(const QString &shown)
{
    return QStringLiteral("Script error: ") + shown
           + QStringLiteral("\n\nTry checking your script for typos, undefined variables, or "
                            "incorrect function calls.");
}

// The name stands directly before the parenthesis, so an empty one leaves "dynamic (Map<String,
// dynamic> session)" with a single blank.
QString returnTypeMessage(const QString &name)
{
    return QStringLiteral("Your script must return a Map<String, dynamic>.\n\nExample:\n  dynamic ")
           + name
           + QStringLiteral("(Map<String, dynamic> session) {\n"
                            "    return {\"my_metric\": session[\"distance\"] * 1.1};\n  }");
}

struct ExecutionCase
{
    const char *error;
    QString expected;
};

TEST(ScriptErrorMessageFormatterTest, AnExecutionErrorTakesTheMessageOfTheFirstRuleItsTextMatches)
{
    // The near misses matter as much as the matches. "Tool-call failed" names no tool, so its
    // message has no quoted name, and "Variable x was not found" lacks "not provided" and falls
    // through to the generic message.
    const ExecutionCase cases[] = {
        {"timed out", timeLimitMessage},
        {"TimeoutException after 0:00:05", timeLimitMessage},
        // The time limit comes first.
        {"SyntaxError: timed out", timeLimitMessage},
        {"Date script was expected to return a Map", returnTypeMessage(QStringLiteral("pace"))},
        {"type 'int' is not a Map<String, dynamic>", returnTypeMessage(QStringLiteral("pace"))},
        {"CompileError: Expected ';' at \"pace\" (file package:custom_script/main.dart:3:4)",
         syntaxMessage},
        {"Unexpected token '}'", syntaxMessage},
        {"IntegerDivisionByZeroException", divisionMessage},
        {"Variable training.distance not provided", variableMessage},
        {"Exception: Tool metric_query failed: Unknown metric x",
         QStringLiteral("A data tool (\"metric_query\") ") + toolTail},
        {"Tool-call failed", QStringLiteral("A data tool ") + toolTail},
        {"Variable x was not found", genericMessage(QStringLiteral("Variable x was not found"))},
        // Matching is by case.
        {"division by zero", genericMessage(QStringLiteral("division by zero"))},
    };
    for (const ExecutionCase &testCase : cases) {
        SCOPED_TRACE(testCase.error);
        // The script name goes in with each case but shows up only in the return type messages.
        EXPECT_EQ(ScriptErrorMessageFormatter::formatExecutionError(
                      QString::fromUtf8(testCase.error), QStringLiteral("pace")),
                  testCase.expected);
    }
}

TEST(ScriptErrorMessageFormatterTest, AGenericErrorIsShownWholeUpToTwoHundredCharactersElseCut)
{
    // Exactly 200 characters is the longest text still shown whole. The letters match no rule, so
    // the generic message is certain to be used.
    EXPECT_EQ(ScriptErrorMessageFormatter::formatExecutionError(QString(200, u'e'), {}),
              genericMessage(QString(200, u'e')));
    // Of 250 characters the first 200 stay and three dots follow, so the shown part is 203
    // characters long.
    EXPECT_EQ(ScriptErrorMessageFormatter::formatExecutionError(QString(250, u'e'), {}),
              genericMessage(QString(200, u'e') + QStringLiteral("...")));
}

TEST(ScriptErrorMessageFormatterTest, TheReturnTypeExampleCarriesTheScriptNameOrNoneWithoutABlank)
{
    EXPECT_TRUE(ScriptErrorMessageFormatter::formatExecutionError(
                    QStringLiteral("expected to return a Map"), {})
                    .contains(u"\n  dynamic (Map<String, dynamic> session) {\n"));
    // For a date script the same kind of error also allows a list of maps, and the example takes a
    // list. The function called decides this, not the text: formatExecutionError gives the session
    // wording even for an error that mentions a date script.
    EXPECT_EQ(ScriptErrorMessageFormatter::formatDateScriptError(
                  QStringLiteral("was expected to return a Map or List<Map>"),
                  QStringLiteral("trend_load")),
              QStringLiteral("Date scripts must return a Map<String, dynamic> or a "
                             "List<Map<String, dynamic>>.\n\nExample:\n"
                             "  dynamic trend_load(List<Map<String, dynamic>> data) {\n"
                             "    return {\"trend\": data.length.toDouble()};\n  }"));
    // Any other text of a date script reads as a session script's.
    for (const char *error : {"timed out", "Division by zero", "boom"}) {
        SCOPED_TRACE(error);
        // Compared with the other function's result instead of a fixed text, so a changed rule has
        // to reach both kinds of script.
        EXPECT_EQ(ScriptErrorMessageFormatter::formatDateScriptError(QString::fromUtf8(error),
                                                                     QStringLiteral("trend_load")),
                  ScriptErrorMessageFormatter::formatExecutionError(QString::fromUtf8(error),
                                                                    QStringLiteral("trend_load")));
    }
}

TEST(ScriptErrorMessageFormatterTest, ExpressionHelpTextsFollowTheirSummaryAfterAnEmptyLine)
{
    // The second argument, the error text, selects the message; the first is the expression, which
    // is repeated in the summary line.
    EXPECT_EQ(ScriptErrorMessageFormatter::formatExpressionError(
                  QStringLiteral("a +"), QStringLiteral("Invalid expression")),
              QStringLiteral("Could not parse expression: a +\n\nSupported operators: + - * / ^ %\n"
                             "Use parentheses () to group. Variable names can contain dots (e.g. "
                             "sleep.sleepScore)."));
    EXPECT_EQ(
        ScriptErrorMessageFormatter::formatExpressionError(
            QStringLiteral("a / b"), QStringLiteral("Error evaluating expression")),
        QStringLiteral("Error calculating expression: a / b\n\nThe expression is valid but "
                       "produced a calculation error. Check that all variables have values."));
    // The summary shows the expression, not the missing variable. Here both happen to be x.
    EXPECT_EQ(ScriptErrorMessageFormatter::formatExpressionError(
                  QStringLiteral("x"), QStringLiteral("Variable x not provided")),
              QStringLiteral("Expression references a variable that has no value: x\n\nMake sure "
                             "all metrics used in the expression are available."));
}

TEST(ScriptTimeoutExceptionTest, ItsMessageNamesTheLimitInSecondsAndItsTextAsksForAFasterScript)
{
    const ScriptTimeoutException error(std::chrono::seconds(5));
    // message() holds just the fact, while what() adds the advice, so the two must not be used in
    // place of each other.
    EXPECT_EQ(error.message(), u"Script execution timed out after 5 seconds.");
    EXPECT_STREQ(error.what(),
                 "Script execution timed out after 5 seconds. Please optimize your script.");
    EXPECT_EQ(error.timeout(), std::chrono::seconds(5));
    // It is one of the evaluation errors, and reads as a time limit when formatted.
    const EvaluationException &asEvaluation = error;
    // Works because the message contains "timed out". Rewording the exception without that phrase
    // would turn this into a generic script error.
    EXPECT_EQ(ScriptErrorMessageFormatter::formatExecutionError(asEvaluation.message(), {}),
              timeLimitMessage);
}

} // namespace
} // namespace tavrolo::custom_metrics
