/*
 * Decodes FIT bytes and builds one training session from them. parseFit decodes, reports damage
 * and passes the file to parseFitFile, which sorts the messages by type and maps sessions before
 * laps, because laps borrow missing starts and ends from the sub-sessions. Records are cleared of
 * strays and merged with heart-rate events before they are shared out to the laps, and missing
 * totals are taken from the samples after that. An empty result means there is nothing to import,
 * while a Failure says why an activity could not be read. The collected records point into the
 * FitFile, which has to outlive them.
 */
#include "features/training/fit_parser/fit_parser.h"

#include "common/date_utils.h"
#include "features/training/fit_parser/fit_message_mappers.h"
#include "features/training/fit_parser/internal/heart_rate_events.h"
#include "features/training/fit_parser/internal/lap_samples.h"
#include "features/training/fit_parser/internal/record_window.h"
#include "features/training/fit_parser/internal/session_assembly.h"
#include "features/training/fit_parser/internal/session_from_records.h"
#include "features/training/fit_parser/internal/summary_from_samples.h"
#include "features/training/fit_parser/lap_record_assignment.h"
#include "fit/messages/file_id_message.h"
#include "fit/messages/hr_message.h"
#include "fit/messages/lap_message.h"
#include "fit/messages/record_message.h"
#include "fit/messages/session_message.h"
#include "fit/profile/profile_type.h"
#include "logging/log_manager.h"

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
    // firstClockTime and isActivity read this without a check, so parseFitFile leaves early when
    // it is absent.
    std::optional<fit::FileIdMessage> fileId;
    std::vector<fit::SessionMessage> sessions;
    std::vector<fit::LapMessage> laps;
    // Changed in place later, when strays are dropped and heart rates merged in, so its size is
    // not final after collectMessages.
    std::vector<RecordView> records;
    std::vector<fit::HrMessage> heartRates;
    /// The sport of the first sport message.
    std::optional<std::int64_t> sport;
};

constexpr std::uint16_t kSportMessage = 12;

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
            // Keeps the first file_id that converts, the same one parseDevice and
            // createIdFromFileIdMessage find, so the type, device and id all come from one
            // message.
            if (!messages.fileId) {
                messages.fileId = fit::FileIdMessage::from(*message);
            }
            break;
        case fit::SessionMessage::kGlobalId:
            // A message that does not convert is left out without an error; this holds for laps
            // and heart rates as well.
            if (auto session = fit::SessionMessage::from(*message)) {
                messages.sessions.push_back(std::move(*session));
            }
            break;
        case fit::LapMessage::kGlobalId:
            if (auto lap = fit::LapMessage::from(*message)) {
                messages.laps.push_back(std::move(*lap));
            }
            break;
        case fit::HrMessage::kGlobalId:
            if (auto heartRate = fit::HrMessage::from(*message)) {
                messages.heartRates.push_back(std::move(*heartRate));
            }
            break;
        case kSportMessage:
            // Field 0 is the sport number. A sport message without one leaves the slot empty, so a
            // later message can still fill it.
            if (!messages.sport && !message->isGeneric()) {
                messages.sport = message->integerValue(0);
            }
            break;
        case fit::RecordMessage::kGlobalId:
            if (!message->isGeneric()) {
                // A record without a timestamp counts as taken at the epoch.
                const auto millis = message->integerValue(253);
                // A time out of range is treated like a missing one: both give 0 with hasTime
                // false, which lets firstClockTime tell them from a true time.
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
    // Takes the first timed record in file order, which need not be the earliest.
    for (const RecordView &record : messages.records) {
        if (record.hasTime) {
            // Exact, because the microseconds were made by multiplying whole milliseconds by 1000.
            return record.micros / 1000;
        }
    }
    // May be absent as well. A first session without a start of its own then fails with
    // MissingValue.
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
    // messages.front() stands only inside decltype, where it is not evaluated, so an empty list is
    // fine and gives an empty result.
    std::vector<typename decltype(mapper(messages.front(), firstStart))::ValueType> mapped;
    mapped.reserve(messages.size());
    std::optional<std::int64_t> start = firstStart;
    for (const Message &message : messages) {
        auto value = mapper(message, start);
        // One message that cannot be mapped fails the whole list; no partial result is returned.
        if (!value) {
            return common::Failure{value.error()};
        }
        // If the first message starts at 0 and lasts 60 s, a second one without a start begins at
        // 60,000 ms.
        start = value->endTime().millisecondsSinceEpoch();
        mapped.push_back(std::move(*value));
    }
    return mapped;
}

