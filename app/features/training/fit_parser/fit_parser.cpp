#include "features/training/fit_parser/fit_parser.h"

#include "common/date_utils.h"
#include "features/training/fit_parser/fit_message_mappers.h"
#include "features/training/fit_parser/internal/lap_samples.h"
#include "features/training/fit_parser/internal/record_window.h"
#include "features/training/fit_parser/internal/session_assembly.h"
#include "features/training/fit_parser/internal/summary_from_samples.h"
#include "features/training/fit_parser/lap_record_assignment.h"
#include "logging/log_manager.h"
#include "tavrolo_fit_tool/fit/messages/file_id_message.h"
#include "tavrolo_fit_tool/fit/messages/lap_message.h"
#include "tavrolo_fit_tool/fit/messages/record_message.h"
#include "tavrolo_fit_tool/fit/messages/session_message.h"
#include "tavrolo_fit_tool/fit/profile/profile_type.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

namespace tavrolo::fit_parser {

using training::Lap;
using training::TrainingSubSession;

namespace {

// The messages of the file that the parser reads, in file order.
struct ActivityMessages
{
    std::optional<fit::FileIdMessage> fileId;
    std::vector<fit::SessionMessage> sessions;
    std::vector<fit::LapMessage> laps;
    std::vector<RecordView> records;
};

ActivityMessages collectMessages(const fit::FitFile &file)
{
    ActivityMessages messages;
    for (const fit::FitRecord &record : file.records()) {
        const fit::DataMessage *message = record.dataMessage();
        if (message == nullptr) {
            continue;
        }
        switch (message->globalId()) {
        case fit::FileIdMessage::kGlobalId:
            if (!messages.fileId) {
                messages.fileId = fit::FileIdMessage::from(*message);
            }
            break;
        case fit::SessionMessage::kGlobalId:
            if (auto session = fit::SessionMessage::from(*message)) {
                messages.sessions.push_back(std::move(*session));
            }
            break;
        case fit::LapMessage::kGlobalId:
            if (auto lap = fit::LapMessage::from(*message)) {
                messages.laps.push_back(std::move(*lap));
            }
            break;
        case fit::RecordMessage::kGlobalId:
            if (!message->isGeneric()) {
                // A record without a timestamp counts as taken at the epoch.
                const auto millis = message->integerValue(253);
                const auto micros = millis ? microsFromMillis(*millis) : std::nullopt;
                messages.records.push_back({message, micros.value_or(0), micros.has_value()});
            }
            break;
        default:
            break;
        }
    }
    return messages;
}

// Where a device with a broken clock lets the first session start: its first record, else
// the file's creation time.
std::optional<std::int64_t> firstClockTime(const ActivityMessages &messages)
{
    for (const RecordView &record : messages.records) {
        if (record.hasTime) {
            return record.micros / 1000;
        }
    }
    return messages.fileId->timeCreated();
}

// Maps the messages in file order; one without a start of its own starts where the one before
// it ended (the first at `firstStart`).
template<typename Message, typename Mapper>
auto mapInTurn(const std::vector<Message> &messages,
               Mapper mapper,
               std::optional<std::int64_t> firstStart)
    -> common::Result<
        std::vector<typename decltype(mapper(messages.front(), firstStart))::ValueType>,
        FitParseError>
{
    std::vector<typename decltype(mapper(messages.front(), firstStart))::ValueType> mapped;
    mapped.reserve(messages.size());
    std::optional<std::int64_t> start = firstStart;
    for (const Message &message : messages) {
        auto value = mapper(message, start);
        if (!value) {
            return common::Failure{value.error()};
        }
        start = value->endTime().millisecondsSinceEpoch();
        mapped.push_back(std::move(*value));
    }
    return mapped;
}

// Leaves out records stamped far from every sub-session, and says how many.
void dropStrayRecords(std::vector<RecordView> &records,
                      const std::vector<TrainingSubSession> &subSessions,
                      const ParseFitOptions &options)
{
    std::int64_t start = subSessions.front().startTime().microsecondsSinceEpoch();
    std::int64_t end = subSessions.front().endTime().microsecondsSinceEpoch();
    for (const TrainingSubSession &subSession : subSessions) {
        start = std::min(start, subSession.startTime().microsecondsSinceEpoch());
        end = std::max(end, subSession.endTime().microsecondsSinceEpoch());
    }
    if (const std::size_t dropped = dropRecordsFarOutside(records, start, end); dropped > 0) {
        const QString warning =
            QStringLiteral("Left out %1 records stamped far outside the session").arg(dropped);
        if (options.warn) {
            options.warn(warning);
        } else {
            logging::getLogger().warning(warning);
        }
    }
}

// A usable start_time of a lap message, in milliseconds.
std::optional<std::int64_t> ownStart(const fit::LapMessage &message)
{
    const auto start = message.startTime();
    return start && microsFromMillis(*start) ? start : std::nullopt;
}

// Where a lap without an elapsed time ends when its timestamp does not say: where the next lap
// starts, else where the session it starts in (or the next one) ends.
std::optional<std::int64_t> fallbackLapEnd(const std::vector<fit::LapMessage> &messages,
                                           std::size_t index,
                                           std::int64_t startMillis,
                                           const std::vector<TrainingSubSession> &subSessions)
{
    if (index + 1 < messages.size()) {
        if (const auto next = ownStart(messages[index + 1]); next && *next > startMillis) {
            return next;
        }
    }
    for (const TrainingSubSession &subSession : subSessions) {
        const std::int64_t end = subSession.endTime().millisecondsSinceEpoch();
        if (end > startMillis) {
            return end;
        }
    }
    return std::nullopt;
}

// The laps in file order. One without a start starts where the one before it ended (the first
// at the first session's start).
common::Result<std::vector<Lap>, FitParseError>
mapLaps(const std::vector<fit::LapMessage> &messages,
        const std::vector<TrainingSubSession> &subSessions)
{
    std::vector<Lap> laps;
    laps.reserve(messages.size());
    std::int64_t start = subSessions.front().startTime().millisecondsSinceEpoch();
    for (std::size_t i = 0; i < messages.size(); ++i) {
        std::optional<std::int64_t> end;
        if (!messages[i].totalElapsedTime()) {
            end = fallbackLapEnd(messages, i, ownStart(messages[i]).value_or(start), subSessions);
        }
        auto lap = fromLapMessage(messages[i], start, end);
        if (!lap) {
            return common::Failure{lap.error()};
        }
        start = lap->endTime().millisecondsSinceEpoch();
        laps.push_back(std::move(*lap));
    }
    return laps;
}

// The type field is optional: a file_id without one is an activity when the file holds what an
// activity records (a course, monitoring or workout file always names its type).
bool isActivity(const ActivityMessages &messages)
{
    const auto type = messages.fileId->type();
    if (!type) {
        return !messages.sessions.empty() || !messages.records.empty();
    }
    return isValidFile(type);
}

// Polar watches leave the time after the last lap press out of the laps; a closing lap keeps
// those samples.
void appendPolarClosingLap(std::vector<Lap> &laps, const TrainingSubSession &lastSubSession)
{
    const Lap &last = laps.back();
    const auto gap = lastSubSession.endTime().difference(last.endTime());
    if (std::chrono::duration_cast<std::chrono::seconds>(gap).count() <= 2) {
        return;
    }
    laps.emplace_back(QString::number(last.endTime().millisecondsSinceEpoch()),
                      last.endTime(),
                      lastSubSession.endTime(),
                      gap);
}

Lap lapFromSubSession(const TrainingSubSession &subSession)
{
    training::LapFields fields;
    fields.id = subSession.id();
    fields.startTime = subSession.startTime();
    fields.endTime = subSession.endTime();
    fields.duration = subSession.duration();
    fields.speedMax = subSession.speedMax();
    fields.speedAvg = subSession.speedAvg();
    fields.totalDistance = subSession.totalDistance();
    fields.caloriesTotal = subSession.caloriesTotal();
    fields.ascentTotal = subSession.ascentTotal();
    fields.descentTotal = subSession.descentTotal();
    fields.altitudeAverage = subSession.altitudeAverage();
    fields.altitudeMax = subSession.altitudeMax();
    fields.altitudeMin = subSession.altitudeMin();
    fields.hrAverage = subSession.hrAverage();
    fields.hrMax = subSession.hrMax();
    fields.powerAverage = subSession.powerAverage();
    fields.powerMax = subSession.powerMax();
    fields.triggerMethod = subSession.triggerMethod();
    fields.type = subSession.type().toLower();
    return Lap(std::move(fields));
}

// Laps equal in value never count as each other's neighbour when records are shared out.
std::vector<LapSpan> lapSpans(const std::vector<Lap> &laps)
{
    std::vector<LapSpan> spans;
    spans.reserve(laps.size());
    std::unordered_multimap<std::size_t, std::size_t> byHash;
    for (std::size_t i = 0; i < laps.size(); ++i) {
        std::size_t valueClass = i;
        const auto [first, last] = byHash.equal_range(qHash(laps[i]));
        for (auto it = first; it != last; ++it) {
            if (laps[it->second] == laps[i]) {
                valueClass = spans[it->second].valueClass;
                break;
            }
        }
        byHash.emplace(qHash(laps[i]), i);
        spans.push_back({laps[i].startTime().microsecondsSinceEpoch(),
                         laps[i].endTime().microsecondsSinceEpoch(),
                         valueClass});
    }
    return spans;
}

// Real laps do not overlap, so a record normally belongs to one lap (two on a tie); stacked
// laps could make every record a sample of every lap.
std::size_t maxMemberships(std::size_t records)
{
    return records * 16 + (std::size_t{1} << 20);
}

common::Result<std::vector<Lap>, FitParseError>
lapsWithSamples(const std::vector<Lap> &laps, const std::vector<RecordView> &records)
{
    std::vector<std::int64_t> times;
    times.reserve(records.size());
    for (const RecordView &record : records) {
        times.push_back(record.micros);
    }
    const auto members = assignRecordsToLaps(lapSpans(laps), times, maxMemberships(records.size()));
    if (!members) {
        return common::Failure{
            FitParseError{FitParseErrorKind::TooManyOverlappingLaps,
                          QStringLiteral("The activity's laps overlap too much")}};
    }
    std::vector<Lap> filled;
    filled.reserve(laps.size());
    for (std::size_t i = 0; i < laps.size(); ++i) {
        filled.push_back(withSamples(laps[i], records, (*members)[i]));
    }
    return filled;
}

} // namespace

ParseFitResult parseFit(fit::ByteView bytes, const ParseFitOptions &options)
{
    const auto file = fit::FitFile::fromBytes(bytes);
    if (!file) {
        return common::Failure{
            FitParseError{FitParseErrorKind::Decode,
                          QStringLiteral("Not a readable FIT file: %1")
                              .arg(QString::fromStdString(file.error().toString()))}};
    }
    return parseFitFile(*file, options);
}

ParseFitResult parseFitFile(const fit::FitFile &file, const ParseFitOptions &options)
{
    ActivityMessages messages = collectMessages(file);
    if (!messages.fileId || !isActivity(messages)) {
        return std::nullopt;
    }
    SessionContext context;
    context.device = parseDevice(file);
    context.integration = options.integration.value_or(context.device.manufacturer());

    auto subSessions = mapInTurn(messages.sessions, fromSessionMessage, firstClockTime(messages));
    if (!subSessions) {
        return common::Failure{subSessions.error()};
    }
    if (subSessions->empty()) {
        // A planned workout holds steps, not a recording: nothing to import.
        if (messages.fileId->type() == static_cast<std::int64_t>(fit::FileType::Workout)) {
            return std::nullopt;
        }
        return common::Failure{FitParseError{FitParseErrorKind::NoSession,
                                             QStringLiteral("The activity has no session")}};
    }
    for (const fit::SessionMessage &session : messages.sessions) {
        context.subSessionSports.push_back(session.sport());
    }
    const auto id = options.idFromIntegration ? options.idFromIntegration
                                              : createIdFromFileIdMessage(file, *subSessions);
    if (!id) {
        return std::nullopt;
    }
    context.id = *id;

    dropStrayRecords(messages.records, *subSessions, options);
    auto laps = mapLaps(messages.laps, *subSessions);
    if (!laps) {
        return common::Failure{laps.error()};
    }
    // A lap without times takes the totals its message lacks from its records.
    std::vector<std::optional<MissingSummary>> missing(laps->size());
    for (std::size_t i = 0; i < messages.laps.size(); ++i) {
        if (!messages.laps[i].totalElapsedTime()) {
            missing[i] = missingSummaryOf(messages.laps[i]);
        }
    }
    if (context.integration == QLatin1String("polar") && !laps->empty()) {
        appendPolarClosingLap(*laps, subSessions->back());
    }
    if (laps->empty()) {
        laps->push_back(lapFromSubSession(subSessions->front()));
    }
    missing.resize(laps->size());
    auto filledLaps = lapsWithSamples(*laps, messages.records);
    if (!filledLaps) {
        return common::Failure{filledLaps.error()};
    }
    double distanceBefore = 0.0;
    for (std::size_t i = 0; i < filledLaps->size(); ++i) {
        Lap &lap = (*filledLaps)[i];
        if (missing[i]) {
            lap = withMissingFromSamples(lap, *missing[i], distanceBefore);
        }
        distanceBefore = std::max(distanceBefore, lastDistance(lap).value_or(distanceBefore));
    }
    auto session = assembleSession(context, *subSessions, *filledLaps);
    if (!session) {
        return common::Failure{
            FitParseError{FitParseErrorKind::TooManyOverlappingLaps,
                          QStringLiteral("The activity's sessions overlap too much")}};
    }
    return std::move(*session);
}

} // namespace tavrolo::fit_parser
