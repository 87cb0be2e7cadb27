#pragma once

#include "fit/field_description.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrolo::fit {

/// One message of the profile: its global number, names, whether it can be made for writing,
/// and its fields in profile order.
struct MessageProfile
{
    std::uint16_t globalNumber = 0;
    /// "hrv_value".
    std::string name;
    /// "HrvValueMessage".
    std::string className;
    /// Made without a definition for writing (file_id, workout, workout_step, schedule).
    bool writable = false;
    std::vector<FieldDescription> fields;
    /// Index into `fields` by field number, -1 where the message has no such field.
    std::array<std::int16_t, 256> fieldIndexByNumber{};

    [[nodiscard]] const FieldDescription *findField(int number) const;
};

/// The whole profile, ordered by global number; built once on first use.
[[nodiscard]] const std::vector<MessageProfile> &profileMessages();

/// The profile message of a global number, or null for a number outside the profile.
[[nodiscard]] const MessageProfile *findProfileMessage(std::uint16_t globalNumber);

/// The field class name by the profile's rule: the message class without "Message", the field
/// name in UpperCamelCase ("wkt" written "Workout", a trailing "_field" not repeated), "Field".
[[nodiscard]] std::string profileFieldClassName(const std::string &messageClassName,
                                                const std::string &fieldName);

/// Rows that disagree with the message index (unknown numbers, wrong names, repeated field
/// numbers); empty for a consistent table.
[[nodiscard]] std::vector<std::string> profileTableProblems();

} // namespace tavrolo::fit
