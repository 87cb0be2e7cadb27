#pragma once

#include <QString>

#include <stdexcept>

namespace tavrolo::sleep {

/// A night's map, row or stored value that cannot be read as a night.
class SleepFormatError final : public std::runtime_error
{
public:
    explicit SleepFormatError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

} // namespace tavrolo::sleep
