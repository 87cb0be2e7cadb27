/*
 * Converts field values between record bytes, encoded slots and scaled values. A field is either a
 * view, which decodes from shared record bytes on each call, or the owner of slots in m_values;
 * m_isView tells the readers which source to use. Writers call materialize first to copy a view's
 * values into slots, while clear drops both. The size in bytes is kept apart from the slots:
 * setEncodedValue may raise it, and appendBytes pads or cuts its output to it. Failures come back
 * as FitResult or FitStatus.
 */
#include "fit/field.h"

#include "fit/data_message.h"
#include "fit/field_definition.h"
#include "fit/utils/utf8.h"

#include <bit>
#include <cmath>
#include <limits>

namespace tavrolo::fit {

namespace {

// A missing scale counts as 1 and a missing offset as 0, so a field with neither is an identity.
bool isIdentity(std::optional<double> scale, std::optional<double> offset)
{
    return (!scale || *scale == 1.0) && (!offset || *offset == 0.0);
}

// Half away from zero; nothing when the number does not fit a 64-bit integer.
std::optional<std::int64_t> roundToInteger(double value)
{
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double rounded = std::round(value);
    // The limit lies a little inside the 64-bit range, which ends near 9.223e18, so the cast below
    // stays defined.
    if (rounded < -9.2e18 || rounded > 9.2e18) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(rounded);
}

// Each NUL closes a piece, so two in a row give an empty one: the bytes a, NUL, NUL, b yield "a"
// and "".
std::vector<std::string> splitStrings(ByteView bytes)
{
    const std::string text = decodeUtf8Lenient(bytes);
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\0') {
            pieces.emplace_back(text, start, i - start);
            start = i + 1;
        }
    }
    // The text after the last NUL (or the whole text without one) is dropped.
    return pieces;
}

} // namespace

FieldValue decodeRawValue(BaseType type, ByteView bytes, Endian endian)
{
    if (type == BaseType::String) {
        if (bytes.empty()) {
            return std::string();
        }
        // The last byte is dropped whatever it holds, and the text is not split at earlier NULs as
        // splitStrings would do.
        return decodeUtf8Lenient(bytes.first(bytes.size() - 1));
    }
    // The caller must supply at least this many bytes; any beyond them are ignored.
    const std::size_t width = valueSize(type);
    return rawToValue(type, loadRaw(bytes.first(width).data(), width, endian));
}

FitResult<std::size_t> Field::getLengthFromSize(BaseType type, std::size_t size)
{
    if (type == BaseType::String) {
        return size == 0 ? 0 : 1;
    }
    const std::size_t width = fit::valueSize(type);
    // Size 0 passes for every fixed-width type and gives no slots. For a 2-byte type, 6 bytes give
    // 3 slots and 5 bytes fail.
    if (size % width != 0) {
        return common::Failure{
            invalidArgumentError({},
                                 "Size is not a multiple of type: size: " + std::to_string(size)
                                     + ", type: " + toString(type))};
    }
    return size / width;
}

FitResult<Field> Field::create(FieldArgs args)
{
    auto description = std::make_shared<FieldDescription>();
    description->number = args.id;
    description->name = std::move(args.name);
    description->type = args.type;
    description->scale = args.scale;
    description->offset = args.offset;
    description->units = std::move(args.units);
    description->mainTypeName = std::move(args.mainTypeName);
    description->subFields = std::move(args.subFields);
    return fromDescription(std::move(description), args.size, args.growable);
}

FitResult<Field> Field::fromFieldDefinition(const FieldDefinition &definition)
{
    return create({.id = definition.fieldNumber,
                   .name = "field",
                   .size = definition.size,
                   .type = definition.baseType});
}

FitResult<Field> Field::fromDescription(std::shared_ptr<const FieldDescription> description,
                                        std::size_t size,
                                        bool growable)
{
    // Done before the constructor takes over the description, because the type is read through
    // that pointer.
    auto length = getLengthFromSize(description->type, size);
    if (!length) {
        return common::Failure{length.error()};
    }
    Field field(std::move(description));
    field.m_size = size;
    field.m_growable = growable;
    field.m_values.resize(*length);
    return field;
}

