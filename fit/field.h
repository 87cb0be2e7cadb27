#pragma once

#include "fit/base_type.h"
#include "fit/field_description.h"
#include "fit/field_value.h"
#include "fit/fit_error.h"
#include "fit/utils/byte_reader.h"
#include "fit/value_codec.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavrolo::fit {

class DataMessage;
struct FieldDefinition;

/// The arguments of a field made by hand, in the codec's order.
struct FieldArgs
{
    bool growable = false;
    int id = 0;
    std::string name;
    std::optional<double> offset;
    std::optional<double> scale;
    std::size_t size = 0;
    BaseType type = BaseType::Uint8;
    std::string units;
    std::string mainTypeName;
    std::vector<SubField> subFields;
};

/// One field of one data message: its description, the bytes it occupies in a record (`size`,
/// 0 when absent) and its encoded values, one slot per value.
///
/// A field read from a decoded message is a view on the record's bytes: nothing is copied or
/// decoded until a value is asked for, and the view keeps those bytes alive. The first change
/// copies the values into the field's own slots.
class Field
{
public:
    [[nodiscard]] static FitResult<Field> create(FieldArgs args);

    /// A field of a message outside the profile: name "field", no scale, offset or units.
    [[nodiscard]] static FitResult<Field> fromFieldDefinition(const FieldDefinition &definition);

    /// A field of a described kind (a profile row, for instance) with empty slots.
    [[nodiscard]] static FitResult<Field> fromDescription(
        std::shared_ptr<const FieldDescription> description, std::size_t size, bool growable);

    /// A read-only view on `size` bytes of a decoded record (null: every slot empty). The size
    /// must already have been checked against the base type.
    [[nodiscard]] static Field view(std::shared_ptr<const FieldDescription> description,
                                    std::size_t size,
                                    std::shared_ptr<const std::uint8_t> bytes,
                                    Endian endian,
                                    bool growable = false);

    /// The slot count for a size: STRING 1 (0 for size 0); otherwise size / value size, which
    /// must divide exactly ("Size is not a multiple of type: size: 3, type: BaseType.UINT16").
    [[nodiscard]] static FitResult<std::size_t> getLengthFromSize(BaseType type, std::size_t size);

    [[nodiscard]] int id() const { return m_description->number; }

    [[nodiscard]] const std::string &name() const { return m_description->name; }

    [[nodiscard]] BaseType type() const { return m_description->type; }

    [[nodiscard]] std::optional<double> scale() const { return m_description->scale; }

    [[nodiscard]] std::optional<double> offset() const { return m_description->offset; }

    [[nodiscard]] const std::string &units() const { return m_description->units; }

    [[nodiscard]] const std::string &mainTypeName() const { return m_description->mainTypeName; }

    [[nodiscard]] const std::vector<SubField> &subFields() const
    {
        return m_description->subFields;
    }

    [[nodiscard]] const std::string &className() const { return m_description->className; }

    [[nodiscard]] const FieldDescription &description() const { return *m_description; }

    [[nodiscard]] const std::shared_ptr<const FieldDescription> &sharedDescription() const
    {
        return m_description;
    }

    [[nodiscard]] std::size_t size() const { return m_size; }

    [[nodiscard]] bool growable() const { return m_growable; }

    [[nodiscard]] std::size_t valueSize() const { return fit::valueSize(type()); }

    /// The number of slots.
    [[nodiscard]] std::size_t length() const;

    /// The encoded value of a slot; nothing for an empty slot or one past the end.
    [[nodiscard]] FieldValue encodedValue(std::size_t index) const;

    /// Every encoded value, in order.
    [[nodiscard]] std::vector<FieldValue> values() const;

    /// Slot 0 decoded, with the sub-field's scale and offset when one is given; nothing when
    /// there are no slots or slot 0 holds the base type's invalid value.
    [[nodiscard]] FieldValue getValue(const SubField *subField = nullptr) const
    {
        // A view reads straight from the record's bytes (no slot is made) and never lets
        // `this` escape, so that the view itself can live in registers.
        if (!m_isView) {
            return slotValue(subField);
        }
        if (subField == nullptr) {
            return viewValue(m_codec, m_viewBytes.get(), m_size, m_viewEndian);
        }
        return viewValue(m_codec.withScale(subField->scale, subField->offset),
                         m_viewBytes.get(),
                         m_size,
                         m_viewEndian);
    }

    /// Every slot decoded, no sub-field and no invalid test.
    [[nodiscard]] std::vector<FieldValue> getValues() const;

    [[nodiscard]] FieldValue decodeValue(const FieldValue &encoded,
                                         const SubField *subField = nullptr) const;
    [[nodiscard]] FieldValue encodeValue(const FieldValue &value,
                                         const SubField *subField = nullptr) const;

