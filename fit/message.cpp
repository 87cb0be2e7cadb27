/*
 * Checks that a global message number fits 16 bits before the cast, so 65535 passes while -1 and
 * 65536 give a range error.
 */
#include "fit/message.h"

#include <string>

namespace tavrolo::fit {

FitResult<std::uint16_t> Message::checkGlobalId(long long globalId)
{
    if (globalId < 0 || globalId > 65535) {
        return common::Failure{rangeError("Invalid value: Not in inclusive range 0..65535: "
                                              + std::to_string(globalId),
                                          "globalId")};
    }
    return static_cast<std::uint16_t>(globalId);
}

} // namespace tavrolo::fit
