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

std::uint16_t step(std::uint16_t crc, std::uint8_t nibble)
{
    const std::uint16_t tmp = kNibbleTable[crc & 0xF];
    crc = (crc >> 4) & 0x0FFF;
    return crc ^ tmp ^ kNibbleTable[nibble & 0xF];
}

} // namespace

std::uint16_t crc16(std::span<const std::uint8_t> bytes, std::uint16_t crc)
{
    for (const std::uint8_t byte : bytes)
        crc = step(step(crc, byte & 0xF), (byte >> 4) & 0xF);
    return crc;
}

} // namespace tavrolo::fit
