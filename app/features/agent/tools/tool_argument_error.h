#pragma once

#include <QString>

#include <stdexcept>

namespace tavrolo::agent_tools {

/// A tool's refusal of its arguments. Its text, which the model reads to retry, is
/// "Invalid argument(s): " and the message.
class InvalidToolArgument final : public std::invalid_argument
{
public:
    explicit InvalidToolArgument(const QString &message)
        : std::invalid_argument(
            QString(QStringLiteral("Invalid argument(s): ") + message).toStdString())
        , m_message(message)
    {}

    /// The message without its prefix.
    [[nodiscard]] const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace tavrolo::agent_tools
