/*
 * Derives the texts, colour and form of a session block from plain values, without painting
 * anything. trainingBlockTexts() builds the full and the compact texts together from the duration
 * and metrics helpers, and trainingBlockIsCompact() tells a caller which of them fits. The colour
 * comes from fixed tables that are searched in order, so the first match wins.
 */
#include "screens/common_components/query_widgets/calendar/training_session_block_layout.h"

#include "common_components/datetime/date_format_helper.h"

#include <QStringList>

#include <array>
#include <chrono>

namespace tavrolo::query_widgets {

namespace {

constexpr QRgb green = 0xFF2B8C7A;
constexpr QRgb blue = 0xFF2C6FB3;
constexpr QRgb violet = 0xFF6B4FA8;
constexpr QRgb amber = 0xFFC28A2C;
constexpr QRgb red = 0xFFB84B4B;
constexpr QRgb grey = 0xFF6C6C76;

struct HeartRateBand
{
    // Exclusive upper bound in beats per minute.
    int below;
    QRgb color;
};

// Must stay sorted by rising bound, because the first band above the rate is taken. 119 is green,
// 120 is blue, 174 is amber, and 175 finds no band and becomes red.
constexpr std::array<HeartRateBand, 4> heartRateBands = {
    {{120, green}, {140, blue}, {160, violet}, {175, amber}}};

struct SportColor
{
    // Lower-case fragments, filled up with nullptr that the search skips.
    std::array<const char *, 4> words;
    QRgb color;
};

// The order decides when a sport holds words of two entries: "Gym run" is blue because "run" is
// tried before "gym".
constexpr std::array<SportColor, 3> sportColors = {{
    {{"run", "bike", "cycling", "ride"}, blue},
    {{"swim", "walk", nullptr, nullptr}, green},
    {{"strength", "gym", nullptr, nullptr}, amber},
}};

// Shared by the colour and both texts, so they agree on when a heart rate exists. A true result
// also means the optional may be dereferenced.
bool positive(const std::optional<int> &heartRate)
{
    return heartRate && *heartRate > 0;
}

} // namespace

QColor trainingBlockIntensityColor(std::optional<int> heartRate, const QString &sportType)
{
    if (positive(heartRate)) {
        for (const HeartRateBand &band : heartRateBands) {
            if (*heartRate < band.below)
                return QColor::fromRgba(band.color);
        }
        return QColor::fromRgba(red);
    }
    // contains() is case-sensitive by default and the words are lower case. A word may sit
    // anywhere in the name, so "Trail Running" matches "run".
    const QString sport = sportType.toLower();
    for (const SportColor &entry : sportColors) {
        for (const char *word : entry.words) {
            if (word && sport.contains(QLatin1String(word)))
                return QColor::fromRgba(entry.color);
        }
    }
    return QColor::fromRgba(grey);
}

QString trainingBlockDurationText(common::Microseconds duration)
{
    using namespace std::chrono;
    // The casts cut off and do not round: 1 h 5 min 59 s gives 1 hour and 65 % 60 = 5 minutes, so
    // "1h 5m".
    const auto hours = duration_cast<std::chrono::hours>(duration).count();
    const auto minutes = duration_cast<std::chrono::minutes>(duration).count() % 60;
    if (hours == 0) {
        if (minutes > 0)
            return QStringLiteral("%1m").arg(minutes);
        // Seconds appear only below one minute; 90 s has already returned "1m". 400 ms is cut to 0
        // and reads "0s".
        const auto secondsCount = duration_cast<seconds>(duration).count();
        return secondsCount < 1 ? QStringLiteral("0s") : QStringLiteral("%1s").arg(secondsCount);
    }
    return minutes == 0 ? QStringLiteral("%1h").arg(hours)
                        : QStringLiteral("%1h %2m").arg(hours).arg(minutes);
}

QString trainingBlockMetricsText(std::optional<double> metricValue,
                                 const QString &metricUnit,
                                 std::optional<int> heartRate)
{
    QStringList parts;
    // An absent value, zero and NaN all fail this test and leave no part behind.
    if (metricValue && *metricValue > 0)
        parts << QString::number(*metricValue, 'f', 1) + metricUnit;
    if (positive(heartRate))
        parts << QStringLiteral("%1bpm").arg(*heartRate);
    if (parts.isEmpty())
        return {};
    // The leading bullet lets the result be appended straight to the duration; the empty text
    // above then leaves no dangling separator.
    return QStringLiteral(" • ") + parts.join(QStringLiteral(" • "));
}

bool trainingBlockIsCompact(std::optional<double> contentHeight)
{
    // An unknown height gives the full form, and so does exactly 42.0; 41.9 is compact.
    return contentHeight && *contentHeight < trainingBlockFullHeight;
}

TrainingBlockTexts trainingBlockTexts(const TrainingBlockInputs &inputs)
{
    const QString start = datetime::DateFormatHelper::formatTime(inputs.startTime);
    const QString duration = trainingBlockDurationText(inputs.duration);
    const QString metrics =
        trainingBlockMetricsText(inputs.metricValue, inputs.metricUnit, inputs.heartRate);
    // Trimmed for the compact line only. A sport of nothing but spaces reads "Session" there,
    // while the title keeps the stored text.
    const QString sport = inputs.sportType.trimmed();
    const QString separator = QStringLiteral(" · ");
    return {.title = inputs.sportType,
            .details = start + separator + duration + metrics,
            .heartRate = positive(inputs.heartRate)
                             ? QStringLiteral("%1 bpm").arg(*inputs.heartRate)
                             : QString(),
            .compact = (sport.isEmpty() ? QStringLiteral("Session") : sport) + separator + start
                       + separator + duration + metrics};
}

} // namespace tavrolo::query_widgets