    /// Stores encodeValue(value) in slot 0.
    FitStatus setValue(const FieldValue &value, const SubField *subField = nullptr);

    /// Stores an encoded value, growing the slots and the size where the field allows it.
    FitStatus setEncodedValue(long long index, FieldValue encoded);

    /// The bytes that the present values need.
    [[nodiscard]] std::size_t calculateSize() const;

    /// Size 0 and no slots; the growable flag stays.
    void clear();

    /// Fills the slots from exactly this field's bytes of one record.
    FitStatus readAllFromBytes(ByteView bytes, Endian endian);

    /// One encoded value from the first value-size bytes.
    [[nodiscard]] FitResult<FieldValue> getEncodedValueFromBytes(ByteView bytes,
                                                                 Endian endian) const;

    /// The texts of a STRING field: every piece before a NUL; the size stays.
    void readStringsFromBytes(ByteView bytes);

    [[nodiscard]] FitResult<Bytes> encodedValueToBytes(const FieldValue &encoded,
                                                       Endian endian) const;

    /// Exactly `size` bytes: every slot, then padded with zeros or cut.
    [[nodiscard]] FitResult<Bytes> toBytes(Endian endian) const;
    FitStatus appendBytes(Bytes &out, Endian endian) const;

    /// The first sub-field, in order, whose reference fields select it; null when none does.
    [[nodiscard]] const SubField *getValidSubField(std::span<const Field> fields) const;
    [[nodiscard]] const SubField *getValidSubField(const DataMessage &message) const;

protected:
    explicit Field(std::shared_ptr<const FieldDescription> description)
        : m_description(std::move(description))
        , m_codec(ValueCodec::of(*m_description))
    {}

    Field(std::shared_ptr<const FieldDescription> description, const ValueCodec &codec)
        : m_description(std::move(description))
        , m_codec(codec)
    {}

private:
    friend class DataMessage;

    /// A view whose codec its layout compiled already. Inline with getValue: a decoded
    /// message's caller reads a value without a field object ever reaching memory.
    [[nodiscard]] static Field compiledView(std::shared_ptr<const FieldDescription> description,
                                            const ValueCodec &codec,
                                            std::size_t size,
                                            std::shared_ptr<const std::uint8_t> bytes,
                                            Endian endian)
    {
        Field field(std::move(description), codec);
        field.m_size = size;
        field.m_isView = true;
        field.m_viewBytes = std::move(bytes);
        field.m_viewEndian = endian;
        return field;
    }

    /// getValue of a view on `size` bytes at `bytes` (null: nothing).
    [[nodiscard]] static FieldValue
    viewValue(const ValueCodec &codec, const std::uint8_t *bytes, std::size_t size, Endian endian)
    {
        if (codec.type == BaseType::String) {
            return viewText(bytes, size);
        }
        if (bytes == nullptr || size < codec.width) {
            return std::monostate{};
        }
        return codec.decode(bytes, endian);
    }

    /// getValue of a field with its own slots.
    [[nodiscard]] FieldValue slotValue(const SubField *subField) const;
    /// getValue of a STRING view: the text before the first NUL, nothing without one.
    [[nodiscard]] static FieldValue viewText(const std::uint8_t *bytes, std::size_t size);
    /// The field's codec, read with a sub-field's scale and offset when one is given.
    [[nodiscard]] ValueCodec codecFor(const SubField *subField) const;

    /// Turns a view into a field with its own slots.
    void materialize();
    [[nodiscard]] std::vector<std::string> viewStrings() const;
    FitStatus appendEncoded(Bytes &out, const FieldValue &encoded, Endian endian) const;

    void overrideSize(std::size_t size) { m_size = size; }

    // Ordered so that a view is small: it is made for every field a caller walks.
    std::shared_ptr<const FieldDescription> m_description;
    // While the field is a view: its bytes in the record (null: every slot empty).
    std::shared_ptr<const std::uint8_t> m_viewBytes;
    std::size_t m_size = 0;
    ValueCodec m_codec;
    std::vector<FieldValue> m_values;
    bool m_growable = false;
    bool m_isView = false;
    Endian m_viewEndian = Endian::Little;
};

/// Reads one encoded value of a base type from exactly value-size bytes (STRING: the text of
/// all bytes but the last).
[[nodiscard]] FieldValue decodeRawValue(BaseType type, ByteView bytes, Endian endian);

/// A description that lives as long as the process (a profile row), shared without ownership.
[[nodiscard]] inline std::shared_ptr<const FieldDescription>
staticDescription(const FieldDescription &description)
{
    // Aliasing an empty owner: a pointer without a control block, for rows that never die.
    return std::shared_ptr<const FieldDescription>(std::shared_ptr<const void>(), &description);
}

} // namespace tavrolo::fit
