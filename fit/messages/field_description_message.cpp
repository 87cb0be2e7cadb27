/*
 * Turns a field-description message into a developer field and files it in a registry. The type
 * check comes first, then the build, and the registry changes only when both succeed.
 */
#include "fit/messages/field_description_message.h"

#include "fit/base_type.h"

namespace tavrolo::fit {

namespace {
// Keeps an absent scale or offset absent instead of making it 0, unlike the two index numbers
// below.
std::optional<double> asReal(std::optional<std::int64_t> value)
{
    if (!value) {
        return std::nullopt;
    }
    return static_cast<double>(*value);
}
} // namespace

std::optional<FieldDescriptionMessage> FieldDescriptionMessage::from(const DataMessage &message)
{
    if (message.globalId() != kGlobalId || message.isGeneric()) {
        return std::nullopt;
    }
    return FieldDescriptionMessage(message);
}

FitResult<DeveloperField> FieldDescriptionMessage::developerField() const
{
    // An absent base type is looked up as 0; a failed lookup returns its error before a field is
    // built.
    auto baseType = baseTypeFromValue(fitBaseTypeId().value_or(0));
    if (!baseType) {
        return common::Failure{baseType.error()};
    }
    return DeveloperField::create({
        .developerDataIndex = static_cast<int>(developerDataIndex().value_or(0)),
        .growable = true,
        .id = static_cast<int>(fieldDefinitionNumber().value_or(0)),
        .name = textValue(3).value_or(""),
        .offset = asReal(offset()),
        .scale = asReal(scale()),
        .type = *baseType,
        .units = units().value_or(""),
    });
}

FitResult<bool> registerFieldDescription(const DataMessage &message,
                                         DeveloperFieldRegistry &registry)
{
    const auto description = FieldDescriptionMessage::from(message);
    if (!description) {
        return false;
    }
    // False above means another kind of message; an error here means a description that gives no
    // usable field.
    auto field = description->developerField();
    if (!field) {
        return common::Failure{field.error()};
    }
    registry.add(std::move(*field));
    return true;
}

} // namespace tavrolo::fit
