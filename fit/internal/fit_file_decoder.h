#pragma once

#include "fit/developer_field_registry.h"
#include "fit/fit_file.h"
#include "fit/message_layout.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tavrolo::fit::internal {

/// True when the header stores a CRC (other than 0) that its first 12 bytes do not give.
[[nodiscard]] bool headerCrcMismatch(const FitFileHeader &header, ByteView headerBytes);

/// Decodes the file that starts at one position of a shared buffer: the definitions in force
/// per local id, compiled once into layouts, and the developer fields described so far.
class FitFileDecoder final
{
public:
    enum class Mode {
        /// Any failure fails the file; data of an undefined local type reads with the earliest
        /// definition.
        Strict,
        /// Stops at the first message that cannot be read whole (one of an undefined local
        /// type among them) and keeps the messages before it; the file's damage says where.
        KeepWholeMessages,
    };

    FitFileDecoder(std::shared_ptr<const Bytes> buffer,
                   FitFile::DecodeOptions options,
                   Mode mode = Mode::Strict);

    /// The file at `start`, and where the byte after its CRC lies.
    [[nodiscard]] FitResult<std::pair<FitFile, std::size_t>> decode(std::size_t start);

private:
    struct Definition
    {
        int localId = 0;
        std::shared_ptr<const MessageLayout> layout;
    };

    FitResult<std::pair<FitFile, std::size_t>>
    decodeWholeMessages(std::size_t start, FitFileHeader header, ByteView headerBytes);
    [[nodiscard]] std::optional<std::size_t> dataLengthAt(std::size_t position);
    FitResult<std::size_t> readDefinition(const RecordHeader &header, std::size_t position);
    FitResult<std::size_t> readData(const RecordHeader &header, std::size_t position);
    [[nodiscard]] const Definition *definitionFor(int localId);
    FitStatus registerDescription(const DataMessage &message);
    FitStatus recompileDeveloperLayouts();
    void applyTime(const RecordHeader &header, DataMessage &message);

    std::shared_ptr<const Bytes> m_buffer;
    FitFile::DecodeOptions m_options;
    Mode m_mode = Mode::Strict;
    std::vector<Definition> m_definitions;
    DeveloperFieldRegistry m_registry;
    std::vector<FitRecord> m_records;
    std::optional<std::uint32_t> m_lastTimestamp;
    bool m_loggedMissingDefinition = false;
    QString m_missingDefinitionNote;
};

} // namespace tavrolo::fit::internal