// A warning goes to the caller's callback or to the log, not to both.
void warnAbout(const ParseFitOptions &options, const QString &warning)
{
    if (options.warn) {
        options.warn(warning);
    } else {
        logging::getLogger().warning(warning);
    }
}

// Leaves out records stamped far from every sub-session, and says how many.
void dropStrayRecords(std::vector<RecordView> &records,
                      const std::vector<TrainingSubSession> &subSessions,
                      const ParseFitOptions &options)
{
    // Needs at least one sub-session. parseFitFile sees to that by building one from the records
    // when the file has none.
    std::int64_t start = subSessions.front().startTime().microsecondsSinceEpoch();
    std::int64_t end = subSessions.front().endTime().microsecondsSinceEpoch();
    for (const TrainingSubSession &subSession : subSessions) {
        // Sub-sessions may be stored out of time order, so both ends are searched for. The result
        // is one span around all of them, which means records taken in a break between two
        // sessions lie inside it.
        start = std::min(start, subSession.startTime().microsecondsSinceEpoch());
        end = std::max(end, subSession.endTime().microsecondsSinceEpoch());
    }
    if (const std::size_t dropped = dropRecordsFarOutside(records, start, end); dropped > 0) {
        warnAbout(
            options,
            QStringLiteral("Left out %1 records stamped far outside the session").arg(dropped));
    }
}

// A usable start_time of a lap message, in milliseconds.
std::optional<std::int64_t> ownStart(const fit::LapMessage &message)
{
    // Applies the same range check as startOf, so mapLaps measures a missing end from the start
    // that fromLapMessage will choose.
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
        // The next lap's start counts only when it is later than this one's. Equal or earlier
        // starts would give no length, so the sub-sessions are asked instead.
        if (const auto next = ownStart(messages[index + 1]); next && *next > startMillis) {
            return next;
        }
    }
    // With sub-sessions ending at 100 s and 300 s, a lap starting at 150 s gets 300 s. The list is
    // taken in its own order, not sorted by time.
    for (const TrainingSubSession &subSession : subSessions) {
        const std::int64_t end = subSession.endTime().millisecondsSinceEpoch();
        if (end > startMillis) {
            return end;
        }
    }
    // The lap then depends on its own timestamp, and has no length if that does not help.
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
    // Reads the first sub-session, so the list must not be empty.
    std::int64_t start = subSessions.front().startTime().millisecondsSinceEpoch();
    // Chains starts as mapInTurn does, but needs the index as well, because a missing end is
    // looked up in the following message.
    for (std::size_t i = 0; i < messages.size(); ++i) {
        std::optional<std::int64_t> end;
        if (!messages[i].totalElapsedTime()) {
            // The start passed on is the lap's own or, failing that, the end of the lap before,
            // exactly what fromLapMessage settles on. A different start here could yield an end
            // that lies before the lap.
            end = fallbackLapEnd(messages, i, ownStart(messages[i]).value_or(start), subSessions);
        }
        auto lap = fromLapMessage(messages[i], start, end);
        if (!lap) {
            return common::Failure{lap.error()};
        }
        // Set from the mapped lap, so an estimated end also becomes the start of a following lap
        // that has none.
        start = lap->endTime().millisecondsSinceEpoch();
        laps.push_back(std::move(*lap));
    }
    return laps;
}

// For the lap that stands in for a session built from records: there is no lap message that could
// say which totals are missing, so each one is marked.
MissingSummary everythingMissing()
{
    return {.totalDistance = true,
            .speedAvg = true,
            .speedMax = true,
            .hrAverage = true,
            .hrMax = true,
            .cadenceAverage = true,
            .cadenceMax = true,
            .powerAverage = true,
            .powerMax = true};
}

// The sport number travels beside the sub-session because the session context takes the number.
struct BuiltSubSession
{
    TrainingSubSession subSession;
    std::optional<std::int64_t> sport;
};

