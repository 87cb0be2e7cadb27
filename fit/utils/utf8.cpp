/*
 * Turns bytes into UTF-8 text in two ways over one validator. Each decoder walks the bytes from
 * front to back and asks it for the sequence at the current index; the lenient one writes a
 * replacement and skips the ill-formed part, the strict one gives up there.
 */
#include "fit/utils/utf8.h"

namespace tavrolo::fit {

namespace {

constexpr const char *kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence at `index`, or 0 with `consumed` set to the bytes of the
// maximal ill-formed prefix, which one replacement character stands for.
std::size_t
wellFormedLength(std::span<const std::uint8_t> bytes, std::size_t index, std::size_t &consumed)
{
    const std::uint8_t lead = bytes[index];
    consumed = 1;
    if (lead < 0x80) {
        return 1;
    }
    std::size_t need = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms. The second byte's
    // range shuts out other bad cases: after 0xE0 it starts at 0xA0 (overlong), after 0xED it ends
    // at 0x9F (surrogates).
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k <= need; ++k) {
        if (index + k >= bytes.size()) {
            return 0;
        }
        const std::uint8_t next = bytes[index + k];
        const std::uint8_t min = k == 1 ? low : 0x80;
        const std::uint8_t max = k == 1 ? high : 0xBF;
        if (next < min || next > max) {
            return 0;
        }
        // Grows only past accepted bytes: E2 82 41 leaves 2, so one replacement covers E2 82 and
        // 41 is then read as `A`.
        consumed = k + 1;
    }
    return need + 1;
}

} // namespace

std::string decodeUtf8Lenient(std::span<const std::uint8_t> bytes)
{
    std::string text;
    text.reserve(bytes.size());
    std::size_t index = 0;
    while (index < bytes.size()) {
        std::size_t consumed = 1;
        const std::size_t length = wellFormedLength(bytes, index, consumed);
        if (length == 0) {
            text += kReplacement;
            index += consumed;
            continue;
        }
        text.append(reinterpret_cast<const char *>(bytes.data() + index), length);
        index += length;
    }
    return text;
}

std::optional<std::string> decodeUtf8Strict(std::span<const std::uint8_t> bytes)
{
    std::size_t index = 0;
    while (index < bytes.size()) {
        std::size_t consumed = 1;
        const std::size_t length = wellFormedLength(bytes, index, consumed);
        if (length == 0) {
            return std::nullopt;
        }
        index += length;
    }
    // Empty input gets here too and gives an empty string, not nullopt.
    return std::string(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

} // namespace tavrolo::fit
