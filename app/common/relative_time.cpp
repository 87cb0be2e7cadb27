#include "common/relative_time.h"

#include "l10n/app_localizations.h"

#include <chrono>

namespace tavrolo::common {

namespace {
// Each unit's "one" text carries its own wording (Finnish drops the number); the other
// texts follow the count. "one" is exactly 1 in both languages.
struct UnitWords
{
    const char16_t *one;
    const char16_t *otherSuffix;
};

struct RelativeTimeWords
{
    const char16_t *justNow;
    UnitWords minutes;
    UnitWords hours;
    UnitWords days;
    const char16_t *moreThanAWeek;
};

constexpr RelativeTimeWords englishWords{u"just now",
                                         {u"1 minute ago", u" minutes ago"},
                                         {u"1 hour ago", u" hours ago"},
                                         {u"1 day ago", u" days ago"},
                                         u"More than a week ago"};
constexpr RelativeTimeWords finnishWords{u"juuri nyt",
                                         {u"minuutti sitten", u" minuuttia sitten"},
                                         {u"tunti sitten", u" tuntia sitten"},
                                         {u"päivä sitten", u" päivää sitten"},
                                         u"Yli viikko sitten"};

QString counted(std::int64_t count, const UnitWords &words)
{
    if (count == 1) {
        return QString::fromUtf16(words.one);
    }
    return QString::number(count) + QStringView(words.otherSuffix);
}
} // namespace

QString formatPastRelativeTime(const l10n::AppLocalizations &localizations, const DateTime &value)
{
    using namespace std::chrono;
    const RelativeTimeWords &words = localizations.isFinnish() ? finnishWords : englishWords;
    const Microseconds ago = DateTime::now().difference(value);
    const auto minutesAgo = duration_cast<minutes>(ago).count();
    if (minutesAgo < 1) {
        return QString::fromUtf16(words.justNow);
    }
    if (minutesAgo < 60) {
        return counted(minutesAgo, words.minutes);
    }
    const auto hoursAgo = duration_cast<hours>(ago).count();
    if (hoursAgo < 24) {
        return counted(hoursAgo, words.hours);
    }
    const auto daysAgo = duration_cast<days>(ago).count();
    if (daysAgo > 6) {
        return QString::fromUtf16(words.moreThanAWeek);
    }
    return counted(daysAgo, words.days);
}

} // namespace tavrolo::common
