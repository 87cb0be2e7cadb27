#pragma once

#include <QString>

#include <stdexcept>

namespace tavrolo::database {

/// A failure reported by SQLite (constraint, I/O, syntax) or by reading a stored value.
class DatabaseException : public std::runtime_error
{
public:
    /// code is SQLite's extended result code, or 0 for failures found outside SQLite.
    explicit DatabaseException(const QString &message, int code = 0)
        : std::runtime_error(message.toStdString())
        , m_code(code)
    {}

    [[nodiscard]] int code() const { return m_code; }

private:
    int m_code;
};

/// The database file could not be opened, or failed its first query, and is left as it is.
/// Every later call of that database object fails with this error.
class DatabaseUnavailableError final : public DatabaseException
{
public:
    DatabaseUnavailableError(const QString &reason, const QString &path)
        : DatabaseException(
            QStringLiteral("The training database could not be opened (%1): %2").arg(path, reason))
        , m_reason(reason)
        , m_path(path)
    {}

    /// What SQLite (or the file check) reported.
    [[nodiscard]] const QString &reason() const { return m_reason; }

    [[nodiscard]] const QString &path() const { return m_path; }

private:
    QString m_reason;
    QString m_path;
};

/// A write refused before it reached the database because a value is missing or NULL.
class InvalidDataException final : public std::runtime_error
{
public:
    explicit InvalidDataException(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {}

    [[nodiscard]] const QString &message() const { return m_message; }

    /// "InvalidDataException: " and the message.
    [[nodiscard]] QString toString() const
    {
        return QStringLiteral("InvalidDataException: ") + m_message;
    }

private:
    QString m_message;
};

/// The database object is used in a state that cannot serve the call (closed).
class DatabaseStateError final : public std::logic_error
{
public:
    explicit DatabaseStateError(const QString &message)
        : std::logic_error(message.toStdString())
    {}
};

} // namespace tavrolo::database
