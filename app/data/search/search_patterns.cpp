/*
 * Builds LIKE patterns from a search term. Wildcards typed by the user are escaped first, then
 * day.month.year and day.month terms are expanded into several written date forms.
 */
#include "data/search/search_patterns.h"

#include <QDate>
#include <QRegularExpression>

namespace tavrolo::search {

namespace {

// The backslash itself is escaped too, so 5%_a\b becomes 5\%\_a\\b and matches literally.
QString escapeLike(const QString &term)
{
    QString escaped;
    escaped.reserve(term.size());
    for (const QChar c : term) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

QString wrap(const QString &text)
{
    return u'%' + text + u'%';
}

/// The eight written forms of a date, as typed and zero-padded.
void appendDateForms(QStringList &patterns,
                     const QString &day,
                     const QString &month,
                     const QString &year)
{
    // For 3.7.2024 the patterns cover both 2024-7-3 and 2024-07-03. When day and month already
    // have two digits, the padded forms repeat the unpadded ones.
    const QString dd = day.rightJustified(2, u'0');
    const QString mm = month.rightJustified(2, u'0');
    patterns << wrap(year + u'-' + month + u'-' + day) << wrap(year + u'/' + month + u'/' + day)
             << wrap(day + u'-' + month + u'-' + year) << wrap(day + u'/' + month + u'/' + year)
             << wrap(year + u'-' + mm + u'-' + dd) << wrap(year + u'/' + mm + u'/' + dd)
             << wrap(dd + u'-' + mm + u'-' + year) << wrap(dd + u'/' + mm + u'/' + year);
}

} // namespace

QStringList generateSearchPatterns(const QString &term, int currentYear)
{
    // Dots and hyphens both separate, and the day comes first. Digits are not checked against the
    // calendar, so 99.99.2024 expands as well.
    static const QRegularExpression fullDate(
        QStringLiteral(R"(^(\d{1,2})[\.-](\d{1,2})[\.-](\d{4})$)"));
    static const QRegularExpression dayMonth(QStringLiteral(R"(^(\d{1,2})[\.-](\d{1,2})$)"));

    QStringList patterns{wrap(escapeLike(term))};
    if (const auto match = fullDate.match(term); match.hasMatch()) {
        appendDateForms(patterns, match.captured(1), match.captured(2), match.captured(3));
    } else if (const auto partial = dayMonth.match(term); partial.hasMatch()) {
        // The literal term is dropped here, leaving 11 years times 8 forms, which is 88 patterns.
        patterns.clear();
        for (int year = currentYear - 5; year <= currentYear + 5; ++year)
            appendDateForms(
                patterns, partial.captured(1), partial.captured(2), QString::number(year));
    }
    return patterns;
}

QStringList generateSearchPatterns(const QString &term)
{
    return generateSearchPatterns(term, QDate::currentDate().year());
}

} // namespace tavrolo::search
