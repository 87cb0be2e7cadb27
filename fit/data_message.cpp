/*
 * Holds one FIT data message in either of two states. A decoded message is a light view: a shared
 * layout, a shared buffer and the record's offset in it, from which fields are made on request.
 * The first change goes through materialize(), which copies the fields into m_own, and from then
 * on m_own answers instead of the layout. Buffer and offset stay behind after that, so bytes the
 * message cannot interpret can still be written back unchanged. Writing follows the attached
 * definition's order, or the message's own field order when there is none.
 */
#include "fit/data_message.h"

#include "fit/profile/profile.h"

namespace tavrolo::fit {

namespace {

std::shared_ptr<const FieldDescription>
sharedDescription(const std::shared_ptr<const MessageLayout> &layout,
                  const FieldDescription *description)
{
    // Profile rows live for the process; generic descriptions live in the layout.
    if (layout->profile() != nullptr) {
        return staticDescription(*description);
    }
    // Shares ownership of the layout while pointing at the description inside it, so a field that
    // outlives the message keeps its description alive.
    return {layout, description};
}

bool isMisaligned(const Field &field, std::size_t size)
{
    return !Field::getLengthFromSize(field.type(), size);
}

/// The `count` items that `at` gives for the indices 0, 1, 2, …
template<typename Item, typename At>
std::vector<Item> eachOf(std::size_t count, At at)
{
    std::vector<Item> items;
    items.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        items.push_back(at(i));
    }
    return items;
}

} // namespace

// The base class is initialised first, so the global id is read before the layout is moved from.
DataMessage::DataMessage(std::shared_ptr<const MessageLayout> layout, Endian endian)
    : Message(endian, layout->globalId())
    , m_layout(std::move(layout))
{}

// Layout and buffer are shared with the copy, which makes copying a decoded message cheap. The own
// state is cloned, so changes to one message do not show in the other.
DataMessage::DataMessage(const DataMessage &other)
    : Message(other)
    , m_layout(other.m_layout)
    , m_buffer(other.m_buffer)
    , m_offset(other.m_offset)
    , m_own(other.m_own ? std::make_unique<OwnState>(*other.m_own) : nullptr)
{}

DataMessage &DataMessage::operator=(const DataMessage &other)
{
    if (this != &other) {
        *this = DataMessage(other);
    }
    return *this;
}

DataMessage::~DataMessage() = default;

// Once there is an own state its definition counts, even when it is null, as in a message from
// forWriting.
const DefinitionPtr &DataMessage::definitionMessage() const
{
    return m_own ? m_own->definition : m_layout->definition();
}

FitResult<DataMessage> DataMessage::fromLayout(std::shared_ptr<const MessageLayout> layout)
{
    if (layout->creationError()) {
        return common::Failure{*layout->creationError()};
    }
    // Read before the call below moves the layout away.
    const Endian endian = layout->endian();
    return DataMessage(std::move(layout), endian);
}

FitResult<DataMessage> DataMessage::decode(std::shared_ptr<const MessageLayout> layout,
                                           std::shared_ptr<const Bytes> buffer,
                                           std::size_t offset)
{
    // Every check before the message is made: this runs once per record of a file.
    if (layout->creationError()) {
        return common::Failure{*layout->creationError()};
    }
    if (layout->readError()) {
        return common::Failure{*layout->readError()};
    }
    const ByteReader reader(*buffer);
    // The range test comes first and slice() is called just to obtain its error, so a good record
    // costs no more than the test.
    if (!reader.contains(offset, layout->readLength())) {
        return common::Failure{reader.slice(offset, layout->readLength()).error()};
    }
    const Endian endian = layout->endian();
    DataMessage message(std::move(layout), endian);
    // The bytes are not copied: the records of one file can share a buffer, each with its own
    // offset, and each keeps the buffer alive.
    message.m_buffer = std::move(buffer);
    message.m_offset = offset;
    return message;
}

