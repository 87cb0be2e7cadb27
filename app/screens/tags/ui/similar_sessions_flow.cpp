/*
 * Finds training sessions similar to a given one and lets the user put the same tags on several of
 * them at once. The entry coroutine picks a dialog or a phone sheet. Both hold a query body that
 * shows a loading view, runs the search and then swaps in an error view or the content. The
 * content keeps the chosen sessions and tags as its state and rebuilds the parts of the view that
 * depend on what changed. A write without an error closes the surface, while a failed one leaves
 * it open with the choices kept.
 */
#include "screens/tags/ui/similar_sessions_flow.h"

#include "common/uuid.h"
#include "features/routes/route_geometry.h"
#include "features/tags/data/tag_repository.h"
#include "features/training/similar_sessions/similar_sessions.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/tags/ui/internal/confirm_sheet.h"
#include "screens/tags/ui/internal/tap_frame.h"
#include "ui_kit/content_widgets/crumb_trail_map.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/menu/anchored_menu.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/window_metrics.h"
#include "ui_kit/kit/wrap_row.h"
#include "ui_kit/kit_core/data_formatters.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrolo::tags_ui {

using internal::theme;
using l10n::L10n;
using tags::AbstractTagModel;

namespace {

// The custom name wins; the type code stands in when none is set.
QString tagLabel(const TagModel &tag)
{
    return tag.customName.value_or(tag.tagTypeCode);
}

// Follows the same rule as tagLabel, so a chip made by addTag bears the label its menu item had.
QString catalogueLabel(const AbstractTagModel &tag)
{
    if (tag.customName)
        return *tag.customName;
    return tag.tagTypeCode;
}

// High and medium have fixed colours whatever the theme is; low leaves the switch and takes the
// theme's primary colour.
QColor badgeColor(SimilarityBand band)
{
    switch (band) {
    case SimilarityBand::high:
        return QColor(0xFF4CAF50);
    case SimilarityBand::medium:
        return QColor(0xFFFF9800);
    case SimilarityBand::low:
        break;
    }
    return theme().app.scheme.primary;
}

// Writes a colour for a Qt style sheet, with the alpha as a fraction from 0 to 1: the opaque
// 0xFF4CAF50 becomes rgba(76, 175, 80, 1).
QString cssColor(const QColor &color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF());
}

// A heart rate or distance of zero or less is left out together with its separator, while the
// duration is there in every case. An average of 142 without a distance gives "142 bpm • " and the
// duration; without either, the duration stands alone.
QString metricsLine(const training::TrainingSession &session)
{
    QStringList parts;
    if (session.hrAverage() > 0)
        parts << QString::number(session.hrAverage()) + QStringLiteral(" bpm");
    if (session.totalDistance() > 0)
        parts << kit_core::formatDistance(session.totalDistance());
    parts << kit_core::formatDuration(session.duration());
    return parts.join(QStringLiteral(" • "));
}

// The frame has a fixed size of 80 by 60, and its 4-px margins leave 72 by 52 for the trail. It
// has no action of its own, so a click on the map can still toggle the card around it.
QWidget *makeCompactMap(const training::TrainingSession &session, QWidget *parent)
{
    std::vector<content_widgets::CrumbTrailLocation> trail;
    for (const auto &point : routes::sessionPositions(session))
        trail.push_back({point.latitude, point.longitude, 0});
    auto *frame = new internal::TapFrame({}, 4.0, parent);
    frame->setFixedSize(80, 60);
    frame->setFill(kit::withOpacity(theme().app.scheme.surfaceContainerHighest, 0.3));
    frame->setBorder(theme().app.scheme.outlineVariant);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *map = new content_widgets::CrumbTrailMap(
        std::move(trail), theme().app.scheme.primary, 1.5, frame);
    map->setObjectName(QStringLiteral("similarSessionMap"));
    // Mouse events pass through the map to the frame, which hands a release that is no tap on to
    // the card.
    map->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(map);
    return frame;
}

} // namespace

