#pragma once

// Activity files made with the codec's own file builder, for the cases that recorded files
// from devices with broken clocks or long recordings show. Values are in profile units:
// date-times as Unix milliseconds, durations in seconds.

#include "fit/fit_file_builder.h"
#include "tests/fit/profile_message.h"

#include <cstdint>
#include <stdexcept>
#include <utility>

namespace tavrolo::fit_parser::testing {

using fit::testing::FieldValues;

constexpr std::uint16_t kFileIdMessage = 0;
constexpr std::uint16_t kSessionMessage = 18;
constexpr std::uint16_t kLapMessage = 19;
constexpr std::uint16_t kRecordMessage = 20;

class BuiltActivity
{
public:
    /// Appends a message holding exactly the given fields; throws when it cannot.
    BuiltActivity &add(std::uint16_t globalId, const FieldValues &values)
    {
        if (const auto added = m_builder.add(fit::testing::profileMessage(globalId, values));
            !added) {
            throw std::runtime_error(added.error().toString());
        }
        return *this;
    }

    /// Appends a message made elsewhere (one with array fields).
    BuiltActivity &add(fit::DataMessage message)
    {
        if (const auto added = m_builder.add(std::move(message)); !added) {
            throw std::runtime_error(added.error().toString());
        }
        return *this;
    }

    [[nodiscard]] fit::Bytes bytes() const
    {
        auto bytes =
            m_builder.build().andThen([](const fit::FitFile &file) { return file.toBytes(); });
        if (!bytes) {
            throw std::runtime_error(bytes.error().toString());
        }
        return std::move(*bytes);
    }

private:
    fit::FitFileBuilder m_builder;
};

} // namespace tavrolo::fit_parser::testing
