#pragma once

#include "common/date_format.h"
#include "common/date_time.h"

#include <QString>

#include <memory>

namespace tavrolo::datetime {

/// The date and time texts of the screens: most follow the date pattern of the registered
/// DatePatternSource (the active user colour theme's), "yyyy-MM-dd" without one. Date-times are
/// formatted as they are, local or UTC. Formatters are made once per pattern and language and then
/// reused.
class DateFormatHelper final
{
public:
    static constexpr auto fallbackDatePattern = "yyyy-MM-dd";

    /// The registered source's date pattern, or the fallback.
    [[nodiscard]] static QString datePattern();

    [[nodiscard]] static QString formatDate(const common::DateTime &value);
    /// The date in the theme's pattern and the time as "HH:mm".
    [[nodiscard]] static QString formatDateTime(const common::DateTime &value);
    /// The date in the theme's pattern and the time as "HH:mm:ss".
    [[nodiscard]] static QString
    formatDateTimeWithSecondsWithoutListening(const common::DateTime &value);
    [[nodiscard]] static std::shared_ptr<const common::DateFormat>
    getSimpleDateFormatWithoutListening();
    /// The theme's pattern followed by " HH:mm".
    [[nodiscard]] static std::shared_ptr<const common::DateFormat>
    getDateTimeFormatterWithoutListening();
    [[nodiscard]] static QString formatTime(const common::DateTime &value);
    /// "MMM dd yyyy", such as "Jan 05 2025".
    [[nodiscard]] static QString formatMonthDayYear(const common::DateTime &value);
    /// "dd.MM.yyyy", whatever the theme says.
    [[nodiscard]] static std::shared_ptr<const common::DateFormat> getDefaultDateFormatter();

    /// The formatter of the pattern in the default formatting language, made once.
    [[nodiscard]] static std::shared_ptr<const common::DateFormat>
    formatterFor(const QString &pattern);
};

} // namespace tavrolo::datetime
