/*
 * Writes date-time fields as ISO-8601 text. Years 0 to 9999 take a fast path that computes the
 * exact length, allocates once and fills the characters in place; other years go through QString
 * formatting. Both paths must keep the same layout, so a change to one belongs in the other.
 */
#include "common/internal/iso_text.h"

#include <array>

namespace tavrolo::common::internal {

namespace {

/// Writes value with at least width digits, zero-padded, and moves past them.
void putDigits(QChar *&out, int value, int width)
{
    // Fills from the right: 42 at width 3 becomes "042". Digits beyond the width would be dropped,
    // so the value must be non-negative and fit.
    for (int i = width - 1; i >= 0; --i) {
        out[i] = QChar(u'0' + value % 10);
        value /= 10;
    }
    out += width;
}

QString textOutsideFourDigitYears(const IsoTextFields &f)
{
    // The widths are minimums here, so year 12025 keeps all five digits.
    QString text = QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
                       .arg(f.year, 4, 10, QLatin1Char('0'))
                       .arg(f.month, 2, 10, QLatin1Char('0'))
                       .arg(f.day, 2, 10, QLatin1Char('0'))
                       .arg(f.hour, 2, 10, QLatin1Char('0'))
                       .arg(f.minute, 2, 10, QLatin1Char('0'))
                       .arg(f.second, 2, 10, QLatin1Char('0'))
                       .arg(f.millisecond, 3, 10, QLatin1Char('0'));
    if (f.microsecond != 0)
        text += QStringLiteral("%1").arg(f.microsecond, 3, 10, QLatin1Char('0'));
    if (f.isUtc)
        text += QLatin1Char('Z');
    return text;
}

} // namespace

QString iso8601Text(const IsoTextFields &f)
{
    if (f.year < 0 || f.year > 9999)
        return textOutsideFourDigitYears(f);
    // Written digit by digit: rows of query results carry tens of thousands of these.
    const qsizetype length = 23 + (f.microsecond != 0 ? 3 : 0) + (f.isUtc ? 1 : 0);
    // The characters start out uninitialised, so the length must match exactly what is written
    // below: 23 + 3 + 1 = 27 for "2025-03-01T07:05:09.123456Z".
    QString text(length, Qt::Uninitialized);
    QChar *out = text.data();

    struct Part
    {
        int value;
        int width;
        char16_t separatorBefore;
    };

    const std::array<Part, 7> parts{{{f.year, 4, 0},
                                     {f.month, 2, u'-'},
                                     {f.day, 2, u'-'},
                                     {f.hour, 2, u'T'},
                                     {f.minute, 2, u':'},
                                     {f.second, 2, u':'},
                                     {f.millisecond, 3, u'.'}}};
    for (const Part &part : parts) {
        if (part.separatorBefore != 0)
            *out++ = QChar(part.separatorBefore);
        putDigits(out, part.value, part.width);
    }
    if (f.microsecond != 0)
        putDigits(out, f.microsecond, 3);
    if (f.isUtc)
        *out = QChar(u'Z');
    return text;
}

} // namespace tavrolo::common::internal