FitResult<DataMessage> DataMessage::fromBytes(DefinitionPtr definition,
                                              std::vector<DeveloperField> developerFields,
                                              ByteView bytes)
{
    // Looked up while `definition` is still set, since compile() takes it over. A null definition
    // is not refused here; it goes on with a null profile, and the layout's creation error
    // decides.
    const MessageProfile *profile =
        definition ? findProfileMessage(definition->globalId()) : nullptr;
    auto message = fromLayout(
        MessageLayout::compile(std::move(definition), std::move(developerFields), profile));
    if (!message) {
        return message;
    }
    if (auto read = message->readFromBytes(bytes); !read) {
        return common::Failure{read.error()};
    }
    return message;
}

FitResult<DataMessage> DataMessage::forWriting(std::uint16_t globalId)
{
    // Refuses both an id the profile does not know and a message whose profile is not marked
    // writable.
    const MessageProfile *profile = findProfileMessage(globalId);
    if (profile == nullptr || !profile->writable) {
        return common::Failure{invalidArgumentError(
            "globalId", "Not a message made for writing", std::to_string(globalId))};
    }
    DataMessage message(MessageLayout::withoutDefinition(*profile), Endian::Little);
    message.m_own = std::make_unique<OwnState>();
    for (const auto &description : profile->fields) {
        // Every profile field starts with size 0, which counts as absent until a value is set, and
        // can grow to fit that value.
        auto field = Field::fromDescription(staticDescription(description), 0, true);
        message.m_own->fields.push_back(std::move(*field));
    }
    return message;
}

std::size_t DataMessage::size() const
{
    if (!m_own) {
        return m_layout->messageSize();
    }
    // Summed anew on each call, because the sizes of own fields change with their values and with
    // the definition.
    std::size_t total = 0;
    for (const auto &field : m_own->fields) {
        total += field.size();
    }
    for (const auto &field : m_own->developerFields) {
        total += field.size();
    }
    return total;
}

std::size_t DataMessage::fieldCount() const
{
    return m_own ? m_own->fields.size() : m_layout->fields().size();
}

// Makes a field for one index, which must be below fieldCount(); at() throws otherwise. With an
// own state the result is a copy. Without one it is a view on the record's bytes, or on null when
// the layout does not read the slot or no bytes have been attached yet.
Field DataMessage::ownOrGenericFieldAt(std::size_t index) const
{
    if (m_own) {
        return m_own->fields.at(index);
    }
    const auto &slot = m_layout->fields().at(index);
    return Field::compiledView(sharedDescription(m_layout, slot.description),
                               slot.codec,
                               slot.size,
                               slot.isRead && m_buffer ? bytesAt(slot.offset) : nullptr,
                               endian());
}

std::vector<Field> DataMessage::fields() const
{
    return eachOf<Field>(fieldCount(), [this](std::size_t i) { return fieldAt(i); });
}

// The result is separate from the message, so setting a value on it does not change the message;
// mutableField() is the way to do that.
std::optional<Field> DataMessage::getField(int id) const
{
    if (!m_own) {
        const int index = m_layout->fieldIndex(id);
        if (index < 0) {
            return std::nullopt;
        }
        return fieldAt(static_cast<std::size_t>(index));
    }
    for (const auto &field : m_own->fields) {
        if (field.id() == id) {
            return field;
        }
    }
    return std::nullopt;
}

std::size_t DataMessage::developerFieldCount() const
{
    return m_own ? m_own->developerFields.size() : m_layout->developerFields().size();
}

DeveloperField DataMessage::developerFieldAt(std::size_t index) const
{
    if (m_own) {
        return m_own->developerFields.at(index);
    }
    const auto &slot = m_layout->developerFields().at(index);
    return DeveloperField::view(slot.field,
                                slot.field.size(),
                                slot.isRead && m_buffer ? bytesAt(slot.offset) : nullptr,
                                endian());
}

