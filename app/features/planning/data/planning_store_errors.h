#pragma once

#include <QString>

#include <stdexcept>

namespace tavrolo::planning {

/// A write the planning store refuses in its state (tags missing from the catalogue). The
/// text is "Bad state: " and the reason.
class PlanningStateError final : public std::runtime_error
{
public:
    explicit PlanningStateError(const QString &reason)
        : std::runtime_error("Bad state: " + reason.toStdString())
        , m_reason(reason)
    {}

    [[nodiscard]] const QString &reason() const { return m_reason; }

private:
    QString m_reason;
};

/// Stored or legacy planning data that is not in its format.
class PlanningFormatError final : public std::runtime_error
{
public:
    explicit PlanningFormatError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

} // namespace tavrolo::planning
