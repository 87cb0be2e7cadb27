#pragma once

#include "common/capped_json_parse.h"
#include "common/result.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <memory>

namespace tavrolo::export_archive {

/// The kind of one file of a Garmin data export, told by its name.
enum class GarminHistoryFileType {
    trainingSession,
    dailyActivity,
    dailyWellness,
    heartRateZones,
    powerZones,
    sleepData,
    unknown,
};

/// "GarminHistoryFileType." followed by the value's name.
[[nodiscard]] QString toString(GarminHistoryFileType type);

[[nodiscard]] GarminHistoryFileType getFileType(const QString &fileName);

/// One file of an export. Reads are bounded: a JSON file above maxJsonBytes or a FIT file
/// above maxFitBytes is refused (with a warning) instead of being read into memory.
class GarminFile
{
public:
    static constexpr std::int64_t maxJsonBytes = std::int64_t{256} << 20;
    static constexpr std::int64_t maxFitBytes = std::int64_t{64} << 20;
    /// Real export files nest a few levels; readers of their values recurse, so deeper ones
    /// are refused when they are read.
    static constexpr int maxJsonDepth = 256;

    /// The caps on the JSON of one export file: the size a read allows and maxJsonDepth.
    [[nodiscard]] static constexpr common::JsonCaps jsonCaps()
    {
        return {static_cast<std::size_t>(maxJsonBytes), maxJsonDepth};
    }

    virtual ~GarminFile() = default;

    [[nodiscard]] virtual QString path() const = 0;
    [[nodiscard]] virtual common::Result<QByteArray, QString> readAsBytes() const = 0;
    /// The content decoded as UTF-8.
    [[nodiscard]] virtual common::Result<QString, QString> readAsString() const = 0;
};

/// A file on disk; the read bounds may be lowered (tests).
[[nodiscard]] std::shared_ptr<GarminFile>
createGarminFileImpl(const QString &path,
                     std::int64_t maxJsonBytes = GarminFile::maxJsonBytes,
                     std::int64_t maxFitBytes = GarminFile::maxFitBytes);
[[nodiscard]] std::shared_ptr<GarminFile> createGarminFileImpl(const QFileInfo &file);

} // namespace tavrolo::export_archive