std::vector<DeveloperField> DataMessage::developerFields() const
{
    return eachOf<DeveloperField>(developerFieldCount(),
                                  [this](std::size_t i) { return developerFieldAt(i); });
}

std::optional<DeveloperField> DataMessage::getDeveloperField(int developerDataIndex, int id) const
{
    const std::size_t count = developerFieldCount();
    for (std::size_t i = 0; i < count; ++i) {
        // Compares against the stored fields by reference and makes a view for the match alone.
        // Both numbers must agree, as the same id can occur under different developer data
        // indexes.
        const DeveloperField &candidate =
            m_own ? m_own->developerFields[i] : m_layout->developerFields()[i].field;
        if (candidate.developerDataIndex() == developerDataIndex && candidate.id() == id) {
            return developerFieldAt(i);
        }
    }
    return std::nullopt;
}

// Switches the message from reading through its layout to holding its own fields; a second call
// does nothing. Call it before any access to m_own that is meant to change something.
void DataMessage::materialize()
{
    if (m_own) {
        return;
    }
    auto own = std::make_unique<OwnState>();
    own->definition = m_layout->definition();
    // Must run while m_own is still null, as the accessors then read from the layout and buffer.
    // For the same reason m_own is assigned last, which also leaves the message as it was if a
    // copy throws.
    own->fields = fields();
    own->developerFields = developerFields();
    for (auto &field : own->fields) {
        field.materialize();
    }
    for (auto &field : own->developerFields) {
        field.materialize();
    }
    m_own = std::move(own);
}

// Returns a pointer into the own fields, or null for an unknown id. The message has been
// materialized by then even when nothing is found, and the pointer does not survive assigning to
// or destroying the message.
Field *DataMessage::mutableField(int id)
{
    materialize();
    for (auto &field : m_own->fields) {
        if (field.id() == id) {
            return &field;
        }
    }
    return nullptr;
}

FitStatus DataMessage::readFromBytes(ByteView bytes)
{
    if (!definitionMessage()) {
        return common::Failure{plainError("DefinitionMessage cannot be null.")};
    }
    if (m_own) {
        return readOwnFields(bytes);
    }
    // A fresh or decoded message reads through its layout: check, then keep one copy.
    if (m_layout->readError()) {
        return common::Failure{*m_layout->readError()};
    }
    // Input longer than the layout needs is accepted and the rest ignored; shorter input is an
    // error and leaves the earlier bytes in place.
    auto slice = ByteReader(bytes).slice(0, m_layout->readLength());
    if (!slice) {
        return common::Failure{slice.error()};
    }
    m_buffer = std::make_shared<const Bytes>(slice->begin(), slice->end());
    // The new buffer begins with this record, so an offset left from an earlier decode must not
    // remain.
    m_offset = 0;
    return {};
}

// Reads the bytes into the own fields in the definition's order; the caller has made sure that
// there is a definition. `position` is where the next entry starts: entries of 4, 2 and 1 bytes
// are read at 0, 4 and 6. On an error the fields before it already hold their new values.
FitStatus DataMessage::readOwnFields(ByteView bytes)
{
    const ByteReader reader(bytes);
    std::size_t position = 0;
    const DefinitionMessage &definition = *m_own->definition;
    for (const auto &entry : definition.fieldDefinitions()) {
        Field *field = mutableField(entry.fieldNumber);
        if (field == nullptr) {
            // An entry without a matching field still takes up its bytes, and without this step
            // all later fields would be read from the wrong place.
            position += entry.size;
            continue;
        }
        if (field->size() == 0) {
            return common::Failure{plainError("Field " + field->name() + " is empty")};
        }
        auto slice = reader.slice(position, field->size());
        if (!slice) {
            return common::Failure{slice.error()};
        }
        if (auto read = field->readAllFromBytes(*slice, endian()); !read) {
            return read;
        }
        position += field->size();
    }
    for (const auto &entry : definition.developerFieldDefinitions()) {
        DeveloperField *field = nullptr;
        for (auto &candidate : m_own->developerFields) {
            if (candidate.developerDataIndex() == entry.developerDataIndex
                && candidate.id() == entry.fieldNumber) {
                field = &candidate;
                break;
            }
        }
        // Unlike an ordinary entry, a developer entry without a matching field ends the read with
        // an error.
        if (field == nullptr) {
            return common::Failure{
                plainError("Developer Field id: " + std::to_string(entry.developerDataIndex) + ":"
                           + std::to_string(entry.fieldNumber) + " is not defined for message "
                           + name() + ":" + std::to_string(globalId()))};
        }
        if (field->size() == 0) {
            return common::Failure{plainError("Developer Field " + field->name() + " is empty")};
        }
        auto slice = reader.slice(position, field->size());
        if (!slice) {
            return common::Failure{slice.error()};
        }
        if (auto read = field->readAllFromBytes(*slice, endian()); !read) {
            return read;
        }
        position += field->size();
    }
    return {};
}

