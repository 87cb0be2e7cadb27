/*
 * Turns date-times into calendar days, day texts and weekday names, and day texts back into local
 * midnights. Field lookups and midnights go through a calendar that belongs to the calling thread,
 * and the weekday names are cached per thread too, so callers on different threads share no state
 * here. A day text that can't be read or a weekday number out of range gives an empty result, not
 * an exception.
 */
#include "features/sleep/internal/sleep_calendar.h"

#include "common/date_format.h"
#include "features/sleep/internal/sleep_json.h"

#include <array>

namespace tavrolo::sleep::internal {

namespace {

common::LocalCalendar &threadCalendar()
{
    thread_local common::LocalCalendar calendar;
    return calendar;
}

} // namespace

common::CalendarFields calendarFields(const common::DateTime &time)
{
    return threadCalendar().fields(time);
}

std::optional<common::DateTime> localDayOf(QStringView text)
{
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    // digitsAt gives -1 for a non-digit, which the lower bounds catch. The month is checked before
    // QDate is asked for its length: "2023-02-29" gives none, as February 2023 has 28 days.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > QDate(year, month, 1).daysInMonth())
        return std::nullopt;
    return threadCalendar().localDateTime(year, month, day);
}

QDate calendarDate(const common::DateTime &time)
{
    const common::CalendarFields f = calendarFields(time);
    return {f.year, f.month, f.day};
}

QString dayText(QDate day)
{
    const int year = day.year();
    if (year < 0 || year > 9999)
        return QStringLiteral("%1-%2-%3")
            .arg(year, 4, 10, QLatin1Char('0'))
            .arg(day.month(), 2, 10, QLatin1Char('0'))
            .arg(day.day(), 2, 10, QLatin1Char('0'));
    // Written by hand: one text per night, and QString::arg takes most of the time.
    char16_t text[10] = {};
    // Fills from the last digit back, so short numbers get leading zeros: 7 in width 2 gives "07".
    const auto put = [&text](int at, int value, int width) {
        for (int i = at + width - 1; i >= at; --i, value /= 10)
            text[i] = static_cast<char16_t>(u'0' + value % 10);
    };
    put(0, year, 4);
    text[4] = u'-';
    put(5, day.month(), 2);
    text[7] = u'-';
    put(8, day.day(), 2);
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

QString weekdayName(int weekdayNumber)
{
    struct Names
    {
        std::optional<l10n::Language> language;
        std::array<QString, 7> names;
    };

    thread_local Names cache;
    const l10n::Language language = common::DateFormat::defaultLanguage();
    // Also true on a thread's first call, when no language is cached yet.
    if (cache.language != language) {
        const common::DateFormat format(u"EEEE", language);
        // 1 January 2024 was a Monday; UTC days need no zone.
        for (int day = 0; day < 7; ++day)
            cache.names[static_cast<std::size_t>(day)] =
                format.format(common::DateTime::utc(2024, 1, 1 + day));
        cache.language = language;
    }
    if (weekdayNumber < 1 || weekdayNumber > 7)
        return {};
    return cache.names[static_cast<std::size_t>(weekdayNumber - 1)];
}

} // namespace tavrolo::sleep::internal
