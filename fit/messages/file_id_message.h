#pragma once

#include "fit/data_message.h"

#include <optional>
#include <string>

namespace tavrolo::fit {

/// "file_id" (0): what a file is and which device made it.
class FileIdMessage final : public DataMessage
{
public:
    static constexpr std::uint16_t kGlobalId = 0;

    /// A message for writing: no definition, every field growable and empty.
    [[nodiscard]] static FileIdMessage create();

    /// The message as a file id, when it is one.
    [[nodiscard]] static std::optional<FileIdMessage> from(const DataMessage &message);

    /// A `FileType` number.
    [[nodiscard]] std::optional<std::int64_t> type() const { return integerValue(0); }

    /// A `Manufacturer` number.
    [[nodiscard]] std::optional<std::int64_t> manufacturer() const { return integerValue(1); }

    /// Read through the sub-field that the manufacturer selects.
    [[nodiscard]] std::optional<std::int64_t> product() const { return integerValue(2); }

    [[nodiscard]] std::optional<std::int64_t> serialNumber() const { return integerValue(3); }

    /// Unix milliseconds (UTC).
    [[nodiscard]] std::optional<std::int64_t> timeCreated() const { return integerValue(4); }

    [[nodiscard]] std::optional<std::string> productName() const { return textValue(8); }

    FitStatus setType(std::int64_t value) { return setFieldValue(0, value); }

    FitStatus setManufacturer(std::int64_t value) { return setFieldValue(1, value); }

    FitStatus setProduct(std::int64_t value) { return setFieldValue(2, value); }

    FitStatus setSerialNumber(std::int64_t value) { return setFieldValue(3, value); }

    /// Unix milliseconds (UTC), stored as FIT seconds.
    FitStatus setTimeCreated(std::int64_t value) { return setFieldValue(4, value); }

private:
    explicit FileIdMessage(DataMessage message)
        : DataMessage(std::move(message))
    {}
};

} // namespace tavrolo::fit