FitResult<Bytes> DataMessage::toBytes() const
{
    Bytes out;
    // On failure the partly filled buffer is dropped here, whereas appendBytes() leaves in `out`
    // what it had added so far.
    if (auto status = appendBytes(out); !status) {
        return common::Failure{status.error()};
    }
    return out;
}

// Copies bytes of the record as they were read and returns true, or returns false with `out`
// untouched. The definition must be the very object the layout was made from, since `position` has
// no meaning under another one. With the record at offset 100, position 6 and size 3 give bytes
// 106 to 108.
bool DataMessage::appendOriginalBytes(Bytes &out, std::size_t position, std::size_t size) const
{
    const bool hasOriginal = m_buffer && definitionMessage() == m_layout->definition()
                             && m_offset + position + size <= m_buffer->size();
    if (!hasOriginal) {
        return false;
    }
    const auto start = m_buffer->begin() + static_cast<std::ptrdiff_t>(m_offset + position);
    out.insert(out.end(), start, start + static_cast<std::ptrdiff_t>(size));
    return true;
}

FitStatus DataMessage::appendUnknownField(Bytes &out,
                                          const FieldDefinition &entry,
                                          std::size_t position) const
{
    // The record still carries the entry's bytes: the ones read, while the message has them
    // under the same definition, else invalid values of the entry's base type.
    if (appendOriginalBytes(out, position, entry.size)) {
        return {};
    }
    const std::size_t width = valueSize(entry.baseType);
    const auto invalid = invalidRawValue(entry.baseType);
    // The invalid value is either a 64-bit LongInteger or a plain integer; both are brought to one
    // bit pattern that appendUnsigned can cut to the width.
    const std::uint64_t bits = std::holds_alternative<LongInteger>(invalid)
                                   ? std::get<LongInteger>(invalid).bits
                                   : static_cast<std::uint64_t>(std::get<std::int64_t>(invalid));
    std::size_t written = 0;
    while (written + width <= entry.size) {
        appendUnsigned(out, bits, width, endian());
        written += width;
    }
    // Fills what is too short for a whole value, so the entry has exactly its declared size. A
    // 5-byte UINT16 entry gets 65535 twice and then one 0xFF.
    out.resize(out.size() + (entry.size - written), 0xFF);
    return {};
}