// Leaves m_values empty: while the field is a view, its slot count comes from length() and not
// from the vector.
Field Field::view(std::shared_ptr<const FieldDescription> description,
                  std::size_t size,
                  std::shared_ptr<const std::uint8_t> bytes,
                  Endian endian,
                  bool growable)
{
    Field field(std::move(description));
    field.m_size = size;
    field.m_growable = growable;
    field.m_isView = true;
    field.m_viewBytes = std::move(bytes);
    field.m_viewEndian = endian;
    return field;
}

ValueCodec Field::codecFor(const SubField *subField) const
{
    // A sub-field replaces the scale and offset only; the codec is still the one made for the
    // field's own type.
    return subField == nullptr ? m_codec : m_codec.withScale(subField->scale, subField->offset);
}

FieldValue Field::viewText(const std::uint8_t *bytes, std::size_t size)
{
    // Without a NUL splitStrings returns no piece, and front() on an empty vector is undefined, so
    // this test must come first.
    if (bytes == nullptr || std::find(bytes, bytes + size, std::uint8_t{0}) == bytes + size) {
        return std::monostate{};
    }
    return splitStrings(ByteView(bytes, size)).front();
}

std::size_t Field::length() const
{
    if (!m_isView) {
        return m_values.size();
    }
    if (type() == BaseType::String) {
        if (!m_viewBytes) {
            return m_size == 0 ? 0 : 1;
        }
        // One slot for each NUL: the bytes of "ab", NUL, "c", NUL make 2 slots, and text without a
        // NUL makes none.
        return static_cast<std::size_t>(
            std::count(m_viewBytes.get(), m_viewBytes.get() + m_size, std::uint8_t{0}));
    }
    return m_size / m_codec.width;
}

std::vector<std::string> Field::viewStrings() const
{
    return splitStrings(ByteView(m_viewBytes.get(), m_size));
}

FieldValue Field::encodedValue(std::size_t index) const
{
    if (!m_isView) {
        return index < m_values.size() ? m_values[index] : FieldValue{};
    }
    if (!m_viewBytes || index >= length()) {
        return std::monostate{};
    }
    if (type() == BaseType::String) {
        return viewStrings()[index];
    }
    const std::size_t width = valueSize();
    return decodeRawValue(type(), ByteView(m_viewBytes.get() + index * width, width), m_viewEndian);
}

std::vector<FieldValue> Field::values() const
{
    if (!m_isView) {
        return m_values;
    }
    std::vector<FieldValue> result;
    // Splits the text once for all slots; encodedValue would split it again for each index.
    if (type() == BaseType::String && m_viewBytes) {
        for (auto &text : viewStrings()) {
            result.emplace_back(std::move(text));
        }
        return result;
    }
    const std::size_t count = length();
    result.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        result.push_back(encodedValue(i));
    }
    return result;
}

FieldValue Field::slotValue(const SubField *subField) const
{
    if (length() == 0) {
        return std::monostate{};
    }
    const FieldValue value = encodedValue(0);
    // Tested on the encoded value, since scaling would change the number that marks the slot as
    // invalid.
    if (isInvalidValue(type(), value)) {
        return std::monostate{};
    }
    return decodeValue(value, subField);
}

std::vector<FieldValue> Field::getValues() const
{
    std::vector<FieldValue> result = values();
    for (auto &value : result) {
        value = decodeValue(value, nullptr);
    }
    return result;
}

FieldValue Field::decodeValue(const FieldValue &encoded, const SubField *subField) const
{
    return codecFor(subField).scaled(encoded);
}

FieldValue Field::encodeValue(const FieldValue &value, const SubField *subField) const
{
    if (isNothing(value) || std::holds_alternative<std::string>(value)) {
        return value;
    }
    const std::optional<double> scale = subField ? std::optional(subField->scale) : this->scale();
    const std::optional<double> offset =
        subField ? std::optional(subField->offset) : this->offset();
    const BaseType baseType = subField ? subField->type : type();
    if (isIdentity(scale, offset)) {
        // Returned untouched, so a large integer loses no digits by passing through a double. A
        // fraction is not rounded here either.
        return value;
    }
    // With scale 5 and offset 500, the value 100 becomes (100 + 500) * 5 = 3000. With scale 100
    // alone, 1.234 becomes 123.4, which an integer type then rounds to 123.
    const double encoded = (*asDouble(value) + offset.value_or(0.0)) * scale.value_or(1.0);
    if (isFloat(baseType)) {
        return encoded;
    }
    if (const auto whole = roundToInteger(encoded)) {
        return *whole;
    }
    // Out of every integer range: kept as a floating value, which writing refuses.
    return encoded;
}

