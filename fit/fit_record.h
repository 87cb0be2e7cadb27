#pragma once

#include "fit/data_message.h"
#include "fit/definition_message.h"
#include "fit/record_header.h"

#include <variant>

namespace tavrolo::fit {

/// One record of a file: its header with a definition or a data message.
struct FitRecord
{
    RecordHeader header;
    std::variant<DefinitionPtr, DataMessage> message;

    /// The record a writer stores a definition with.
    [[nodiscard]] static FitRecord fromMessage(DefinitionPtr definition);

    /// The record a writer stores a data message with.
    [[nodiscard]] static FitRecord fromMessage(DataMessage message);

    [[nodiscard]] bool isDefinition() const
    {
        return std::holds_alternative<DefinitionPtr>(message);
    }

    /// Null for a definition record.
    [[nodiscard]] const DataMessage *dataMessage() const
    {
        return std::get_if<DataMessage>(&message);
    }

    /// Null for a data record.
    [[nodiscard]] const DefinitionMessage *definitionMessage() const
    {
        const auto *definition = std::get_if<DefinitionPtr>(&message);
        return definition != nullptr ? definition->get() : nullptr;
    }

    /// The header byte followed by the message's bytes.
    FitStatus appendBytes(Bytes &out) const;
};

} // namespace tavrolo::fit
