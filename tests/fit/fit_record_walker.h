#pragma once

// A plain walk over the records of FIT bytes, for tests and benchmarks of the record level:
// header, record headers, definitions per local id, developer fields from field
// descriptions, data messages and the file CRC, for every file of a chain.

#include "fit/data_message.h"
#include "fit/developer_field_registry.h"
#include "fit/fit_file_header.h"
#include "fit/messages/field_description_message.h"
#include "fit/messages/message_factory.h"
#include "fit/profile/profile.h"
#include "fit/record_header.h"
#include "fit/utils/crc.h"

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace tavrolo::fit::testing {

/// The recordings of the corpus that its notes describe as damaged.
inline const std::set<QString> damagedRecordings{
    "activity-activity-filecrc.fit",
    "activity-filecrc.fit",
    "activity-settings-corruptheader.fit",
    "activity-settings-nodata.fit",
    "activity-unexpected-eof.fit",
    "nick.fit",
    "strava-android-app-201.10-b1218918.fit",
};

struct WalkedRecord
{
    RecordHeader header;
    std::variant<DefinitionPtr, DataMessage> message;

    [[nodiscard]] bool isDefinition() const { return header.isDefinition; }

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

    [[nodiscard]] bool isValid() const { return !error && calculatedCrc == storedCrc; }
};

/// A layout as a file reader compiles it: a profile field whose size is not a whole number of
/// values (event data of one byte in older recordings) reads as absent instead of failing.
inline std::shared_ptr<const MessageLayout> readerLayout(DefinitionPtr definition,
                                                         std::vector<DeveloperField> fields)
{
    const MessageProfile *profile = findProfileMessage(definition->globalId());
    return MessageLayout::compile(
        std::move(definition), std::move(fields), profile, {.skipMisalignedFields = true});
}

/// The state of one file's walk: the definitions per local id (in the order of first
/// definition) compiled into layouts, and the developer fields described so far.
struct WalkState
{
    std::shared_ptr<const Bytes> buffer;
    std::vector<std::pair<int, std::shared_ptr<const MessageLayout>>> layouts;
    DeveloperFieldRegistry registry;

    [[nodiscard]] std::shared_ptr<const MessageLayout> *layoutOf(int localId)
    {
        for (auto &[id, layout] : layouts) {
            if (id == localId) {
                return &layout;
            }
        }
        return nullptr;
    }
};

/// A definition record at `position`; gives the record's length.
inline FitResult<std::size_t>
walkDefinition(WalkState &state, const RecordHeader &header, std::size_t position, WalkedFile &file)
{
    const ByteReader reader(*state.buffer);
    auto definition = reader.slice(position + 1, state.buffer->size() - position - 1)
                          .andThen([&](ByteView bytes) {
                              return DefinitionMessage::fromBytes(bytes, header.hasDeveloperFields);
                          });
    if (!definition) {
        return common::Failure{definition.error()};
    }
    const std::size_t length = 1 + definition->size();
    auto shared = std::make_shared<const DefinitionMessage>(std::move(*definition));
    auto developerFields = shared->getDeveloperFields(state.registry);
    if (!developerFields) {
        return common::Failure{developerFields.error()};
    }
    auto layout = readerLayout(shared, std::move(*developerFields));
    if (auto *existing = state.layoutOf(header.localId)) {
        *existing = std::move(layout);
    } else {
        state.layouts.emplace_back(header.localId, std::move(layout));
    }
    file.records.push_back({header, shared});
    return length;
}

/// A data record at `position`; gives the record's length.
inline FitResult<std::size_t>
walkData(WalkState &state, const RecordHeader &header, std::size_t position, WalkedFile &file)
{
    auto *layout = state.layoutOf(header.localId);
    if (layout == nullptr && !state.layouts.empty()) {
        layout = &state.layouts.front().second;
    }
    if (layout == nullptr) {
        return common::Failure{plainError("DefinitionMessage not defined for localId: "
                                          + std::to_string(header.localId))};
    }
    auto message = DataMessage::decode(*layout, state.buffer, position + 1);
    if (!message) {
        return common::Failure{message.error()};
    }
    const std::size_t length = 1 + (*layout)->definition()->definedDataSize();
    if (auto registered = registerFieldDescription(*message, state.registry); !registered) {
        return common::Failure{registered.error()};
    }
    // A description changes the developer fields of later records of known layouts.
    if (message->globalId() == FieldDescriptionMessage::kGlobalId) {
        for (auto &entry : state.layouts) {
            auto fields = entry.second->definition()->getDeveloperFields(state.registry);
            if (!fields) {
                return common::Failure{fields.error()};
            }
            entry.second = readerLayout(entry.second->definition(), std::move(*fields));
        }
    }
    file.records.push_back({header, std::move(*message)});
    return length;
}

/// Walks one file starting at `start`; returns where the next file of a chain would begin.
inline std::size_t
walkOne(const std::shared_ptr<const Bytes> &buffer, std::size_t start, WalkedFile &file)
{
    const ByteReader reader(*buffer);
    const auto fail = [&file](FitError error) {
        file.error = std::move(error);
        return std::size_t{0};
    };
    auto headerBytes =
        reader.uint8(start).andThen([&](std::uint8_t size) { return reader.slice(start, size); });
    if (!headerBytes) {
        return fail(headerBytes.error());
    }
    auto header = FitFileHeader::fromBytes(*headerBytes);
    if (!header) {
        return fail(header.error());
    }
    file.header = *header;

    WalkState state{buffer, {}, {}};
    const std::size_t recordsStart = start + headerBytes->size();
    std::size_t position = recordsStart;
    long long remaining = header->recordsLength();
    // A guess from the declared length, capped by the bytes really there.
    file.records.reserve(std::min<std::size_t>(header->recordsLength(), buffer->size()) / 16);
    while (remaining > 0) {
        if (!reader.contains(position, 1)) {
            return fail(reader.uint8(position).error());
        }
        const RecordHeader recordHeader = RecordHeader::fromByte((*buffer)[position]);
        auto length = recordHeader.isDefinition
                          ? walkDefinition(state, recordHeader, position, file)
                          : walkData(state, recordHeader, position, file);
        if (!length) {
            return fail(length.error());
        }
        if (!reader.contains(position, *length)) {
            return fail(reader.slice(position, *length).error());
        }
        position += *length;
        remaining -= static_cast<long long>(*length);
    }
    auto stored = reader.unsignedAt(position, 2, Endian::Little);
    if (!stored) {
        return fail(stored.error());
    }
    // The records lie back to back: one pass over them gives the same CRC as one per record.
    file.calculatedCrc = crc16(ByteView(*buffer).subspan(recordsStart, position - recordsStart),
                               crc16(*headerBytes));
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
        if (next == 0 || !files.back().isValid()) {
            break;
        }
        start = next;
    }
    return files;
}

} // namespace tavrolo::fit::testing
