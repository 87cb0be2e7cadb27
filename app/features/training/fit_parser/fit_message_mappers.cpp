/*
 * Turns decoded file_id, session and lap messages into the device, sub-session and lap values of
 * the training model, and derives a session id from them. Sessions and laps take the same path:
 * settle a start, then a duration, then let copySummary fill the fields both share, so a message
 * without a usable span fails before any field is filled. Fallback starts and ends come from the
 * caller as Unix milliseconds and are checked by microsFromMillis like the message's own times.
 * Absent totals become 0, except normalized power, which stays absent. No state is kept between
 * calls.
 */
#include "features/training/fit_parser/fit_message_mappers.h"

#include "fit/messages/file_id_message.h"
#include "fit/profile/profile_type.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string_view>
#include <utility>

namespace tavrolo::fit_parser {

using common::DateTime;
using fit::FileType;
using fit::Manufacturer;
using training::Lap;
using training::TrainingSubSession;

namespace {

// The profile's "sport" type.
constexpr std::array<std::pair<std::int64_t, std::string_view>, 72> kSports{{
    {0, "generic"},
    {1, "running"},
    {2, "cycling"},
    {3, "transition"},
    {4, "fitness_equipment"},
    {5, "swimming"},
    {6, "basketball"},
    {7, "soccer"},
    {8, "tennis"},
    {9, "american_football"},
    {10, "training"},
    {11, "walking"},
    {12, "cross_country_skiing"},
    {13, "alpine_skiing"},
    {14, "snowboarding"},
    {15, "rowing"},
    {16, "mountaineering"},
    {17, "hiking"},
    {18, "multisport"},
    {19, "paddling"},
    {20, "flying"},
    {21, "e_biking"},
    {22, "motorcycling"},
    {23, "boating"},
    {24, "driving"},
    {25, "golf"},
    {26, "hang_gliding"},
    {27, "horseback_riding"},
    {28, "hunting"},
    {29, "fishing"},
    {30, "inline_skating"},
    {31, "rock_climbing"},
    {32, "sailing"},
    {33, "ice_skating"},
    {34, "sky_diving"},
    {35, "snowshoeing"},
    {36, "snowmobiling"},
    {37, "stand_up_paddleboarding"},
    {38, "surfing"},
    {39, "wakeboarding"},
    {40, "water_skiing"},
    {41, "kayaking"},
    {42, "rafting"},
    {43, "windsurfing"},
    {44, "kitesurfing"},
    {45, "tactical"},
    {46, "jumpmaster"},
    {47, "boxing"},
    {48, "floor_climbing"},
    {49, "baseball"},
    {53, "diving"},
    {56, "shooting"},
    {57, "auto_racing"},
    {58, "winter_sport"},
    {59, "grinding"},
    {62, "hiit"},
    {63, "video_gaming"},
    {64, "racket"},
    {65, "wheelchair_push_walk"},
    {66, "wheelchair_push_run"},
    {67, "meditation"},
    {68, "para_sport"},
    {69, "disc_golf"},
    {70, "team_sport"},
    {71, "cricket"},
    {72, "rugby"},
    {73, "hockey"},
    {74, "lacrosse"},
    {75, "volleyball"},
    {76, "water_tubing"},
    {77, "wakesurfing"},
    {254, "all"},
}};

// Also enters session ids through decimal, so changing the word changes the id of a file without a
// creation time.
constexpr std::string_view kUnknown = "unknown";

// FIT reserves field 253 for the timestamp in every message type. Its value is used here as Unix
// milliseconds.
constexpr int kTimestampField = 253;

// A file_id that FileIdMessage::from rejects is passed over, and the search goes on to the next
// one.
std::optional<fit::FileIdMessage> firstFileId(const fit::FitFile &file)
{
    for (const fit::FitRecord &record : file.records()) {
        if (const fit::DataMessage *message = record.dataMessage()) {
            if (auto fileId = fit::FileIdMessage::from(*message)) {
                return fileId;
            }
        }
    }
    return std::nullopt;
}

// Numbers the profile does not list read as no maker: a device newer than the profile must
// not stop an import.
std::optional<Manufacturer> manufacturerOf(const fit::FileIdMessage &fileId)
{
    const auto number = fileId.manufacturer();
    return number ? fit::ManufacturerExt::tryFromValue(*number) : std::nullopt;
}

QString decimal(std::optional<std::int64_t> value)
{
    // A file without time_created has nothing to stand for it; "unknown" keeps the id readable.
    return value ? QString::number(*value) : QString::fromLatin1(kUnknown);
}

// Unlike decimal, an absent number gives an empty text, so a missing trigger stays blank instead
// of reading "unknown".
QString numberText(std::optional<std::int64_t> value)
{
    return value ? QString::number(*value) : QString();
}

FitParseError missingValue(const char *message, const char *field)
{
    return {FitParseErrorKind::MissingValue,
            QStringLiteral("%1 message without a usable %2")
                .arg(QString::fromLatin1(message), QString::fromLatin1(field))};
}

// The span shared by lap and session messages: start time in UTC, duration in whole seconds.
struct Span
{
    DateTime start;
    // Between 0 and 1e9 seconds, since isUsableElapsed is passed before a non-zero length is
    // stored.
    common::Microseconds duration;
};

// Tries the message's own start, then the fallback. A start outside the range of microsFromMillis
// counts as absent, so a damaged field does not hide a good fallback. `name` only serves the error
// text.
template<typename Message>
common::Result<DateTime, FitParseError>
startOf(const Message &message, const char *name, std::optional<std::int64_t> fallbackStartMillis)
{
    auto start = message.startTime();
    if (!start || !microsFromMillis(*start)) {
        start = fallbackStartMillis;
    }
    // The fallback needs the same check, because it may come straight from another field of the
    // file, such as its creation time.
    if (!start || !microsFromMillis(*start)) {
        return common::Failure{missingValue(name, "start_time")};
    }
    return DateTime::fromMillisecondsSinceEpoch(*start, true);
}

// Longer than decades is damage, and would not fit once added to the start.
bool isUsableElapsed(double seconds)
{
    // About 31.7 years, or 1e15 microseconds. Added to the largest start microsFromMillis allows,
    // 4e18, it stays well below the 64-bit limit of about 9.2e18.
    constexpr double kLongestSeconds = 1e9;
    // This must be asked before wholeSeconds, whose cast to an integer is undefined for NaN,
    // infinity and values that do not fit.
    return std::isfinite(seconds) && seconds >= 0.0 && seconds < kLongestSeconds;
}

// Drops the fraction instead of rounding: 59.9 gives 59 seconds. The end time is computed from
// this result, so it loses the fraction too.
common::Microseconds wholeSeconds(double seconds)
{
    return std::chrono::seconds(static_cast<std::int64_t>(std::trunc(seconds)));
}

// The start is settled first, so a message lacking both values is reported for its start_time.
template<typename Message>
common::Result<Span, FitParseError>
spanOf(const Message &message, const char *name, std::optional<std::int64_t> fallbackStartMillis)
{
    const auto start = startOf(message, name, fallbackStartMillis);
    if (!start) {
        return common::Failure{start.error()};
    }
    const auto elapsed = message.totalElapsedTime();
    // An elapsed time that is negative, not finite or too long is an error like an absent one. It
    // is not turned into a length of zero.
    if (!elapsed || !isUsableElapsed(*elapsed)) {
        return common::Failure{missingValue(name, "total_elapsed_time")};
    }
    return Span{*start, wholeSeconds(*elapsed)};
}

// A lap without an elapsed time ends at its timestamp when that lies after its start (devices
// that stamp a lap at its start leave it no length), else at the fallback end.
common::Result<Span, FitParseError> lapSpanOf(const fit::LapMessage &message,
                                              std::optional<std::int64_t> fallbackStartMillis,
                                              std::optional<std::int64_t> fallbackEndMillis)
{
    // Only an absent elapsed time is replaced by an end time. One that is present but unusable
    // goes through spanOf and fails there.
    if (message.totalElapsedTime()) {
        return spanOf(message, "Lap", fallbackStartMillis);
    }
    const auto start = startOf(message, "Lap", fallbackStartMillis);
    if (!start) {
        return common::Failure{start.error()};
    }
    const std::int64_t startMillis = start->millisecondsSinceEpoch();
    // The order is the preference: the lap's own timestamp first, then the caller's fallback. An
    // end at or before the start, or out of range, passes the turn to the next one.
    for (const auto end : {message.integerValue(kTimestampField), fallbackEndMillis}) {
        if (!end || !microsFromMillis(*end) || *end <= startMillis) {
            continue;
        }
        // Both times are bounded (microsFromMillis), so the difference holds.
        const double seconds = static_cast<double>((*end - startMillis) / 1000);
        // The integer division above drops part seconds: a start of 10,000 ms and an end of 12,900
        // ms give 2 s. An end too far from the start is skipped, so the fallback still gets its
        // chance.
        if (isUsableElapsed(seconds)) {
            return Span{*start, wholeSeconds(seconds)};
        }
    }
    // With no usable end the lap is kept with no length instead of failing the import.
    return Span{*start, common::Microseconds{0}};
}

// An enhanced value wins whenever it is present, even if it is 0. The result is 0 only when both
// are absent or the chosen one is 0.
double enhancedOr(std::optional<double> enhanced, std::optional<double> plain)
{
    return enhanced.value_or(plain.value_or(0.0));
}

// After this an absent value and a measured 0 look the same. Where the difference matters,
// optionalReal keeps it.
double real(std::optional<std::int64_t> value)
{
    return static_cast<double>(value.value_or(0));
}

std::optional<double> optionalReal(std::optional<std::int64_t> value)
{
    return value ? std::optional<double>(static_cast<double>(*value)) : std::nullopt;
}

// Gives the word that becomes both the type and the id prefix of a sub-session. Sport 1 gives
// "running" whatever the profile is called; sport 0 with the profile "Trail Run" gives "trail
// run"; sport 0 without a profile name gives "generic"; an unlisted number without one gives
// "Unknown".
QString sportWord(const fit::SessionMessage &message)
{
    const auto sport = message.sport();
    // Without a sport number the profile's name is not consulted.
    if (!sport) {
        return QStringLiteral("Unknown");
    }
    // The sport names the session, so that one sport has one name whatever the device's
    // profile was called ("Run", "Road Bike"). Only a generic or unknown sport takes the
    // profile's name, which then says more than "generic".
    constexpr std::int64_t genericSport = 0;
    const std::optional<QString> named = fitSportName(*sport);
    if (named && *sport != genericSport) {
        return *named;
    }
    const auto profileName = message.sportProfileName();
    if (profileName && !profileName->empty()) {
        return parseFitSport(QString::fromStdString(*profileName));
    }
    // Reached without a profile name, so `named` holds "generic" for sport 0 and nothing for an
    // unlisted number.
    return named.value_or(QStringLiteral("Unknown"));
}

// The time span and summary values that session and lap messages carry under the same
// field names.
template<typename Message, typename Fields>
void copySummary(const Message &message, const Span &span, Fields &fields)
{
    fields.startTime = span.start;
    fields.duration = span.duration;
    // Derived from the shortened duration and not read from the message, so start plus duration
    // equals the end in each mapped lap and sub-session. Later messages without a start begin at
    // this end.
    fields.endTime = span.start.add(span.duration);
    fields.speedMax = enhancedOr(message.enhancedMaxSpeed(), message.maxSpeed());
    fields.speedAvg = enhancedOr(message.enhancedAvgSpeed(), message.avgSpeed());
    fields.totalDistance = message.totalDistance().value_or(0.0);
    fields.caloriesTotal = message.totalCalories().value_or(0);
    fields.ascentTotal = real(message.totalAscent());
    fields.descentTotal = real(message.totalDescent());
    fields.hrAverage = message.avgHeartRate().value_or(0);
    fields.hrMax = message.maxHeartRate().value_or(0);
    fields.cadenceAverage = real(message.avgCadence());
    fields.cadenceMax = real(message.maxCadence());
    fields.powerAverage = real(message.avgPower());
    fields.powerMax = real(message.maxPower());
    // Left absent when the message has none, so that a reader can tell it from a measured 0.
    fields.normalizedPower = optionalReal(message.normalizedPower());
}

} // namespace

std::optional<std::int64_t> microsFromMillis(std::int64_t millis)
{
    // Far beyond any recording (about 125,000 years), leaving room to add durations.
    constexpr std::int64_t kLimit = 4'000'000'000'000'000;
    if (millis > kLimit || millis < -kLimit) {
        return std::nullopt;
    }
    // Cannot overflow: the limit of 4e15 milliseconds becomes 4e18 microseconds, under half of the
    // 64-bit range.
    return millis * 1000;
}

bool isValidFile(std::optional<std::int64_t> fileType)
{
    if (!fileType) {
        return false;
    }
    const auto type = fit::FileTypeExt::tryFromValue(*fileType);
    // An unlisted number leaves `type` empty, and an empty optional equals neither value, so it
    // gives false.
    return type == FileType::Activity || type == FileType::Workout;
}

QString parseFitSport(const QString &text)
{
    // With no dot the index is -1 and the whole text is kept. "Sport.Road.Run" gives "run", and a
    // text ending in a dot gives an empty one.
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? text : text.mid(dot + 1)).toLower();
}

