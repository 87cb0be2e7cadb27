#pragma once

#include "tavrolo_fit_tool/fit/developer_field_registry.h"
#include "tavrolo_fit_tool/fit/fit_file.h"
#include "tavrolo_fit_tool/fit/message_layout.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tavrolo::fit::internal {

/// Decodes the file that starts at one position of a shared buffer: the definitions in force
/// per local id, compiled once into layouts, and the developer fields described so far.
class FitFileDecoder final
{
public:
    FitFileDecoder(std::shared_ptr<const Bytes> buffer, FitFile::DecodeOptions options);

    /// The file at `start`, and where the byte after its CRC lies.
    [[nodiscard]] FitResult<std::pair<FitFile, std::size_t>> decode(std::size_t start);

private:
    struct Definition
    {
        int localId = 0;
        std::shared_ptr<const MessageLayout> layout;
    };

    FitResult<std::size_t> readDefinition(const RecordHeader &header, std::size_t position);
    FitResult<std::size_t> readData(const RecordHeader &header, std::size_t position);
    [[nodiscard]] const Definition *definitionFor(int localId);
    FitStatus registerDescription(const DataMessage &message);
    FitStatus recompileDeveloperLayouts();
    void applyTime(const RecordHeader &header, DataMessage &message);

    std::shared_ptr<const Bytes> m_buffer;
    FitFile::DecodeOptions m_options;
    std::vector<Definition> m_definitions;
    DeveloperFieldRegistry m_registry;
    std::vector<FitRecord> m_records;
    std::optional<std::uint32_t> m_lastTimestamp;
    bool m_loggedMissingDefinition = false;
};

} // namespace tavrolo::fit::internal