// Builds the fixed skeleton of selector, list and footer, parted by dividers. The three layouts
// stay for the life of the widget; the rebuild methods replace just their items.
SimilarSessionsContent::SimilarSessionsContent(std::vector<TrainingSessionWithTags> sessions,
                                               SimilarityScores scores,
                                               std::vector<TagModel> initialTags,
                                               bool useSheetLayout,
                                               QWidget *parent)
    : QWidget(parent)
    , m_sessions(std::move(sessions))
    , m_scores(std::move(scores))
    , m_initialTags(std::move(initialTags))
    , m_sheet(useSheetLayout)
    , m_selector(new QVBoxLayout)
    , m_list(new QVBoxLayout)
    , m_footer(new QVBoxLayout)
{
    setObjectName(QStringLiteral("similarSessionsContent"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_selector->setContentsMargins(0, 0, 0, 0);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(4);
    m_footer->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_selector);
    column->addWidget(internal::makeDivider(this));
    // The sheet's page already scrolls as a whole, so the rows go straight into the column there.
    // In the dialog the rows get a scroll area of their own, which takes the spare height and
    // keeps the selector and footer in view.
    if (m_sheet) {
        column->addLayout(m_list);
    } else {
        auto *rows = new QWidget;
        rows->setLayout(m_list);
        column->addWidget(internal::clearRowsArea(rows, this), 1);
    }
    column->addWidget(internal::makeDivider(this));
    column->addLayout(m_footer);
    rebuildSelector();
    rebuildSessions();
    rebuildFooter();
    // Comes last because the coroutine runs inside this constructor up to its first suspension,
    // and it rebuilds the selector and footer, whose layouts must be in place by then.
    runtime::fireAndForget(initializeAbstractTags(), QStringLiteral("similar sessions tags"));
}

// Loads the tag catalogue and then takes over the initial tags as selected, so their chips appear
// once the catalogue is there. Errors are logged here and do not reach the caller.
QCoro::Task<void> SimilarSessionsContent::initializeAbstractTags()
{
    const QPointer<SimilarSessionsContent> self(this);
    // Stays empty when the load throws, which tells a failed load from a catalogue without
    // entries.
    std::optional<std::vector<AbstractTagModel>> loaded;
    try {
        const auto repository =
            runtime::ServiceRegistry::instance().find<tags::AbstractTagRepository>();
        auto read = repository->getAbstractTags();
        const std::vector<database::AbstractTag> rows = co_await std::move(read);
        loaded.emplace();
        for (const auto &row : rows)
            loaded->push_back(AbstractTagModel::fromEntity(row));
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error loading abstract tags"),
                                   runtime::errorMessage());
    }
    // The surface may have been closed during the wait. No member may be touched before this
    // check.
    if (!self)
        co_return;
    // Set after a failed load as well, so the selector stops saying that tags are loading.
    m_tagsLoaded = true;
    if (loaded) {
        m_catalogue = std::move(*loaded);
        // Nothing can have been selected earlier: the menu is empty until the catalogue is set, so
        // appending cannot repeat a tag the user has picked.
        for (const TagModel &tag : m_initialTags)
            m_selectedTags.push_back(tag);
    }
    rebuildSelector();
    // The footer shows the number of tags and its button depends on it, so it has to follow the
    // selection.
    rebuildFooter();
}

QStringList SimilarSessionsContent::selectedSessionIds() const
{
    QStringList ids;
    for (const QString &id : m_selectedSessions)
        ids << id;
    return ids;
}

// Needs at least one session and one tag, and no write under way. With two sessions and no tag it
// is false. The footer button, the sheet's confirm action and the assigning coroutine share this
// test.
bool SimilarSessionsContent::canAssign() const
{
    return !m_selectedSessions.empty() && !m_selectedTags.empty() && !m_assigning;
}

