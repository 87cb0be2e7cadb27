#pragma once

// Data messages of any profile message for tests that write files: only file_id and the
// workout messages can be made for writing, so the message is read from bytes under a
// definition of exactly the given fields, then the values are set (profile units).

#include "fit/data_message.h"
#include "fit/profile/profile.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tavrolo::fit::testing {

using FieldValues = std::vector<std::pair<int, FieldValue>>;

/// Throws, so that the test stops where the message could not be made.
inline DataMessage profileMessage(std::uint16_t globalId, const FieldValues &values)
{
    const MessageProfile *profile = findProfileMessage(globalId);
    std::vector<FieldDefinition> definitions;
    // Texts go straight into the bytes (zero bytes would read as a list of empty texts); the
    // other values are set once the message is read.
    Bytes bytes;
    FieldValues numbers;
    for (const auto &[number, value] : values) {
        const FieldDescription *field = profile != nullptr ? profile->findField(number) : nullptr;
        if (field == nullptr) {
            throw std::runtime_error("no profile field " + std::to_string(number));
        }
        const std::size_t start = bytes.size();
        if (field->type == BaseType::String) {
            const std::string text = asText(value).value_or("");
            bytes.insert(bytes.end(), text.begin(), text.end());
            bytes.push_back(0);
        } else {
            bytes.insert(bytes.end(), valueSize(field->type), 0);
            numbers.emplace_back(number, value);
        }
        const std::size_t size = bytes.size() - start;
        definitions.push_back(
            {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(size), field->type});
    }
    auto definition = DefinitionMessage::create(Endian::Little, globalId, std::move(definitions));
    if (!definition) {
        throw std::runtime_error(definition.error().toString());
    }
    auto message = DataMessage::fromBytes(
        std::make_shared<const DefinitionMessage>(std::move(*definition)), {}, bytes);
    if (!message) {
        throw std::runtime_error(message.error().toString());
    }
    for (const auto &[field, value] : numbers) {
        if (const auto set = message->setFieldValue(field, value); !set) {
            throw std::runtime_error(set.error().toString());
        }
    }
    return std::move(*message);
}

} // namespace tavrolo::fit::testing
