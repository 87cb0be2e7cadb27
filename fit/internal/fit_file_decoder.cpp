/*
 * Reads one FIT file out of a shared byte buffer: the header, then the records one by one, then
 * the closing CRC. Each record goes to readDefinition, which compiles a layout for its local id,
 * or to readData, which decodes with such a layout, so the order of records matters. Data messages
 * also change the decoder's state: timestamps set the base for compressed headers, and field
 * descriptions recompile layouts already in force. The strict path returns the first failure,
 * while the other turns failures among the records into a damage report and keeps what was read.
 */
#include "fit/internal/fit_file_decoder.h"

#include "fit/messages/field_description_message.h"
#include "fit/messages/message_factory.h"
#include "fit/profile/profile.h"
#include "fit/utils/crc.h"
#include "logging/log_manager.h"

#include <QString>

namespace tavrolo::fit::internal {

namespace {

std::string hex(std::uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
    return text;
}

std::shared_ptr<const MessageLayout> compileLayout(DefinitionPtr definition,
                                                   std::vector<DeveloperField> fields)
{
    // Looked up in its own statement because the call below moves the definition away, and the
    // order in which arguments are evaluated is not fixed.
    const MessageProfile *profile = findProfileMessage(definition->globalId());
    return MessageLayout::compile(
        std::move(definition), std::move(fields), profile, {.skipMisalignedFields = true});
}

} // namespace

bool headerCrcMismatch(const FitFileHeader &header, ByteView headerBytes)
{
    // A stored 0 means the writer computed none.
    return header.crc() && *header.crc() != 0 && headerBytes.size() >= 12
           && *header.crc() != crc16(headerBytes.first(12));
}

// The buffer must not be null, as decode dereferences it at once. Definitions, registry and last
// timestamp are not reset between calls, so a decoder serves one file; a second decode would start
// with the first one's state.
FitFileDecoder::FitFileDecoder(std::shared_ptr<const Bytes> buffer,
                               FitFile::DecodeOptions options,
                               Mode mode)
    : m_buffer(std::move(buffer))
    , m_options(options)
    , m_mode(mode)
{}

FitResult<std::pair<FitFile, std::size_t>> FitFileDecoder::decode(std::size_t start)
{
    const ByteReader reader(*m_buffer);
    auto headerBytes =
        reader.uint8(start).andThen([&](std::uint8_t size) { return reader.slice(start, size); });
    if (!headerBytes) {
        return common::Failure{headerBytes.error()};
    }
    auto header = FitFileHeader::fromBytes(*headerBytes);
    if (!header) {
        return common::Failure{header.error()};
    }
    if (m_mode == Mode::KeepWholeMessages) {
        return decodeWholeMessages(start, *header, *headerBytes);
    }
    const std::size_t recordsStart = start + headerBytes->size();
    std::size_t position = recordsStart;
    // Signed, so a last record longer than what is left takes it below zero and ends the loop:
    // with 5 left, a record of 8 gives -3.
    long long remaining = header->recordsLength();
    // A guess from the declared length, capped by the bytes really there.
    m_records.reserve(std::min<std::size_t>(header->recordsLength(), m_buffer->size()) / 16);
    while (remaining > 0) {
        if (position >= m_buffer->size()) {
            return common::Failure{reader.uint8(position).error()};
        }
        const RecordHeader recordHeader = RecordHeader::fromByte((*m_buffer)[position]);
        auto length = recordHeader.isDefinition ? readDefinition(recordHeader, position)
                                                : readData(recordHeader, position);
        if (!length) {
            return common::Failure{length.error()};
        }
        if (*length > m_buffer->size() - position) {
            return common::Failure{reader.slice(position, *length).error()};
        }
        position += *length;
        remaining -= static_cast<long long>(*length);
    }
    // The records lie back to back: one pass over them gives the same CRC as one per record.
    const std::uint16_t crc = crc16(
        ByteView(*m_buffer).subspan(recordsStart, position - recordsStart), crc16(*headerBytes));
    auto stored = reader.unsignedAt(position, 2, Endian::Little);
    if (!stored) {
        return common::Failure{stored.error()};
    }
    const auto storedCrc = static_cast<std::uint16_t>(*stored);
    if (m_options.verifyCrc && storedCrc != crc) {
        return common::Failure{plainError("Calculated CRC " + hex(crc)
                                          + " does not match the CRC in the file "
                                          + hex(storedCrc))};
    }
    // Held back until this point, when the file has been read whole and its CRC, if asked for, has
    // matched.
    if (m_options.keepMessagesBeforeDamage && !m_missingDefinitionNote.isEmpty()) {
        logging::getLogger().warning(m_missingDefinitionNote);
    }
    return std::pair{FitFile(*header, std::move(m_records), m_options.verifyCrc ? crc : storedCrc),
                     position + 2};
}

// The length of the data record at `position`, when a definition gives its local type.
std::optional<std::size_t> FitFileDecoder::dataLengthAt(std::size_t position)
{
    const RecordHeader header = RecordHeader::fromByte((*m_buffer)[position]);
    // A definition's length is known only after it is parsed, so readDefinition has to find it.
    if (header.isDefinition) {
        return std::nullopt;
    }
    const Definition *definition = definitionFor(header.localId);
    if (definition == nullptr) {
        return std::nullopt;
    }
    // The 1 is the record header byte: 20 bytes of data make a record of 21.
    return 1 + definition->layout->definition()->definedDataSize();
}

// Keeps the records up to the first one that fails and returns no Failure itself: what went wrong
// is put in the damage, and the result is a file in all cases.
FitResult<std::pair<FitFile, std::size_t>>
FitFileDecoder::decodeWholeMessages(std::size_t start, FitFileHeader header, ByteView headerBytes)
{
    FitFileDamage damage;
    damage.fileSize = m_buffer->size();
    const std::size_t recordsStart = start + headerBytes.size();
    // Taken from the header's word alone, so it can lie beyond the buffer: a 14-byte header at 0
    // declaring 100 bytes gives 114 even when the buffer holds 60.
    const std::size_t dataEnd = recordsStart + header.recordsLength();
    std::size_t position = recordsStart;
    while (position < dataEnd) {
        if (position >= m_buffer->size()) {
            damage.stoppedAt = position;
            damage.reason = "the file ends before the data its header declares";
            break;
        }
        // A message that would run past the declared data end was cut off with the recording.
        if (const auto length = dataLengthAt(position); length && *length > dataEnd - position) {
            // Caught before readData runs, so the cut message changes neither the last timestamp
            // nor the developer field registry.
            damage.cutAtDataEnd = true;
            damage.stoppedAt = position;
            damage.reason = "the message runs past the data end";
            break;
        }
        const RecordHeader recordHeader = RecordHeader::fromByte((*m_buffer)[position]);
        auto length = recordHeader.isDefinition ? readDefinition(recordHeader, position)
                                                : readData(recordHeader, position);
        if (!length) {
            damage.stoppedAt = position;
            damage.reason = length.error().toString();
            break;
        }
        if (*length > dataEnd - position) {
            // Only a definition gets this far, as data was measured above; readDefinition has
            // already stored it, so its record is taken back out.
            m_records.pop_back();
            damage.cutAtDataEnd = true;
            damage.stoppedAt = position;
            damage.reason = "the message runs past the data end";
            break;
        }
        position += *length;
    }
    if (damage.stoppedAt || damage.cutAtDataEnd) {
        m_records.shrink_to_fit();
    }
    std::uint16_t crc = 0;
    std::optional<std::uint16_t> stored;
    // The CRC covers the whole declared data, including bytes after the point where reading
    // stopped. When the buffer ends before dataEnd, there is nothing to compute and the stored
    // value stays empty.
    if (dataEnd <= m_buffer->size()) {
        crc = crc16(ByteView(*m_buffer).subspan(recordsStart, dataEnd - recordsStart),
                    crc16(headerBytes));
        if (const auto value = ByteReader(*m_buffer).unsignedAt(dataEnd, 2, Endian::Little)) {
            stored = static_cast<std::uint16_t>(*value);
        }
    }
    // An empty optional differs from every value, so a file without a readable CRC counts as a
    // mismatch.
    damage.fileCrcMismatch = stored != crc;
    damage.headerCrcMismatch = headerCrcMismatch(header, headerBytes);
    return std::pair{
        FitFile(std::move(header), std::move(m_records), stored.value_or(crc), std::move(damage)),
        dataEnd + 2};
}

FitResult<std::size_t> FitFileDecoder::readDefinition(const RecordHeader &header,
                                                      std::size_t position)
{
    const ByteReader reader(*m_buffer);
    // The slice runs to the end of the buffer because the definition's own size comes out only
    // with parsing; position + 1 steps over the record header.
    auto definition =
        reader.slice(position + 1, m_buffer->size() - position - 1).andThen([&](ByteView bytes) {
            return DefinitionMessage::fromBytes(bytes, header.hasDeveloperFields);
        });
    if (!definition) {
        return common::Failure{definition.error()};
    }
    const std::size_t length = 1 + definition->size();
    auto shared = std::make_shared<const DefinitionMessage>(std::move(*definition));
    auto developerFields = shared->getDeveloperFields(m_registry, MisalignedSize::Absent);
    if (!developerFields) {
        return common::Failure{developerFields.error()};
    }
    auto layout = compileLayout(shared, std::move(*developerFields));
    bool replaced = false;
    for (auto &entry : m_definitions) {
        // A redefined local id keeps its place in the list, so front() stays the id defined first:
        // after 0, 1 and 0 again, it is still 0, with the new layout.
        if (entry.localId == header.localId) {
            entry.layout = std::move(layout);
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        m_definitions.push_back({header.localId, std::move(layout)});
    }
    m_records.push_back({header, std::move(shared)});
    return length;
}

const FitFileDecoder::Definition *FitFileDecoder::definitionFor(int localId)
{
    // The returned pointer goes into m_definitions and holds only until readDefinition adds an
    // entry, which can move the storage.
    for (const auto &entry : m_definitions) {
        if (entry.localId == localId) {
            return &entry;
        }
    }
    if (m_definitions.empty() || m_mode == Mode::KeepWholeMessages) {
        return nullptr;
    }
    // Read as the earliest defined local id, as files of some writers need; once per file in
    // the log so a damaged file can be told from a sloppy writer.
    if (!m_loggedMissingDefinition) {
        m_loggedMissingDefinition = true;
        m_missingDefinitionNote =
            QStringLiteral("[FitFile] Data under local id %1 without a definition; read with the "
                           "definition of local id %2")
                .arg(localId)
                .arg(m_definitions.front().localId);
        // A lenient reader reads a file that fails again without this leniency: the note
        // stands only for a file read with it.
        if (!m_options.keepMessagesBeforeDamage) {
            logging::getLogger().warning(m_missingDefinitionNote);
        }
    }
    return &m_definitions.front();
}

FitResult<std::size_t> FitFileDecoder::readData(const RecordHeader &header, std::size_t position)
{
    const Definition *definition = definitionFor(header.localId);
    if (definition == nullptr) {
        return common::Failure{plainError("DefinitionMessage not defined for localId: "
                                          + std::to_string(header.localId))};
    }
    auto message = DataMessage::decode(definition->layout, m_buffer, position + 1);
    if (!message) {
        return common::Failure{message.error()};
    }
    const std::size_t length = 1 + definition->layout->definition()->definedDataSize();
    // Time is set before the message is moved into the records, and a description is registered
    // before the next record is read, since that one may already use the new field.
    applyTime(header, *message);
    if (message->globalId() == FieldDescriptionMessage::kGlobalId && !message->isGeneric()) {
        if (auto registered = registerDescription(*message); !registered) {
            return common::Failure{registered.error()};
        }
    }
    m_records.push_back({header, std::move(*message)});
    return length;
}

// A compressed header carries the low five bits of the time; the rest comes from the last
// full timestamp, rolling over when the five bits wrap.
void FitFileDecoder::applyTime(const RecordHeader &header, DataMessage &message)
{
    if (header.isTimeCompressed) {
        // Five bits alone do not make a time, so without an earlier full timestamp the message
        // stays as decoded.
        if (!m_lastTimestamp) {
            return;
        }
        // Unsigned wrap-around gives the step forward, from 0 to 31 seconds. With a last time of
        // 1000 (low bits 8) and an offset of 3, (3 - 1000) & 0x1F is 27 and the time is 1027,
        // whose low bits are 3.
        const std::uint32_t offset = header.timeOffsetSeconds & 0x1FU;
        const std::uint32_t time = *m_lastTimestamp + ((offset - *m_lastTimestamp) & 0x1FU);
        m_lastTimestamp = time;
        message.applyHeaderTimestamp(time);
        return;
    }
    // With a full header, messages outside the profile do not move the time base that compressed
    // headers build on.
    if (message.isGeneric() || message.profile() == nullptr) {
        return;
    }
    if (const auto stored = message.storedTimestamp()) {
        m_lastTimestamp = stored;
    }
}

FitStatus FitFileDecoder::registerDescription(const DataMessage &message)
{
    const auto registered = registerFieldDescription(message, m_registry);
    if (!registered) {
        return common::Failure{registered.error()};
    }
    return *registered ? recompileDeveloperLayouts() : FitStatus{};
}

// A description also serves data under definitions read before it.
FitStatus FitFileDecoder::recompileDeveloperLayouts()
{
    for (auto &entry : m_definitions) {
        // This reference points into the old layout. compileLayout takes its own copy of the
        // pointer before the assignment lets that layout go.
        const DefinitionPtr &definition = entry.layout->definition();
        if (!definition->hasDeveloperFields()) {
            continue;
        }
        auto fields = definition->getDeveloperFields(m_registry, MisalignedSize::Absent);
        if (!fields) {
            return common::Failure{fields.error()};
        }
        entry.layout = compileLayout(definition, std::move(*fields));
    }
    return {};
}

} // namespace tavrolo::fit::internal
