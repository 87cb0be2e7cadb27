#pragma once

#include <QString>

namespace tavrolo::datetime {

/// Where the screens' date pattern comes from: the user's chosen one, registered in the service
/// registry at the composition edge (the active colour theme's). Without one registered, or
/// with an empty pattern, dates use DateFormatHelper's fallback.
class DatePatternSource
{
public:
    virtual ~DatePatternSource() = default;

    /// The pattern in force now; empty for none.
    [[nodiscard]] virtual QString datePattern() const = 0;
};

} // namespace tavrolo::datetime