std::optional<QString> fitSportName(std::int64_t sport)
{
    // The numbers in kSports have gaps, for example from 49 to 53, so an entry's position is not
    // its sport number and the table has to be searched.
    const auto *it = std::find_if(kSports.begin(), kSports.end(), [sport](const auto &entry) {
        return entry.first == sport;
    });
    if (it == kSports.end()) {
        return std::nullopt;
    }
    return QString::fromLatin1(it->second.data(), static_cast<qsizetype>(it->second.size()));
}

QString parseProductName(std::int64_t product, std::optional<std::int64_t> manufacturer)
{
    // Product numbers belong to their maker: the same number means something else for another one,
    // so only Garmin's are looked up.
    if (!manufacturer || *manufacturer != static_cast<std::int64_t>(Manufacturer::Garmin)) {
        return QString::fromLatin1(kUnknown);
    }
    const auto garminProduct = fit::GarminProductExt::tryFromValue(product);
    if (!garminProduct) {
        return QString::fromLatin1(kUnknown);
    }
    return QString::fromStdString(fit::toString(*garminProduct));
}

training::Device parseDevice(const fit::FitFile &file)
{
    // The defaults are set before the file_id is looked for, so a file without one still yields a
    // complete device.
    training::DeviceFields fields;
    fields.serialNumber = QStringLiteral("-1");
    fields.deviceType = QString::fromLatin1(kUnknown);
    fields.manufacturer = QString::fromLatin1(kUnknown);
    fields.product = QString::fromLatin1(kUnknown);
    const auto fileId = firstFileId(file);
    if (!fileId) {
        return training::Device(std::move(fields));
    }
    const auto manufacturer = manufacturerOf(*fileId);
    // Other makers keep "unknown", even those the profile lists. The parser takes this name as the
    // integration when the caller gives none, and compares it with "polar", so the spelling
    // matters beyond display.
    if (manufacturer == Manufacturer::Garmin) {
        fields.manufacturer = QStringLiteral("garmin");
    } else if (manufacturer == Manufacturer::PolarElectro) {
        fields.manufacturer = QStringLiteral("polar");
    }
    // A product name written in the file wins over the number.
    if (const auto productName = fileId->productName()) {
        fields.product = QString::fromStdString(*productName);
    } else {
        // The product field is an unsigned 16-bit number, so -1 cannot be mistaken for one read
        // from a file.
        fields.product = parseProductName(fileId->product().value_or(-1), fileId->manufacturer());
    }
    return training::Device(std::move(fields));
}

