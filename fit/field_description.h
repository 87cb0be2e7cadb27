#pragma once

#include "fit/base_type.h"
#include "fit/sub_field.h"

#include <optional>
#include <string>
#include <vector>

namespace tavrolo::fit {

/// How the profile (or a file's field description) describes one field. Immutable: profile
/// rows live for the whole process, others are shared by the fields made from them.
struct FieldDescription
{
    int number = 0;
    std::string name;
    BaseType type = BaseType::Uint8;
    /// Absent counts as 1.
    std::optional<double> scale;
    /// Absent counts as 0.
    std::optional<double> offset;
    std::string units;
    /// "date_time" makes decoded values whole numbers; other names change nothing.
    std::string mainTypeName;
    std::vector<SubField> subFields;
    /// The profile's field class name ("HrvValueValueField"); empty outside the profile.
    std::string className;

    [[nodiscard]] bool isDateTime() const { return mainTypeName == "date_time"; }
};

} // namespace tavrolo::fit
