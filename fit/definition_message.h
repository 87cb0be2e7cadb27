#pragma once

#include "fit/field_definition.h"
#include "fit/message.h"
#include "fit/utils/byte_reader.h"

#include <memory>
#include <vector>

namespace tavrolo::fit {

class DataMessage;
class DeveloperField;
class DeveloperFieldRegistry;

/// What a developer field sized against its described base type does when the size is not a
/// whole number of values.
enum class MisalignedSize {
    /// "Size is not a multiple of type".
    Fails,
    /// The field is kept with size 0: absent, its bytes skipped by the reader.
    Absent,
};

/// The layout of the data messages that follow under one local id: global number, byte order,
/// the fields and the developer fields. Never changed once made; data messages share it.
class DefinitionMessage final : public Message
{
public:
    [[nodiscard]] static FitResult<DefinitionMessage>
    create(Endian endian,
           long long globalId,
           std::vector<FieldDefinition> fieldDefinitions,
           std::vector<DeveloperFieldDefinition> developerFieldDefinitions = {});

    /// `content`: the record's bytes after its header byte (more may follow); reads the
    /// developer count only when the header's developer flag is set.
    [[nodiscard]] static FitResult<DefinitionMessage> fromBytes(ByteView content,
                                                                bool hasDeveloperFields);

    /// The definition that writes a data message's present fields: its fields and then its
    /// developer fields of non-zero size, in list order, with its global number and byte
    /// order. A size beyond one byte's range is a range error naming "size".
    [[nodiscard]] static FitResult<DefinitionMessage> fromDataMessage(const DataMessage &message);

    /// Whether data messages that `other` describes can be written under this definition: the
    /// same global number and byte order, the same fields in the same order with the same base
    /// types, and the same developer fields (developer data index and number) in the same
    /// order, each at least as large here.
    [[nodiscard]] bool supports(const DefinitionMessage &other) const;

    [[nodiscard]] const std::vector<FieldDefinition> &fieldDefinitions() const
    {
        return m_fieldDefinitions;
    }

    [[nodiscard]] const std::vector<DeveloperFieldDefinition> &developerFieldDefinitions() const
    {
        return m_developerFieldDefinitions;
    }

    /// Content bytes after the record header: 5 + 3n, plus 1 + 3m with developer fields (the
    /// count byte also counts when it was read with a count of 0).
    [[nodiscard]] std::size_t size() const;

    /// Bytes of each data message of this definition, without its record header.
    [[nodiscard]] std::size_t definedDataSize() const { return m_definedDataSize; }

    [[nodiscard]] bool hasDeveloperFields() const { return !m_developerFieldDefinitions.empty(); }

    /// The first field definition with that number.
    [[nodiscard]] const FieldDefinition *getFieldDefinition(int fieldNumber) const;

    /// The developer field definition of that developer data index and field number: two
    /// developers may use the same number.
    [[nodiscard]] const DeveloperFieldDefinition *
    getDeveloperFieldDefinition(int developerDataIndex, int fieldNumber) const;

    [[nodiscard]] Bytes toBytes() const;

    /// Fresh developer fields, sized by this definition, for each developer field definition
    /// whose description the registry holds; the others are left out.
    [[nodiscard]] FitResult<std::vector<DeveloperField>>
    getDeveloperFields(const DeveloperFieldRegistry &registry,
                       MisalignedSize misaligned = MisalignedSize::Fails) const;

    bool operator==(const DefinitionMessage &) const = default;

private:
    DefinitionMessage(Endian endian, std::uint16_t globalId)
        : Message(endian, globalId)
    {}

    std::vector<FieldDefinition> m_fieldDefinitions;
    std::vector<DeveloperFieldDefinition> m_developerFieldDefinitions;
    bool m_developerCountRead = false;
    std::size_t m_definedDataSize = 0;
};

using DefinitionPtr = std::shared_ptr<const DefinitionMessage>;

} // namespace tavrolo::fit
