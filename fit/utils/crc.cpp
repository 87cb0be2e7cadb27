#include "fit/utils/crc.h"

#include <array>
#include <cstddef>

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

// Slicing by eight: table k advances a byte through k further zero bytes, so eight bytes
// take eight independent lookups instead of eight dependent ones.
using SliceTables = std::array<std::array<std::uint16_t, 256>, 8>;

constexpr SliceTables makeSliceTables()
{
    SliceTables tables{};
    tables[0] = makeByteTable();
    for (std::size_t k = 1; k < tables.size(); ++k) {
        for (std::size_t byte = 0; byte < 256; ++byte) {
            const std::uint16_t previous = tables[k - 1][byte];
            tables[k][byte] =
                static_cast<std::uint16_t>((previous >> 8) ^ tables[0][previous & 0xFF]);
        }
    }
    return tables;
}

constexpr SliceTables kTables = makeSliceTables();

std::uint16_t byteStep(std::uint16_t crc, std::uint8_t byte)
{
    return static_cast<std::uint16_t>((crc >> 8) ^ kTables[0][(crc ^ byte) & 0xFF]);
}

} // namespace

std::uint16_t crc16(std::span<const std::uint8_t> bytes, std::uint16_t crc)
{
    const std::uint8_t *data = bytes.data();
    std::size_t remaining = bytes.size();
    while (remaining >= 8) {
        const unsigned low = (crc ^ data[0]) & 0xFFU;
        const unsigned high = ((crc >> 8) ^ data[1]) & 0xFFU;
        crc = static_cast<std::uint16_t>(kTables[7][low] ^ kTables[6][high] ^ kTables[5][data[2]]
                                         ^ kTables[4][data[3]] ^ kTables[3][data[4]]
                                         ^ kTables[2][data[5]] ^ kTables[1][data[6]]
                                         ^ kTables[0][data[7]]);
        data += 8;
        remaining -= 8;
    }
    for (; remaining > 0; --remaining, ++data) {
        crc = byteStep(crc, *data);
    }
    return crc;
}

} // namespace tavrolo::fit
