/*
 * Gives a developer field's description named getters over a plain data message. An instance comes
 * from the static factory, and the getters look values up by their FIT field number, with an empty
 * optional where there is no value to give.
 */
#pragma once

#include "tavrolo_fit_tool/fit/data_message.h"

#include <optional>
#include <string>

namespace tavrolo::fit {

/// "field_description" (206): describes one developer field of a file.
class FieldDescriptionMessage final : public DataMessage
{
public:
    static constexpr std::uint16_t kGlobalId = 206;

    [[nodiscard]] static std::optional<FieldDescriptionMessage> from(const DataMessage &message);

    [[nodiscard]] std::optional<std::int64_t> developerDataIndex() const { return integerValue(0); }

    [[nodiscard]] std::optional<std::int64_t> fieldDefinitionNumber() const
    {
        return integerValue(1);
    }

    [[nodiscard]] std::optional<std::int64_t> fitBaseTypeId() const { return integerValue(2); }

    [[nodiscard]] std::optional<std::int64_t> scale() const { return integerValue(6); }

    [[nodiscard]] std::optional<std::int64_t> offset() const { return integerValue(7); }

    [[nodiscard]] std::optional<std::string> units() const { return textValue(8); }

private:
    // Private, so that a plain message is wrapped only after from() has checked it.
    explicit FieldDescriptionMessage(DataMessage message)
        : DataMessage(std::move(message))
    {}
};

} // namespace tavrolo::fit
