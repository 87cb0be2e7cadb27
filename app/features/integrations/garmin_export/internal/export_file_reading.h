#pragma once

#include "features/integrations/export_archive/garmin_file.h"
#include "fit/utils/byte_reader.h"
#include "logging/log_manager.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavrolo::garmin_export::internal {

/// The file's bytes; a file that cannot be read is logged as `failure` followed by its path,
/// and gives nothing.
inline std::optional<QByteArray> readExportFile(const export_archive::GarminFile &file,
                                                const QString &failure)
{
    auto bytes = file.readAsBytes();
    if (!bytes) {
        logging::getLogger().error(failure + file.path(), bytes.error());
        return std::nullopt;
    }
    return std::move(bytes.value());
}

/// A JSON file of the export through the parser of its text.
template<typename Result>
std::optional<Result> parseExportTextFile(const export_archive::GarminFile &file,
                                          const QString &failure,
                                          std::optional<Result> (*parse)(std::string_view,
                                                                         const QString &))
{
    const std::optional<QByteArray> bytes = readExportFile(file, failure);
    if (!bytes)
        return std::nullopt;
    return parse(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())),
                 file.path());
}

/// A FIT file of the export through its decoder, as the JSON record `convert` makes of it.
template<typename Parsed>
std::optional<nlohmann::ordered_json>
parseExportFitFile(const export_archive::GarminFile &file,
                   const QString &failure,
                   std::optional<Parsed> (*decode)(fit::ByteView),
                   nlohmann::ordered_json (*convert)(const Parsed &))
{
    const std::optional<QByteArray> bytes = readExportFile(file, failure);
    if (!bytes)
        return std::nullopt;
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes->constData());
    const std::optional<Parsed> parsed =
        decode(fit::ByteView(data, static_cast<std::size_t>(bytes->size())));
    if (!parsed)
        return std::nullopt;
    return convert(*parsed);
}

} // namespace tavrolo::garmin_export::internal
