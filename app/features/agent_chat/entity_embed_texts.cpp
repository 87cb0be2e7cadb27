#include "features/agent_chat/entity_embed_texts.h"

#include "l10n/l10n.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace tavrolo::agent_chat {

namespace {

constexpr auto dateFormat = u"yyyy-MM-dd";

struct EntityWords
{
    AgentEntityEmbedType type;
    std::u16string_view title;
    std::u16string_view titleFinnish;
    std::u16string_view noData;
    std::u16string_view noDataFinnish;
};

constexpr std::array<EntityWords, 3> entityWords{{
    {AgentEntityEmbedType::trainingSession,
     u"Training session",
     u"Treenisessio",
     u"No data",
     u"Ei tietoja"},
    {AgentEntityEmbedType::sleep, u"Sleep", u"Uni", u"No data available", u"Ei tietoja saatavilla"},
    {AgentEntityEmbedType::activity,
     u"Activity summary",
     u"Aktiivisuusyhteenveto",
     u"No activity data found",
     u"Aktiivisuustietoja ei löytynyt"},
}};

const EntityWords &wordsOf(AgentEntityEmbedType type)
{
    for (const EntityWords &words : entityWords) {
        if (words.type == type)
            return words;
    }
    return entityWords.front();
}

} // namespace

std::optional<QDate> parseDateReference(const QString &reference)
{
    static const QRegularExpression shape(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}$)"));
    if (!shape.match(reference).hasMatch())
        return std::nullopt;
    const QDate date = QDate::fromString(reference, QStringView(dateFormat));
    if (!date.isValid() || date.toString(QStringView(dateFormat)) != reference)
        return std::nullopt;
    return date;
}

std::optional<QString> integrationFromSleepId(const QString &sleepId)
{
    for (const char16_t *provider : {u"polar", u"oura", u"garmin", u"apple_health"}) {
        if (sleepId.endsWith(u'-' + QString::fromUtf16(provider)))
            return QString::fromUtf16(provider);
    }
    return std::nullopt;
}

bool isActivityIntegration(const QString &integration)
{
    return integration == u"oura" || integration == u"polar" || integration == u"garmin";
}

QString formatEmbedDuration(std::chrono::seconds duration)
{
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(duration).count();
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(duration).count();
    if (hours == 0)
        return QStringLiteral("%1 min").arg(minutes);
    const auto rest = minutes % 60;
    return rest == 0 ? QStringLiteral("%1h").arg(hours)
                     : QStringLiteral("%1h %2m").arg(hours).arg(rest);
}

QString formatEntityTitle(const QString &text)
{
    QStringList words = QString(text).replace(u'_', u' ').split(u' ', Qt::SkipEmptyParts);
    for (QString &word : words)
        word[0] = word.at(0).toUpper();
    return words.join(u' ');
}

std::optional<QString> formatTrainingDistance(double distance, const QString &distanceUnit)
{
    if (!(distance > 0))
        return std::nullopt;
    // Metric sessions keep their distance in metres whether their unit reads "m" or "km"; only
    // the others (miles) keep it in their own unit.
    if (!distanceUnit.isEmpty() && distanceUnit != u"m" && distanceUnit != u"km")
        return QString::number(distance, 'f', 1) + u' ' + distanceUnit;
    return QString::number(distance / 1000.0, 'f', 1) + QStringLiteral(" km");
}

QString titleForEntityType(AgentEntityEmbedType type)
{
    const EntityWords &words = wordsOf(type);
    return l10n::L10n::pick(words.title, words.titleFinnish);
}

QString noDataLabel(AgentEntityEmbedType type)
{
    const EntityWords &words = wordsOf(type);
    return l10n::L10n::pick(words.noData, words.noDataFinnish);
}

QString unavailableSubtitle(AgentEntityEmbedType type, const QString &reference)
{
    return reference + QStringLiteral(" · ") + noDataLabel(type);
}

QString loadingSubtitle()
{
    return l10n::L10n::pick(u"Loading...", u"Ladataan...");
}

} // namespace tavrolo::agent_chat
