/*
 * Turns hand-typed text into a local date by trying a fixed table of part orders and separators.
 * Each row is tried from the start of the trimmed text, and the first one that yields a valid date
 * wins. A failed number, separator, year or calendar check makes the row give up, and control
 * passes to the next.
 */
#include "ui_kit/kit_core/typed_date.h"

#include "core/widget_spec/tavrolo_time_range.h"

#include <QDate>

#include <array>

namespace tavrolo::kit_core {

namespace {
enum class DatePart { Year, Month, Day };

struct TypedDatePattern
{
    std::array<DatePart, 3> parts;
    char16_t separator;
};

// In the order they are tried.
constexpr std::array<TypedDatePattern, 5> typedDatePatterns{{
    {{DatePart::Year, DatePart::Month, DatePart::Day}, u'-'},
    {{DatePart::Day, DatePart::Month, DatePart::Year}, u'/'},
    {{DatePart::Month, DatePart::Day, DatePart::Year}, u'/'},
    {{DatePart::Day, DatePart::Month, DatePart::Year}, u'.'},
    {{DatePart::Month, DatePart::Day, DatePart::Year}, u'.'},
}};

// More digits than this cannot be a day, a month or an accepted year.
constexpr qsizetype maxDigits = 6;

/// The number at `at` (advanced past it); none without a digit or with too many.
std::optional<int> readNumber(QStringView text, qsizetype &at)
{
    const qsizetype begin = at;
    int value = 0;
    // QChar::isDigit also accepts digits of other scripts; the 0x80 bound keeps the ASCII ones,
    // for which subtracting u'0' gives the value.
    while (at < text.size() && text[at].isDigit() && text[at].unicode() < 0x80) {
        value = value * 10 + (text[at].unicode() - u'0');
        // The seventh digit ends the read, so value stays far below the int limit.
        if (++at - begin > maxDigits)
            return std::nullopt;
    }
    if (at == begin)
        return std::nullopt;
    return value;
}

std::optional<QDate> readWithPattern(QStringView text, const TypedDatePattern &pattern)
{
    int year = 0, month = 0, day = 0;
    qsizetype at = 0;
    for (std::size_t i = 0; i < pattern.parts.size(); ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != QChar(pattern.separator))
                return std::nullopt;
            ++at;
        }
        const std::optional<int> number = readNumber(text, at);
        if (!number)
            return std::nullopt;
        switch (pattern.parts[i]) {
        case DatePart::Year:
            year = *number;
            break;
        case DatePart::Month:
            month = *number;
            break;
        case DatePart::Day:
            day = *number;
            break;
        }
    }
    if (year < widget_spec::earliestTimeRangeYear || year > widget_spec::latestTimeRangeYear)
        return std::nullopt;
    // Rejecting impossible dates here lets a later row take over: for "12/25/2024" the day-first
    // row gets month 25 and fails, then the month-first row reads 25 December. "03/04/2024" is
    // already valid day-first, so it becomes 3 April.
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}
} // namespace

std::optional<common::DateTime> parseTypedDate(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    for (const TypedDatePattern &pattern : typedDatePatterns) {
        if (const std::optional<QDate> date = readWithPattern(trimmed, pattern))
            return common::DateTime::local(date->year(), date->month(), date->day());
    }
    return std::nullopt;
}

} // namespace tavrolo::kit_core