// Gives the catalogue without the tags already selected, in catalogue order. The match is on the
// catalogue id, not on the label, so two tags with the same name are told apart. With three
// catalogue tags and one of them selected, two are offered; removing its chip brings the third
// back.
std::vector<AbstractTagModel> SimilarSessionsContent::offeredTags() const
{
    std::vector<AbstractTagModel> offered;
    for (const AbstractTagModel &tag : m_catalogue) {
        const bool selected = std::ranges::any_of(
            m_selectedTags, [&tag](const TagModel &one) { return one.abstractTagId == tag.id; });
        if (!selected)
            offered.push_back(tag);
    }
    return offered;
}

// Removes the session when it is selected and appends it otherwise, so the selection keeps the
// order of tapping. The selector does not depend on the sessions and is left alone.
void SimilarSessionsContent::toggleSession(const QString &sessionId)
{
    const auto found = std::ranges::find(m_selectedSessions, sessionId);
    if (found != m_selectedSessions.end())
        m_selectedSessions.erase(found);
    else
        m_selectedSessions.push_back(sessionId);
    rebuildSessions();
    rebuildFooter();
}

// Makes a new tag from a catalogue entry, not yet tied to a session. It does not look for a
// duplicate itself but relies on the menu, which is filled from offeredTags.
void SimilarSessionsContent::addTag(const AbstractTagModel &tag)
{
    // The clock is read once, so start, end and day agree even when the call falls at midnight.
    // The day is the local one: its start is taken after the change to local time.
    const common::DateTime now = common::DateTime::now();
    const common::DateTime today = now.toLocal().startOfDay();
    m_selectedTags.push_back(TagModel{.integration = tag.integration,
                                      .id = common::generateUuidV4(),
                                      .tagTypeCode = tag.tagTypeCode,
                                      .startTime = now,
                                      .endTime = now,
                                      .startDay = today,
                                      .endDay = today,
                                      .comment = std::nullopt,
                                      .customName = tag.customName,
                                      .sessionId = std::nullopt,
                                      .color = tag.color,
                                      .abstractTagId = tag.id});
    rebuildSelector();
    rebuildFooter();
}

// Looks for the tag's own id, the one addTag generates, not for the catalogue id. An id that is
// not selected removes nothing.
void SimilarSessionsContent::removeTag(const QString &tagModelId)
{
    std::erase_if(m_selectedTags,
                  [&tagModelId](const TagModel &tag) { return tag.id == tagModelId; });
    rebuildSelector();
    rebuildFooter();
}

