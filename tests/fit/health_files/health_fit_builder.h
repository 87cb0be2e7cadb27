/*
 * Builds complete FIT files in memory from short lists of field ids and values, for the parsers to
 * read back. `message` looks up each field's base type in the profile, compiles a layout and then
 * fills in the values; `buildFile` encodes the finished messages in the given order. A problem on
 * the way is reported as a test expectation, since these helpers return values and cannot use the
 * fatal assertions.
 */
#pragma once

// Hand-built health FIT files: messages with values in profile units, written by the codec.

#include "common/date_time.h"
#include "fit/data_message.h"
#include "fit/fit_file_builder.h"
#include "fit/profile/profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tavrolo::health_files::testing {

using fit::Bytes;
using fit::DataMessage;
using fit::FieldValue;

// Give either `value` or `encodedArray`; a non-empty array decides which one is written.
struct FieldSpec
{
    int id = 0;
    FieldValue value;
    /// Encoded values of an array field; `value` is then unused.
    std::vector<std::int64_t> encodedArray = {};
};

/// A profile message with the given decoded values (date-times as Unix milliseconds), under a
/// definition with exactly these fields in the profile's base types.
inline DataMessage message(std::uint16_t globalId, const std::vector<FieldSpec> &fields)
{
    const auto *profile = fit::findProfileMessage(globalId);
    EXPECT_NE(profile, nullptr);
    std::vector<fit::FieldDefinition> definitions;
    for (const auto &field : fields) {
        const auto *description = profile->findField(field.id);
        EXPECT_NE(description, nullptr) << field.id;
        // A plain value has an empty array but still needs one slot. The total size goes into a
        // single byte, so an array must stay within 255 bytes: two values of a two-byte type take
        // 4.
        const auto slotCount = std::max<std::size_t>(1, field.encodedArray.size());
        definitions.push_back(
            {static_cast<std::uint8_t>(field.id),
             static_cast<std::uint8_t>(slotCount * fit::valueSize(description->type)),
             description->type});
    }
    auto definition = fit::DefinitionMessage::create(fit::Endian::Little, globalId, definitions);
    EXPECT_TRUE(definition.isSuccess());
    auto made = DataMessage::fromLayout(fit::MessageLayout::compile(
        std::make_shared<const fit::DefinitionMessage>(std::move(*definition)), {}, profile));
    EXPECT_TRUE(made.isSuccess());
    // Values can be set only now, because the message gets its storage from the compiled layout.
    for (const auto &field : fields) {
        if (field.encodedArray.empty()) {
            EXPECT_TRUE(made->setFieldValue(field.id, field.value).isSuccess()) << field.id;
            continue;
        }
        auto *target = made->mutableField(field.id);
        for (std::size_t i = 0; i < field.encodedArray.size(); ++i) {
            EXPECT_TRUE(target->setEncodedValue(static_cast<long long>(i), field.encodedArray[i])
                            .isSuccess());
        }
    }
    return std::move(*made);
}

inline std::int64_t millis(const common::DateTime &time)
{
    return time.millisecondsSinceEpoch();
}

// The parsers return nothing for a file without this message, so tests of readable files put it
// first.
inline DataMessage fileId()
{
    return message(0, {{0, std::int64_t{32}}, {1, std::int64_t{1}}});
}

inline Bytes buildFile(const std::vector<DataMessage> &messages)
{
    fit::FitFileBuilder builder;
    for (const auto &each : messages)
        EXPECT_TRUE(builder.add(each).isSuccess());
    auto file = builder.build();
    EXPECT_TRUE(file.isSuccess());
    auto bytes = file->toBytes();
    EXPECT_TRUE(bytes.isSuccess());
    return bytes ? *bytes : Bytes{};
}

} // namespace tavrolo::health_files::testing
