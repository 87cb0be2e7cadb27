/*
 * Reads heart rate and power zones from JSON arrays and turns zone floors into zones with a lower
 * and an upper bound. The file functions pass the text on to the matching text functions, whose
 * work runs inside guarded. A document of the wrong shape throws, and guarded logs that and
 * returns nothing. Missing values are logged on the spot instead: they end the heart rate parse
 * but skip just one entry of the power zones. Rejected numbers are reported together by
 * warnDropped.
 */
#include "features/integrations/garmin_export/zones_parser.h"

#include "features/integrations/export_archive/garmin_file.h"
#include "features/integrations/garmin_export/internal/export_file_reading.h"
#include "features/integrations/garmin_export/internal/json_values.h"
#include "logging/log_manager.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace tavrolo::garmin_export {

namespace {

using internal::Json;
using internal::NumberReader;

// Writes one warning for the whole reader, so a file with many bad values does not flood the log.
void warnDropped(const NumberReader &numbers, const QString &path)
{
    if (numbers.dropped.isEmpty())
        return;
    logging::getLogger().warning(
        QStringLiteral("Ignored ") + QString::number(numbers.dropped.size())
        + QStringLiteral(" values that are not numbers or out of range in ") + path
        + QStringLiteral(": ") + numbers.dropped.join(QStringLiteral(", ")));
}

// Throws instead of logging, so it belongs inside guarded, which adds the path to the message.
Json readArray(std::string_view text)
{
    auto document = common::parseCappedJson(text, export_archive::GarminFile::jsonCaps());
    if (!document)
        throw std::invalid_argument(document.error());
    if (!document.value().is_array())
        throw std::invalid_argument("not a JSON array");
    return std::move(document.value());
}

// Turns a std::exception from parse into a logged error and an empty result. parse has to return
// an optional, since std::nullopt must convert to its return type; the lambdas below therefore
// state theirs.
template<typename Parse>
auto guarded(const QString &failure, const QString &path, Parse parse) -> decltype(parse())
{
    try {
        return parse();
    } catch (const std::exception &error) {
        logging::getLogger().error(failure + path, QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

} // namespace

// Uses only the first element of the array. All six numbers are required, so a single gap gives no
// result instead of a partial set of zones.
std::optional<GarminHeartRateZonesResult> parseGarminHeartRateZonesText(std::string_view text,
                                                                        const QString &path)
{
    const QString failure = QStringLiteral("Failed to parse heart rate zones from ");
    return guarded(failure, path, [&]() -> std::optional<GarminHeartRateZonesResult> {
        const Json document = readArray(text);
        if (document.empty()) {
            logging::getLogger().warning(QStringLiteral("Heart rate zones file is empty"));
            return std::nullopt;
        }
        const Json &first = document.front();
        if (!first.is_object())
            throw std::invalid_argument("the first element is not an object");
        NumberReader numbers;
        // The order matters: indexes 0 to 4 are the floors and 5 is the maximum, and the code
        // below picks from values by that layout. The array size must match this list.
        static constexpr const char *keys[] = {"zone1Floor",
                                               "zone2Floor",
                                               "zone3Floor",
                                               "zone4Floor",
                                               "zone5Floor",
                                               "maxHeartRateUsed"};
        std::array<std::optional<std::int64_t>, 6> values;
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = numbers.integer(first, keys[i]);
        // Called before the check for gaps, so the log names a rejected floor before it says that
        // data is missing.
        warnDropped(numbers, path);
        for (const auto &value : values) {
            if (!value) {
                logging::getLogger().warning(
                    QStringLiteral("Missing required heart rate zone data in file: ") + path);
                return std::nullopt;
            }
        }
        GarminHeartRateZonesResult result;
        for (std::size_t i = 0; i < 5; ++i) {
            settings::HeartRateZone zone;
            zone.name = QStringLiteral("Zone ") + QString::number(i + 1);
            zone.lowerBound = *values[i];
            // A zone ends one beat below the next floor, and the last one ends at the maximum.
            // Floors of 98, 117, 137, 156 and 176 with a maximum of 195 give 98 to 116 for zone 1
            // and 176 to 195 for zone 5.
            zone.upperBound = i == 4 ? *values[5] : *values[i + 1] - 1;
            zone.color = settings::heartRateZoneColor;
            result.zones.push_back(zone);
        }
        result.maxHeartRate = *values[5];
        logging::getLogger().info(QStringLiteral("Successfully parsed heart rate zones from ")
                                  + path + QStringLiteral(": Max HR: ")
                                  + QString::number(result.maxHeartRate));
        return result;
    });
}

// Each entry describes one sport. An entry that is not an object, or whose sport is not text,
// throws and discards the zones collected so far; an entry that merely lacks values is skipped.
std::optional<GarminPowerZonesResult> parseGarminPowerZonesText(std::string_view text,
                                                                const QString &path)
{
    const QString failure = QStringLiteral("Failed to parse power zones from ");
    return guarded(failure, path, [&]() -> std::optional<GarminPowerZonesResult> {
        auto &log = logging::getLogger();
        const Json document = readArray(text);
        if (document.empty()) {
            log.warning(QStringLiteral("Power zones file is empty"));
            return std::nullopt;
        }
        // Runs parallel to floors and watts: index i means the same zone in all three, so they
        // must keep the same length and order.
        static const char *const names[] = {"Z1 Active Recovery",
                                            "Z2 Endurance",
                                            "Z3 Tempo",
                                            "Z4 Threshold",
                                            "Z5 VO2 Max",
                                            "Z6 Anaerobic",
                                            "Z7 Neuromuscular"};
        static constexpr const char *floors[] = {"zone1Floor",
                                                 "zone2Floor",
                                                 "zone3Floor",
                                                 "zone4Floor",
                                                 "zone5Floor",
                                                 "zone6Floor",
                                                 "zone7Floor"};
        GarminPowerZonesResult result;
        std::optional<std::int64_t> chosenFtp;
        NumberReader numbers;
        for (const Json &entry : document) {
            if (!entry.is_object())
                throw std::invalid_argument("an entry is not an object");
            bool wrongType = false;
            const auto sport = internal::text(entry, "sport", &wrongType);
            if (wrongType)
                throw std::invalid_argument("a sport is not text");
            const auto ftp = numbers.real(entry, "functionalThresholdPower");
            if (!sport || !ftp) {
                log.warning(QStringLiteral("Skipping entry missing sport or FTP: ")
                            + QString::fromStdString(entry.dump()));
                continue;
            }
            // Bounds become % of this entry's FTP, the unit the settings' power zones hold.
            if (*ftp <= 0.0) {
                // percent divides by this value, so a 0 must not get past this point.
                log.warning(
                    QStringLiteral("Skipping power zones with an FTP of 0 or less for sport: ")
                    + *sport);
                continue;
            }
            // The first positive FTP is taken, and a sport spelled exactly CYCLING replaces it:
            // RUNNING with 300.6 and CYCLING with 250.9 give 250 in either order. This runs before
            // the floors are read, so an entry skipped for its floors can still supply the FTP.
            if (!chosenFtp || *sport == u"CYCLING")
                chosenFtp = static_cast<std::int64_t>(std::trunc(*ftp));
            std::array<std::optional<double>, 7> watts;
            bool complete = true;
            for (std::size_t i = 0; i < watts.size(); ++i) {
                // Read before the flag is tested, so all seven floors are tried even after a gap.
                watts[i] = numbers.real(entry, floors[i]);
                complete = complete && watts[i].has_value();
            }
            if (!complete) {
                log.warning(QStringLiteral("Skipping entry missing zone floors for sport: ")
                            + *sport);
                continue;
            }
            // Divides by the FTP as read, not by the truncated chosenFtp.
            auto percent = [&](double value) { return value / *ftp * 100.0; };
            std::vector<settings::PowerZone> zones;
            for (std::size_t i = 0; i < watts.size(); ++i) {
                settings::PowerZone zone;
                zone.name = QString::fromUtf8(names[i]);
                zone.lowerBound = percent(*watts[i]);
                // A zone ends one watt below the next floor. With an FTP of 250 and floors of 140
                // and 190, zone 2 runs from 56 to 75.6 and zone 3 starts at 76. The last zone has
                // no next floor and ends at a fixed 150.
                zone.upperBound = i == 6 ? 150.0 : percent(*watts[i + 1] - 1.0);
                zone.color = settings::powerZoneColor;
                zones.push_back(zone);
            }
            // Spellings that differ only in case share a key, and a later entry for the same sport
            // replaces the earlier one.
            result.zonesBySport[sport->toLower()] = std::move(zones);
            log.info(QStringLiteral("Parsed power zones for ") + *sport + QStringLiteral(" (FTP: ")
                     + QString::number(*ftp) + QStringLiteral("): 7 zones"));
        }
        // Placed before the empty check, so rejected values are reported even when no sport yields
        // zones.
        warnDropped(numbers, path);
        if (result.zonesBySport.empty()) {
            log.warning(QStringLiteral("No valid power zone entries found in file"));
            return std::nullopt;
        }
        // An entry sets chosenFtp before it can store zones, so a value is present here.
        result.ftp = chosenFtp.value_or(0);
        return result;
    });
}

// Passes the same failure prefix that the text function uses, so errors from both stages read
// alike in the log.
std::optional<GarminHeartRateZonesResult>
parseGarminHeartRateZones(const export_archive::GarminFile &file)
{
    return internal::parseExportTextFile<GarminHeartRateZonesResult>(
        file,
        QStringLiteral("Failed to parse heart rate zones from "),
        &parseGarminHeartRateZonesText);
}

std::optional<GarminPowerZonesResult> parseGarminPowerZones(const export_archive::GarminFile &file)
{
    return internal::parseExportTextFile<GarminPowerZonesResult>(
        file, QStringLiteral("Failed to parse power zones from "), &parseGarminPowerZonesText);
}

} // namespace tavrolo::garmin_export
