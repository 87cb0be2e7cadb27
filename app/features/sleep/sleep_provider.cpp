/*
 * Builds the machine key and the display label of a night's source from its integration name and,
 * for Apple Health, the recording source's id and name. Both builders branch on the integration
 * first; keys pass through the segment normaliser, and other labels come from a table of known
 * names or from the name itself.
 */
#include "features/sleep/sleep_provider.h"

#include "features/sleep/internal/sleep_calendar.h"

#include <QStringList>

namespace tavrolo::sleep {

namespace {

const QString appleHealth = QStringLiteral("apple_health");

// ASCII only, so accented letters and other scripts become "_" in a key.
bool isKeyCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
           || u == u'_' || u == u'-';
}

std::optional<QString> nonBlank(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

// For example " My Watch (2) " is trimmed, the space and the bracket after it give a single "_",
// and the closing bracket's "_" is dropped at the end: "My_Watch_2".
QString normalizeSleepProviderKeySegment(const QString &segment)
{
    const QString trimmed = segment.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("unknown");
    QString normalized;
    normalized.reserve(trimmed.size());
    for (const QChar c : trimmed) {
        const QChar next = isKeyCharacter(c) ? c : QChar(u'_');
        // Replacing runs and collapsing underscores come to the same: never two in a row.
        if (next == u'_' && normalized.endsWith(u'_'))
            continue;
        normalized.append(next);
    }
    // One removal at each end is enough, since the loop never leaves two underscores in a row.
    if (normalized.startsWith(u'_'))
        normalized.remove(0, 1);
    if (normalized.endsWith(u'_'))
        normalized.chop(1);
    return normalized;
}

QString buildSleepProviderKey(const QString &integration,
                              const std::optional<QString> &sourceId,
                              const std::optional<QString> &sourceName)
{
    if (integration != appleHealth)
        return QStringLiteral("integration:") + normalizeSleepProviderKeySegment(integration);
    // The id wins over the name, so renaming a source with an id keeps its key. When both are
    // blank or absent, the normaliser makes the key "apple_health:unknown".
    const QString source = nonBlank(sourceId) ? *sourceId : sourceName.value_or(QString());
    return QStringLiteral("apple_health:") + normalizeSleepProviderKeySegment(source);
}

QString buildSleepProviderLabel(const QString &integration,
                                const std::optional<QString> &sourceId,
                                const std::optional<QString> &sourceName)
{
    if (integration != appleHealth)
        return defaultSleepProviderLabel(integration);
    // The reverse preference of the key: the readable name comes first and the id is the fallback.
    const std::optional<QString> source =
        nonBlank(sourceName) ? nonBlank(sourceName) : nonBlank(sourceId);
    return QStringLiteral("Apple Health / ") + source.value_or(QStringLiteral("Unknown Source"));
}

QString defaultSleepProviderLabel(const QString &integration)
{
    static const std::pair<const char16_t *, const char16_t *> known[] = {
        {u"apple_health", u"Apple Health"},
        {u"garmin", u"Garmin"},
        {u"oura", u"Oura"},
        {u"polar", u"Polar"},
        {u"intervals", u"Intervals"},
    };
    for (const auto &[name, label] : known) {
        if (integration == QStringView(name))
            return QString::fromUtf16(label);
    }
    if (integration.isEmpty())
        return QStringLiteral("Unknown");
    QStringList parts = integration.split(u'_');
    for (QString &part : parts) {
        // Empty parts, as in "a__b", have no first character to access; they stay in the list, so
        // the join gives two spaces there.
        if (!part.isEmpty())
            part[0] = part[0].toUpper();
    }
    return parts.join(u' ');
}

QString sleepCalendarDateString(const common::DateTime &date)
{
    // The thread's calendar: the system zone's lock is shared by all of the pool's threads.
    return internal::dayText(internal::calendarDate(date));
}

} // namespace tavrolo::sleep
