#pragma once

#include "fit/data_message.h"
#include "fit/developer_field.h"
#include "fit/developer_field_registry.h"
#include "fit/fit_error.h"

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

    /// The developer field described, as a reader files it: growable, absent numbers zero.
    [[nodiscard]] FitResult<DeveloperField> developerField() const;

private:
    explicit FieldDescriptionMessage(DataMessage message)
        : DataMessage(std::move(message))
    {}
};

/// Files in `registry` the developer field that `message` describes when it is a field
/// description; tells whether it was one.
[[nodiscard]] FitResult<bool> registerFieldDescription(const DataMessage &message,
                                                       DeveloperFieldRegistry &registry);

} // namespace tavrolo::fit
