/*
 * Builds one training session from the first activity of a TCX document. parseTcx checks the root,
 * has readLaps collect the laps, then wraps them in a sub-session and that in a session, each
 * level taking its totals from the one below. The first lap's id serves as the id of both the
 * sub-session and the session, and the laps point back to it. subSessionOf needs at least one lap,
 * which readLaps ensures by failing on an empty list. The device is read from the document
 * separately and reaches only the session.
 */
#include "features/training/tcx/tcx_parser.h"

#include "common/date_utils.h"
#include "features/training/model/number_list.h"
#include "features/training/tcx/internal/tcx_lap_reader.h"
#include "features/training/util/parsing_helpers.h"

#include <cmath>

namespace tavrolo::tcx {

using training::Lap;
using training::TrainingSubSession;

namespace {

std::optional<XmlElement> firstActivity(const XmlElement &root)
{
    return root.path({u"Activities", u"Activity"});
}

// TCX laps carry no sport of their own: each takes the activity's, by which it is scored.
TcxResult<std::vector<Lap>>
readLaps(const XmlElement &activity, const QString &sport, LeftOutValues &leftOut)
{
    std::vector<Lap> laps;
    for (const XmlElement &element : activity.children()) {
        // Laps are found with any prefix; their children only without one.
        if (element.localName() != u"Lap") {
            continue;
        }
        auto lap = readLap(element, leftOut);
        if (!lap) {
            return common::Failure{lap.error()};
        }
        // A success without a lap is one that readLap skipped; it neither stops the parse nor
        // leaves a gap in the list.
        if (*lap) {
            laps.push_back(std::move(**lap));
        }
    }
    if (laps.empty()) {
        return common::Failure{missingElement(QStringLiteral("No lap with a Track"))};
    }
    // The id is known only once the laps are collected, so it is written in a second pass that
    // rebuilds each lap from its fields. With laps a, b and c, all three get a's id, a itself
    // included.
    const QString subSessionId = laps.front().id();
    for (Lap &lap : laps) {
        training::LapFields fields = lap.fields();
        fields.subSessionId = subSessionId;
        fields.type = sport;
        lap = Lap(std::move(fields));
    }
    return laps;
}

TrainingSubSession subSessionOf(std::vector<Lap> laps, const QString &sport)
{
    const std::span<const Lap> all(laps);
    training::TrainingSubSessionFields fields;
    fields.id = laps.front().id();
    fields.sessionId = fields.id;
    fields.type = sport;
    // The laps are not sorted here: the start comes from the first and the end from the last, in
    // file order. Laps from 10:00 to 10:20 and from 10:25 to 10:45 give a duration of 45 minutes,
    // not 40.
    fields.startTime = laps.front().startTime();
    fields.endTime = laps.back().endTime();
    // From the first start to the last point: pauses between laps count.
    fields.duration = fields.endTime.difference(fields.startTime);
    // A single lap keeps its own average. Several are averaged together and the fraction is
    // dropped, so 141.8 is stored as 141.
    fields.hrAverage = laps.size() == 1
                           ? laps.front().hrAverage()
                           : static_cast<std::int64_t>(std::trunc(training::calcAverageFromLaps(
                               all, [](const Lap &lap) { return lap.hrAverage(); })));
    fields.hrMax = static_cast<std::int64_t>(
        training::findHighestFromLaps(all, [](const Lap &lap) { return lap.hrMax(); }));
    fields.speedMax =
        training::findHighestFromLaps(all, [](const Lap &lap) { return lap.speedMax(); });
    fields.paceMax = training::calculatePaceFromSpeed(fields.speedMax);
    fields.caloriesTotal =
        training::sumFromLaps(all, [](const Lap &lap) { return lap.caloriesTotal(); });
    fields.totalDistance =
        training::sumFromLaps(all, [](const Lap &lap) { return lap.totalDistance(); });
    // Moved last, because the id, the times and the totals above are read from laps, partly
    // through the span.
    fields.laps = std::move(laps);
    return TrainingSubSession(std::move(fields));
}

training::TrainingSession sessionOf(TrainingSubSession subSession, training::Device device)
{
    training::TrainingSessionFields fields;
    fields.id = subSession.id();
    fields.type = subSession.type();
    // Has to be read before device is moved into the fields further down.
    fields.integration = device.manufacturer();
    fields.date = common::dateOnly(subSession.laps().front().startTime());
    fields.startTime = subSession.startTime();
    fields.endTime = subSession.endTime();
    fields.duration = subSession.duration();
    fields.device = std::move(device);
    fields.totalDistance = subSession.totalDistance();
    fields.caloriesTotal = subSession.caloriesTotal();
    fields.hrAverage = subSession.hrAverage();
    fields.hrMax = subSession.hrMax();
    fields.speedMax = subSession.speedMax();
    fields.paceMax = subSession.paceMax();
    fields.speedAvg = subSession.speedAvg();
    fields.powerAverage = subSession.powerAverage();
    fields.powerMax = subSession.powerMax();
    fields.cadenceAverage = subSession.cadenceAverage();
    fields.cadenceMax = subSession.cadenceMax();
    fields.ascentTotal = subSession.ascentTotal();
    fields.descentTotal = subSession.descentTotal();
    // The sub-session goes in last, since the totals above are read from it.
    fields.sessions = {std::move(subSession)};
    return training::TrainingSession(std::move(fields));
}

} // namespace

ParseTcxResult parseTcx(const QByteArray &bytes, const TcxWarn &warn)
{
    auto document = XmlDocument::parse(bytes);
    if (!document) {
        return common::Failure{TcxParseError{TcxParseErrorKind::InvalidXml, document.error()}};
    }
    const XmlElement root = document->root();
    if (root.qualifiedName() != u"TrainingCenterDatabase" || !root.child(u"Activities")) {
        return std::nullopt;
    }
    // From here on the document counts as TCX, so a missing part is an error and no longer an
    // empty success.
    const auto activity = firstActivity(root);
    if (!activity) {
        return common::Failure{missingElement(QStringLiteral("Activities without an Activity"))};
    }
    // An activity without a "Sport" is still read; its type is then an empty string.
    const QString sport = activity->attribute(u"Sport").value_or(QString());
    LeftOutValues leftOut;
    auto laps = readLaps(*activity, sport, leftOut);
    if (!laps) {
        return common::Failure{laps.error()};
    }
    // Reached only when the laps could be read; a failed parse returns its error without this
    // warning. The count is filled in before the message, so a percent sign in the file's text is
    // not taken for a placeholder.
    if (leftOut.count > 0 && warn) {
        warn(QStringLiteral("%1 unreadable trackpoint values were left out; the first: %2")
                 .arg(leftOut.count)
                 .arg(leftOut.first));
    }
    return sessionOf(subSessionOf(std::move(*laps), sport), parseDevice(*document));
}

training::Device parseDevice(const XmlDocument &document)
{
    const XmlElement root = document.root();
    const auto creator = root.path({u"Activities", u"Activity", u"Creator"});
    // A missing "Creator" and a missing child both come out as an empty string, so the lookups
    // below need no checks of their own.
    const auto creatorText = [&creator](QStringView name) {
        return creator ? creator->textAt({name}).value_or(QStringView()).toString() : QString();
    };
    const QString creatorName = creatorText(u"Name");
    const QString authorName = root.textAt({u"Author", u"Name"}).value_or(QStringView()).toString();
    training::DeviceFields fields;
    // Recorded files write "ProductID" as the schema spells it; older writers "ProductId".
    QString serialNumber = creatorText(u"ProductID");
    fields.serialNumber = serialNumber.isEmpty() ? creatorText(u"ProductId") : serialNumber;
    fields.manufacturer = parseManufacturer(authorName, creatorName);
    fields.product = creatorName;
    fields.deviceType = QStringLiteral("unknown");
    return training::Device(std::move(fields));
}

QString parseManufacturer(const QString &authorName, const QString &creatorName)
{
    // The author is looked at first and must match exactly, case included; the creator is only
    // searched for "polar", in any case. An author "Connect Api" thus gives "garmin" even if the
    // creator's name contains "Polar".
    if (authorName == u"Polar Flow Mobile Viewer") {
        return QStringLiteral("polar");
    }
    if (authorName == u"Connect Api") {
        return QStringLiteral("garmin");
    }
    if (creatorName.toLower().contains(u"polar")) {
        return QStringLiteral("polar");
    }
    return QStringLiteral("unknown");
}

} // namespace tavrolo::tcx
