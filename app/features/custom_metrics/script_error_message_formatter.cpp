#include "features/custom_metrics/script_error_message_formatter.h"

namespace tavrolo::custom_metrics {

namespace {
constexpr qsizetype maxErrorLength = 200;
} // namespace

QString ScriptErrorMessageFormatter::leftOnCodePoint(const QString &text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

QString ScriptErrorMessageFormatter::formatExpressionError(const QString &expression,
                                                           const QString &error)
{
    if (error.contains(QLatin1String("Invalid expression")))
        return QStringLiteral("Could not parse expression: ") + expression
               + QStringLiteral("\nSupported operators: + - * / ^ %\nUse metric names such as "
                                "training.distance and numbers such as 2.5.");
    if (error.contains(QLatin1String("Error evaluating expression")))
        return QStringLiteral("Error calculating expression: ") + expression
               + QStringLiteral("\nMake sure every variable of the expression has a value.");
    if (error.contains(QLatin1String("Variable")) && error.contains(QLatin1String("not provided")))
        return QStringLiteral("Expression references a variable that has no value: ") + expression
               + QStringLiteral("\nMake sure the metric is enabled and has data.");
    QString shown = error;
    if (shown.size() > maxErrorLength)
        shown = leftOnCodePoint(shown, maxErrorLength) + QStringLiteral("...");
    return QStringLiteral("Expression error in \"") + expression + QStringLiteral("\": ") + shown;
}

} // namespace tavrolo::custom_metrics
