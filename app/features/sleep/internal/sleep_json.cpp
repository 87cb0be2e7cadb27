/*
 * Writes and reads the ISO 8601 texts that key the samples of a night, and holds small helpers for
 * JSON values. Both directions have a quick path that works on fixed character positions and a
 * general one in common::DateTime for what doesn't fit it. The caller passes the calendar, so a
 * whole sample map can be converted with a single one.
 */
#include "features/sleep/internal/sleep_json.h"

#include "common/json_member.h"

#include <array>

namespace tavrolo::sleep::internal {

namespace {

constexpr std::int64_t microsPerSecond = 1'000'000;

// The remainder counted forward from the whole second below, also before 1970: -1 microsecond
// gives 999'999, where the plain % gives -1.
std::int64_t floorMod(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    // Years are counted from March here, so that a leap day is the last day of its year and shifts
    // no other day.
    year -= month <= 2 ? 1 : 0;
    // Division truncates towards zero; taking off 399 first makes it round down, so year -1 falls
    // in era -1 and not 0.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 2024-03-01 the era is 5, the year of the era 24 and the day of the year 0; the day of
    // the era is then 8766, and 730485 + 8766 - 719468 gives 19783.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

void putDigits(char16_t *&out, std::int64_t value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    }
    out += width;
}

// Reads up to index 19, so the caller must have checked the length first.
bool separatorsAt(QStringView text)
{
    return text[4] == u'-' && text[7] == u'-' && text[10] == u'T' && text[13] == u':'
           && text[16] == u':' && text[19] == u'.';
}

} // namespace

// The caller keeps `from + count` within the text; there is no length check here.
int digitsAt(QStringView text, qsizetype from, int count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

const Json *findValue(const Json &object, const std::string &key)
{
    return common::presentJsonMember(object, key.c_str());
}

QString isoSampleKey(common::LocalCalendar &calendar,
                     std::int64_t microseconds,
                     bool utc,
                     std::int64_t *wallMicroseconds)
{
    const common::CalendarFields f =
        calendar.fields(common::DateTime::fromMicrosecondsSinceEpoch(microseconds, utc));
    const std::int64_t fraction = floorMod(microseconds, microsPerSecond);
    // Counts the calendar fields as if they were UTC. Unlike the instant, this value goes back
    // when a clock is turned back, which is how sampleMapJson notices texts that may repeat.
    if (wallMicroseconds) {
        const std::int64_t days =
            daysFromCivil(f.year, static_cast<unsigned>(f.month), static_cast<unsigned>(f.day));
        *wallMicroseconds =
            (days * 86'400 + f.hour * 3600 + f.minute * 60 + f.second) * microsPerSecond + fraction;
    }
    std::array<char16_t, 32> buffer{};
    char16_t *out = buffer.data();
    if (f.year < 0 || f.year > 9999) {
        // Years beyond four digits are rare enough for the general form.
        return common::DateTime::fromMicrosecondsSinceEpoch(microseconds, utc).toIso8601String();
    }
    putDigits(out, f.year, 4);
    *out++ = u'-';
    putDigits(out, f.month, 2);
    *out++ = u'-';
    putDigits(out, f.day, 2);
    *out++ = u'T';
    putDigits(out, f.hour, 2);
    *out++ = u':';
    putDigits(out, f.minute, 2);
    *out++ = u':';
    putDigits(out, f.second, 2);
    *out++ = u'.';
    putDigits(out, fraction / 1000, 3);
    // A fraction of 123'456 is written "123456", one of 123'000 only "123"; parseIsoSampleKey
    // accepts both lengths.
    if (fraction % 1000 != 0)
        putDigits(out, fraction % 1000, 3);
    if (utc)
        *out++ = u'Z';
    return QString(reinterpret_cast<const QChar *>(buffer.data()), out - buffer.data());
}

std::optional<common::DateTime> parseIsoSampleKey(common::LocalCalendar &calendar, QStringView text)
{
    const qsizetype size = text.size();
    const bool utc = size > 0 && text.back() == u'Z';
    const qsizetype body = utc ? size - 1 : size;
    // 23 characters end in milliseconds, 26 in microseconds. The length is tested first because
    // separatorsAt and digitsAt index without checks.
    if ((body == 23 || body == 26) && separatorsAt(text)) {
        const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2),
                  day = digitsAt(text, 8, 2), hour = digitsAt(text, 11, 2),
                  minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2),
                  milli = digitsAt(text, 20, 3), micro = body == 26 ? digitsAt(text, 23, 3) : 0;
        // A non-digit shows up as -1 and fails its lower bound. A text that fails here is not
        // refused yet but goes on to tryParse.
        const bool valid = year >= 0 && month >= 1 && month <= 12 && day >= 1
                           && day <= QDate(year, month, 1).daysInMonth() && hour >= 0 && hour < 24
                           && minute >= 0 && minute < 60 && second >= 0 && second < 60 && milli >= 0
                           && micro >= 0;
        if (valid) {
            const std::int64_t fraction = static_cast<std::int64_t>(milli) * 1000 + micro;
            if (utc) {
                const std::int64_t days =
                    daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
                return common::DateTime::fromMicrosecondsSinceEpoch(
                    (days * 86'400 + hour * 3600 + minute * 60 + second) * microsPerSecond
                        + fraction,
                    true);
            }
            return calendar.localDateTime(year, month, day, hour, minute, second)
                .add(common::Microseconds(fraction));
        }
    }
    return common::DateTime::tryParse(text);
}

QString jsonTextForm(const Json &value)
{
    // A text is taken without the quotes that dump() would put around it.
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

} // namespace tavrolo::sleep::internal
