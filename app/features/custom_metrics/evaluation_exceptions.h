#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <stdexcept>

namespace tavrolo::custom_metrics {

/// The base of the evaluation errors of custom metrics.
class EvaluationException : public std::runtime_error
{
public:
    explicit EvaluationException(QString message)
        : EvaluationException(message, message)
    {}

protected:
    /// `describedAs` is what logs and failure texts show (what()).
    EvaluationException(QString message, const QString &describedAs)
        : std::runtime_error(describedAs.toStdString())
        , m_message(std::move(message))
    {}

public:
    [[nodiscard]] const QString &message() const { return m_message; }

private:
    QString m_message;
};

/// A custom metric expression that does not parse or cannot be evaluated, or a metric that
/// cannot be found.
class MetricEvaluationException final : public EvaluationException
{
public:
    using EvaluationException::EvaluationException;
};

/// The metrics cannot be evaluated as they are defined (a dependency cycle, a missing script);
/// the message is always "Validation failed", the reasons are in errors().
class ScriptValidationException final : public EvaluationException
{
public:
    explicit ScriptValidationException(QStringList errors)
        : EvaluationException(QStringLiteral("Validation failed"),
                              QStringLiteral("Validation failed: ") + errors.join(u", "))
        , m_errors(std::move(errors))
    {}

    [[nodiscard]] const QStringList &errors() const { return m_errors; }

private:
    QStringList m_errors;
};

/// A user script run that reported errors; the message joins them with ", ".
class ScriptExecutionException final : public EvaluationException
{
public:
    using EvaluationException::EvaluationException;
};

/// A script run stopped at its time limit. Its message reads "Script execution timed out after
/// <seconds> seconds."; its text form adds " Please optimize your script.".
class ScriptTimeoutException final : public EvaluationException
{
public:
    explicit ScriptTimeoutException(std::chrono::seconds timeout)
        : EvaluationException(messageFor(timeout),
                              messageFor(timeout) + QStringLiteral(" Please optimize your script."))
        , m_timeout(timeout)
    {}

    [[nodiscard]] std::chrono::seconds timeout() const { return m_timeout; }

private:
    static QString messageFor(std::chrono::seconds timeout)
    {
        return QStringLiteral("Script execution timed out after %1 seconds.").arg(timeout.count());
    }

    std::chrono::seconds m_timeout;
};

} // namespace tavrolo::custom_metrics
