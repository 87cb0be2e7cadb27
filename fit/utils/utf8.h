#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tavrolo::fit {

/// The text of UTF-8 bytes with each malformed sequence replaced by U+FFFD; never fails.
[[nodiscard]] std::string decodeUtf8Lenient(std::span<const std::uint8_t> bytes);

/// The text of UTF-8 bytes, or nothing when they are not valid UTF-8.
[[nodiscard]] std::optional<std::string> decodeUtf8Strict(std::span<const std::uint8_t> bytes);

} // namespace tavrolo::fit