// The one sub-session of an activity recorded without a session message: over its records
// and laps, in the sport of its sport message, else of its first lap.
common::Result<BuiltSubSession, FitParseError>
subSessionFromRecords(const ActivityMessages &messages)
{
    // Prepared once for both exits below: no usable span at all, and a span without length.
    const auto noSession = common::Failure{
        FitParseError{FitParseErrorKind::NoSession, QStringLiteral("The activity has no session")}};
    std::optional<std::int64_t> sport = messages.sport;
    if (!sport && !messages.laps.empty()) {
        // The first lap may have no sport either, in which case it stays absent and is passed on
        // like that.
        sport = messages.laps.front().sport();
    }
    // The span is worked out twice. This first one, from records alone, gives mapLaps a
    // sub-session to take fallback times from; the second one below also counts the mapped laps
    // and becomes the final span.
    const auto recorded = recordedSpanOf(messages.records, {});
    if (!recorded) {
        return noSession;
    }
    // Laps without a start of their own start where the records do.
    auto laps = mapLaps(messages.laps, {subSessionOverRecords(*recorded, sport)});
    if (!laps) {
        return common::Failure{laps.error()};
    }
    // A single moment (one record) is no activity.
    const auto span = recordedSpanOf(messages.records, *laps);
    if (!span || span->endMillis <= span->startMillis) {
        return noSession;
    }
    return BuiltSubSession{subSessionOverRecords(*span, sport), sport};
}

// The type field is optional: a file_id without one is an activity when the file holds what an
// activity records (a course, monitoring or workout file always names its type).
bool isActivity(const ActivityMessages &messages)
{
    const auto type = messages.fileId->type();
    if (!type) {
        // Laps alone do not make an activity here; a session or a record is needed.
        return !messages.sessions.empty() || !messages.records.empty();
    }
    return isValidFile(type);
}

// Polar watches leave the time after the last lap press out of the laps; a closing lap keeps
// those samples.
void appendPolarClosingLap(std::vector<Lap> &laps, const TrainingSubSession &lastSubSession)
{
    // Reads the last lap, so the caller must make sure there is one.
    const Lap &last = laps.back();
    const auto gap = lastSubSession.endTime().difference(last.endTime());
    // The cast drops part seconds: a gap of 2.9 s counts as 2 and adds nothing, while 3 s adds a
    // lap. When the last lap ends after the session the gap is negative and nothing is added
    // either.
    if (std::chrono::duration_cast<std::chrono::seconds>(gap).count() <= 2) {
        return;
    }
    // The new lap's id is its start in milliseconds, as for laps mapped from messages, and it runs
    // exactly to the end of the sub-session.
    laps.emplace_back(QString::number(last.endTime().millisecondsSinceEpoch()),
                      last.endTime(),
                      lastSubSession.endTime(),
                      gap);
}

// Makes the single lap of a file that has none, covering the whole sub-session, so that the
// records have a lap to belong to.
Lap lapFromSubSession(const TrainingSubSession &subSession)
{
    training::LapFields fields;
    // Takes over the sub-session's id, unlike other laps, whose id is their start.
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
        // Each lap begins as a class of its own, named by its index, and takes over the class of
        // an earlier equal lap. Laps A, B, A get the classes 0, 1, 0.
        std::size_t valueClass = i;
        // The hash only narrows the search. Different laps can share one, so the comparison below
        // decides.
        const auto [first, last] = byHash.equal_range(qHash(laps[i]));
        for (auto it = first; it != last; ++it) {
            if (laps[it->second] == laps[i]) {
                // Copies the class and not the index, so a third equal lap ends up in the class of
                // the first.
                valueClass = spans[it->second].valueClass;
                break;
            }
        }
        // Added after the search, so a lap does not find itself.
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
    // For 10,000 records the limit is 160,000 + 1,048,576 = 1,208,576. The fixed part leaves short
    // files ample room, and the factor lets the limit grow with the recording.
    return records * 16 + (std::size_t{1} << 20);
}

