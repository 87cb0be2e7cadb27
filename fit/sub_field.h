#pragma once

#include "fit/base_type.h"
#include "fit/field_value.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavrolo::fit {

class DataMessage;
class Field;

/// One entry of a sub-field's reference map: the field of the same message that is looked at
/// and the integer values of it that select the sub-field.
struct ReferenceCondition
{
    int fieldNumber = 0;
    std::vector<std::int64_t> values;

    bool operator==(const ReferenceCondition &) const = default;
};

/// A second reading of a field (another base type, scale and offset) that applies while other
/// fields of the same message hold given values.
struct SubField
{
    std::string name;
    std::vector<ReferenceCondition> referenceMap;
    BaseType type = BaseType::Uint8;
    double offset = 0;
    double scale = 1;

    /// True when any reference entry, in order, finds its field present (size not 0) with a
    /// value (own scale and offset, invalid counts as none) among the entry's values.
    [[nodiscard]] bool isValid(std::span<const Field> fields) const;
    [[nodiscard]] bool isValid(const DataMessage &message) const;

    /// The same over any lookup from a field number to that field's plain value (nothing
    /// when the field is missing, has size 0 or holds an invalid value).
    [[nodiscard]] bool
    isValid(const std::function<FieldValue(int fieldNumber)> &referenceValue) const;

    bool operator==(const SubField &) const = default;
};

} // namespace tavrolo::fit