std::optional<QString>
createIdFromFileIdMessage(const fit::FitFile &file,
                          std::span<const training::TrainingSubSession> subSessions)
{
    const auto fileId = firstFileId(file);
    if (!fileId) {
        return std::nullopt;
    }
    // The id has one of three forms, each built only from the file's content, so importing the
    // same file again gives the same id: the creation time for Garmin, type and start of the first
    // sub-session for Polar, and creation time plus serial number for the rest.
    const auto manufacturer = manufacturerOf(*fileId);
    if (manufacturer == Manufacturer::Garmin) {
        return decimal(fileId->timeCreated());
    }
    // A Polar file without sub-sessions falls through to the general form below.
    if (manufacturer == Manufacturer::PolarElectro && !subSessions.empty()) {
        const TrainingSubSession &first = subSessions.front();
        return first.type() + QLatin1Char('_')
               + QString::number(first.startTime().millisecondsSinceEpoch());
    }
    // Created at 1700000000000 with serial 42, the id is "1700000000000_42". Without a serial the
    // file type takes its place, so type 4 gives "1700000000000_4".
    const auto serial = fileId->serialNumber();
    return decimal(fileId->timeCreated()) + QLatin1Char('_')
           + (serial ? QString::number(*serial) : numberText(fileId->type()));
}