// Throws away the old row and builds the menu button, the chips and the hint anew from the current
// selection. The offered tags are worked out once and serve both the menu and the hint.
void SimilarSessionsContent::rebuildSelector()
{
    kit::discardLayoutItems(m_selector);
    const QPointer<SimilarSessionsContent> self(this);
    // Puts a change off to the next turn of the event loop. Each change rebuilds this selector and
    // so discards the very button whose handler is running; by then that handler has returned. The
    // timer has the content as its context, so nothing runs once the content is gone.
    const auto later = [self](std::function<void(SimilarSessionsContent &)> action) {
        QTimer::singleShot(0, self, [self, action] {
            if (self)
                action(*self);
        });
    };
    auto *rowHolder = new QWidget(this);
    auto *row = new QHBoxLayout(rowHolder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const std::vector<AbstractTagModel> offered = offeredTags();
    std::vector<kit::TavroloMenuItem> items;
    for (const AbstractTagModel &tag : offered)
        items.push_back(
            {.icon = kit::icons::circle,
             .label = catalogueLabel(tag),
             .action =
                 [later, tag] {
                     later([tag](SimilarSessionsContent &content) { content.addTag(tag); });
                 },
             .iconColor = QColor::fromRgba(tagColorOrGrey(tag.color))});
    // The menu opens at the button, but the button takes the handler in its constructor, before
    // its own address is known. The handler therefore holds this shared slot, which is filled
    // right after. The QPointer inside does not own the button, so no ownership cycle arises.
    const auto anchor = std::make_shared<QPointer<QWidget>>();
    std::function<void()> open;
    // With nothing to offer, the button gets an empty handler instead of one that opens an empty
    // menu.
    if (!items.empty())
        open = [anchor, items] {
            if (*anchor)
                runtime::fireAndForget(kit::showAnchoredMenuAt(*anchor, items),
                                       QStringLiteral("tag selector"));
        };
    // `open` is moved from here on and must not be used again.
    auto *select = new kit::TavroloOutlinedButton(
        L10n::pick(u"Select tags", u"Valitse tunnisteet"), std::move(open), rowHolder);
    *anchor = select;
    select->setObjectName(QStringLiteral("similarSessionsSelectTags"));
    select->setFixedWidth(200);
    row->addWidget(select, 0, Qt::AlignTop);
    auto *chips = new kit::WrapRow(6, 6, rowHolder);
    chips->setObjectName(QStringLiteral("similarSessionsTagChips"));
    for (const TagModel &tag : m_selectedTags) {
        const QColor color = QColor::fromRgba(tagColorOrGrey(tag.color));
        // A chip has no tap action of its own; the close button inside it does the removing.
        auto *chip = new internal::TapFrame({}, 8.0);
        chip->setObjectName(QStringLiteral("similarSessionsTagChip"));
        chip->setFill(kit::withOpacity(color, 0.15));
        chip->setBorder(color);
        auto *line = new QHBoxLayout(chip);
        line->setContentsMargins(8, 2, 2, 2);
        line->setSpacing(2);
        line->addWidget(
            kit::makeStyledLabel(tagLabel(tag), theme().app.text.labelMedium, chip, true));
        auto *close = new kit::TavroloIconButton(
            kit::icons::close,
            kit::IconButtonFrame::Borderless,
            {.onPressed =
                 [later, id = tag.id] {
                     later([id](SimilarSessionsContent &content) { content.removeTag(id); });
                 },
             .tooltip = L10n::pick(u"Remove", u"Poista"),
             .iconSize = 12.0},
            chip);
        line->addWidget(close);
        chips->addWidget(chip);
    }
    row->addWidget(chips, 1);
    m_selector->addWidget(rowHolder);
    // The cases are tried in this order because the catalogue is also empty while it loads:
    // testing for an empty catalogue first would tell the user to create a tag too early. The last
    // case is left for a filled catalogue whose tags are all selected.
    if (offered.empty()) {
        QString hint;
        if (!m_tagsLoaded)
            hint = L10n::pick(u"Loading tags…", u"Ladataan tunnisteita…");
        else if (m_catalogue.empty())
            hint = L10n::pick(u"No tags available. Create a tag first.",
                              u"Ei tunnisteita. Luo ensin tunniste.");
        else
            hint = L10n::pick(u"All available tags are already selected.",
                              u"Kaikki saatavilla olevat tunnisteet on jo valittu.");
        auto *label = kit::makeStyledLabel(
            hint, theme().app.text.bodySmall.withColor(theme().app.input.hint.color), this, true);
        label->setObjectName(QStringLiteral("similarSessionsHint"));
        m_selector->addWidget(label);
    }
}

// Builds one card from the current selection: checkbox, map if there is one, title, start time,
// metrics and similarity badge. The card does not change its look later; toggling a session makes
// new cards.
QWidget *SimilarSessionsContent::makeSessionEntry(const TrainingSessionWithTags &entry)
{
    const training::TrainingSession &session = entry.trainingSession();
    const QString id = session.id();
    const bool selected = std::ranges::find(m_selectedSessions, id) != m_selectedSessions.end();
    const QPointer<SimilarSessionsContent> self(this);
    // Serves the card and its checkbox alike. The timer lets the click handler finish before
    // toggleSession rebuilds the list and discards this card. The id is held by value, as the
    // handler outlives this call.
    const auto toggle = [self, id] {
        QTimer::singleShot(0, self, [self, id] {
            if (self)
                self->toggleSession(id);
        });
    };
    auto *card = new internal::TapFrame(toggle, 8.0);
    card->setObjectName(QStringLiteral("similarSession-") + id);
    card->setFill(selected ? kit::withOpacity(theme().app.scheme.primary, 0.12)
                           : theme().app.card.background);
    card->setBorder(selected ? theme().app.scheme.primary : theme().app.scheme.outlineVariant);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(6, 6, 10, 6);
    row->setSpacing(10);
    // The new state the checkbox reports is ignored. The truth lies in m_selectedSessions, and the
    // rebuild draws the box from there.
    auto *box = new kit::TavroloDataTickCheckbox(
        selected, [toggle](bool) { toggle(); }, card);
    row->addWidget(box);
    // Sessions without positions get no map, and their text moves up to the checkbox.
    if (routes::sessionHasGpsData(session))
        row->addWidget(makeCompactMap(session, card));
    auto *info = new QVBoxLayout;
    info->setSpacing(2);
    info->addWidget(kit::makeStyledLabel(
        sessionTitle(session.type()), theme().app.text.titleSmall, card, true));
    // The start is shown in local time, with a fixed pattern that does not follow the chosen
    // language.
    info->addWidget(kit::makeStyledLabel(
        session.startTime().toLocal().toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
        theme().app.text.bodySmall,
        card,
        true));
    auto *metrics =
        kit::makeStyledLabel(metricsLine(session), theme().app.text.bodySmall, card, true);
    metrics->setObjectName(QStringLiteral("similarSessionMetrics"));
    info->addWidget(metrics);
    row->addLayout(info, 1);
    // A session that is missing from the scores keeps 0.0 and still gets a badge. The first entry
    // with the id decides.
    double score = 0.0;
    for (const auto &[scored, value] : m_scores) {
        if (scored == id) {
            score = value;
            break;
        }
    }
    // The band is taken from the percentage on the badge, not from the raw score, so colour and
    // number cannot disagree.
    const int percent = similarityPercent(score);
    const QColor color = badgeColor(similarityBand(percent));
    auto *badge = new QLabel(QString::number(percent) + u'%', card);
    badge->setObjectName(QStringLiteral("similarityBadge"));
    // The text has the full colour of the band and the background the same colour at 0.15 opacity.
    badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 12px;"
                                        " padding: 4px 10px; font-weight: 600; }")
                             .arg(cssColor(color), cssColor(kit::withOpacity(color, 0.15))));
    row->addWidget(badge, 0, Qt::AlignVCenter);
    return card;
}

