/*
 * Compiles a definition into slots that say where each field's bytes lie in a record. The slots
 * come first, from the profile or from the definition's own entries; a walk over the definition
 * then gives them offsets, developer fields after the ordinary ones, and the totals are summed
 * last. Problems do not make compile fail: they are kept in the layout as a creation error or a
 * read error for its users to raise.
 */
#include "fit/message_layout.h"

#include "fit/profile/profile.h"

namespace tavrolo::fit {

namespace {

const std::string kGenericName = "generic";
const std::string kGenericClassName = "GenericMessage";

} // namespace

std::shared_ptr<const MessageLayout>
MessageLayout::compile(DefinitionPtr definition,
                       std::vector<DeveloperField> developerFields,
                       const MessageProfile *profile,
                       LayoutOptions options)
{
    std::shared_ptr<MessageLayout> layout(new MessageLayout());
    // -1 marks a number without a slot; the array's own zeros would point at slot 0.
    layout->m_indexByNumber.fill(-1);
    if (!definition) {
        layout->m_creationError = plainError("DefinitionMessage cannot be null.");
        return layout;
    }
    layout->m_definition = std::move(definition);
    layout->m_profile = profile;
    layout->m_globalId = layout->m_definition->globalId();
    layout->m_endian = layout->m_definition->endian();
    layout->m_skipsMisaligned = options.skipMisalignedFields;
    if (profile != nullptr) {
        layout->addProfileFields(options.skipMisalignedFields);
    } else {
        layout->addGenericFields(options.skipMisalignedFields);
    }
    for (auto &field : developerFields) {
        layout->m_developerFields.push_back({std::move(field), 0, false});
    }
    // The order matters: developer fields start at the read length that placeFields leaves, and
    // the loop below copies the offsets it has set.
    layout->placeFields();
    layout->placeDeveloperFields(layout->name());
    for (const auto &slot : layout->m_fields) {
        layout->m_messageSize += slot.size;
        if (slot.size > 0) {
            layout->m_presentFields.push_back(
                {slot.description, slot.codec, slot.offset, slot.size, slot.isRead});
        }
    }
    for (const auto &slot : layout->m_developerFields) {
        layout->m_messageSize += slot.field.size();
    }
    return layout;
}

// The slots point into the profile, so it has to outlive the layout. Sizes stay 0 and the list of
// present fields stays empty.
std::shared_ptr<const MessageLayout> MessageLayout::withoutDefinition(const MessageProfile &profile)
{
    std::shared_ptr<MessageLayout> layout(new MessageLayout());
    layout->m_profile = &profile;
    layout->m_globalId = profile.globalNumber;
    layout->m_indexByNumber.fill(-1);
    for (const auto &description : profile.fields) {
        layout->m_indexByNumber[static_cast<std::size_t>(description.number)] =
            static_cast<std::int16_t>(layout->m_fields.size());
        layout->m_fields.push_back({&description, ValueCodec::of(description), 0, 0, false});
    }
    return layout;
}

const std::string &MessageLayout::name() const
{
    return m_profile != nullptr ? m_profile->name : kGenericName;
}

const std::string &MessageLayout::className() const
{
    return m_profile != nullptr ? m_profile->className : kGenericClassName;
}

int MessageLayout::fieldIndex(int number) const
{
    if (number < 0 || number > 255) {
        return -1;
    }
    return m_indexByNumber[static_cast<std::size_t>(number)];
}

void MessageLayout::addProfileFields(bool skipMisaligned)
{
    for (const auto &description : m_profile->fields) {
        const FieldDefinition *entry = m_definition->getFieldDefinition(description.number);
        // Each profile field gets a slot, and one the definition does not list has size 0.
        std::uint32_t size = entry != nullptr ? entry->size : 0;
        if (auto length = Field::getLengthFromSize(description.type, size); !length) {
            if (skipMisaligned) {
                // The slot stays but counts as absent, for example a 16-bit type given 3 bytes;
                // placeFields still steps over those 3 bytes.
                size = 0;
            } else if (!m_creationError) {
                m_creationError = length.error();
            }
        }
        m_indexByNumber[static_cast<std::size_t>(description.number)] =
            static_cast<std::int16_t>(m_fields.size());
        m_fields.push_back({&description, ValueCodec::of(description), size, 0, false});
    }
}

void MessageLayout::addGenericFields(bool skipMisaligned)
{
    const auto &entries = m_definition->fieldDefinitions();
    // Reserved up front: the slots point into this vector.
    m_genericDescriptions.reserve(entries.size());
    for (const auto &entry : entries) {
        FieldDescription description;
        description.number = entry.fieldNumber;
        description.name = "field";
        description.type = entry.baseType;
        m_genericDescriptions.push_back(std::move(description));
        const bool isMisaligned = !Field::getLengthFromSize(entry.baseType, entry.size);
        if (isMisaligned && skipMisaligned) {
            // Without a slot the number stays at -1 unless another entry has it, and placeFields
            // skips the bytes.
            continue;
        }
        if (isMisaligned && !m_creationError) {
            m_creationError = Field::getLengthFromSize(entry.baseType, entry.size).error();
        }
        // The first slot with a number owns it. If a definition holds just two 2-byte entries for
        // number 5, the first slot ends with offset 2, from the second entry, and the second slot
        // is never marked as read.
        auto &first = m_indexByNumber[entry.fieldNumber];
        if (first < 0) {
            first = static_cast<std::int16_t>(m_fields.size());
        }
        m_fields.push_back({&m_genericDescriptions.back(),
                            ValueCodec::of(m_genericDescriptions.back()),
                            entry.size,
                            0,
                            false});
    }
}

// Walks the definition as reading a record does: a listed field reads its own size at the
// current position (a later entry with the same number reads again and wins), an unknown
// number skips the definition's size.
void MessageLayout::placeFields()
{
    // Entries of 4, 1 and 2 bytes get offsets 0, 4 and 5, and the read length becomes 7.
    std::size_t position = 0;
    for (const auto &entry : m_definition->fieldDefinitions()) {
        const int index = fieldIndex(entry.fieldNumber);
        if (index < 0 || isSkipped(entry)) {
            position += entry.size;
            continue;
        }
        auto &slot = m_fields[static_cast<std::size_t>(index)];
        // An empty listed field ends the walk, so the read length stays 0 and developer fields are
        // not placed.
        if (slot.size == 0) {
            if (!m_readError) {
                m_readError = plainError("Field " + slot.description->name + " is empty");
            }
            return;
        }
        slot.offset = static_cast<std::uint32_t>(position);
        slot.isRead = true;
        position += slot.size;
    }
    m_readLength = position;
}

bool MessageLayout::isSkipped(const FieldDefinition &entry) const
{
    if (!m_skipsMisaligned) {
        return false;
    }
    const int index = fieldIndex(entry.fieldNumber);
    // The type has to be the one the slot was sized with, or a field set to size 0 would be taken
    // for an empty one and fail the read. Outside the profile that is the entry's own type, since
    // entries repeating a number can differ in type.
    const BaseType type = index >= 0 && m_profile != nullptr
                              ? m_fields[static_cast<std::size_t>(index)].description->type
                              : entry.baseType;
    return !Field::getLengthFromSize(type, entry.size);
}

void MessageLayout::placeDeveloperFields(const std::string &messageName)
{
    if (m_readError) {
        return;
    }
    std::size_t position = m_readLength;
    for (const auto &entry : m_definition->developerFieldDefinitions()) {
        DeveloperSlot *slot = nullptr;
        for (auto &candidate : m_developerFields) {
            // Both values are compared, since two developer data indexes can use the same field
            // number.
            if (candidate.field.developerDataIndex() == entry.developerDataIndex
                && candidate.field.id() == entry.fieldNumber) {
                slot = &candidate;
                break;
            }
        }
        if (slot != nullptr && m_skipsMisaligned
            && !Field::getLengthFromSize(slot->field.type(), entry.size)) {
            // The record still carries these bytes, so later offsets have to count them.
            position += entry.size;
            continue;
        }
        if (slot == nullptr) {
            m_readError =
                plainError("Developer Field id: " + std::to_string(entry.developerDataIndex) + ":"
                           + std::to_string(entry.fieldNumber) + " is not defined for message "
                           + messageName + ":" + std::to_string(m_globalId));
            // The read length is left at the end of the ordinary fields, as it is updated only
            // once the walk has passed the last entry.
            return;
        }
        if (slot->field.size() == 0) {
            m_readError = plainError("Developer Field " + slot->field.name() + " is empty");
            return;
        }
        slot->offset = static_cast<std::uint32_t>(position);
        slot->isRead = true;
        position += slot->field.size();
    }
    m_readLength = position;
}

} // namespace tavrolo::fit
