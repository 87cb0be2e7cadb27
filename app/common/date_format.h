#pragma once

#include "common/date_time.h"
#include "l10n/language.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace tavrolo::common {

/// Formats date-times with the pattern letters of our stored and shown date patterns
/// ("yyyy-MM-dd", "EEE d MMM", "h:mm a") and their named skeletons ("MMMd", "yMMMd", "Hm"),
/// with English and Finnish month and day names. These letters differ from Qt's own.
///
/// A text that names a skeleton is replaced by that language's pattern ("EEEE" → "cccc",
/// "MMMd" → "MMM d" or "d.M."); any other text is a pattern. Letters: G era, y year (yy two
/// digits), M month (MMM short, MMMM full, MMMMM narrow), L the same standing alone, d day,
/// D day of year, E weekday (EEEE full), c weekday standing alone, a AM/PM, h 1-12, H 0-23,
/// K 0-11, k 1-24, m minute, s second, S milliseconds, Q quarter. Text in single quotes is
/// literal ('' is a quote). Zone letters (v, z, Z) are not formatted.
class DateFormat final
{
public:
    /// With no language, the default formatting language.
    explicit DateFormat(QStringView patternOrSkeleton,
                        std::optional<l10n::Language> language = std::nullopt);

    /// The pattern after skeleton lookup.
    [[nodiscard]] const QString &pattern() const { return m_pattern; }

    [[nodiscard]] l10n::Language language() const { return m_language; }

    [[nodiscard]] QString format(const DateTime &value) const;

    /// The process's default formatting language, English until the shell sets another.
    [[nodiscard]] static l10n::Language defaultLanguage();
    static void setDefaultLanguage(l10n::Language language);

private:
    struct Token
    {
        char16_t letter; // 0 for literal text
        int width;
        QString literal;
    };

    QString m_pattern;
    l10n::Language m_language;
    std::vector<Token> m_tokens;
};

/// The date-only form of a date-and-time display pattern ("dd.MM.yyyy HH:mm" gives
/// "dd.MM.yyyy"); "yyyy-MM-dd" when nothing of a date is left.
[[nodiscard]] QString getDateOnlyFormat(const QString &pattern);

} // namespace tavrolo::common
