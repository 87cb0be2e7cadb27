/*
 * Turns a date pattern or a named skeleton into text in two stages. The constructor swaps a
 * skeleton for the language's pattern and splits the result into tokens, which are runs of one
 * field letter or stretches of literal text. Formatting then reads the value's local fields once
 * and walks the tokens, writing numbers or the language's names. The default language is one
 * atomic shared by the process and read at construction, so a later change leaves existing
 * formatters as they are. The date-only helper at the end works on pattern text alone and uses
 * none of this.
 */
#include "common/date_format.h"

#include "common/internal/date_symbols.h"

#include <QRegularExpression>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace tavrolo::common {

namespace {
using internal::DateSymbols;

// v, z and Z are listed although nothing is written for them: as field letters they become tokens
// that appendField drops, while left out they would be copied as literal text.
constexpr QStringView fieldLetters = u"GyMkSEahKHcLQdDmsvzZ";

std::atomic<l10n::Language> defaultFormattingLanguage{l10n::Language::English};

bool isFieldLetter(QChar c)
{
    return fieldLetters.contains(c);
}

// value (never negative) in decimal, zero-filled on the left to width digits.
void appendPadded(QString &out, int width, int value)
{
    char16_t digits[16];
    int count = 0;
    // Runs at least once, so 0 gives one digit instead of none. Digits come out lowest first and
    // are written back in reverse: 7 at width 2 gives "07", and 2025 at width 2 stays "2025",
    // since width is only a minimum.
    do {
        digits[count++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = count; i < width; ++i)
        out += u'0';
    while (count > 0)
        out += QChar(digits[--count]);
}

// The local fields of one value, read once per format call.
struct Fields
{
    int year;
    int month;
    int day;
    int dayOfYear;
    int weekdayFromSunday; // 0 = Sunday … 6 = Saturday
    int hour;
    int minute;
    int second;
    int millisecond;
};

constexpr std::int64_t microsPerWallDay = 86'400'000'000;

// Rounds down, where plain division would round toward zero: one microsecond before 1970 is day
// -1, not day 0.
std::int64_t daysSinceEpoch(std::int64_t micros)
{
    return micros / microsPerWallDay - (micros % microsPerWallDay < 0 ? 1 : 0);
}

Fields fieldsOf(const DateTime &value)
{
    // One time-zone lookup: the same wall clock as a UTC value, whose fields need none.
    const std::int64_t offsetMicros =
        std::chrono::duration_cast<Microseconds>(value.timeZoneOffset()).count();
    const DateTime wall =
        DateTime::fromMicrosecondsSinceEpoch(value.microsecondsSinceEpoch() + offsetMicros, true);
    const int year = wall.year();
    if (year < 1) {
        // Before year 1 the day of year and weekday follow QDate, which has no year 0.
        const QDate date = wall.date();
        return {date.year(),
                date.month(),
                date.day(),
                date.dayOfYear(),
                date.dayOfWeek() % 7,
                wall.hour(),
                wall.minute(),
                wall.second(),
                wall.millisecond()};
    }
    const std::int64_t days = daysSinceEpoch(wall.microsecondsSinceEpoch());
    const std::int64_t firstOfYear =
        daysSinceEpoch(DateTime::utc(year, 1, 1).microsecondsSinceEpoch());
    const std::int64_t secondOfDay =
        (wall.microsecondsSinceEpoch() - days * microsPerWallDay) / 1'000'000;
    // The day of the year counts from 1, so 1 February is 31 + 1 = 32. The weekday adds 4 for that
    // Thursday and 7 more because days % 7 can be negative: day 0 gives 11 % 7 = 4, and day -1
    // gives 10 % 7 = 3, a Wednesday.
    return {year,
            wall.month(),
            wall.day(),
            static_cast<int>(days - firstOfYear + 1),
            static_cast<int>((days % 7 + 11) % 7), // 1970-01-01 was a Thursday
            static_cast<int>(secondOfDay / 3600),
            static_cast<int>(secondOfDay / 60 % 60),
            static_cast<int>(secondOfDay % 60),
            wall.millisecond()};
}

void appendName(QString &out, const char16_t *const *names, int index)
{
    out += QStringView(names[index]);
}

// Widths 1 and 2 give the number, so March is "3" or "03". Standing alone matters only for the
// short and full names; the narrow names come from one table for both letters.
void appendMonth(QString &out, const DateSymbols &s, const Fields &f, int width, bool standalone)
{
    const int index = f.month - 1;
    if (width >= 5) {
        appendName(out, s.narrowMonths.data(), index);
    } else if (width == 4) {
        appendName(out, standalone ? s.standaloneMonths.data() : s.months.data(), index);
    } else if (width == 3) {
        appendName(out, standalone ? s.standaloneShortMonths.data() : s.shortMonths.data(), index);
    } else {
        appendPadded(out, width, f.month);
    }
}

void appendStandaloneDay(QString &out, const DateSymbols &s, const Fields &f, int width)
{
    if (width >= 5) {
        appendName(out, s.narrowWeekdays.data(), f.weekdayFromSunday);
    } else if (width == 4) {
        appendName(out, s.standaloneWeekdays.data(), f.weekdayFromSunday);
    } else if (width == 3) {
        appendName(out, s.shortWeekdays.data(), f.weekdayFromSunday);
    } else {
        // The numeric form counts from Monday as 1, so Sunday moves from 0 to 7.
        appendPadded(out, width, f.weekdayFromSunday == 0 ? 7 : f.weekdayFromSunday);
    }
}

void appendYear(QString &out, const Fields &f, int width)
{
    // The sign is dropped, so only the era letter tells a year before 1 from one after it. Width 2
    // alone shortens the year: 2005 gives "05" for yy but "2005" for y.
    const int year = std::abs(f.year);
    appendPadded(out, width, width == 2 ? year % 100 : year);
}

void appendQuarter(QString &out, const DateSymbols &s, const Fields &f, int width)
{
    // Zero-based to index the names: August gives 7 / 3 = 2, which is printed as 3.
    const int quarter = (f.month - 1) / 3;
    if (width >= 4) {
        appendName(out, s.quarters.data(), quarter);
    } else if (width == 3) {
        appendName(out, s.shortQuarters.data(), quarter);
    } else {
        appendPadded(out, width, quarter + 1);
    }
}

// The hour as the letter numbers the hours of a day.
int hourOf(char16_t letter, int hour)
{
    // Midnight, hour 0, is 12 for h, 0 for K and H, and 24 for k. Hour 13 is 1 for h and K, but
    // stays 13 for k and H.
    switch (letter) {
    case u'h':
        return hour % 12 == 0 ? 12 : hour % 12;
    case u'K':
        return hour % 12;
    case u'k':
        return hour == 0 ? 24 : hour;
    default:
        return hour;
    }
}

void appendField(QString &out, const DateSymbols &s, const Fields &f, char16_t letter, int width)
{
    switch (letter) {
    case u'G':
        return appendName(out, width >= 4 ? s.eraNames.data() : s.eras.data(), f.year > 0 ? 1 : 0);
    case u'y':
        return appendYear(out, f, width);
    case u'M':
    case u'L':
        return appendMonth(out, s, f, width, letter == u'L');
    case u'd':
        return appendPadded(out, width, f.day);
    case u'D':
        return appendPadded(out, width, f.dayOfYear);
    case u'E':
        // E has no numeric form: widths 1 to 3 all give the short name, unlike c.
        return appendName(
            out, width >= 4 ? s.weekdays.data() : s.shortWeekdays.data(), f.weekdayFromSunday);
    case u'c':
        return appendStandaloneDay(out, s, f, width);
    case u'a':
        return appendName(out, s.amPm.data(), f.hour >= 12 ? 1 : 0);
    case u'h':
    case u'K':
    case u'H':
    case u'k':
        return appendPadded(out, width, hourOf(letter, f.hour));
    case u'm':
        return appendPadded(out, width, f.minute);
    case u's':
        return appendPadded(out, width, f.second);
    case u'S':
        // At least three digits; a longer field is filled with zeros on the right.
        appendPadded(out, 3, f.millisecond);
        for (int i = 3; i < width; ++i)
            out += u'0';
        return;
    case u'Q':
        return appendQuarter(out, s, f, width);
    default:
        return;
    }
}

// Quoted text from the opening quote at index; '' inside stands for one quote. Returns the
// index after the closing quote (or the end for an unclosed quote).
qsizetype readQuoted(QStringView pattern, qsizetype index, QString &literal)
{
    if (index + 1 < pattern.size() && pattern[index + 1] == u'\'') {
        literal += u'\'';
        return index + 2;
    }
    qsizetype i = index + 1;
    while (i < pattern.size()) {
        if (pattern[i] == u'\'') {
            // A doubled quote must be tested before the closing one, or 'o''clock' would end after
            // the "o".
            if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                literal += u'\'';
                i += 2;
                continue;
            }
            return i + 1;
        }
        literal += pattern[i++];
    }
    return i;
}
} // namespace

