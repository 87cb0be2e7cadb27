#pragma once

#include <QString>

namespace tavrolo::common {

/// Where the screens' date pattern comes from: the user's chosen one, registered in the service
/// registry at the composition edge (the active colour theme's). The screens' date texts and
/// the kit's time range picker read it; without one registered, or with an empty pattern, they
/// use their fallback.
class DatePatternSource
{
public:
    virtual ~DatePatternSource() = default;

    /// The pattern in force now; empty for none.
    [[nodiscard]] virtual QString datePattern() const = 0;
};

} // namespace tavrolo::common
