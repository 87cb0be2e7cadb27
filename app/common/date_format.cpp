#include "common/date_format.h"

#include "common/internal/date_symbols.h"

#include <QRegularExpression>

#include <array>
#include <atomic>
#include <cstdlib>

namespace tavrolo::common {

namespace {
using internal::DateSymbols;

constexpr QStringView fieldLetters = u"GyMkSEahKHcLQdDmsvzZ";

std::atomic<l10n::Language> defaultFormattingLanguage{l10n::Language::English};

bool isFieldLetter(QChar c)
{
    return fieldLetters.contains(c);
}

QString padTo(int width, long long value)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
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

Fields fieldsOf(const DateTime &value)
{
    // One time-zone lookup: the same wall clock as a UTC value, whose fields need none.
    const std::int64_t offsetMicros =
        std::chrono::duration_cast<Microseconds>(value.timeZoneOffset()).count();
    const DateTime wall =
        DateTime::fromMicrosecondsSinceEpoch(value.microsecondsSinceEpoch() + offsetMicros, true);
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

QString nameAt(const char16_t *const *names, int index)
{
    return QString::fromUtf16(names[index]);
}

QString formatMonth(const DateSymbols &s, const Fields &f, int width, bool standalone)
{
    const int index = f.month - 1;
    if (width >= 5) {
        return nameAt(s.narrowMonths.data(), index);
    }
    if (width == 4) {
        return nameAt(standalone ? s.standaloneMonths.data() : s.months.data(), index);
    }
    if (width == 3) {
        return nameAt(standalone ? s.standaloneShortMonths.data() : s.shortMonths.data(), index);
    }
    return padTo(width, f.month);
}

QString formatStandaloneDay(const DateSymbols &s, const Fields &f, int width)
{
    if (width >= 5) {
        return nameAt(s.narrowWeekdays.data(), f.weekdayFromSunday);
    }
    if (width == 4) {
        return nameAt(s.standaloneWeekdays.data(), f.weekdayFromSunday);
    }
    if (width == 3) {
        return nameAt(s.shortWeekdays.data(), f.weekdayFromSunday);
    }
    return padTo(width, f.weekdayFromSunday == 0 ? 7 : f.weekdayFromSunday);
}

QString formatYear(const Fields &f, int width)
{
    const int year = std::abs(f.year);
    return width == 2 ? padTo(2, year % 100) : padTo(width, year);
}

QString formatQuarter(const DateSymbols &s, const Fields &f, int width)
{
    const int quarter = (f.month - 1) / 3;
    if (width >= 4) {
        return nameAt(s.quarters.data(), quarter);
    }
    if (width == 3) {
        return nameAt(s.shortQuarters.data(), quarter);
    }
    return padTo(width, quarter + 1);
}

QString formatField(const DateSymbols &s, const Fields &f, char16_t letter, int width)
{
    switch (letter) {
    case u'G':
        return nameAt(width >= 4 ? s.eraNames.data() : s.eras.data(), f.year > 0 ? 1 : 0);
    case u'y':
        return formatYear(f, width);
    case u'M':
        return formatMonth(s, f, width, false);
    case u'L':
        return formatMonth(s, f, width, true);
    case u'd':
        return padTo(width, f.day);
    case u'D':
        return padTo(width, f.dayOfYear);
    case u'E':
        return nameAt(width >= 4 ? s.weekdays.data() : s.shortWeekdays.data(), f.weekdayFromSunday);
    case u'c':
        return formatStandaloneDay(s, f, width);
    case u'a':
        return nameAt(s.amPm.data(), f.hour >= 12 ? 1 : 0);
    case u'h':
        return padTo(width, f.hour % 12 == 0 ? 12 : f.hour % 12);
    case u'K':
        return padTo(width, f.hour % 12);
    case u'H':
        return padTo(width, f.hour);
    case u'k':
        return padTo(width, f.hour == 0 ? 24 : f.hour);
    case u'm':
        return padTo(width, f.minute);
    case u's':
        return padTo(width, f.second);
    case u'S':
        // At least three digits; a longer field is filled with zeros on the right.
        return padTo(3, f.millisecond) + QString(std::max(0, width - 3), u'0');
    case u'Q':
        return formatQuarter(s, f, width);
    default:
        return {};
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
            qsizetype end = i;
            while (end < pattern.size() && pattern[end] == c) {
                ++end;
            }
            m_tokens.push_back({c.unicode(), int(end - i), {}});
            i = end;
            continue;
        }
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
    for (const Token &token : m_tokens) {
        text += token.letter == 0 ? token.literal
                                  : formatField(symbols, fields, token.letter, token.width);
    }
    return text;
}

l10n::Language DateFormat::defaultLanguage()
{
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
    if (result.isEmpty() || !result.contains(dateLetter)) {
        return QStringLiteral("yyyy-MM-dd");
    }
    return result;
}

} // namespace tavrolo::common