DateFormat::DateFormat(QStringView patternOrSkeleton, std::optional<l10n::Language> language)
    : m_language(language.value_or(defaultLanguage()))
{
    const char16_t *skeleton = internal::skeletonPattern(patternOrSkeleton, m_language);
    m_pattern = skeleton ? QString::fromUtf16(skeleton) : patternOrSkeleton.toString();

    const QStringView pattern = m_pattern;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (isFieldLetter(c)) {
            // Only equal letters join, and the run's length becomes the width: "yyyy-MM-dd" gives
            // y of 4, "-", M of 2, "-" and d of 2.
            qsizetype end = i;
            while (end < pattern.size() && pattern[end] == c) {
                ++end;
            }
            m_tokens.push_back({c.unicode(), int(end - i), {}});
            i = end;
            continue;
        }
        // Neighbouring plain and quoted text share one token, so "d 'of' MMMM" gives d, " of " and
        // M. This also ensures that the back token used below exists and is a literal one.
        if (m_tokens.empty() || m_tokens.back().letter != 0) {
            m_tokens.push_back({0, 0, {}});
        }
        if (c == u'\'') {
            i = readQuoted(pattern, i, m_tokens.back().literal);
            continue;
        }
        m_tokens.back().literal += c;
        ++i;
    }
}