common::Result<std::vector<Lap>, FitParseError>
lapsWithSamples(const std::vector<Lap> &laps, const std::vector<RecordView> &records)
{
    std::vector<std::int64_t> times;
    times.reserve(records.size());
    // Keeps one time per record at the same index, as withSamples receives the assignments
    // together with `records`. Records without a time take part with 0.
    for (const RecordView &record : records) {
        times.push_back(record.micros);
    }
    const auto members = assignRecordsToLaps(lapSpans(laps), times, maxMemberships(records.size()));
    // An empty result means the limit on memberships was exceeded, which is reported as an error
    // instead of keeping part of the samples.
    if (!members) {
        return common::Failure{
            FitParseError{FitParseErrorKind::TooManyOverlappingLaps,
                          QStringLiteral("The activity's laps overlap too much")}};
    }
    std::vector<Lap> filled;
    filled.reserve(laps.size());
    for (std::size_t i = 0; i < laps.size(); ++i) {
        // The assignments are in lap order, one entry per lap, and the filled laps keep that
        // order. parseFitFile relies on this when it matches them with its list of missing totals.
        filled.push_back(withSamples(laps[i], records, (*members)[i]));
    }
    return filled;
}

// Whether the messages kept from a damaged file hold an activity: a session or records.
bool holdsActivity(const fit::FitFile &file)
{
    for (const fit::FitRecord &record : file.records()) {
        if (const fit::DataMessage *message = record.dataMessage();
            message != nullptr
            && (message->globalId() == fit::SessionMessage::kGlobalId
                || message->globalId() == fit::RecordMessage::kGlobalId)) {
            return true;
        }
    }
    return false;
}

// Counts before stray records are dropped, so the number in the damage warning can be higher than
// what reaches the session.
std::size_t recordCount(const fit::FitFile &file)
{
    return static_cast<std::size_t>(
        std::count_if(file.records().begin(), file.records().end(), [](const fit::FitRecord &r) {
            const fit::DataMessage *message = r.dataMessage();
            return message != nullptr && message->globalId() == fit::RecordMessage::kGlobalId;
        }));
}

// A wrong header checksum alone does not count: the messages were still read to the end, so the
// user gets a warning without talk of records before the damage.
bool isBroken(const fit::FitFileDamage &damage)
{
    return damage.stoppedAt.has_value() || damage.fileCrcMismatch;
}

QString damageDescription(const fit::FitFileDamage &damage)
{
    QStringList parts;
    // Tested before the plain stop because it is a special case of it with a clearer wording. It
    // reads stoppedAt directly, so the flag has to come with a position.
    if (damage.cutAtDataEnd) {
        parts << QStringLiteral("The file is cut off: its last message, at byte %1 of %2, runs "
                                "past the end of its data and was dropped")
                     .arg(*damage.stoppedAt)
                     .arg(damage.fileSize);
    } else if (damage.stoppedAt) {
        parts << QStringLiteral("Decoding stopped at byte %1 of %2 (%3)")
                     .arg(*damage.stoppedAt)
                     .arg(damage.fileSize)
                     .arg(QString::fromStdString(damage.reason));
    }
    if (damage.fileCrcMismatch) {
        parts << QStringLiteral("the file's checksum does not match");
    }
    if (damage.headerCrcMismatch) {
        parts << QStringLiteral("the header's checksum does not match");
    }
    QString text = parts.join(QStringLiteral("; "));
    // The checksum parts begin in lower case so they can follow another part; whichever comes
    // first gets its capital here. At least one part must have been added.
    text[0] = text[0].toUpper();
    return text;
}

} // namespace

ParseFitResult parseFit(fit::ByteView bytes, const ParseFitOptions &options)
{
    // A recording is never lost to damage after its last whole message.
    const auto file = fit::FitFile::fromBytes(bytes, {.keepMessagesBeforeDamage = true});
    if (!file) {
        return common::Failure{
            FitParseError{FitParseErrorKind::Decode,
                          QStringLiteral("Not a readable FIT file: %1")
                              .arg(QString::fromStdString(file.error().toString()))}};
    }
    if (const auto &damage = file->damage()) {
        const QString description = damageDescription(*damage);
        // Damage that leaves neither a session nor a record is an error. Without this check
        // parseFitFile could return an empty result, which would pass a ruined recording off as a
        // file with nothing to import.
        if (isBroken(*damage) && !holdsActivity(*file)) {
            return common::Failure{
                FitParseError{FitParseErrorKind::Decode,
                              QStringLiteral("Not a readable FIT file: %1").arg(description)}};
        }
        warnAbout(options,
                  isBroken(*damage)
                      ? QStringLiteral("%1; imported the %2 records before the damage")
                            .arg(description)
                            .arg(recordCount(*file))
                      : description);
    }
    return parseFitFile(*file, options);
}