// Replaces all cards, so a toggle costs a pass over the whole list, maps included.
void SimilarSessionsContent::rebuildSessions()
{
    kit::discardLayoutItems(m_list);
    // Without sessions the list shows an empty state. Nothing can be selected then, so canAssign
    // stays false whatever tags are chosen.
    if (m_sessions.empty()) {
        auto *bike = new kit::TavroloIconSvg(kit::TavroloSvgVariant::Bike);
        bike->setFixedSize(48, 48);
        auto *empty = kit::makeTavroloEmptyState(
            {.compact = true,
             .iconView = bike,
             .title = L10n::pick(u"No similar sessions found",
                                 u"Samankaltaisia harjoituksia ei löytynyt")});
        empty->setObjectName(QStringLiteral("similarSessionsEmpty"));
        m_list->addWidget(empty);
        m_list->addStretch(1);
        return;
    }
    for (const TrainingSessionWithTags &session : m_sessions)
        m_list->addWidget(makeSessionEntry(session));
    // Takes the spare height below the last card; without it a short list would be stretched over
    // the whole area.
    m_list->addStretch(1);
}

// Has to run after each change of the tags, the sessions or m_assigning, since the summary text
// and the button state are worked out here and not updated later.
void SimilarSessionsContent::rebuildFooter()
{
    kit::discardLayoutItems(m_footer);
    auto *holder = new QWidget(this);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    // Without a tag the prompt is shown even when sessions are selected; the summary with both
    // counts needs at least one tag.
    const QString summary =
        m_selectedTags.empty()
            ? L10n::pick(u"Select tags and sessions", u"Valitse tunnisteet ja harjoitukset")
            : similarSessionsAssignSummary(static_cast<int>(m_selectedTags.size()),
                                           static_cast<int>(m_selectedSessions.size()));
    auto *line = kit::makeStyledLabel(summary, theme().app.text.bodyMedium, holder, true);
    line->setObjectName(QStringLiteral("similarSessionsSummary"));
    row->addWidget(line, 1);
    // The sheet has its confirm action in the header, so its footer is just the summary line.
    if (!m_sheet) {
        const QPointer<SimilarSessionsContent> self(this);
        auto *cancel =
            new kit::TavroloTextButton(L10n::pick(u"Cancel", u"Peruuta"),
                                       {.onPressed =
                                            [self] {
                                                if (self)
                                                    kit::OverlayHost::finish(self, false);
                                            }},
                                       holder);
        cancel->setObjectName(QStringLiteral("similarSessionsCancel"));
        row->addWidget(cancel);
        // The spinner takes the place of the button during a write, while Cancel stays. The
        // content may thus be gone when the write ends, and the waiting coroutine has to check for
        // that.
        if (m_assigning) {
            row->addWidget(new kit::TavroloSpinner(kit::TavroloSpinnerSize::Small, {}, {}, holder));
        } else {
            auto *assign = new kit::TavroloButton(
                L10n::pick(u"Assign tags", u"Määritä tunnisteet"),
                {.onPressed =
                     [self] {
                         if (self)
                             runtime::fireAndForget(self->assignTagsToSelectedSessions(),
                                                    QStringLiteral("tag similar sessions"));
                     },
                 .enabled = canAssign()},
                holder);
            assign->setObjectName(QStringLiteral("similarSessionsAssign"));
            row->addWidget(assign);
        }
    }
    m_footer->addWidget(holder);
}

