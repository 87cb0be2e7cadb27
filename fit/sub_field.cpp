/*
 * Decides whether a sub-field applies to a message. The overloads for a span and for a message
 * only wrap their source in a lookup by field number; the overload taking a function does the
 * matching and stops at the first condition met.
 */
#include "fit/sub_field.h"

#include "fit/data_message.h"
#include "fit/field.h"

#include <algorithm>

namespace tavrolo::fit {

bool SubField::isValid(const std::function<FieldValue(int fieldNumber)> &referenceValue) const
{
    for (const auto &condition : referenceMap) {
        const auto value = asDouble(referenceValue(condition.fieldNumber));
        if (!value) {
            continue;
        }
        const bool selected = std::any_of(
            condition.values.begin(), condition.values.end(), [&](std::int64_t allowed) {
                // The field's value is compared as a double, so 1.5 never matches a listed 1.
                return static_cast<double>(allowed) == *value;
            });
        if (selected) {
            return true;
        }
    }
    return false;
}

bool SubField::isValid(std::span<const Field> fields) const
{
    return isValid([fields](int fieldNumber) -> FieldValue {
        const auto found = std::find_if(fields.begin(), fields.end(), [&](const Field &field) {
            return field.id() == fieldNumber;
        });
        // A missing or empty field yields no value, which makes the matching skip that condition
        // rather than fail.
        if (found == fields.end() || found->size() == 0) {
            return std::monostate{};
        }
        return found->getValue();
    });
}

bool SubField::isValid(const DataMessage &message) const
{
    return isValid([&message](int fieldNumber) -> FieldValue {
        const auto field = message.getField(fieldNumber);
        if (!field || field->size() == 0) {
            return std::monostate{};
        }
        return field->getValue();
    });
}

} // namespace tavrolo::fit