QString DateFormat::format(const DateTime &value) const
{
    const DateSymbols &symbols = internal::dateSymbols(m_language);
    const Fields fields = fieldsOf(value);
    QString text;
    text.reserve(m_pattern.size() + 16);
    for (const Token &token : m_tokens) {
        if (token.letter == 0)
            text += token.literal;
        else
            appendField(text, symbols, fields, token.letter, token.width);
    }
    return text;
}

l10n::Language DateFormat::defaultLanguage()
{
    // Relaxed order is enough, as no other data is published along with the language.
    return defaultFormattingLanguage.load(std::memory_order_relaxed);
}

void DateFormat::setDefaultLanguage(l10n::Language language)
{
    defaultFormattingLanguage.store(language, std::memory_order_relaxed);
}

QString getDateOnlyFormat(const QString &pattern)
{
    struct Replacement
    {
        const char *expression;
        const char *with;
    };

    // Applied in this order, and case matters, so that minutes go and months stay. "dd.MM.yyyy
    // HH:mm" first loses " HH:", leaving "dd.MM.yyyymm", and then "mm". The last two rules clear
    // leftover colons and shrink each run of spaces to one.
    static const std::array<Replacement, 6> replacements{{
        {R"(\s*[Hh]+:?\s*)", ""},
        {R"(:?[m]+\s*)", ""},
        {R"(:?[s]+\s*)", ""},
        {R"(\s*[aA]+\s*)", ""},
        {R"(:+)", ""},
        {R"(\s+)", " "},
    }};
    QString result = pattern;
    for (const Replacement &replacement : replacements) {
        const QRegularExpression expression(QString::fromLatin1(replacement.expression));
        result.replace(expression, QString::fromLatin1(replacement.with));
    }
    result = result.trimmed();
    static const QRegularExpression dateLetter(QStringLiteral("[yMd]"));
    // Text may remain and still hold no year, month or day: "EEEE" passes every rule unchanged and
    // gets the fallback too.
    if (result.isEmpty() || !result.contains(dateLetter)) {
        return QStringLiteral("yyyy-MM-dd");
    }
    return result;
}

} // namespace tavrolo::common