// Writes the selected tags to the selected sessions and reports the outcome in a snackbar. It may
// be called at any time: without a full selection, or during a write, it returns without doing
// anything.
QCoro::Task<void> SimilarSessionsContent::assignTagsToSelectedSessions()
{
    if (!canAssign())
        co_return;
    const QPointer<SimilarSessionsContent> self(this);
    // Set before the footer is rebuilt, which reads it to show the spinner, and before the wait,
    // so that a second confirm is turned away by canAssign.
    m_assigning = true;
    rebuildFooter();
    std::vector<TaggedSessionStart> sessions;
    // Pairs each selected id with the start time of its session before the wait, in the order of
    // selection. An id without a session in the list adds nothing.
    for (const QString &id : m_selectedSessions) {
        for (const auto &entry : m_sessions) {
            if (entry.trainingSession().id() == id)
                sessions.push_back({id, entry.trainingSession().startTime()});
        }
    }
    auto writing = assignTagsToSessions(
        std::move(sessions), m_selectedTags, m_written, runtime::ServiceRegistry::instance());
    const BulkAssignmentOutcome outcome = co_await std::move(writing);
    // After this point the members are used again, so a content closed during the write ends here,
    // without a snackbar.
    if (!self)
        co_return;
    // Cleared before either rebuild of the footer; otherwise the spinner would stay after a
    // failure and canAssign would refuse another try.
    m_assigning = false;
    if (outcome.error) {
        kit::showTavroloErrorSnackbar(
            this,
            kit::formatTavroloSnackbarMessage(
                L10n::pick(u"Error", u"Virhe"),
                L10n::pick(u"Failed to assign tags: ", u"Tunnisteiden määritys epäonnistui: ")
                    + *outcome.error));
        // Brings the button back. The surface stays open and the selection is unchanged, so the
        // user can try again.
        rebuildFooter();
        co_return;
    }
    kit::showTavroloSuccessSnackbar(
        this,
        kit::formatTavroloSnackbarMessage(L10n::pick(u"Success", u"Onnistui"),
                                          assignedTagsMessage(outcome.count)));
    rebuildFooter();
    // Closes the surface with true, where Cancel and the close button give false.
    kit::OverlayHost::finish(this, true);
}