common::Result<TrainingSubSession, FitParseError>
fromSessionMessage(const fit::SessionMessage &message,
                   std::optional<std::int64_t> fallbackStartMillis)
{
    const auto span = spanOf(message, "Session", fallbackStartMillis);
    if (!span) {
        return common::Failure{span.error()};
    }
    const QString word = sportWord(message);
    training::TrainingSubSessionFields fields;
    // Uses the settled start, which may be the fallback. The word keeps its case here but not in
    // the type: a message without a sport has an id starting "Unknown_" and the type "unknown".
    fields.id = word + QLatin1Char('_') + QString::number(span->start.millisecondsSinceEpoch());
    fields.sessionId = QString();
    fields.type = word.toLower();
    copySummary(message, *span, fields);
    fields.triggerMethod = numberText(message.trigger());
    fields.exerciseLoad = message.trainingLoadPeak().value_or(0.0);
    fields.aerobicTrainingEffect = message.totalTrainingEffect().value_or(0.0);
    fields.anaerobicTrainingEffect = message.totalAnaerobicTrainingEffect().value_or(0.0);
    return TrainingSubSession(std::move(fields));
}

common::Result<Lap, FitParseError> fromLapMessage(const fit::LapMessage &message,
                                                  std::optional<std::int64_t> fallbackStartMillis,
                                                  std::optional<std::int64_t> fallbackEndMillis)
{
    const auto span = lapSpanOf(message, fallbackStartMillis, fallbackEndMillis);
    if (!span) {
        return common::Failure{span.error()};
    }
    training::LapFields fields;
    // The id is the start alone, so laps that start at the same millisecond share it.
    fields.id = QString::number(span->start.millisecondsSinceEpoch());
    copySummary(message, *span, fields);
    const auto sport = message.sport();
    // This is the number as text, "1" for running, where a sub-session's type is the word.
    fields.type = sport ? QString::number(*sport) : QStringLiteral("Unknown");
    fields.triggerMethod = numberText(message.lapTrigger());
    return Lap(std::move(fields));
}

} // namespace tavrolo::fit_parser
