#pragma once

#include "fit/definition_message.h"
#include "fit/developer_field.h"
#include "fit/field.h"
#include "fit/message.h"
#include "fit/message_layout.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavrolo::fit {

struct MessageProfile;

/// A data message: the values of one record under its definition, seen through the profile
/// message of its global number (or as "generic" outside the profile).
///
/// A decoded message shares its layout and the file's bytes with its neighbours and decodes a
/// value only when asked. Changing it (a setter, a new definition) gives it fields of its own.
class DataMessage : public Message
{
public:
    /// An empty message of a layout: fields sized by its definition, every slot empty. Raises
    /// the layout's creation error ("Size is not a multiple of type: ...").
    [[nodiscard]] static FitResult<DataMessage>
    fromLayout(std::shared_ptr<const MessageLayout> layout);

    /// The message of one record whose bytes start at `offset` of `buffer`; nothing is copied.
    [[nodiscard]] static FitResult<DataMessage> decode(std::shared_ptr<const MessageLayout> layout,
                                                       std::shared_ptr<const Bytes> buffer,
                                                       std::size_t offset);

    /// The factory's message for the definition, filled from the record's bytes after its
    /// header byte.
    [[nodiscard]] static FitResult<DataMessage> fromBytes(
        DefinitionPtr definition, std::vector<DeveloperField> developerFields, ByteView bytes);

    /// A writable profile message made without a definition: every field growable with size
    /// 0, little-endian, no developer fields.
    [[nodiscard]] static FitResult<DataMessage> forWriting(std::uint16_t globalId);

    /// "hrv_value"; "generic" outside the profile.
    [[nodiscard]] const std::string &name() const { return m_layout->name(); }

    /// "HrvValueMessage"; "GenericMessage" outside the profile.
    [[nodiscard]] const std::string &className() const { return m_layout->className(); }

    [[nodiscard]] bool isGeneric() const { return m_layout->profile() == nullptr; }

    [[nodiscard]] const MessageProfile *profile() const { return m_layout->profile(); }

    [[nodiscard]] const DefinitionPtr &definitionMessage() const;

    /// The sum of the sizes of the fields and the developer fields.
    [[nodiscard]] std::size_t size() const;

    [[nodiscard]] std::size_t fieldCount() const;

    [[nodiscard]] Field fieldAt(std::size_t index) const
    {
        if (m_own || m_layout->profile() == nullptr) {
            return ownOrGenericFieldAt(index);
        }
        // Inline, so that a caller reading values builds no field object it does not keep.
        const auto &slot = m_layout->fields().at(index);
        return Field::compiledView(staticDescription(*slot.description),
                                   slot.codec,
                                   slot.size,
                                   slot.isRead && m_buffer ? bytesAt(slot.offset) : nullptr,
                                   endian());
    }

    /// Calls `visit(description, value)` for each field of size above 0, in field order, with
    /// the value that `fieldAt(i).getValue()` gives. A decoded message walks the fields its
    /// layout listed once for all its records, without making a field object per value.
    template<typename Visit>
    void forEachPresentValue(Visit &&visit) const
    {
        if (m_own || !m_buffer) {
            const std::size_t count = fieldCount();
            for (std::size_t i = 0; i < count; ++i) {
                const Field field = fieldAt(i);
                if (field.size() != 0) {
                    visit(field.description(), field.getValue());
                }
            }
            return;
        }
        const std::uint8_t *record = m_buffer->data() + m_offset;
        const Endian order = endian();
        for (const auto &present : m_layout->presentFields()) {
            const std::uint8_t *bytes = present.isRead ? record + present.offset : nullptr;
            visit(*present.description,
                  Field::viewValue(present.codec, bytes, present.size, order));
        }
    }

    [[nodiscard]] std::vector<Field> fields() const;
    /// The first field with that number.
    [[nodiscard]] std::optional<Field> getField(int id) const;

    [[nodiscard]] std::size_t developerFieldCount() const;
    [[nodiscard]] DeveloperField developerFieldAt(std::size_t index) const;
    [[nodiscard]] std::vector<DeveloperField> developerFields() const;
    [[nodiscard]] std::optional<DeveloperField> getDeveloperField(int developerDataIndex,
                                                                  int id) const;

    /// Fills the fields from a record's bytes after its header byte.
    FitStatus readFromBytes(ByteView bytes);

    /// The record's bytes after its header byte.
    [[nodiscard]] FitResult<Bytes> toBytes() const;
    FitStatus appendBytes(Bytes &out) const;

    /// Attaches a definition for writing and sizes every field (and developer field) by it.
    void setDefinitionMessage(DefinitionPtr definition);

    /// The field to change in place; the message then keeps its own fields. Null when the
    /// message has no field of that number.
    [[nodiscard]] Field *mutableField(int id);

    /// The getter rule: nothing for a missing or absent field, else slot 0 decoded with the
    /// sub-field that the other fields select now.
    [[nodiscard]] FieldValue fieldValue(int id) const;
    [[nodiscard]] std::optional<std::int64_t> integerValue(int id) const;
    [[nodiscard]] std::optional<double> doubleValue(int id) const;
    [[nodiscard]] std::optional<std::string> textValue(int id) const;
    /// Every slot decoded (array fields), an invalid slot as nothing; empty for a missing or
    /// absent field.
    [[nodiscard]] std::vector<FieldValue> arrayValues(int id) const;

    /// Gives a record read under a time-compressed header its time (FIT seconds) in the
    /// timestamp field when its definition does not carry one; the record's bytes and its
    /// written form stay as they were. Does nothing for a message without a timestamp field.
    void applyHeaderTimestamp(std::uint32_t fitSeconds);

    /// The stored FIT seconds of the timestamp field (253), when the record carries a valid one.
    [[nodiscard]] std::optional<std::uint32_t> storedTimestamp() const;

    /// The setter rule: nothing clears the field; otherwise the value is encoded through the
    /// sub-field that the other fields select now and stored in slot 0.
    FitStatus setFieldValue(int id, const FieldValue &value);

    DataMessage(const DataMessage &other);
    DataMessage &operator=(const DataMessage &other);
    DataMessage(DataMessage &&) noexcept = default;
    DataMessage &operator=(DataMessage &&) noexcept = default;
    ~DataMessage();

protected:
    DataMessage(std::shared_ptr<const MessageLayout> layout, Endian endian);

private:
    void materialize();
    [[nodiscard]] Field ownOrGenericFieldAt(std::size_t index) const;

    [[nodiscard]] std::shared_ptr<const std::uint8_t> bytesAt(std::uint32_t offset) const
    {
        return {m_buffer, m_buffer->data() + m_offset + offset};
    }

    FitStatus readOwnFields(ByteView bytes);
    /// Copies the record's bytes at `position` while the message still has them under the
    /// definition it was read with.
    bool appendOriginalBytes(Bytes &out, std::size_t position, std::size_t size) const;
    FitStatus
    appendUnknownField(Bytes &out, const FieldDefinition &entry, std::size_t position) const;

    // What a message changed since it was made keeps of its own.
    struct OwnState
    {
        DefinitionPtr definition;
        std::vector<Field> fields;
        std::vector<DeveloperField> developerFields;
    };

    std::shared_ptr<const MessageLayout> m_layout;
    // A decoded record: the file's bytes and where the record starts.
    std::shared_ptr<const Bytes> m_buffer;
    std::size_t m_offset = 0;
    // Null while the message is a view of its layout and bytes: decoded records stay small.
    std::unique_ptr<OwnState> m_own;
};

} // namespace tavrolo::fit
