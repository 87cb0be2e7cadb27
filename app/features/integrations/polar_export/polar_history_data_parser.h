#pragma once

#include <QString>
#include <QStringView>

#include <nlohmann/json.hpp>

#include <cstdint>

namespace tavrolo::polar_export {

/// The id of an export file: the lower-case UUID before ".json" at the end of its base name,
/// else the base name up to its first "." (all of it without one). Both "/" and "\" separate.
[[nodiscard]] QString extractIdFromFilePath(QStringView path);

/// The JSON document of one export file, read within the caps of export files (their size
/// limit and nesting depth, export_archive::GarminFile::jsonCaps): the readers of its values
/// recurse. Throws polar_import::JsonShapeError with the reason it was refused.
[[nodiscard]] nlohmann::ordered_json decodeExportJson(const QString &text);

/// Any JSON value as a finite real: a number as itself, a text that spells a finite number as
/// that number, everything else (null, NaN, infinities, truth values, lists, objects) as 0.0.
[[nodiscard]] double parseNumeric(const nlohmann::ordered_json &value);

/// Counts the values of one parse that were no number where an integer belongs, and logs them
/// as one warning when the parse is done.
class SkippedValues final
{
public:
    void add(std::int64_t count = 1) { m_count += count; }

    [[nodiscard]] std::int64_t count() const { return m_count; }

    /// "<what>: skipped N values that are not numbers", nothing when none were skipped.
    void report(const char *what) const;

private:
    std::int64_t m_count = 0;
};

} // namespace tavrolo::polar_export