FitStatus Field::setValue(const FieldValue &value, const SubField *subField)
{
    return setEncodedValue(0, encodeValue(value, subField));
}

void Field::materialize()
{
    if (!m_isView) {
        return;
    }
    // Must run while m_isView is still set: values() and length() look at the record's bytes only
    // then, and would otherwise see the empty m_values.
    m_values = values();
    if (!m_viewBytes) {
        // Every slot of a fresh view is empty; the count follows from the size.
        m_values.assign(length(), FieldValue{});
    }
    m_isView = false;
    m_viewBytes.reset();
}

FitStatus Field::setEncodedValue(long long index, FieldValue encoded)
{
    // A negative index is ignored and reported as success; a view stays a view.
    if (index < 0) {
        return {};
    }
    materialize();
    const auto slot = static_cast<std::size_t>(index);
    const bool isString = type() == BaseType::String;
    bool resized = false;
    if (slot >= m_values.size()) {
        // Text fields pass even when they are not growable, because their limit is in bytes and is
        // tested after the value is stored.
        if (!isString && !m_growable) {
            return common::Failure{plainError("Field is not growable.")};
        }
        // Skipped slots are left empty: storing slot 3 of a growable one-slot field leaves slots 1
        // and 2 empty, and appendEncoded refuses the field until they are filled.
        m_values.resize(slot + 1);
        resized = true;
    }
    m_values[slot] = std::move(encoded);
    if (!resized && !isString) {
        return {};
    }
    const std::size_t needed = calculateSize();
    // The size never shrinks here. Storing "abc" in an 8-byte text field needs 4 bytes, so the
    // size stays 8 and writing pads the rest.
    if (needed <= m_size) {
        return {};
    }
    if (!m_growable) {
        return common::Failure{plainError("Size exceeds fixed field size of "
                                          + std::to_string(m_size)
                                          + " bytes. Consider making field growable.")};
    }
    m_size = needed;
    return {};
}

std::size_t Field::calculateSize() const
{
    if (type() != BaseType::String) {
        // Empty slots count at full width here, whereas empty text slots add nothing to the total
        // below.
        return length() * valueSize();
    }
    std::size_t total = 0;
    for (const auto &value : values()) {
        if (const auto *text = std::get_if<std::string>(&value)) {
            // The extra byte is the closing NUL: "ab" and "c" need 3 + 2 = 5 bytes.
            total += text->size() + 1;
        }
    }
    return total;
}

void Field::clear()
{
    // The view is dropped without materialize, which would decode values only to discard them.
    m_isView = false;
    m_viewBytes.reset();
    m_values.clear();
    m_size = 0;
}

FitStatus Field::readAllFromBytes(ByteView bytes, Endian endian)
{
    // A view holds nothing in m_values, so without this step the count taken below would be 0 and
    // no value would be read.
    materialize();
    if (type() == BaseType::String) {
        readStringsFromBytes(bytes);
        return {};
    }
    const ByteReader reader(bytes);
    const std::size_t width = valueSize();
    const std::size_t count = m_values.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The slot count comes from the field and not from the input, so input that is too short
        // ends in the reader's error, with the earlier slots already filled.
        auto slice = reader.slice(i * width, width);
        if (!slice) {
            return common::Failure{slice.error()};
        }
        if (auto stored =
                setEncodedValue(static_cast<long long>(i), decodeRawValue(type(), *slice, endian));
            !stored) {
            return stored;
        }
    }
    return {};
}

FitResult<FieldValue> Field::getEncodedValueFromBytes(ByteView bytes, Endian endian) const
{
    if (type() == BaseType::String) {
        return decodeRawValue(type(), bytes, endian);
    }
    return ByteReader(bytes).slice(0, valueSize()).map([this, endian](ByteView slice) {
        return decodeRawValue(type(), slice, endian);
    });
}

