#include "features/training/fit/utils/crc.h"

#include <array>

namespace tavrolo::fit {

namespace {

// Entry n is what four reflected one-bit steps with the polynomial 0xA001 make of nibble n.
constexpr std::array<std::uint16_t, 16> kNibbleTable{
    0x0000,
    0xCC01,
    0xD801,
    0x1400,
    0xF001,
    0x3C00,
    0x2800,
    0xE401,
    0xA001,
    0x6C00,
    0x7800,
    0xB401,
    0x5000,
    0x9C01,
    0x8801,
    0x4400,
};

constexpr std::uint16_t nibbleStep(std::uint16_t crc, std::uint8_t nibble)
{
    const std::uint16_t tmp = kNibbleTable[crc & 0xF];
    crc = (crc >> 4) & 0x0FFF;
    return crc ^ tmp ^ kNibbleTable[nibble & 0xF];
}

// The FIT checksum runs nibble by nibble, low nibble first; two nibble steps from a state
// whose high byte is zero give a table that takes one whole byte per step.
constexpr std::array<std::uint16_t, 256> makeByteTable()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        table[byte] = nibbleStep(nibbleStep(0, byte & 0xF), (byte >> 4) & 0xF);
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kByteTable = makeByteTable();

} // namespace

std::uint16_t crc16(std::span<const std::uint8_t> bytes, std::uint16_t crc)
{
    for (const std::uint8_t byte : bytes) {
        crc = static_cast<std::uint16_t>((crc >> 8) ^ kByteTable[(crc ^ byte) & 0xFF]);
    }
    return crc;
}

} // namespace tavrolo::fit
