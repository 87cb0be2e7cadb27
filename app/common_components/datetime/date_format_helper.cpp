/*
 * Turns dates into text in two steps: choose a pattern, then fetch the formatter for it from a
 * cache that each thread keeps for itself. Methods that follow the theme ask the registered source
 * again at each call, so a changed pattern shows at the next call. A formatter already handed out
 * keeps its old pattern, so fetch it anew rather than store it.
 */
#include "common_components/datetime/date_format_helper.h"

#include "common/date_pattern_source.h"
#include "runtime/service_registry.h"

#include <QHash>

#include <utility>

namespace tavrolo::datetime {

namespace {
using common::DateFormat;

// Per thread, so that formatting off the GUI thread needs no lock.
using FormatterCache = QHash<std::pair<QString, int>, std::shared_ptr<const DateFormat>>;

// A pattern "dd.MM.yyyy" with "HH:mm" gives "dd.MM.yyyy HH:mm", which is cached apart from the
// date-only pattern.
QString withTime(const QString &pattern, const char *timePattern)
{
    return pattern + QLatin1Char(' ') + QLatin1String(timePattern);
}
} // namespace

// The language is half of the key, so a change of the default language leads to a new entry
// instead of a formatter in the old language. Entries stay until the thread ends: pass patterns
// from a small set, not texts made per call.
std::shared_ptr<const DateFormat> DateFormatHelper::formatterFor(const QString &pattern)
{
    thread_local FormatterCache cache;
    const l10n::Language language = DateFormat::defaultLanguage();
    const std::pair<QString, int> key{pattern, static_cast<int>(language)};
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, std::make_shared<const DateFormat>(pattern, language));
    return it.value();
}

QString DateFormatHelper::datePattern()
{
    const auto source = runtime::ServiceRegistry::instance().tryFind<common::DatePatternSource>();
    const QString pattern = source ? source->datePattern() : QString();
    return pattern.isEmpty() ? QString::fromLatin1(fallbackDatePattern) : pattern;
}

QString DateFormatHelper::formatDate(const common::DateTime &value)
{
    return formatterFor(datePattern())->format(value);
}

QString DateFormatHelper::formatDateTime(const common::DateTime &value)
{
    return getDateTimeFormatterWithoutListening()->format(value);
}

QString DateFormatHelper::formatDateTimeWithSecondsWithoutListening(const common::DateTime &value)
{
    return formatterFor(withTime(datePattern(), "HH:mm:ss"))->format(value);
}

std::shared_ptr<const DateFormat> DateFormatHelper::getSimpleDateFormatWithoutListening()
{
    return formatterFor(datePattern());
}

std::shared_ptr<const DateFormat> DateFormatHelper::getDateTimeFormatterWithoutListening()
{
    return formatterFor(withTime(datePattern(), "HH:mm"));
}

QString DateFormatHelper::formatTime(const common::DateTime &value)
{
    return formatterFor(QStringLiteral("HH:mm"))->format(value);
}

QString DateFormatHelper::formatMonthDayYear(const common::DateTime &value)
{
    return formatterFor(QStringLiteral("MMM dd yyyy"))->format(value);
}

std::shared_ptr<const DateFormat> DateFormatHelper::getDefaultDateFormatter()
{
    return formatterFor(QStringLiteral("dd.MM.yyyy"));
}

} // namespace tavrolo::datetime
