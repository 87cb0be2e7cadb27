#pragma once

#include "fit/base_type.h"
#include "fit/fit_error.h"

#include <cstdint>

namespace tavrolo::fit {

/// What definition and data messages share: the global message number and the byte order of
/// every multi-byte value.
class Message
{
public:
    [[nodiscard]] std::uint16_t globalId() const { return m_globalId; }

    [[nodiscard]] Endian endian() const { return m_endian; }

    /// A global number outside 0-65535 is a range error naming "globalId".
    [[nodiscard]] static FitResult<std::uint16_t> checkGlobalId(long long globalId);

protected:
    Message(Endian endian, std::uint16_t globalId)
        : m_endian(endian)
        , m_globalId(globalId)
    {}

    bool operator==(const Message &) const = default;

private:
    Endian m_endian;
    std::uint16_t m_globalId;
};

} // namespace tavrolo::fit