FitStatus DataMessage::appendBytes(Bytes &out) const
{
    const DefinitionPtr &definition = definitionMessage();
    // Without a definition nothing dictates order or size, so the fields that have a value are
    // written one after another and the empty ones are skipped.
    if (!definition) {
        for (const auto &field : fields()) {
            if (field.size() == 0) {
                continue;
            }
            if (auto status = field.appendBytes(out, endian()); !status) {
                return status;
            }
        }
        for (const auto &field : developerFields()) {
            if (field.size() == 0) {
                continue;
            }
            if (auto status = field.appendBytes(out, endian()); !status) {
                return status;
            }
        }
        return {};
    }
    // Runs along with the entries as the offset within the record, which the fallback to the
    // original bytes depends on; each branch that goes on to the next entry has to advance it.
    std::size_t position = 0;
    for (const auto &entry : definition->fieldDefinitions()) {
        const auto field = getField(entry.fieldNumber);
        if (!field) {
            if (auto status = appendUnknownField(out, entry, position); !status) {
                return status;
            }
            position += entry.size;
            continue;
        }
        if (field->size() == 0) {
            // A field read as absent because its size did not fit its type keeps the bytes it
            // had; a field cleared since cannot be written.
            if (isMisaligned(*field, entry.size)
                && appendOriginalBytes(out, position, entry.size)) {
                position += entry.size;
                continue;
            }
            return common::Failure{plainError("Field for id: " + std::to_string(entry.fieldNumber)
                                              + " is not valid.")};
        }
        if (auto status = field->appendBytes(out, endian()); !status) {
            return status;
        }
        position += field->size();
    }
    for (const auto &entry : definition->developerFieldDefinitions()) {
        const auto field = getDeveloperField(entry.developerDataIndex, entry.fieldNumber);
        const std::string id =
            std::to_string(entry.developerDataIndex) + ":" + std::to_string(entry.fieldNumber);
        // There is no fallback to invalid values here: a developer entry the message has no field
        // for makes the write fail.
        if (!field) {
            return common::Failure{plainError("Developer field for id: " + id + " not found.")};
        }
        if (field->size() == 0) {
            if (isMisaligned(*field, entry.size)
                && appendOriginalBytes(out, position, entry.size)) {
                position += entry.size;
                continue;
            }
            return common::Failure{plainError("Developer field for id: " + id + " is not valid.")};
        }
        if (auto status = field->appendBytes(out, endian()); !status) {
            return status;
        }
        position += field->size();
    }
    return {};
}

// Attaches another definition and fits the field sizes to it. A field the definition does not list
// gets size 0 and so counts as absent; a null definition does that to all fields.
void DataMessage::setDefinitionMessage(DefinitionPtr definition)
{
    // Has to come first, so that the fields are taken over under the old layout before their sizes
    // change.
    materialize();
    m_own->definition = std::move(definition);
    const DefinitionMessage *attached = m_own->definition.get();
    for (auto &field : m_own->fields) {
        const FieldDefinition *entry =
            attached != nullptr ? attached->getFieldDefinition(field.id()) : nullptr;
        field.overrideSize(entry != nullptr ? entry->size : 0);
    }
    for (auto &field : m_own->developerFields) {
        const DeveloperFieldDefinition *entry =
            attached != nullptr
                ? attached->getDeveloperFieldDefinition(field.developerDataIndex(), field.id())
                : nullptr;
        field.overrideSize(entry != nullptr ? entry->size : 0);
    }
}

// Gives an empty value for an unknown id and for a field of size 0 alike. The sub-field is picked
// with the whole message at hand, since in FIT it depends on the values of other fields.
FieldValue DataMessage::fieldValue(int id) const
{
    const auto field = getField(id);
    if (!field || field->size() == 0) {
        return std::monostate{};
    }
    return field->getValue(field->getValidSubField(*this));
}

std::optional<std::int64_t> DataMessage::integerValue(int id) const
{
    return asInteger(fieldValue(id));
}

std::optional<double> DataMessage::doubleValue(int id) const
{
    return asDouble(fieldValue(id));
}

std::optional<std::string> DataMessage::textValue(int id) const
{
    return asText(fieldValue(id));
}

