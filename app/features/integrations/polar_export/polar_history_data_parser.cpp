/*
 * Shared helpers of the export readers: an id from a file name, JSON decoded within the caps,
 * lenient numbers, and one log line for dropped values.
 */
#include "features/integrations/polar_export/polar_history_data_parser.h"

#include "common/capped_json_parse.h"
#include "features/integrations/export_archive/garmin_file.h"
#include "features/training/polar_import/polar_json_reading.h"
#include "logging/log_manager.h"

#include <QRegularExpression>

#include <cmath>

namespace tavrolo::polar_export {

QString extractIdFromFilePath(QStringView path)
{
    const auto cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    // Without a separator both searches give -1, so cut + 1 is 0 and the whole path is the base
    // name.
    const QString baseName = path.mid(cut + 1).toString();
    static const QRegularExpression kUuidName(
        QStringLiteral("([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})\\.json$"));
    // The pattern is tied only to the end of the name, so any prefix before the UUID is ignored.
    const auto match = kUuidName.match(baseName);
    if (match.hasMatch())
        return match.captured(1);
    const auto dot = baseName.indexOf(u'.');
    // "a.b.json" gives "a"; ".json" gives an empty id.
    return dot < 0 ? baseName : baseName.left(dot);
}

nlohmann::ordered_json decodeExportJson(const QString &text)
{
    auto decoded =
        common::parseCappedJson(text.toStdString(), export_archive::GarminFile::jsonCaps());
    if (!decoded)
        throw polar_import::JsonShapeError(decoded.error());
    return std::move(decoded.value());
}

double parseNumeric(const nlohmann::ordered_json &value)
{
    double result = 0.0;
    if (value.is_number()) {
        result = value.get<double>();
    } else if (value.is_string()) {
        bool ok = false;
        result = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        if (!ok)
            return 0.0;
    }
    return std::isfinite(result) ? result : 0.0;
}

void SkippedValues::report(const char *what) const
{
    if (m_count == 0)
        return;
    logging::getLogger().warning(QStringLiteral("%1: skipped %2 values that are not numbers")
                                     .arg(QLatin1String(what))
                                     .arg(m_count));
}

} // namespace tavrolo::polar_export