// Shows the loading view at once and starts the search, which replaces that view when it ends.
// `useSheetLayout` is kept for the content built later.
SimilarSessionsQueryBody::SimilarSessionsQueryBody(QString sessionId,
                                                   std::vector<TagModel> initialTags,
                                                   bool useSheetLayout,
                                                   QWidget *parent)
    : QWidget(parent)
    , m_initialTags(std::move(initialTags))
    , m_sheet(useSheetLayout)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("similarSessionsBody"));
    m_column->setContentsMargins(0, 0, 0, 0);
    auto *loading = new QWidget(this);
    loading->setObjectName(QStringLiteral("similarSessionsLoading"));
    auto *column = new QVBoxLayout(loading);
    auto *bike = new kit::TavroloIconSvgBouncySpinAnimated(kit::TavroloSvgVariant::Bike, loading);
    bike->setFixedSize(56, 56);
    column->addStretch(1);
    column->addWidget(bike, 0, Qt::AlignHCenter);
    column->addWidget(kit::makeStyledLabel(L10n::pick(u"Finding similar sessions…",
                                                      u"Etsitään samankaltaisia harjoituksia…"),
                                           theme().app.text.bodyMedium,
                                           loading,
                                           true),
                      0,
                      Qt::AlignHCenter);
    column->addStretch(1);
    m_column->addWidget(loading, 1);
    // Started last, as the coroutine runs up to its first suspension within the constructor and
    // needs m_column with the loading view already in it.
    runtime::fireAndForget(search(std::move(sessionId)), QStringLiteral("similar sessions"));
}

// The id is taken by value so that it lives in the coroutine through the wait, where the log line
// in the handler still needs it.
QCoro::Task<void> SimilarSessionsQueryBody::search(QString sessionId)
{
    const QPointer<SimilarSessionsQueryBody> self(this);
    // An empty result after the try block means failure. A search that finds nothing still yields
    // a result, and the content then shows its empty state.
    std::optional<similar_sessions::SimilarSessionsResult> result;
    QString error;
    try {
        auto searching = similar_sessions::fetchSimilarSessionsForTagging(
            runtime::ServiceRegistry::instance(), sessionId);
        result = co_await std::move(searching);
    } catch (...) {
        error = runtime::errorMessage();
        logging::getLogger().error(
            QStringLiteral("Error loading similar sessions for sessionId: ") + sessionId, error);
    }
    // The user may have closed the surface while the search ran; the layout must not be touched
    // then.
    if (!self)
        co_return;
    // Removes the loading view before the error view or the content goes in, so the column holds
    // one view at a time.
    kit::discardLayoutItems(m_column);
    if (!result) {
        auto *box = new QWidget(this);
        box->setObjectName(QStringLiteral("similarSessionsError"));
        auto *column = new QVBoxLayout(box);
        const QColor errorColor = theme().app.scheme.error;
        column->addStretch(1);
        auto *icon = new kit::IconGlyph(kit::icons::info, errorColor, 32, box);
        column->addWidget(icon, 0, Qt::AlignHCenter);
        column->addWidget(kit::makeStyledLabel(L10n::pick(u"Error loading sessions",
                                                          u"Virhe harjoitusten latauksessa"),
                                               theme().app.text.titleSmall.withColor(errorColor),
                                               box,
                                               true),
                          0,
                          Qt::AlignHCenter);
        // The result decides that there was an error; a blank message is merely replaced by a
        // general text.
        auto *text = kit::makeStyledLabel(error.isEmpty() ? QStringLiteral("Unknown error") : error,
                                          theme().app.text.bodySmall,
                                          box);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        const QPointer<QWidget> held(box);
        // This Cancel is there in both layouts, so a failed search can be left from within the
        // view itself.
        column->addWidget(new kit::TavroloTextButton(L10n::pick(u"Cancel", u"Peruuta"),
                                                     {.onPressed =
                                                          [held] {
                                                              if (held)
                                                                  kit::OverlayHost::finish(held,
                                                                                           false);
                                                          }},
                                                     box),
                          0,
                          Qt::AlignHCenter);
        column->addStretch(1);
        m_column->addWidget(box, 1);
        co_return;
    }
    SimilarityScores scores(result->scores.begin(), result->scores.end());
    // Reached on success alone, so m_content is not set here while the search runs or after it
    // fails. The sheet's confirm action has to allow for that.
    m_content = new SimilarSessionsContent(
        std::move(result->sessions), std::move(scores), m_initialTags, m_sheet, this);
    m_column->addWidget(m_content, 1);
}