ParseFitResult parseFitFile(const fit::FitFile &file, const ParseFitOptions &options)
{
    // Not const, because the records are trimmed and merged in place further down.
    ActivityMessages messages = collectMessages(file);
    // The file_id is tested first, since isActivity reads it without a check. Other kinds of FIT
    // file are no error, hence the empty result.
    if (!messages.fileId || !isActivity(messages)) {
        return std::nullopt;
    }
    SessionContext context;
    context.device = parseDevice(file);
    // The caller's choice wins over the device's maker. It also decides below whether a Polar
    // closing lap is added.
    context.integration = options.integration.value_or(context.device.manufacturer());

    auto subSessions = mapInTurn(messages.sessions, fromSessionMessage, firstClockTime(messages));
    if (!subSessions) {
        return common::Failure{subSessions.error()};
    }
    // Remembered now because the list gets an entry below, and later steps still need to know
    // where that came from.
    const bool builtFromRecords = subSessions->empty();
    if (builtFromRecords) {
        // A planned workout holds steps, not a recording: nothing to import.
        if (messages.fileId->type() == static_cast<std::int64_t>(fit::FileType::Workout)) {
            return std::nullopt;
        }
        auto built = subSessionFromRecords(messages);
        if (!built) {
            return common::Failure{built.error()};
        }
        subSessions->push_back(std::move(built->subSession));
        // The sports stand in the same order as the sub-sessions. The loop over session messages
        // further down adds nothing in this case, since there are none.
        context.subSessionSports.push_back(built->sport);
        warnAbout(options,
                  QStringLiteral("The activity has no session message; its session was built "
                                 "from its laps and records"));
    }
    for (const fit::SessionMessage &session : messages.sessions) {
        context.subSessionSports.push_back(session.sport());
    }
    // An id supplied by the caller replaces the one derived from the file, and then no id is
    // computed.
    const auto id = options.idFromIntegration ? options.idFromIntegration
                                              : createIdFromFileIdMessage(file, *subSessions);
    if (!id) {
        return std::nullopt;
    }
    context.id = *id;

    // Both steps change the records and must come before lapsWithSamples, which copies them into
    // the laps. Dropping strays first means the merge works only on records that stay.
    dropStrayRecords(messages.records, *subSessions, options);
    mergeHeartRateEvents(messages.records, heartRateEvents(messages.heartRates));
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
        // Only the first sub-session gives a lap, even when the file has several.
        laps->push_back(lapFromSubSession(subSessions->front()));
        // The lap made for a session built from records takes every total from them.
        missing.resize(laps->size());
        if (builtFromRecords) {
            missing.back() = everythingMissing();
        }
    }
    // An added closing lap gets an empty entry and so keeps its values. The sizes must agree,
    // because the loop below uses one index for both lists.
    missing.resize(laps->size());
    auto filledLaps = lapsWithSamples(*laps, messages.records);
    if (!filledLaps) {
        return common::Failure{filledLaps.error()};
    }
    // The furthest distance reached in the laps so far, passed on so that a missing lap distance
    // can be told apart from what came before. With laps ending at 1000 and 2500, the second is
    // handled with 1000.
    double distanceBefore = 0.0;
    for (std::size_t i = 0; i < filledLaps->size(); ++i) {
        Lap &lap = (*filledLaps)[i];
        if (missing[i]) {
            lap = withMissingFromSamples(lap, *missing[i], distanceBefore);
        }
        // A lap without distance samples leaves the value as it is, and the maximum keeps it from
        // falling when a later lap ends at a smaller distance.
        distanceBefore = std::max(distanceBefore, lastDistance(lap).value_or(distanceBefore));
    }
    if (builtFromRecords) {
        // Has to wait until the laps are filled, because the totals of this sub-session come from
        // them.
        subSessions->front() = withTotalsOfLaps(subSessions->front(), *filledLaps);
    }
    // An empty result here means the sub-sessions overlap too much. It shares the error kind of
    // stacked laps, and the message tells the two apart.
    auto session = assembleSession(context, *subSessions, *filledLaps);
    if (!session) {
        return common::Failure{
            FitParseError{FitParseErrorKind::TooManyOverlappingLaps,
                          QStringLiteral("The activity's sessions overlap too much")}};
    }
    return std::move(*session);
}

} // namespace tavrolo::fit_parser