std::vector<FieldValue> DataMessage::arrayValues(int id) const
{
    const auto field = getField(id);
    if (!field || field->size() == 0) {
        return {};
    }
    // A slot holding its base type's invalid value is an empty slot, not a reading (65535 in
    // a speed array is not 65.535 m/s).
    std::vector<FieldValue> result = field->values();
    // Empty slots stay in the list, so index i still belongs to the i-th stored value. The test
    // has to see the raw value, before decodeValue() turns it into the final one.
    for (auto &value : result) {
        value = isInvalidValue(field->type(), value) ? FieldValue{}
                                                     : field->decodeValue(value, nullptr);
    }
    return result;
}

void DataMessage::applyHeaderTimestamp(std::uint32_t fitSeconds)
{
    constexpr int kTimestamp = 253;
    const int index = m_layout->fieldIndex(kTimestamp);
    // Leaves the message alone when its layout has no timestamp field or when it is generic.
    if (index < 0 || isGeneric()) {
        return;
    }
    materialize();
    // The index comes from the layout, so this relies on the own fields keeping the layout's
    // order, as materialize() does by copying them one by one.
    Field &field = m_own->fields[static_cast<std::size_t>(index)];
    // A timestamp that the record itself carries wins over the one from the header.
    if (field.size() != 0) {
        return;
    }
    // Growable, so it holds the value without the definition listing it; writing goes by the
    // definition and leaves it out again.
    auto timestamp = Field::fromDescription(staticDescription(field.description()), 0, true);
    if (!timestamp) {
        return;
    }
    // Turns seconds since the FIT epoch into milliseconds since the Unix epoch: 1000 becomes
    // 631066600000. The value is widened to 64 bits before the multiplication, which would
    // overflow 32 bits. The old field is replaced just when the new one accepts the value.
    if (timestamp->setValue(FieldValue{std::int64_t{fitSeconds} * 1000 + 631065600000})) {
        field = std::move(*timestamp);
    }
}

// Returns the raw timestamp in FIT seconds, not shifted to the Unix epoch, and nothing when it is
// missing, too short, not a UINT32 or invalid. Both paths below apply the same tests and must be
// changed together.
std::optional<std::uint32_t> DataMessage::storedTimestamp() const
{
    constexpr int kTimestamp = 253;
    const int index = m_layout->fieldIndex(kTimestamp);
    if (index < 0) {
        return std::nullopt;
    }
    if (!m_own) {
        // Decoding asks this of every record: read the four bytes in place.
        const auto &slot = m_layout->fields()[static_cast<std::size_t>(index)];
        if (!m_buffer || !slot.isRead || slot.size < 4
            || slot.description->type != BaseType::Uint32) {
            return std::nullopt;
        }
        // The slot's offset counts from the start of the record, so the record's own offset in the
        // shared buffer is added.
        const auto seconds = static_cast<std::uint32_t>(
            loadUnsigned(ByteView(*m_buffer).subspan(m_offset + slot.offset, 4), endian()));
        if (seconds == 0xFFFFFFFFU) {
            return std::nullopt;
        }
        return seconds;
    }
    const Field field = fieldAt(static_cast<std::size_t>(index));
    if (field.size() < 4 || field.type() != BaseType::Uint32) {
        return std::nullopt;
    }
    const FieldValue value = field.encodedValue(0);
    // The encoded value is tested, as the invalid mark is defined for raw values and not for
    // decoded ones.
    if (isInvalidValue(field.type(), value)) {
        return std::nullopt;
    }
    const auto seconds = asInteger(value);
    if (!seconds) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*seconds);
}

FitStatus DataMessage::setFieldValue(int id, const FieldValue &value)
{
    Field *field = mutableField(id);
    if (field == nullptr) {
        return common::Failure{
            plainError("Message " + name() + " has no field " + std::to_string(id))};
    }
    // Setting an empty value clears the field and succeeds. If the attached definition lists the
    // field, a later write then fails because there is nothing to put in its place.
    if (isNothing(value)) {
        field->clear();
        return {};
    }
    // The sub-field is chosen from the message as it stands now, so set the fields it depends on
    // before this one.
    return field->setValue(value, field->getValidSubField(*this));
}

} // namespace tavrolo::fit