// Puts a title row with a close button above `body`. The dialog is returned without a parent, so
// the caller has to hand it on to be shown.
QWidget *makeSimilarSessionsDialogFrame(QWidget *body)
{
    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("similarSessionsDialog"));
    // Margins of 16 at the sides, 12 above and 16 below leave 518 by 492 for the header, the
    // divider and the body.
    dialog->setFixedSize(550, 520);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->addWidget(kit::makeStyledLabel(L10n::pick(u"Tag similar sessions",
                                                      u"Merkitse samankaltaiset harjoitukset"),
                                           theme().app.text.titleMedium,
                                           dialog,
                                           true),
                      1);
    const QPointer<QWidget> held(dialog);
    // Finishes with false, as Cancel does, so the two ways out look the same to whoever waits.
    auto *close = new kit::TavroloIconButton(kit::icons::close,
                                             kit::IconButtonFrame::Borderless,
                                             {.onPressed =
                                                  [held] {
                                                      if (held)
                                                          kit::OverlayHost::finish(held, false);
                                                  },
                                              .tooltip = L10n::pick(u"Close", u"Sulje"),
                                              .iconSize = 18.0},
                                             dialog);
    close->setObjectName(QStringLiteral("similarSessionsClose"));
    header->addWidget(close);
    column->addLayout(header);
    column->addWidget(internal::makeDivider(dialog));
    // The body is made before the dialog exists and has no parent until here; from now on the
    // dialog owns it.
    body->setParent(dialog);
    column->addWidget(body, 1);
    return dialog;
}

// Ends when the surface is closed and does not tell the caller whether tags were assigned. A null
// context shows nothing.
QCoro::Task<void>
showSimilarSessionsTaggingFlow(QWidget *context, std::vector<TagModel> tags, QString sessionId)
{
    if (!context)
        co_return;
    // The window size is looked at once, on opening; a later change of size does not switch
    // between dialog and sheet.
    if (!kit::WindowMetrics::of(context)->isMobileSize()) {
        QWidget *dialog = makeSimilarSessionsDialogFrame(
            new SimilarSessionsQueryBody(std::move(sessionId), std::move(tags), false));
        kit::TavroloDialogOptions<bool> none;
        auto shown = kit::TavroloDialog::show<bool>(context, dialog, std::move(none));
        // The answer, true after assigning and false after leaving, is dropped.
        co_await std::move(shown);
        co_return;
    }
    // The sheet's confirm reaches the content through the body it holds.
    const auto body = std::make_shared<QPointer<SimilarSessionsQueryBody>>();
    // Holds copies of the id and the tags, so the page can be built more than once; the latest
    // body then takes the slot. The inner function may capture by reference because
    // scrolledSheetPage calls it before returning.
    const kit::SurfaceBuilder builder = [body, sessionId, tags] {
        return internal::scrolledSheetPage([&body, &sessionId, &tags](QWidget *page) {
            auto *query = new SimilarSessionsQueryBody(sessionId, tags, true, page);
            *body = query;
            return query;
        });
    };
    // The confirm action is there from the start, even while the search runs. It therefore looks
    // up the content at the moment of the tap and does nothing without one, or when canAssign is
    // false.
    auto shown = internal::showConfirmSheet(
        context,
        builder,
        L10n::pick(u"Tag similar sessions", u"Merkitse samankaltaiset harjoitukset"),
        [body] {
            SimilarSessionsContent *content = *body ? (*body)->content() : nullptr;
            if (content && content->canAssign())
                runtime::fireAndForget(content->assignTagsToSelectedSessions(),
                                       QStringLiteral("tag similar sessions"));
        });
    co_await std::move(shown);
}

} // namespace tavrolo::tags_ui
