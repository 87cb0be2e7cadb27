/*
 * Draws the chat's cards for training sessions, nights of sleep and days of activity. A card's
 * load() shows a placeholder and starts a coroutine on the loader, which picks a query by the
 * match's type and gives back a record, empty when nothing was found. summaryOf() turns the record
 * into a summary, and show() builds a new shell from it, so the placeholder, the result and the
 * unavailable state share one way of drawing. m_generation ties each answer to the load that asked
 * for it, so a late answer to an older match is dropped.
 */
#include "screens/agent_chat/page/entity_embed_card.h"

#include "common_components/datetime/date_format_helper.h"
#include "data/database/tavrolo_database.h"
#include "features/activity/daily_activity_summaries.h"
#include "features/agent_chat/entity_embed_texts.h"
#include "features/sleep/sleep_queries.h"
#include "features/training/data/queries/get_sessions.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "navigation/command_entry_points.h"
#include "navigation/session_openers.h"
#include "runtime/tasks.h"
#include "screens/agent_chat/ui/plain_text_line.h"
#include "screens/common_components/display_blocks/adaptive_card.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/wrap_row.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <chrono>
#include <exception>
#include <utility>

namespace tavrolo::agent_chat {

namespace {

using L10n = l10n::L10n;

constexpr kit::Icon sessionIcon{0xE038};  // activity
constexpr kit::Icon sleepIcon{0xE11E};    // moon
constexpr kit::Icon activityIcon{0xE3B9}; // footprints

kit::Icon iconOf(AgentEntityEmbedType type)
{
    switch (type) {
    case AgentEntityEmbedType::trainingSession:
        return sessionIcon;
    case AgentEntityEmbedType::sleep:
        return sleepIcon;
    case AgentEntityEmbedType::activity:
        return activityIcon;
    }
    // Reached only by a value outside the enumerators; with no default case, a compiler can warn
    // when a type is added and not handled.
    return sessionIcon;
}

QString number(std::int64_t value)
{
    return QString::number(value);
}

common::DateTime localDay(const QDate &day)
{
    return common::DateTime::local(day.year(), day.month(), day.day());
}

// The parameters are taken by value so that the coroutine's frame keeps the database alive while
// the query is suspended. The registry is only a raw pointer and has to outlive the load.
QCoro::Task<EntityEmbedRecord> loadSession(std::shared_ptr<database::TavroloDatabase> database,
                                           runtime::ServiceRegistry *registry,
                                           QString id)
{
    if (!database)
        co_return EntityEmbedRecord{};
    auto session = co_await training::getTrainingSessionById({*database, *registry}, id);
    if (!session)
        co_return EntityEmbedRecord{};
    co_return EntityEmbedRecord{std::move(*session)};
}

QCoro::Task<EntityEmbedRecord> loadSleep(std::shared_ptr<sleep::SleepServices> services,
                                         AgentEntityEmbedMatch match)
{
    if (!services)
        co_return EntityEmbedRecord{};
    // A reference that parses as a date asks for that day's nights, and the first one returned is
    // shown; any other reference is taken as a record id.
    if (const auto day = parseDateReference(match.reference)) {
        auto nights = co_await sleep::getSleepForDate(*services, localDay(*day), match.integration);
        if (nights.empty())
            co_return EntityEmbedRecord{};
        co_return EntityEmbedRecord{std::move(nights.front())};
    }
    // The integration named in the embed goes first; only without one is it derived from the id.
    const std::optional<QString> provider =
        match.integration ? match.integration : integrationFromSleepId(match.reference);
    auto night = co_await sleep::getSleepById(*services, match.reference, provider);
    if (!night)
        co_return EntityEmbedRecord{};
    co_return EntityEmbedRecord{std::move(*night)};
}

QCoro::Task<EntityEmbedRecord> loadActivity(std::shared_ptr<activity::ActivityServices> services,
                                            AgentEntityEmbedMatch match)
{
    const auto day = parseDateReference(match.reference);
    // There is no lookup by id here, so a reference that is not a date ends as an empty record, as
    // does an integration that is not one for activity. An embed that names no integration passes
    // and leaves the choice to the query.
    if (!services || !day || (match.integration && !isActivityIntegration(*match.integration)))
        co_return EntityEmbedRecord{};
    auto days = co_await activity::getDailyActivitySummaryForDate(
        *services, localDay(*day), false, match.integration);
    if (days.empty())
        co_return EntityEmbedRecord{};
    co_return EntityEmbedRecord{std::move(days.front())};
}

// A card's tap that opens the page another part of the application registered under the tag.
std::function<void(QWidget *)> openingEntryPoint(const char *tag, QStringList arguments)
{
    // The lambda owns its tag and arguments because the tap can come long after the summary was
    // built. The registry is fetched at the tap, and the task is not awaited.
    return [tag = QString::fromLatin1(tag), arguments = std::move(arguments)](QWidget *context) {
        runtime::fireAndForget(navigation::runEntryPoint(
                                   tag, context, arguments, runtime::ServiceRegistry::instance()),
                               QStringLiteral("open a record from the chat"));
    };
}

// A strong line over a muted one: a metric's value over its label, a card's title over its
// subtitle.
QVBoxLayout *strongOverMuted(const QString &strong,
                             PlainTextLine::Style strongStyle,
                             const QString &muted,
                             PlainTextLine::Style mutedStyle,
                             int gap)
{
    // The layout is made without a parent, so the caller has to install it on a widget or nest it
    // in another layout; that is also what gives the two lines their parent.
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    auto *upper =
        new PlainTextLine(strong, std::move(strongStyle), [](const kit::ThemeTokens &theme) {
            return theme.app.scheme.onSurface;
        });
    upper->setObjectName(QStringLiteral("entity_card_strong"));
    auto *lower =
        new PlainTextLine(muted, std::move(mutedStyle), [](const kit::ThemeTokens &theme) {
            return theme.app.scheme.onSurfaceVariant;
        });
    lower->setObjectName(QStringLiteral("entity_card_muted"));
    column->addWidget(upper);
    column->addWidget(lower);
    return column;
}

QWidget *metricView(const EntityEmbedMetric &metric)
{
    auto *box = new QWidget;
    QVBoxLayout *column = strongOverMuted(
        metric.value,
        [](const kit::ThemeTokens &theme) { return theme.app.text.bodyMedium.withWeight(600); },
        metric.label,
        [](const kit::ThemeTokens &theme) { return theme.app.text.labelSmall; },
        0);
    // The wrapping row places its items by their size hints, so the least width goes there.
    column->addItem(new QSpacerItem(72, 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
    box->setLayout(column);
    return box;
}

QWidget *cardShell(const EntityEmbedSummary &summary)
{
    const auto &theme = currentTheme();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *tile = new QFrame;
    tile->setObjectName(QStringLiteral("entity_icon_tile"));
    tile->setFixedSize(36, 36);
    // The selector names the tile, which keeps the background and the rounding from cascading to
    // the icon inside it.
    tile->setStyleSheet(
        QStringLiteral("QFrame#entity_icon_tile { background: %1; border-radius: 8px; }")
            .arg(kit::withOpacityScaled(theme.app.scheme.primary, 0.1).name(QColor::HexArgb)));
    auto *tileLayout = new QHBoxLayout(tile);
    // 36 px less 9 px on both sides leaves 18 px, the size of the glyph.
    tileLayout->setContentsMargins(9, 9, 9, 9);
    tileLayout->addWidget(new kit::IconGlyph(summary.icon, theme.app.scheme.primary, 18));
    row->addWidget(tile);
    row->addSpacing(12);
    QVBoxLayout *texts = strongOverMuted(
        summary.title,
        [](const kit::ThemeTokens &tokens) { return tokens.app.text.titleSmall.withWeight(600); },
        summary.subtitle,
        [](const kit::ThemeTokens &tokens) { return tokens.app.text.bodySmall; },
        2);
    // Equal stretches above and below keep the two lines centred in the height of the row.
    texts->insertStretch(0, 1);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    // The chevron and the hover highlight below depend on the same function as the tap, so a card
    // that opens nothing does not look as if it did.
    if (summary.open) {
        row->addSpacing(8);
        auto *chevron =
            new kit::IconGlyph(kit::icons::chevronRight, theme.app.scheme.onSurfaceVariant, 18);
        chevron->setObjectName(QStringLiteral("entity_card_chevron"));
        row->addWidget(chevron);
    }
    column->addLayout(row);
    if (!summary.metrics.empty()) {
        column->addSpacing(12);
        auto *metrics = new kit::WrapRow(20, 10);
        for (const EntityEmbedMetric &metric : summary.metrics)
            metrics->addWidget(metricView(metric));
        column->addWidget(metrics);
    }
    return new display_blocks::TavroloAdaptiveCard(
        content, {.padding = 0, .margin = 0, .hoverHighlight = static_cast<bool>(summary.open)});
}

} // namespace

// The loader keeps a pointer to the registry, which must outlive it. Services are looked up at
// each call, so one registered after the loader was made is still found; a missing one reaches the
// helper as null and ends as an empty record.
EntityEmbedLoader registeredEntityEmbedLoader(runtime::ServiceRegistry &registry)
{
    runtime::ServiceRegistry *services = &registry;
    // A plain function that returns the helper's task. Were it a coroutine itself, its capture
    // would have to stay alive until the load ended.
    return [services](AgentEntityEmbedMatch match) -> QCoro::Task<EntityEmbedRecord> {
        switch (match.type) {
        case AgentEntityEmbedType::trainingSession:
            return loadSession(
                services->tryFind<database::TavroloDatabase>(), services, match.reference);
        case AgentEntityEmbedType::sleep:
            return loadSleep(services->tryFind<sleep::SleepServices>(), std::move(match));
        case AgentEntityEmbedType::activity:
            return loadActivity(services->tryFind<activity::ActivityServices>(), std::move(match));
        }
        // For a value outside the enumerators: the null database makes loadSession() return at
        // once with an empty record, so the caller still gets a task it can await.
        return loadSession(nullptr, services, {});
    };
}

EntityEmbedSummary trainingSessionEmbedSummary(const training::TrainingSession &session)
{
    // The cast to seconds drops any fraction instead of rounding: 90.9 s is formatted as 90 s.
    EntityEmbedSummary summary{
        .icon = sessionIcon,
        .title = formatEntityTitle(session.type()),
        .subtitle = datetime::DateFormatHelper::formatDateTime(session.startTime()),
        .metrics = {{L10n::pick(u"Duration", u"Kesto"),
                     formatEmbedDuration(
                         std::chrono::duration_cast<std::chrono::seconds>(session.duration()))}}};
    if (const auto distance =
            formatTrainingDistance(session.totalDistance(), session.distanceUnits()))
        summary.metrics.push_back({L10n::pick(u"Distance", u"Matka"), *distance});
    // An average heart rate or a calorie total of 0 is left out instead of being shown as a
    // measured zero.
    if (session.hrAverage() > 0)
        summary.metrics.push_back({L10n::pick(u"hr avg", u"syke ka"),
                                   number(session.hrAverage()) + QStringLiteral(" bpm")});
    if (session.caloriesTotal() > 0)
        summary.metrics.push_back(
            {L10n::pick(u"Calories", u"Kalorit"), number(session.caloriesTotal())});
    // Captures the id alone, by value: the summary stays in the card after the session it was made
    // from is gone.
    summary.open = [id = session.id()](QWidget *) {
        navigation::openTrainingSessionDetailsById(runtime::ServiceRegistry::instance(), id);
    };
    return summary;
}

EntityEmbedSummary sleepEmbedSummary(const sleep::Sleep &night)
{
    const QString title = L10n::pick(u"Sleep", u"Uni");
    EntityEmbedSummary summary{
        .icon = sleepIcon,
        .title = title,
        .subtitle = datetime::DateFormatHelper::formatDate(night->date) + QStringLiteral(" · ")
                    + night.providerLabel(),
        .metrics = {{L10n::pick(u"Duration", u"Kesto"),
                     formatEmbedDuration(std::chrono::seconds(night->duration))}}};
    // The score is optional, so a stored 0 is still shown, whereas heart rate and HRV are left out
    // at 0.
    if (night->sleepScore)
        summary.metrics.push_back({L10n::pick(u"Score", u"Pisteet"), number(*night->sleepScore)});
    if (night->hrAvg > 0)
        summary.metrics.push_back(
            {L10n::pick(u"HR", u"Syke"), number(night->hrAvg) + QStringLiteral(" bpm")});
    if (night->hrvAvg > 0)
        summary.metrics.push_back(
            {QStringLiteral("HRV"), number(night->hrvAvg) + QStringLiteral(" ms")});
    summary.open = openingEntryPoint(navigation::entry_points::sleepDetails,
                                     {night->id, night->integration, title});
    return summary;
}

EntityEmbedSummary activityEmbedSummary(const activity::DailyActivity &day)
{
    const QString title = L10n::pick(u"Activity summary", u"Aktiivisuusyhteenveto");
    // Steps and calories are listed even at 0, so a day without movement still has two metrics;
    // the score below appears only above 0.
    EntityEmbedSummary summary{
        .icon = activityIcon,
        .title = title,
        .subtitle = datetime::DateFormatHelper::formatDate(day.date) + QStringLiteral(" · ")
                    + formatEntityTitle(day.integration),
        .metrics = {{L10n::pick(u"Steps", u"Askeleet"), number(day.steps)},
                    {L10n::pick(u"Calories", u"Kalorit"), number(day.caloriesTotal)}}};
    if (day.score > 0)
        summary.metrics.push_back(
            {L10n::pick(u"Activity score", u"Aktiivisuuspisteet"), number(day.score)});
    // The page gets the day as an ISO date such as 2024-03-05, which does not vary with the
    // language as the subtitle's date may.
    const QString isoDay = day.date.toQDateTime().date().toString(Qt::ISODate);
    summary.open = openingEntryPoint(navigation::entry_points::activityDetails,
                                     {isoDay, day.integration, title});
    return summary;
}

// Leaves `open` empty, as does the unavailable summary, so neither card reacts to a tap.
EntityEmbedSummary loadingEmbedSummary(AgentEntityEmbedType type)
{
    return {.icon = iconOf(type),
            .title = titleForEntityType(type),
            .subtitle = loadingSubtitle(),
            .metrics = {}};
}

EntityEmbedSummary unavailableEmbedSummary(const AgentEntityEmbedMatch &match)
{
    return {.icon = iconOf(match.type),
            .title = titleForEntityType(match.type),
            .subtitle = unavailableSubtitle(match.type, match.reference),
            .metrics = {}};
}

// What the record holds decides the card, not the match's type; the match serves only the
// fallback, where its type and reference make up the text.
EntityEmbedSummary summaryOf(const EntityEmbedRecord &record, const AgentEntityEmbedMatch &match)
{
    if (const auto *session = std::get_if<training::TrainingSession>(&record.value))
        return trainingSessionEmbedSummary(*session);
    if (const auto *night = std::get_if<sleep::Sleep>(&record.value))
        return sleepEmbedSummary(*night);
    if (const auto *day = std::get_if<activity::DailyActivity>(&record.value))
        return activityEmbedSummary(*day);
    return unavailableEmbedSummary(match);
}

AgentEntityEmbedCard::AgentEntityEmbedCard(AgentEntityEmbedMatch match,
                                           EntityEmbedLoader loader,
                                           QWidget *parent)
    : QWidget(parent)
    , m_match(std::move(match))
    , m_loader(std::move(loader))
{
    setObjectName(QStringLiteral("entity_embed_card"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    // Has to follow the creation of the layout, since load() calls show(), which adds the shell
    // through layout().
    load();
}

void AgentEntityEmbedCard::setMatch(const AgentEntityEmbedMatch &match)
{
    // Type, reference and integration together identify the record. When they are unchanged the
    // match is still replaced, but the loaded summary stays and nothing flickers back to the
    // placeholder.
    const bool sameRecord = match.type == m_match.type && match.reference == m_match.reference
                            && match.integration == m_match.integration;
    m_match = match;
    if (!sameRecord)
        load();
}

void AgentEntityEmbedCard::load()
{
    // Example: the first match loads as 1, then setMatch() brings another record and loads as 2.
    // If the answer to 1 comes last, finish() sees 1 against 2 and leaves the newer card alone.
    const int generation = ++m_generation;
    m_loading = true;
    show(loadingEmbedSummary(m_match.type));
    // Without a loader the card goes from the placeholder to the unavailable state within this
    // same call.
    if (!m_loader) {
        finish(generation, EntityEmbedRecord{});
        return;
    }
    runtime::fireAndForget(run(QPointer<AgentEntityEmbedCard>(this), m_loader, m_match, generation),
                           QStringLiteral("load a record card of the chat"));
}

// Works on copies and a guarded pointer, not on members, because the card can be deleted while the
// loader is suspended.
QCoro::Task<void> AgentEntityEmbedCard::run(QPointer<AgentEntityEmbedCard> card,
                                            EntityEmbedLoader loader,
                                            AgentEntityEmbedMatch match,
                                            int generation)
{
    EntityEmbedRecord record;
    QString failure;
    bool failed = false;
    try {
        record = co_await loader(std::move(match));
    } catch (const std::exception &error) {
        // The error is carried out of the handler so that one check of the card, below, covers
        // both outcomes.
        failed = true;
        failure = QString::fromUtf8(error.what());
    }
    // Has to come after the await: the guarded pointer turns null when the card is destroyed, and
    // the answer then has nowhere to go.
    if (!card)
        co_return;
    if (failed)
        card->fail(generation, failure);
    else
        card->finish(generation, std::move(record));
}

void AgentEntityEmbedCard::finish(int generation, EntityEmbedRecord record)
{
    if (generation != m_generation)
        return;
    m_loading = false;
    // m_match may have been replaced since the load began, but an equal generation means it still
    // names the same record.
    show(summaryOf(record, m_match));
}

void AgentEntityEmbedCard::fail(int generation, const QString &error)
{
    // An outdated failure is dropped before the log, so only the current load's errors are written
    // there. On screen a failed load looks the same as a record that was not found.
    if (generation != m_generation)
        return;
    logging::getLogger().warning(QStringLiteral("Failed to load agent entity embed"), error);
    m_loading = false;
    show(unavailableEmbedSummary(m_match));
}

void AgentEntityEmbedCard::show(EntityEmbedSummary summary)
{
    m_summary = std::move(summary);
    // Deletion waits for the event loop, so a shell is not destroyed in the middle of an event it
    // is handling. Hiding it at once makes the layout skip it, and the old and new shells never
    // take up room together.
    if (m_shell) {
        m_shell->hide();
        m_shell->deleteLater();
    }
    m_shell = cardShell(m_summary);
    layout()->addWidget(m_shell);
    // Set anew with each summary, since a card gains its tap when the record arrives and loses it
    // when another match starts to load.
    setCursor(m_summary.open ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleName(m_summary.title);
    setAccessibleDescription(m_summary.open ? QStringLiteral("button") : QString());
}

void AgentEntityEmbedCard::open()
{
    if (!m_summary.open)
        return;
    // A page that cannot open must not take the chat down with the tap.
    try {
        // The card passes itself as the context from which an entry point opens its page; the
        // training session's function ignores it.
        m_summary.open(this);
    } catch (const std::exception &error) {
        logging::getLogger().warning(QStringLiteral("Could not open the record of a chat card: ")
                                     + QString::fromUtf8(error.what()));
    }
}

void AgentEntityEmbedCard::mouseReleaseEvent(QMouseEvent *event)
{
    // The tap counts on release and only inside the card, so dragging off before letting go calls
    // it off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        open();
    QWidget::mouseReleaseEvent(event);
}

} // namespace tavrolo::agent_chat
