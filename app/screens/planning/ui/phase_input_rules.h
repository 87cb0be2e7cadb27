#pragma once

#include "features/planning/planning_enums.h"
#include "features/planning/workout_step.h"
#include "features/settings/athlete_settings.h"

#include <QLineF>
#include <QSizeF>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

// The rules by which the phase editor's typed and chosen values become a step's length, target
// and repeat condition, and the texts its inputs show. Pure functions over their arguments.
namespace tavrolo::planning {

/// "sec", "m", "mi", "km", "yd", "reps".
[[nodiscard]] QString lengthUnitText(LengthUnit unit);

/// "min/mi" for an athlete in miles, otherwise "min/km".
[[nodiscard]] QString paceUnitText(settings::SpeedUnit unit);

/// Metres offer metres and kilometres; miles offer yards and miles.
[[nodiscard]] std::vector<LengthUnit> availableDistanceUnits(settings::SpeedUnit unit);

/// Decimal minutes as m:ss (4.5 gives "4:30"); seconds that round up to 60 carry a minute.
[[nodiscard]] QString formatPace(double decimalMinutes);

/// hour × 3600 + minute × 60 + second.
[[nodiscard]] int secondsOfTime(const QTime &time);

/// The time of a whole number of seconds, clamped to 0:00:00 … 23:59:59 (the pickers' range).
[[nodiscard]] QTime timeOfSeconds(double seconds);

/// The text read as a finite decimal number (surrounding blanks ignored), or none.
[[nodiscard]] std::optional<double> readDecimal(const QString &text);

/// The shortest text that reads back as the value, ".0" after a whole number.
[[nodiscard]] QString decimalText(double value);

/// "Zone 2 (118-135 bpm)".
[[nodiscard]] QString heartRateZoneOptionText(const settings::HeartRateZone &zone);

/// "Zone 1 (6:04-7:28 min/km)": the upper bound (the faster pace) first.
[[nodiscard]] QString paceZoneOptionText(const settings::PaceZone &zone, settings::SpeedUnit unit);

/// The texts of the target kinds the target select offers, in their order; rpe is not offered.
[[nodiscard]] const std::vector<IntensityUnit> &offeredTargetTypes();
[[nodiscard]] QString targetTypeText(IntensityUnit unit);

[[nodiscard]] QString intensityClassText(IntensityClass intensityClass);
[[nodiscard]] QString durationTypeText(DurationType type);

/// One row of the repeat condition kinds: option text, value label, unit text.
struct RepeatConditionTexts
{
    QString option;
    QString valueLabel;
    QString unit;
};

[[nodiscard]] RepeatConditionTexts repeatConditionTexts(RepeatConditionType type);

/// The condition of the kind from the value text in the field's unit (minutes for time,
/// kilometres for distance); a text that is no number counts as 3.
[[nodiscard]] RepeatCondition buildRepeatCondition(RepeatConditionType type, const QString &text);

/// The stored condition's value in the field's unit as a decimal number; "3" without one.
[[nodiscard]] QString repeatValueText(const std::optional<RepeatCondition> &condition);

/// Pace targets hold seconds per kilometre; an athlete in miles types seconds per mile.
[[nodiscard]] double paceToShownUnit(double secondsPerKilometre, settings::SpeedUnit unit);
[[nodiscard]] double paceFromShownUnit(double shownSeconds, settings::SpeedUnit unit);

/// Builds the target of the chosen kind from the selections and the two bound texts.
class IntensityTargetBuilder final
{
public:
    [[nodiscard]] static std::optional<IntensityTarget>
    buildTarget(const settings::AthleteSettings &settings,
                std::optional<int> selectedHeartRateZone,
                std::optional<int> selectedPaceZone,
                const QString &maxText,
                const QString &minText,
                IntensityUnit targetType);
};

/// A kept target the inputs cannot edit (percent of threshold, RPE), as the editor shows it.
[[nodiscard]] QString keptTargetText(const IntensityTarget &target);

/// The 1-px tree lines of a nested phase's indent column of the given size.
[[nodiscard]] std::vector<QLineF> treeLineSegments(int depth, bool isLast, QSizeF column);

} // namespace tavrolo::planning
