/*
 * Converts the session, sub-session and device models into the rows their database tables store.
 * Columns shared between row types go through the templates in summary_columns.h, which in turn
 * call wholeSeconds from here for the duration; the remaining fields are copied one by one. A new
 * column therefore belongs in the shared helper only if each model using that helper has the
 * field.
 */
#include "features/training/data/entity/session_entity.h"

#include "features/training/data/entity/summary_columns.h"
#include "features/training/model/session_device.h"
#include "features/training/model/training_session.h"
#include "features/training/model/training_sub_session.h"

#include <optional>

namespace tavrolo::training {

namespace {

// The model holds these values as integers but the row takes reals; an absent value stays absent
// and does not become 0.
std::optional<double> asReal(const std::optional<std::int64_t> &value)
{
    if (!value) {
        return std::nullopt;
    }
    return static_cast<double>(*value);
}

QString dayText(const common::DateTime &date)
{
    // Zero padding makes the text sort in calendar order for four-digit years.
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

} // namespace

std::int64_t wholeSeconds(common::Microseconds duration)
{
    // Integer division truncates: 1'999'999 microseconds give 1, and -1'500'000 give -1.
    return duration.count() / 1'000'000;
}

database::TrainingSessionEntity fromModelSession(const TrainingSession &session)
{
    const TrainingSessionFields &s = session.fields();
    database::TrainingSessionEntity row;
    row.id = s.id;
    // Lower-cased here, whereas fromModelSubSession stores its type unchanged.
    row.type = s.type.toLower();
    row.integration = s.integration;
    row.day = dayText(s.date);
    row.startTimeUtcOffset = s.startTimeUtcOffset;
    copySummaryColumns(s, row);
    // -1 stands both for a session without a device and for a device that has no id.
    row.deviceId = s.device && s.device->id() ? *s.device->id() : -1;
    row.polarCardioLoad = s.polarCardioLoad;
    row.polarMuscleLoad = s.polarMuscleLoad;
    row.polarPerceivedLoad = s.polarPerceivedLoad;
    row.polarCardioLoadInterpretation = s.polarCardioLoadInterpretation;
    row.polarMuscleLoadInterpretation = s.polarMuscleLoadInterpretation;
    row.polarPerceivedLoadInterpretation = s.polarPerceivedLoadInterpretation;
    row.userRpe = s.userRpe;
    copyTrainingEffectColumns(s, row);
    row.proteinPercentage = asReal(s.proteinPercentage);
    row.fatPercentage = asReal(s.fatPercentage);
    row.carbsPercentage = asReal(s.carbsPercentage);
    row.runningIndex = s.runningIndex;
    row.hrPaceFactor = s.hrPaceFactor;
    row.hrPowerFactor = s.hrPowerFactor;
    row.decoupling = s.decoupling;
    row.runningEconomy = s.runningEconomy;
    row.hrZone1 = s.hrZone1;
    row.hrZone2 = s.hrZone2;
    row.hrZone3 = s.hrZone3;
    row.hrZone4 = s.hrZone4;
    row.hrZone5 = s.hrZone5;
    row.hrZone6 = s.hrZone6;
    row.hrZone7 = s.hrZone7;
    row.hrZone8 = s.hrZone8;
    return row;
}

database::TrainingSessionSessionEntity fromModelSubSession(const TrainingSubSession &subSession,
                                                           const QString &sessionId)
{
    const TrainingSubSessionFields &s = subSession.fields();
    database::TrainingSessionSessionEntity row;
    row.id = s.id;
    // The owner's id comes from the caller, so the row is linked to whichever session is being
    // stored.
    row.sessionId = sessionId;
    row.type = s.type;
    copySummaryColumns(s, row);
    copyTrainingEffectColumns(s, row);
    return row;
}

database::TrainingSessionDeviceEntity fromModelSessionDevice(const SessionDevice &sessionDevice)
{
    database::TrainingSessionDeviceEntity row;
    row.sessionId = sessionDevice.sessionId();
    row.deviceId = sessionDevice.deviceId();
    row.deviceRole = sessionDevice.storedRoleText();
    row.sourceDeviceName = sessionDevice.sourceDeviceName();
    row.sourceDeviceSerial = sessionDevice.sourceDeviceSerial();
    return row;
}

} // namespace tavrolo::training
