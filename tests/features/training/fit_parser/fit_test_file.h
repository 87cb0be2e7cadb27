/*
 * Builds FIT files in memory, message by message. Each call of message() appends a definition, if
 * the layout changed, and then the field values to one growing buffer; fileId() takes the same
 * path. bytes() passes that buffer to fitFileOf for the finished file. Messages come out in call
 * order.
 */
#pragma once

// Writes small FIT files for the parser's tests and benchmarks: every message uses local id
// 0 and is preceded by its definition unless the previous message had the same one;
// little-endian, with the raw values already scaled the way the profile stores
// them.

#include "common/date_time.h"
#include "fit/utils/byte_reader.h"
#include "tests/fit/hand_written_fit_file.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrolo::fit_parser::testing {

enum BaseType : std::uint8_t {
    Enum = 0x00,
    Uint8 = 0x02,
    String = 0x07,
    Sint32 = 0x85,
    Uint16 = 0x84,
    Uint32 = 0x86,
    Uint32z = 0x8C,
    Uint64 = 0x8F,
};

// A String field writes text and ignores raw; the other types write raw and ignore text.
struct RawField
{
    int number = 0;
    BaseType type = Uint8;
    std::uint64_t raw = 0;
    std::string text{};
};

/// FIT seconds (since 1989-12-31 UTC) of Unix milliseconds.
inline std::uint64_t fitSeconds(std::int64_t unixMillis)
{
    // Whole seconds only, the milliseconds are cut off: 1714557600000 becomes 1714557600 -
    // 631065600 = 1083492000.
    return static_cast<std::uint64_t>(unixMillis / 1000 - 631065600);
}

inline std::uint64_t scaled(double value, double scale, double offset = 0.0)
{
    // The offset is added before scaling: value 100 with scale 5 and offset 500 gives 3000.
    return static_cast<std::uint64_t>(std::llround((value + offset) * scale));
}

inline std::uint64_t semicircles(double degrees)
{
    // Half a turn is 2^31 units, so 90 degrees gives 1073741824. The step through 32 bits keeps a
    // negative angle from filling the upper half of the result: -90 gives 3221225472. Degrees run
    // from -180 up to, but not including, 180.
    const auto value = static_cast<std::int32_t>(std::llround(degrees * 2147483648.0 / 180.0));
    return static_cast<std::uint32_t>(value);
}

class FitTestFile
{
public:
    FitTestFile &message(std::uint16_t globalId, const std::vector<RawField> &fields)
    {
        fit::Bytes definition{0x40, 0x00, 0x00};
        fit::appendUnsigned(definition, globalId, 2, fit::Endian::Little);
        definition.push_back(static_cast<std::uint8_t>(fields.size()));
        for (const RawField &field : fields) {
            definition.push_back(static_cast<std::uint8_t>(field.number));
            definition.push_back(static_cast<std::uint8_t>(sizeOf(field)));
            definition.push_back(field.type);
        }
        // Messages of one layout in a row share their definition, as devices write them.
        if (definition != m_lastDefinition) {
            // A String of another length changes its size byte and so brings a new definition. The
            // first message has one too, since m_lastDefinition starts empty.
            m_records.insert(m_records.end(), definition.begin(), definition.end());
            m_lastDefinition = std::move(definition);
        }
        m_records.push_back(0x00);
        for (const RawField &field : fields) {
            if (field.type == String) {
                m_records.insert(m_records.end(), field.text.begin(), field.text.end());
                // The closing zero is the extra byte that sizeOf counts for a String; without it
                // the next field would be read one byte off.
                m_records.push_back(0x00);
            } else {
                fit::appendUnsigned(m_records, field.raw, sizeOf(field), fit::Endian::Little);
            }
        }
        return *this;
    }

    // An absent optional leaves its field out of the definition as well, so the parser meets a
    // missing field and not an invalid value.
    FitTestFile &fileId(std::uint64_t type,
                        std::optional<std::uint64_t> manufacturer,
                        std::optional<std::uint64_t> product = std::nullopt,
                        std::optional<std::int64_t> timeCreatedMillis = std::nullopt,
                        std::optional<std::uint64_t> serial = std::nullopt,
                        std::optional<std::string> productName = std::nullopt)
    {
        std::vector<RawField> fields{{0, Enum, type}};
        if (manufacturer) {
            fields.push_back({1, Uint16, *manufacturer});
        }
        if (product) {
            fields.push_back({2, Uint16, *product});
        }
        if (serial) {
            fields.push_back({3, Uint32z, *serial});
        }
        if (timeCreatedMillis) {
            fields.push_back({4, Uint32, fitSeconds(*timeCreatedMillis)});
        }
        if (productName) {
            fields.push_back({8, String, 0, *productName});
        }
        return message(0, fields);
    }

    [[nodiscard]] fit::Bytes bytes() const { return fit::testing::fitFileOf(m_records); }

private:
    // Used for both the definition and the data, which must agree. The default covers the 32-bit
    // types; a new type of another width needs its own case.
    static std::size_t sizeOf(const RawField &field)
    {
        switch (field.type) {
        case Enum:
        case Uint8:
            return 1;
        case Uint16:
            return 2;
        case String:
            return field.text.size() + 1;
        case Uint64:
            return 8;
        default:
            return 4;
        }
    }

    fit::Bytes m_records;
    fit::Bytes m_lastDefinition;
};

} // namespace tavrolo::fit_parser::testing