void Field::readStringsFromBytes(ByteView bytes)
{
    // Ends the view state; otherwise the readers would go on using the old record bytes and not
    // the new slots.
    materialize();
    m_values.clear();
    for (auto &text : splitStrings(bytes)) {
        m_values.emplace_back(std::move(text));
    }
}

FitStatus Field::appendEncoded(Bytes &out, const FieldValue &encoded, Endian endian) const
{
    if (isNothing(encoded)) {
        return common::Failure{invalidArgumentError("encodedValue", {}, "null")};
    }
    const BaseType baseType = type();
    if (baseType == BaseType::String) {
        const auto *text = std::get_if<std::string>(&encoded);
        if (text == nullptr) {
            return common::Failure{typeError("A " + toString(baseType) + " value must be a text")};
        }
        out.insert(out.end(), text->begin(), text->end());
        out.push_back(0);
        return {};
    }
    const std::size_t width = valueSize();
    if (baseType == BaseType::Float32 || baseType == BaseType::Float64) {
        const auto number =
            std::holds_alternative<std::string>(encoded) ? std::nullopt : asDouble(encoded);
        // A LongInteger is refused for floating types even where asDouble can convert it.
        if (!number || std::holds_alternative<LongInteger>(encoded)) {
            return common::Failure{
                typeError("A " + toString(baseType) + " value must be a number")};
        }
        // Float32 is narrowed first so that its own 32-bit pattern is written: 1.0 gives
        // 0x3F800000, widened with zeros to 64 bits.
        const std::uint64_t bits = baseType == BaseType::Float32
                                       ? std::bit_cast<std::uint32_t>(static_cast<float>(*number))
                                       : std::bit_cast<std::uint64_t>(*number);
        appendUnsigned(out, bits, width, endian);
        return {};
    }
    if (baseType == BaseType::Sint64 || baseType == BaseType::Uint64
        || baseType == BaseType::Uint64Z) {
        const auto *wide = std::get_if<LongInteger>(&encoded);
        if (wide == nullptr) {
            return common::Failure{
                typeError("A " + toString(baseType) + " value must be a 64-bit integer")};
        }
        appendUnsigned(out, wide->bits, width, endian);
        return {};
    }
    const auto *integer = std::get_if<std::int64_t>(&encoded);
    if (integer == nullptr) {
        return common::Failure{typeError("A " + toString(baseType) + " value must be an integer")};
    }
    // The cast keeps the two's complement pattern: -1 becomes all ones, so its low bytes still
    // mean -1 at any width.
    appendUnsigned(out, static_cast<std::uint64_t>(*integer), width, endian);
    return {};
}

FitResult<Bytes> Field::encodedValueToBytes(const FieldValue &encoded, Endian endian) const
{
    Bytes out;
    if (auto status = appendEncoded(out, encoded, endian); !status) {
        return common::Failure{status.error()};
    }
    return out;
}

FitStatus Field::appendBytes(Bytes &out, Endian endian) const
{
    // The buffer may already hold other fields' bytes, so the final resize has to count from here
    // and not from 0.
    const std::size_t start = out.size();
    const std::size_t count = length();
    for (std::size_t i = 0; i < count; ++i) {
        if (auto status = appendEncoded(out, encodedValue(i), endian); !status) {
            return status;
        }
    }
    // Text "abc" in an 8-byte field has written 4 bytes by now and gets 4 zeros.
    out.resize(start + m_size, 0);
    return {};
}

FitResult<Bytes> Field::toBytes(Endian endian) const
{
    Bytes out;
    if (auto status = appendBytes(out, endian); !status) {
        return common::Failure{status.error()};
    }
    return out;
}

const SubField *Field::getValidSubField(std::span<const Field> fields) const
{
    // Order decides when several sub-fields match. The pointer refers into the shared description,
    // so it is good only while that description lives.
    for (const auto &subField : subFields()) {
        if (subField.isValid(fields)) {
            return &subField;
        }
    }
    return nullptr;
}

const SubField *Field::getValidSubField(const DataMessage &message) const
{
    for (const auto &subField : subFields()) {
        if (subField.isValid(message)) {
            return &subField;
        }
    }
    return nullptr;
}

} // namespace tavrolo::fit
