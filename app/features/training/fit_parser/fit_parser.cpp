#include "features/training/fit_parser/fit_parser.h"

#include "common/date_utils.h"
#include "features/training/fit_parser/fit_message_mappers.h"
#include "features/training/fit_parser/internal/console_warning.h"
#include "features/training/fit_parser/internal/lap_samples.h"
#include "features/training/fit_parser/internal/record_window.h"
#include "features/training/fit_parser/internal/session_assembly.h"
#include "features/training/fit_parser/lap_record_assignment.h"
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
                      const std::vector<TrainingSubSession> &subSessions)
{
    std::int64_t start = subSessions.front().startTime().microsecondsSinceEpoch();
    std::int64_t end = subSessions.front().endTime().microsecondsSinceEpoch();
    for (const TrainingSubSession &subSession : subSessions) {
        start = std::min(start, subSession.startTime().microsecondsSinceEpoch());
        end = std::max(end, subSession.endTime().microsecondsSinceEpoch());
    }
    if (const std::size_t dropped = dropRecordsFarOutside(records, start, end); dropped > 0) {
        printWarning(
            QStringLiteral("Left out %1 records stamped far outside the session").arg(dropped));
    }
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
    if (!messages.fileId || !isValidFile(messages.fileId->type())) {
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

    dropStrayRecords(messages.records, *subSessions);
    auto laps = mapInTurn(
        messages.laps, fromLapMessage, subSessions->front().startTime().millisecondsSinceEpoch());
    if (!laps) {
        return common::Failure{laps.error()};
    }
    if (context.integration == QLatin1String("polar") && !laps->empty()) {
        appendPolarClosingLap(*laps, subSessions->back());
    }
    if (laps->empty()) {
        laps->push_back(lapFromSubSession(subSessions->front()));
    }
    const auto filledLaps = lapsWithSamples(*laps, messages.records);
    if (!filledLaps) {
        return common::Failure{filledLaps.error()};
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
