/*
 * Holds the text, glyph, chip and placement rules for session cards, as functions that keep no
 * state. SessionDetailCard takes its time and duration texts and the place of its hover card from
 * here. Negative limits count as zero, and missing values have defined results rather than being
 * errors.
 */
#include "ui_kit/calendars/session_card_rules.h"

#include "ui_kit/calendars/hover_card_placement.h"

#include <QLocale>
#include <QTime>

#include <array>
#include <utility>

namespace tavrolo::calendars {

namespace {

// The size assumed for placement, whatever size the card really takes.
constexpr QSizeF hoverCardSize(220.0, 120.0);

struct MarkerGlyph
{
    QLatin1StringView sport;
    char16_t glyph;
};

// Keys must be lower case and complete, because the lookup lowers the sport name and compares it
// whole. That is why "run" and "running" both have an entry, and "trail_running" ends up with
// otherSportGlyph.
constexpr std::array markerGlyphs{
    MarkerGlyph{QLatin1StringView("running"), u'\ue038'},
    MarkerGlyph{QLatin1StringView("run"), u'\ue038'},
    MarkerGlyph{QLatin1StringView("cycling"), u'\ue1d2'},
    MarkerGlyph{QLatin1StringView("bike"), u'\ue1d2'},
    MarkerGlyph{QLatin1StringView("biking"), u'\ue1d2'},
    MarkerGlyph{QLatin1StringView("swimming"), u'\ue283'},
    MarkerGlyph{QLatin1StringView("swim"), u'\ue283'},
    MarkerGlyph{QLatin1StringView("walking"), u'\ue3b9'},
    MarkerGlyph{QLatin1StringView("walk"), u'\ue3b9'},
    MarkerGlyph{QLatin1StringView("skiing"), u'\ue231'},
    MarkerGlyph{QLatin1StringView("ski"), u'\ue231'},
    MarkerGlyph{QLatin1StringView("climbing"), u'\ue231'},
    MarkerGlyph{QLatin1StringView("climb"), u'\ue231'},
    MarkerGlyph{QLatin1StringView("strength"), u'\ue3a1'},
    MarkerGlyph{QLatin1StringView("weight"), u'\ue3a1'},
    MarkerGlyph{QLatin1StringView("yoga"), u'\ue2d3'},
};
constexpr char16_t otherSportGlyph = u'\ue076';

} // namespace

QString toTitleCase(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Works on a copy, as replace changes the string in place. Empty pieces are kept, so a double
    // underscore comes out as two spaces.
    QStringList pieces =
        QString(text).replace(QLatin1Char('_'), QLatin1Char(' ')).split(QLatin1Char(' '));
    for (QString &piece : pieces)
        if (!piece.isEmpty())
            piece = piece.left(1).toUpper() + piece.mid(1).toLower();
    return pieces.join(QLatin1Char(' '));
}

// Seconds are cut off, not rounded: 5430 seconds are 90 whole minutes and give "1h 30m". Zero
// parts are dropped, except that a duration under a minute still reads "0m".
QString hoverCardDurationText(std::chrono::seconds duration)
{
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(duration).count();
    const auto hours = minutes / 60;
    const auto rest = minutes % 60;
    if (hours > 0 && rest > 0)
        return QStringLiteral("%1h %2m").arg(hours).arg(rest);
    if (hours > 0)
        return QStringLiteral("%1h").arg(hours);
    return QStringLiteral("%1m").arg(rest);
}

QString detailCardDurationText(std::chrono::seconds duration)
{
    return QStringLiteral("%1m").arg(
        std::chrono::duration_cast<std::chrono::minutes>(duration).count());
}

QString localTimeOfDayText(CalendarTimeOfDay time)
{
    // The C locale's short form carries seconds; the cards never show them.
    const QLocale locale;
    // Cutting just ":ss" leaves the rest of the pattern alone, so "h:mm:ss AP" becomes "h:mm AP".
    return locale.toString(QTime(time.hour, time.minute),
                           locale.timeFormat(QLocale::ShortFormat).remove(QStringLiteral(":ss")));
}

char16_t sessionMarkerGlyph(const QString &sportType)
{
    const QString key = sportType.toLower();
    for (const MarkerGlyph &entry : markerGlyphs)
        if (key == entry.sport)
            return entry.glyph;
    return otherSportGlyph;
}

// Rich tags replace the plain names altogether; the two lists are not merged.
TagChips tagChipsOf(const QStringList &tags,
                    const std::vector<CalendarSessionTag> &richTags,
                    int maxVisible,
                    widget_spec::ArgbColor fallbackColor)
{
    std::vector<CalendarSessionTag> all = richTags;
    if (all.empty())
        for (const QString &name : tags)
            all.push_back({name, fallbackColor});
    // Clamped before the cast, since a negative number would turn into a huge size and let every
    // chip through.
    const auto visible = static_cast<std::size_t>(std::max(0, maxVisible));
    TagChips chips;
    if (all.size() > visible) {
        // Counted before the list is cut: five tags with room for three leave an overflow of 2.
        chips.overflow = static_cast<int>(all.size() - visible);
        all.resize(visible);
    }
    chips.chips = std::move(all);
    return chips;
}

QString metricValueText(const widget_spec::Json &value)
{
    if (value.is_null())
        return QStringLiteral("N/A");
    // Strings are taken out directly because dump() would put them in quotes. Other values keep
    // their JSON form.
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

QString metricValueText(const BasicCalendarMetric &metric)
{
    return metric.shownValue.isEmpty() ? metricValueText(metric.value) : metric.shownValue;
}

// The limit applies before absent values are skipped. With a limit of 3 and the second metric
// absent, two texts come back; the fourth metric does not move up.
QStringList compactMetricTexts(const std::vector<BasicCalendarMetric> &metrics, int limit)
{
    QStringList texts;
    const auto count = std::min(metrics.size(), static_cast<std::size_t>(std::max(0, limit)));
    for (std::size_t i = 0; i < count; ++i)
        if (!metrics[i].isAbsent())
            texts.append(metricValueText(metrics[i]));
    return texts;
}

QPointF hoverCardPosition(const QRectF &card, QSizeF window)
{
    return hoverCardBeside(card, window, {.card = hoverCardSize});
}

} // namespace tavrolo::calendars
