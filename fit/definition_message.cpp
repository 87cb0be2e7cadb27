/*
 * Builds, parses, serialises and compares the definition that lays out the records following it: a
 * byte order, a global number, and ordered lists of field and developer field entries. Parsing and
 * deriving from a data message both end in the same factory, which checks the global number and
 * totals the entry sizes. Errors come back as failed results that callers pass on, so a definition
 * exists only once every step has succeeded. Resolving developer fields also needs a registry,
 * because a developer entry holds a number, a size and an index but no type.
 */
#include "fit/definition_message.h"

#include "fit/data_message.h"
#include "fit/developer_field_registry.h"

#include <algorithm>
#include <limits>

namespace tavrolo::fit {

FitResult<DefinitionMessage>
DefinitionMessage::create(Endian endian,
                          long long globalId,
                          std::vector<FieldDefinition> fieldDefinitions,
                          std::vector<DeveloperFieldDefinition> developerFieldDefinitions)
{
    auto checked = checkGlobalId(globalId);
    if (!checked) {
        return common::Failure{checked.error()};
    }
    DefinitionMessage definition(endian, *checked);
    // The loops below read the members because the parameters are empty once moved from. Field
    // sizes 4 and 2 plus one developer field of size 1 give a defined data size of 7.
    definition.m_fieldDefinitions = std::move(fieldDefinitions);
    definition.m_developerFieldDefinitions = std::move(developerFieldDefinitions);
    for (const auto &field : definition.m_fieldDefinitions) {
        definition.m_definedDataSize += field.size;
    }
    for (const auto &field : definition.m_developerFieldDefinitions) {
        definition.m_definedDataSize += field.size;
    }
    return definition;
}

// Offsets count from the byte after the record header: byte 0 is skipped, 1 is the architecture, 2
// and 3 the global number, 4 the field count, and the triples start at 5. Content too short for
// any of these parts fails the whole parse.
FitResult<DefinitionMessage> DefinitionMessage::fromBytes(ByteView content, bool hasDeveloperFields)
{
    const ByteReader reader(content);
    auto architecture = reader.uint8(1);
    if (!architecture) {
        return common::Failure{architecture.error()};
    }
    // Must be settled before the global number is read, since that number is stored in this byte
    // order. Any non-zero architecture counts as big-endian.
    const Endian endian = *architecture == 0 ? Endian::Little : Endian::Big;
    auto globalId = reader.unsignedAt(2, 2, endian);
    auto fieldCount = reader.uint8(4);
    if (!globalId) {
        return common::Failure{globalId.error()};
    }
    if (!fieldCount) {
        return common::Failure{fieldCount.error()};
    }

    // Taking all the triples in one checked slice keeps every subspan in the loop within bounds.
    auto triples = reader.slice(5, 3 * std::size_t{*fieldCount});
    if (!triples) {
        return common::Failure{triples.error()};
    }
    std::vector<FieldDefinition> fields;
    fields.reserve(*fieldCount);
    for (std::size_t i = 0; i < *fieldCount; ++i) {
        const auto triple = triples->subspan(3 * i, 3);
        // One unknown base type rejects the whole definition instead of dropping a single field.
        auto baseType = baseTypeFromValue(triple[2]);
        if (!baseType) {
            return common::Failure{baseType.error()};
        }
        fields.push_back({triple[0], triple[1], *baseType});
    }

    std::vector<DeveloperFieldDefinition> developerFields;
    if (hasDeveloperFields) {
        // The developer count follows the last field triple: with 2 fields it sits at 5 + 6 = 11
        // and its own triples start at 12.
        const std::size_t countOffset = 5 + 3 * std::size_t{*fieldCount};
        auto developerCount = reader.uint8(countOffset);
        if (!developerCount) {
            return common::Failure{developerCount.error()};
        }
        auto developerTriples = reader.slice(countOffset + 1, 3 * std::size_t{*developerCount});
        if (!developerTriples) {
            return common::Failure{developerTriples.error()};
        }
        developerFields.reserve(*developerCount);
        for (std::size_t i = 0; i < *developerCount; ++i) {
            const auto triple = developerTriples->subspan(3 * i, 3);
            developerFields.push_back({triple[0], triple[1], triple[2]});
        }
    }

    auto definition = create(
        endian, static_cast<long long>(*globalId), std::move(fields), std::move(developerFields));
    if (definition) {
        // Set after creation, which knows nothing of the record's header. It lets size() count the
        // developer count byte even when that count was zero.
        definition->m_developerCountRead = hasDeveloperFields;
    }
    return definition;
}

std::size_t DefinitionMessage::size() const
{
    // Five fixed bytes plus three per entry: 2 fields and 1 developer field take 5 + 6 + 1 + 3 =
    // 15.
    std::size_t total = 5 + 3 * m_fieldDefinitions.size();
    if (hasDeveloperFields() || m_developerCountRead) {
        total += 1 + 3 * m_developerFieldDefinitions.size();
    }
    return total;
}

// Returns the first match when a number is repeated. The pointer refers into this definition's own
// list, so it must not outlive the definition.
const FieldDefinition *DefinitionMessage::getFieldDefinition(int fieldNumber) const
{
    for (const auto &field : m_fieldDefinitions) {
        if (field.fieldNumber == fieldNumber) {
            return &field;
        }
    }
    return nullptr;
}

const DeveloperFieldDefinition *
DefinitionMessage::getDeveloperFieldDefinition(int developerDataIndex, int fieldNumber) const
{
    for (const auto &field : m_developerFieldDefinitions) {
        if (field.developerDataIndex == developerDataIndex && field.fieldNumber == fieldNumber) {
            return &field;
        }
    }
    return nullptr;
}

// Writes the layout that fromBytes() reads, without the record header byte. The developer part
// appears only when there are developer fields, so the header written before these bytes has to
// agree.
Bytes DefinitionMessage::toBytes() const
{
    Bytes out;
    out.reserve(size());
    out.push_back(0);
    out.push_back(endian() == Endian::Little ? 0 : 1);
    appendUnsigned(out, globalId(), 2, endian());
    out.push_back(static_cast<std::uint8_t>(m_fieldDefinitions.size()));
    for (const auto &field : m_fieldDefinitions) {
        out.push_back(field.fieldNumber);
        out.push_back(field.size);
        out.push_back(fitNumber(field.baseType));
    }
    if (hasDeveloperFields()) {
        out.push_back(static_cast<std::uint8_t>(m_developerFieldDefinitions.size()));
        for (const auto &field : m_developerFieldDefinitions) {
            out.push_back(field.fieldNumber);
            out.push_back(field.size);
            out.push_back(field.developerDataIndex);
        }
    }
    return out;
}

FitResult<std::vector<DeveloperField>>
DefinitionMessage::getDeveloperFields(const DeveloperFieldRegistry &registry,
                                      MisalignedSize misaligned) const
{
    std::vector<DeveloperField> fields;
    for (const auto &definition : m_developerFieldDefinitions) {
        const DeveloperField *registered =
            registry.find(definition.developerDataIndex, definition.fieldNumber);
        // An entry with no registered description is left out, so the result can be shorter than
        // the definition's list and positions in the two need not match.
        if (registered == nullptr) {
            continue;
        }
        // In Absent mode, a size that gives no whole length for the registered type becomes 0,
        // which keeps the field but without data. In other modes the real size is passed on and a
        // failure there ends the call.
        const bool isAbsent = misaligned == MisalignedSize::Absent
                              && !Field::getLengthFromSize(registered->type(), definition.size);
        auto field = DeveloperField::from(*registered, isAbsent ? 0 : definition.size);
        if (!field) {
            return common::Failure{field.error()};
        }
        fields.push_back(std::move(*field));
    }
    return fields;
}

FitResult<DefinitionMessage> DefinitionMessage::fromDataMessage(const DataMessage &message)
{
    // Sizes are stored in one byte, so 255 is the largest; checking it before the casts below
    // keeps them from cutting a size short.
    constexpr std::size_t kLargest = std::numeric_limits<std::uint8_t>::max();
    const auto tooLarge = [](const Field &field) {
        return common::Failure{rangeError("Field " + field.name() + " needs "
                                              + std::to_string(field.size())
                                              + " bytes, more than a definition can hold",
                                          "size")};
    };
    std::vector<FieldDefinition> fields;
    for (const auto &field : message.fields()) {
        // A field of size 0 puts no bytes in the record, so it gets no entry. The remaining
        // entries keep the message's field order.
        if (field.size() == 0) {
            continue;
        }
        if (field.size() > kLargest) {
            return tooLarge(field);
        }
        fields.push_back({static_cast<std::uint8_t>(field.id()),
                          static_cast<std::uint8_t>(field.size()),
                          field.type()});
    }
    std::vector<DeveloperFieldDefinition> developerFields;
    for (const auto &field : message.developerFields()) {
        if (field.size() == 0) {
            continue;
        }
        if (field.size() > kLargest) {
            return tooLarge(field);
        }
        developerFields.push_back({static_cast<std::uint8_t>(field.id()),
                                   static_cast<std::uint8_t>(field.size()),
                                   static_cast<std::uint8_t>(field.developerDataIndex())});
    }
    return create(
        message.endian(), message.globalId(), std::move(fields), std::move(developerFields));
}

// Tells whether a record laid out by the other definition fits this one; the test is one-way.
// Entries are compared pairwise, so both lists need the same length and order. A field of size 8
// here carries one of size 4 there, but not the reverse.
bool DefinitionMessage::supports(const DefinitionMessage &other) const
{
    const auto carriesField = [](const FieldDefinition &mine, const FieldDefinition &theirs) {
        return mine.fieldNumber == theirs.fieldNumber && mine.baseType == theirs.baseType
               && mine.size >= theirs.size;
    };
    const auto carriesDeveloperField = [](const DeveloperFieldDefinition &mine,
                                          const DeveloperFieldDefinition &theirs) {
        return mine.developerDataIndex == theirs.developerDataIndex
               && mine.fieldNumber == theirs.fieldNumber && mine.size >= theirs.size;
    };
    return globalId() == other.globalId() && endian() == other.endian()
           && std::ranges::equal(m_fieldDefinitions, other.m_fieldDefinitions, carriesField)
           && std::ranges::equal(m_developerFieldDefinitions,
                                 other.m_developerFieldDefinitions,
                                 carriesDeveloperField);
}

} // namespace tavrolo::fit
