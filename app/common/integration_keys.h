#pragma once

namespace tavrolo::common {

/// The integration of a session the user imported from an activity file by hand: it came
/// from no service, whatever device recorded it.
inline constexpr auto fileImportIntegration = "file";

} // namespace tavrolo::common
