/*
 * Decodes FIT bytes into one WalkedFile per file of a chain, keeping the records in the order they
 * occur together with a calculated and a stored CRC. walkChain copies the input into a shared
 * buffer and calls walkOne at each file start; walkOne returns the next start, or 0 once it has
 * filed an error. Within a file, definitions become layouts, data messages are decoded through
 * those layouts, and field descriptions feed a registry that reshapes them. Order therefore
 * matters: a record is read with the state left by the records before it.
 */
#pragma once

// A plain walk over the records of FIT bytes, for tests and benchmarks of the record level:
// header, record headers, definitions per local id, developer fields from field
// descriptions, data messages and the file CRC, for every file of a chain.

#include "features/training/fit/data_message.h"
#include "features/training/fit/fit_file_header.h"
#include "features/training/fit/messages/field_description_message.h"
#include "features/training/fit/messages/message_factory.h"
#include "features/training/fit/record_header.h"
#include "features/training/fit/utils/crc.h"

#include <QFile>
#include <QString>

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tavrolo::fit::testing {

struct WalkedRecord
{
    RecordHeader header;
    std::variant<DefinitionPtr, DataMessage> message;

    [[nodiscard]] bool isDefinition() const { return header.isDefinition; }

    // Needs a data record: walkOne stores the alternative that matches the header flag, and
    // std::get throws std::bad_variant_access for the other one.
    [[nodiscard]] const DataMessage &data() const { return std::get<DataMessage>(message); }

    [[nodiscard]] const DefinitionMessage &definition() const
    {
        return *std::get<DefinitionPtr>(message);
    }
};

struct WalkedFile
{
    std::optional<FitFileHeader> header;
    std::vector<WalkedRecord> records;
    std::uint16_t calculatedCrc = 0;
    std::uint16_t storedCrc = 0;
    /// Where the walk stopped, with the file's first failure.
    std::optional<FitError> error;

    // A failed walk leaves both CRCs at 0, where they compare equal, so the error has to be
    // checked as well.
    [[nodiscard]] bool isValid() const { return !error && calculatedCrc == storedCrc; }
};

// A file that cannot be opened gives empty bytes, just like an empty file; walkChain then returns
// no files and no error.
inline Bytes readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

/// Files a field description's developer field as a reader does.
inline FitStatus registerDescription(const DataMessage &message, DeveloperFieldRegistry &registry)
{
    // A message that yields no description counts as success with nothing filed, so walkOne can
    // pass every data message through here.
    const auto description = FieldDescriptionMessage::from(message);
    if (!description)
        return {};
    auto baseType = baseTypeFromValue(description->fitBaseTypeId().value_or(0));
    if (!baseType)
        return tl::unexpected(baseType.error());
    // Widens integer values to double; an absent one stays absent instead of turning into 0.
    const auto asReal = [](std::optional<std::int64_t> value) -> std::optional<double> {
        if (!value)
            return std::nullopt;
        return static_cast<double>(*value);
    };
    auto field = DeveloperField::create({
        .developerDataIndex = static_cast<int>(description->developerDataIndex().value_or(0)),
        .growable = true,
        .id = static_cast<int>(description->fieldDefinitionNumber().value_or(0)),
        .name = description->fieldName().value_or(""),
        .offset = asReal(description->offset()),
        .scale = asReal(description->scale()),
        .type = *baseType,
        .units = description->units().value_or(""),
    });
    if (!field)
        return tl::unexpected(field.error());
    registry.add(std::move(*field));
    return {};
}

/// Walks one file starting at `start`; returns where the next file of a chain would begin.
inline std::size_t
walkOne(const std::shared_ptr<const Bytes> &buffer, std::size_t start, WalkedFile &file)
{
    const ByteReader reader(*buffer);
    // Zero is free to mean failure because a successful walk returns at least 2, the length of the
    // stored CRC.
    const auto fail = [&file](FitError error) {
        file.error = std::move(error);
        return std::size_t{0};
    };
    auto headerSize = reader.uint8(start);
    if (!headerSize)
        return fail(headerSize.error());
    auto headerBytes = reader.slice(start, *headerSize);
    if (!headerBytes)
        return fail(headerBytes.error());
    auto header = FitFileHeader::fromBytes(*headerBytes);
    if (!header)
        return fail(header.error());
    file.header = *header;
    // The file CRC starts with the header bytes and is carried on record by record in the loop.
    std::uint16_t crc = crc16(*headerBytes);

    // Stays in the order in which local ids were first defined; the fallback for undefined ids
    // takes the front entry.
    std::vector<std::pair<int, std::shared_ptr<const MessageLayout>>> layouts;
    // Created per walk, so developer fields do not carry over to the next file of a chain.
    DeveloperFieldRegistry registry;
    std::size_t position = start + *headerSize;
    // Signed, so a last record longer than the declared rest ends the loop: with 5 bytes left and
    // a record of 8 it becomes -3, where an unsigned count would wrap.
    long long remaining = header->recordsLength();
    // A guess from the declared length, capped by the bytes really there.
    file.records.reserve(std::min<std::size_t>(header->recordsLength(), buffer->size()) / 16);
    while (remaining > 0) {
        auto recordHeader = reader.uint8(position).map(RecordHeader::fromByte);
        if (!recordHeader)
            return fail(recordHeader.error());
        std::size_t length = 1;
        if (recordHeader->isDefinition) {
            // The definition's length is known only after parsing, so the parser gets everything
            // behind the header byte. The header read has succeeded, so position lies inside the
            // buffer and the subtraction cannot wrap.
            auto content = reader.slice(position + 1, buffer->size() - position - 1);
            auto definition = content.and_then([&](ByteView bytes) {
                return DefinitionMessage::fromBytes(bytes, recordHeader->hasDeveloperFields);
            });
            if (!definition)
                return fail(definition.error());
            // Has to be read before the move below takes the definition's contents.
            length += definition->size();
            auto shared = std::make_shared<const DefinitionMessage>(std::move(*definition));
            auto developerFields = shared->getDeveloperFields(registry);
            if (!developerFields)
                return fail(developerFields.error());
            auto layout = MessageFactory::compileLayout(shared, std::move(*developerFields));
            const auto entry = std::find_if(layouts.begin(), layouts.end(), [&](const auto &e) {
                return e.first == recordHeader->localId;
            });
            // Redefining a local id replaces its layout in place, so later data records use the
            // new one and the entry keeps its position.
            if (entry == layouts.end())
                layouts.emplace_back(recordHeader->localId, std::move(layout));
            else
                entry->second = std::move(layout);
            file.records.push_back({*recordHeader, shared});
        } else {
            auto entry = std::find_if(layouts.begin(), layouts.end(), [&](const auto &e) {
                return e.first == recordHeader->localId;
            });
            // A data record with an undefined local id uses the layout filed first: after
            // definitions for 3 and then 0, a record for 5 is decoded with the layout of 3. It
            // fails only when no definition came before it.
            if (entry == layouts.end() && !layouts.empty())
                entry = layouts.begin();
            if (entry == layouts.end()) {
                return fail(plainError("DefinitionMessage not defined for localId: "
                                       + std::to_string(recordHeader->localId)));
            }
            auto message = DataMessage::decode(entry->second, buffer, position + 1);
            if (!message)
                return fail(message.error());
            length += entry->second->definition()->definedDataSize();
            if (auto registered = registerDescription(*message, registry); !registered)
                return fail(registered.error());
            // A description changes the developer fields of later records of known layouts.
            if (message->globalId() == FieldDescriptionMessage::kGlobalId) {
                // Definitions stay the same and only their layouts are compiled again, because a
                // description may arrive after the definition that refers to its field. Messages
                // already decoded are not revisited.
                for (auto &[localId, layout] : layouts) {
                    auto fields = layout->definition()->getDeveloperFields(registry);
                    if (!fields)
                        return fail(fields.error());
                    layout =
                        MessageFactory::compileLayout(layout->definition(), std::move(*fields));
                }
            }
            file.records.push_back({*recordHeader, std::move(*message)});
        }
        // Checks that the whole record is in the buffer before its bytes, header byte included,
        // enter the CRC.
        auto recordBytes = reader.slice(position, length);
        if (!recordBytes)
            return fail(recordBytes.error());
        crc = crc16(*recordBytes, crc);
        position += length;
        remaining -= static_cast<long long>(length);
    }
    auto stored = reader.unsignedAt(position, 2, Endian::Little);
    if (!stored)
        return fail(stored.error());
    file.calculatedCrc = crc;
    file.storedCrc = static_cast<std::uint16_t>(*stored);
    return position + 2;
}

/// Every file of a chain, stopping after the first one that fails.
inline std::vector<WalkedFile> walkChain(const Bytes &bytes)
{
    const auto buffer = std::make_shared<const Bytes>(bytes);
    std::vector<WalkedFile> files;
    std::size_t start = 0;
    while (start < buffer->size()) {
        WalkedFile file;
        const std::size_t next = walkOne(buffer, start, file);
        files.push_back(std::move(file));
        // The file is stored before this check, so a failing one is the last element. A CRC
        // mismatch ends the chain too, although walkOne returned a usable next start.
        if (next == 0 || !files.back().isValid())
            break;
        start = next;
    }
    return files;
}

} // namespace tavrolo::fit::testing
