#pragma once

#include <QString>

namespace tavrolo::common {

/// A new random (version 4) UUID in its 36-character lower-case form.
[[nodiscard]] QString generateUuidV4();

/// A new time-based (version 1) UUID whose node id is random, never the machine's address.
[[nodiscard]] QString generateUuidV1();

} // namespace tavrolo::common
