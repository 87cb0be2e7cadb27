/*
 * Turns the raw error text of a failed expression or script into help text for the user, by
 * searching it for known fragments. The searches are case-sensitive and run from top to bottom, so
 * the first matching rule decides and the order of the rules is part of the behaviour. Ordinary
 * and date scripts share one rule list; date scripts only answer the return-type case themselves
 * beforehand. Text that no rule knows is shown as it came, shortened. No state is kept between
 * calls.
 */
#include "features/custom_metrics/script_error_message_formatter.h"

#include <QRegularExpression>

#include <algorithm>

namespace tavrolo::custom_metrics {

namespace {
// Counts UTF-16 units of the error alone. The "..." comes on top, so a 500-unit error is shown as
// at most 203 units.
constexpr qsizetype maxErrorLength = 200;

bool containsAny(const QString &text, std::initializer_list<QLatin1String> parts)
{
    return std::any_of(
        parts.begin(), parts.end(), [&](QLatin1String part) { return text.contains(part); });
}

// Both fragments must occur, in whatever order and distance. Expressions and scripts both use this
// test, so a change here alters both kinds of message.
bool isMissingVariable(const QString &error)
{
    return error.contains(QLatin1String("Variable"))
           && error.contains(QLatin1String("not provided"));
}

bool isWrongReturnType(const QString &error)
{
    return containsAny(error,
                       {QLatin1String("expected to return a Map"),
                        QLatin1String("was expected to return a Map"),
                        QLatin1String("not a Map<String, dynamic>")});
}

// Text of exactly 200 units passes unchanged; from 201 on it is cut and marked with "...". The cut
// goes through leftOnCodePoint so that an emoji on the border is not halved.
QString truncated(const QString &text)
{
    if (text.size() <= maxErrorLength)
        return text;
    return ScriptErrorMessageFormatter::leftOnCodePoint(text, maxErrorLength)
           + QStringLiteral("...");
}

QString dataToolMessage(const QString &error)
{
    // Without Unicode properties \w matches only ASCII letters, digits and the underscore. "Tool
    // sleep_data failed" yields the name sleep_data, while "Tool sleep-data failed" does not match
    // and gets the text without a name. Being static, the pattern is built once.
    static const QRegularExpression pattern(QStringLiteral("Tool (\\w+) failed"));
    const QRegularExpressionMatch match = pattern.match(error);
    const QString tail = QStringLiteral("failed while your script was running. Try simplifying the "
                                        "tool call or check that the requested data exists.");
    if (!match.hasMatch())
        return QStringLiteral("A data tool ") + tail;
    return QStringLiteral("A data tool (\"") + match.captured(1) + QStringLiteral("\") ") + tail;
}

// A message's lines in the order of their rule; the first rule whose parts all match wins.
QString executionMessage(const QString &error, const QString &scriptName)
{
    // Tested before the other rules, so an error that mentions a timeout along with, say, a syntax
    // error is reported as a timeout.
    if (containsAny(error, {QLatin1String("timed out"), QLatin1String("TimeoutException")}))
        return QStringLiteral("Your script took too long to run and was stopped.\n\n"
                              "To fix this:\n"
                              "  - Simplify your calculations\n"
                              "  - Avoid loops that process large amounts of data\n"
                              "  - Make sure there are no infinite loops");
    if (isWrongReturnType(error))
        return QStringLiteral("Your script must return a Map<String, dynamic>.\n\nExample:\n"
                              "  dynamic ")
               + scriptName
               + QStringLiteral("(Map<String, dynamic> session) {\n"
                                "    return {\"my_metric\": session[\"distance\"] * 1.1};\n"
                                "  }");
    if (containsAny(error,
                    {QLatin1String("CompileError"),
                     QLatin1String("compile error"),
                     QLatin1String("SyntaxError"),
                     QLatin1String("Unexpected token")}))
        return QStringLiteral("Your script has a syntax error that prevented it from running.\n\n"
                              "Check for:\n"
                              "  - Missing semicolons or brackets\n"
                              "  - Undefined variables or functions\n"
                              "  - Incorrect function signatures");
    if (containsAny(
            error,
            {QLatin1String("Division by zero"), QLatin1String("IntegerDivisionByZeroException")}))
        return QStringLiteral("Your script tried to divide by zero.\n\n"
                              "Add a check before dividing:\n"
                              "  if (divisor != 0) { result = numerator / divisor; }");
    if (isMissingVariable(error))
        return QStringLiteral("Your script referenced a variable that is not available.\n\n"
                              "Make sure the variable name is correct and the metric is enabled "
                              "for this script.");
    // The broadest test, two common words anywhere in the text, so it stands behind the specific
    // rules; placed earlier it would take errors that belong to them. It is also looser than the
    // pattern in dataToolMessage, which therefore has to cope with no match.
    if (error.contains(QLatin1String("Tool")) && error.contains(QLatin1String("failed")))
        return dataToolMessage(error);
    return QStringLiteral("Script error: ") + truncated(error)
           + QStringLiteral("\n\nTry checking your script for typos, undefined variables, or "
                            "incorrect function calls.");
}
} // namespace

QString ScriptErrorMessageFormatter::leftOnCodePoint(const QString &text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    // A high surrogate as the last kept unit means its partner would be cut off. For "a" followed
    // by an emoji (3 units) and length 2, unit 1 is a high surrogate, so only "a" is returned. The
    // length > 0 test keeps the index from becoming -1.
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

QString ScriptErrorMessageFormatter::formatExpressionError(const QString &expression,
                                                           const QString &error)
{
    // The three fragment tests go from parser to evaluation to missing value, and the first hit
    // wins. The expression is inserted in full in each text; only an unrecognised error is
    // shortened.
    if (error.contains(QLatin1String("Invalid expression")))
        return QStringLiteral("Could not parse expression: ") + expression
               + QStringLiteral("\n\nSupported operators: + - * / ^ %\nUse parentheses () to "
                                "group. Variable names can contain dots (e.g. sleep.sleepScore).");
    if (error.contains(QLatin1String("Error evaluating expression")))
        return QStringLiteral("Error calculating expression: ") + expression
               + QStringLiteral("\n\nThe expression is valid but produced a calculation error. "
                                "Check that all variables have values.");
    if (isMissingVariable(error))
        return QStringLiteral("Expression references a variable that has no value: ") + expression
               + QStringLiteral("\n\nMake sure all metrics used in the expression are available.");
    return QStringLiteral("Expression error in \"") + expression + QStringLiteral("\": ")
           + truncated(error);
}

QString ScriptErrorMessageFormatter::formatCompileError(const QString &reason,
                                                        int line,
                                                        int column,
                                                        bool atEnd)
{
    QString place;
    if (atEnd)
        place = QStringLiteral("Line %1 (the end of the script): ").arg(line);
    else if (line > 0)
        place = QStringLiteral("Line %1, column %2: ").arg(line).arg(column);
    // The reason is appended after the arg() calls are done, so a "%1" inside it is kept
    // literally. It is not shortened, unlike run-time errors.
    return QStringLiteral("Your script has a syntax error that prevented it from running.\n\n")
           + place + reason;
}

QString ScriptErrorMessageFormatter::formatExecutionError(const QString &error,
                                                          const QString &scriptName)
{
    return executionMessage(error, scriptName);
}

QString ScriptErrorMessageFormatter::formatDateScriptError(const QString &error,
                                                           const QString &scriptName)
{
    // Only the return-type case differs, because a date script may also return a list and receives
    // a list as its argument. It is tested ahead of the shared rules, so here it also wins over a
    // timeout named in the same text.
    if (!isWrongReturnType(error))
        return executionMessage(error, scriptName);
    return QStringLiteral("Date scripts must return a Map<String, dynamic> or a "
                          "List<Map<String, dynamic>>.\n\nExample:\n  dynamic ")
           + scriptName
           + QStringLiteral("(List<Map<String, dynamic>> data) {\n"
                            "    return {\"trend\": data.length.toDouble()};\n  }");
}

} // namespace tavrolo::custom_metrics
