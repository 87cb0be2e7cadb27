#pragma once

// Data messages read from hand-built records: every field is given by its number, declared
// base type and stored bytes, so a test can store what no writer would (invalid markers, sizes
// that are not whole values, texts with several pieces).

#include "fit/data_message.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tavrolo::fit::testing {

/// One field of a hand-built record.
struct RecordEntry
{
    int number = 0;
    BaseType type = BaseType::Uint8;
    Bytes bytes;
};

inline Bytes littleEndian(std::uint64_t value, std::size_t width)
{
    Bytes bytes;
    for (std::size_t i = 0; i < width; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    return bytes;
}

/// The values as stored, each in the width of the type.
inline RecordEntry rawValues(int number, BaseType type, const std::vector<std::int64_t> &raw)
{
    RecordEntry entry{number, type, {}};
    for (const std::int64_t value : raw) {
        const Bytes stored = littleEndian(static_cast<std::uint64_t>(value), valueSize(type));
        entry.bytes.insert(entry.bytes.end(), stored.begin(), stored.end());
    }
    return entry;
}

inline RecordEntry real32(int number, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return {number, BaseType::Float32, littleEndian(bits, 4)};
}

/// A text with its terminating zero byte.
inline RecordEntry text(int number, const std::string &stored)
{
    Bytes bytes(stored.begin(), stored.end());
    bytes.push_back(0);
    return {number, BaseType::String, bytes};
}

/// The record under a little-endian definition of exactly these fields, in this order.
inline FitResult<DataMessage> tryRecord(std::uint16_t globalNumber,
                                        const std::vector<RecordEntry> &entries)
{
    std::vector<FieldDefinition> fields;
    Bytes bytes;
    for (const auto &entry : entries) {
        fields.push_back({static_cast<std::uint8_t>(entry.number),
                          static_cast<std::uint8_t>(entry.bytes.size()),
                          entry.type});
        bytes.insert(bytes.end(), entry.bytes.begin(), entry.bytes.end());
    }
    auto definition = DefinitionMessage::create(Endian::Little, globalNumber, std::move(fields));
    if (!definition) {
        return common::Failure{definition.error()};
    }
    return DataMessage::fromBytes(
        std::make_shared<const DefinitionMessage>(std::move(*definition)), {}, bytes);
}

/// The record, which must decode; the message without fields stands in where it does not, so
/// the test goes on to report what it reads.
inline DataMessage record(std::uint16_t globalNumber, const std::vector<RecordEntry> &entries)
{
    auto message = tryRecord(globalNumber, entries);
    EXPECT_TRUE(message.isSuccess()) << message.error().toString();
    return message ? std::move(*message) : *tryRecord(globalNumber, {});
}

} // namespace tavrolo::fit::testing
