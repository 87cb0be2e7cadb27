/*
 * Lets the user tie a planned session to a completed one, or remove the link it already has. The
 * dialog is built first and load() then fetches the existing link and the candidate sessions; when
 * they arrive, rebuild() throws away the body and makes it anew from the members. Selection, notes
 * and the busy flag live in the dialog and not in the widgets, which is why they outlast a
 * rebuild. Linking and unlinking run as coroutines through the planning state and both end in
 * finishWith(), which closes the dialog and reports the outcome in a snackbar. Since the dialog
 * can be destroyed while a coroutine waits, each one checks a QPointer before it touches a member
 * again.
 */
#include "screens/planning/ui/manual_session_linking_dialog.h"

#include "common_components/datetime/date_format_helper.h"
#include "features/planning/state/planning_state.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/planning/ui/internal/planning_dialog_parts.h"
#include "ui_kit/kit/color_dot.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tap_area.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit_core/data_formatters.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::planning {
namespace {

using internal::pick;
using internal::textLabel;

// Applied only when the dialog draws its own frame; otherwise the body takes the width it is
// given.
constexpr int bodyWidth = 500;
// The body has a fixed height, so the dialog does not jump when the spinner gives way to the list.
// The taller value makes room for the current link above the list.
constexpr int bodyHeight = 400;
constexpr int bodyHeightWithLink = 600;

// Read anew at each call. Labels coloured from it keep that colour until they are built again.
const kit::ThemeTokens &tokens()
{
    return kit::ThemeService::current();
}

bool darkTheme()
{
    return tokens().brightness() == kit::Brightness::Dark;
}

// Changes one role in a copy of the label's palette, so the other roles survive.
void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// Hands back the same label so that it can wrap a textLabel call inside addWidget.
QLabel *dimmed(QLabel *label, double opacity)
{
    setTextColour(label, kit::withOpacity(tokens().app.scheme.onSurface, opacity));
    return label;
}

// Pads with a zero on the left: 7 gives "07" and 12 stays "12".
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Converts to local time before taking hour and minute, so the text follows the device's time
// zone.
QString startText(const training::TrainingSession &session)
{
    const common::DateTime start = session.startTime().toLocal();
    return twoDigits(start.hour()) + u':' + twoDigits(start.minute());
}

// The planned session carries only a template id, so the title is searched among the templates. A
// null state or a template that no longer exists gives "Unknown".
QString titleOf(const PlanningState *state, const PlannedTrainingSession &planned)
{
    if (state) {
        for (const auto &candidate : state->templates()) {
            if (candidate.id == planned.templateId)
                return candidate.title;
        }
    }
    return QStringLiteral("Unknown");
}

/// A rounded box with a border and a tint; a press runs its action.
class OutlinedBox final : public kit::TapArea
{
public:
    OutlinedBox(QColor border, double borderWidth, QColor fill, QWidget *parent)
        : kit::TapArea(parent)
        , m_border(std::move(border))
        , m_borderWidth(borderWidth)
        , m_fill(std::move(fill))
    {}

protected:
    // Draws the whole box itself and does not call the base class's painting.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_border, m_borderWidth));
        painter.setBrush(m_fill);
        // A pen is centred on its path, so half of the stroke would fall outside the widget and be
        // clipped. A border of 2 moves the rectangle in by 1 on each side.
        const double inset = m_borderWidth / 2.0;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 8, 8);
    }

private:
    QColor m_border;
    double m_borderWidth;
    QColor m_fill;
};

/// Type, distance and average heart rate, as much as the session has.
QWidget *detailRow(const training::TrainingSession &session, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QLabel *type = textLabel(session.type().toUpper(), 10, false, row);
    QFont font = type->font();
    font.setWeight(QFont::Medium);
    type->setFont(font);
    setTextColour(type, sessionActivityColor(session.type(), darkTheme()));
    layout->addWidget(type);
    // Zero or less counts as not recorded and leaves the label out. The value is divided by 1000
    // for kilometres: 10500 shows as "10.50 km".
    if (session.totalDistance() > 0) {
        layout->addWidget(dimmed(textLabel(QString::number(session.totalDistance() / 1000.0, 'f', 2)
                                               + QStringLiteral(" km"),
                                           12,
                                           false,
                                           row),
                                 0.7));
    }
    if (session.hrAverage() > 0) {
        layout->addWidget(dimmed(
            textLabel(
                QString::number(session.hrAverage()) + QStringLiteral(" bpm avg"), 12, false, row),
            0.7));
    }
    layout->addStretch(1);
    return row;
}

// The badge may be null. A given one is moved under this row by the layout, whatever parent it was
// made with.
QWidget *headRow(const training::TrainingSession &session, QWidget *badge, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new kit::ColorDot(sessionActivityColor(session.type(), darkTheme()), 8, row));
    QLabel *start = textLabel(startText(session), 14, false, row);
    QFont font = start->font();
    font.setWeight(QFont::DemiBold);
    start->setFont(font);
    layout->addWidget(start);
    if (badge)
        layout->addWidget(badge);
    // The stretch pushes the duration to the right edge.
    layout->addStretch(1);
    layout->addWidget(dimmed(
        textLabel(kit_core::formatDurationInMinutes(session.duration()), 12, false, row), 0.7));
    return row;
}

QLabel *linkBadge(SessionLinkType type, QWidget *parent)
{
    // Every link type other than Automatic is shown as "Manual".
    const bool automatic = type == SessionLinkType::Automatic;
    const QColor colour = automatic ? tokens().app.scheme.primary : tokens().app.scheme.secondary;
    auto *badge =
        textLabel(automatic ? QStringLiteral("Auto") : QStringLiteral("Manual"), 10, true, parent);
    badge->setObjectName(QStringLiteral("link-badge"));
    setTextColour(badge, colour);
    // A label does not fill its background by default, so the tint set below would not be seen
    // without this.
    badge->setAutoFillBackground(true);
    // Fetched after setTextColour, so that the text colour is kept when the palette is set again.
    QPalette palette = badge->palette();
    palette.setColor(QPalette::Window, kit::withOpacity(colour, 0.12));
    badge->setPalette(palette);
    badge->setContentsMargins(6, 1, 6, 1);
    return badge;
}

} // namespace

// Ignores case and accepts several names for one sport; a type it does not know gets grey. "Bike"
// on a light theme gives 0xFF1E88E5.
QColor sessionActivityColor(const QString &type, bool dark)
{
    const QString sport = type.toLower();
    // The lighter shade goes with the dark theme and the darker one with the light theme, to stand
    // out from the background.
    const auto shade = [dark](QRgb light, QRgb darker) {
        return QColor::fromRgba(dark ? light : darker);
    };
    if (sport == u"running" || sport == u"run")
        return shade(0xFFEF5350, 0xFFE53935);
    if (sport == u"cycling" || sport == u"bike" || sport == u"biking")
        return shade(0xFF42A5F5, 0xFF1E88E5);
    if (sport == u"swimming" || sport == u"swim")
        return shade(0xFF26C6DA, 0xFF00ACC1);
    if (sport == u"strength" || sport == u"strength training" || sport == u"weight training")
        return shade(0xFFFFA726, 0xFFFB8C00);
    if (sport == u"walking" || sport == u"walk")
        return shade(0xFF66BB6A, 0xFF43A047);
    return shade(0xFFBDBDBD, 0xFF757575);
}

// Builds the lasting parts, which are the optional title labels, the empty body and the buttons.
// It does not fetch anything: whoever creates the dialog must also start load().
ManualSessionLinkingDialog::ManualSessionLinkingDialog(Setup setup, QWidget *parent)
    : QWidget(parent)
    , m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("manual-session-linking-dialog"));
    // The two reads are replaced as a pair: if either is missing, a supplied other one is
    // overwritten too.
    if (!m_setup.reads.existingLink || !m_setup.reads.possibleMatches) {
        const auto service = runtime::ServiceRegistry::instance().tryFind<SessionLinkingService>();
        m_setup.reads.existingLink =
            [service](QString id) -> QCoro::Task<std::optional<ExistingLinkDetails>> {
            // Thrown inside the coroutine, so it reaches the caller when the task is awaited and
            // not when the function is called. load() catches it there.
            if (!service)
                throw std::runtime_error("the session linking service is not registered");
            co_return co_await service->getExistingLinkDetails(std::move(id));
        };
        m_setup.reads.possibleMatches = [service](PlannedTrainingSession planned)
            -> QCoro::Task<std::vector<training::TrainingSession>> {
            if (!service)
                throw std::runtime_error("the session linking service is not registered");
            co_return co_await service->getPossibleMatchesForPlannedSession(std::move(planned));
        };
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The title labels exist only in this case, and rebuild() tests m_title to find out.
    if (m_setup.ownFrame) {
        // Drawn here rather than by the frame: the title follows the loaded link state.
        m_title = textLabel(QString(), 18, true, this);
        m_title->setObjectName(QStringLiteral("linking-title"));
        m_subtitle = dimmed(textLabel(QString(), 14, false, this), 0.7);
        m_subtitle->setObjectName(QStringLiteral("linking-subtitle"));
        m_subtitle->setWordWrap(true);
        m_subtitle->setFixedWidth(bodyWidth);
        column->addWidget(m_title);
        column->addWidget(m_subtitle);
    }
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("linking-body"));
    if (m_setup.ownFrame)
        m_body->setFixedWidth(bodyWidth);
    // Everything in this layout is discarded at each rebuild; a widget that has to last belongs in
    // the outer column.
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(8);
    column->addWidget(m_body, 1);

    // Closes without a result or a message.
    auto *cancel =
        new kit::TavroloTextButton(pick(u"Cancel", u"Peruuta"),
                                   {.onPressed = [this] { kit::OverlayHost::finish(this); }},
                                   this);
    cancel->setObjectName(QStringLiteral("linking-cancel"));
    m_link = new kit::TavroloButton(
        pick(u"Link sessions", u"Linkitä harjoitukset"),
        {.onPressed =
             [self = QPointer(this)] {
                 if (self)
                     runtime::fireAndForget(self->linkSessions(), QStringLiteral("link sessions"));
             }},
        this);
    m_link->setObjectName(QStringLiteral("linkSessionsButton"));
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(cancel);
    actions->addWidget(m_link);
    column->addLayout(actions);
    // Comes last because it uses the body layout and the link button made above.
    rebuild();
}

QString ManualSessionLinkingDialog::title() const
{
    if (m_existing)
        return pick(u"Manage session links", u"Hallitse harjoituslinkkejä");
    return pick(u"Link training session", u"Linkitä harjoitus");
}

// The sentence is put together from translated pieces around the quoted title and the date. The
// spaces at the ends of the pieces are part of the text, so a changed translation must keep them.
QString ManualSessionLinkingDialog::subtitle() const
{
    const QString quoted = u'"' + titleOf(m_setup.planningState, m_setup.plannedSession) + u'"';
    const QString date =
        datetime::DateFormatHelper::formatDate(m_setup.plannedSession.scheduledDate);
    if (m_existing)
        return pick(u"Manage links for ", u"Hallitse linkkejä harjoitukselle ") + quoted
               + pick(u" from ", u" päivältä ") + date;
    return pick(u"Link ", u"Linkitä ") + quoted
           + pick(u" to a completed training session from ",
                  u" suoritettuun harjoitukseen päivältä ")
           + date;
}

// A second tap on the chosen session clears the choice, and a tap on another one replaces it, so
// at most one is selected.
void ManualSessionLinkingDialog::toggleSelection(const QString &trainingSessionId)
{
    if (m_selected == trainingSessionId)
        m_selected.reset();
    else
        m_selected = trainingSessionId;
    // The id is not read after this point: it can refer into the tap action of a card that the
    // rebuild discards.
    rebuild();
}

// Empty text is stored as no notes at all. There is no rebuild here, as that would replace the
// editor while the user types in it.
void ManualSessionLinkingDialog::setNotes(const QString &text)
{
    m_notes = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Fetches both parts of the view and then rebuilds it once. The results are held in locals until
// both have arrived, so one failure drops the pair and never leaves a half-updated dialog.
QCoro::Task<void> ManualSessionLinkingDialog::load()
{
    const QPointer<ManualSessionLinkingDialog> self(this);
    // Copied into the coroutine frame. The default reads are lambda coroutines that reach their
    // captured service through the function object, which must therefore live until they finish,
    // even if the dialog does not.
    const Reads reads = m_setup.reads;
    const PlannedTrainingSession planned = m_setup.plannedSession;
    std::optional<ExistingLinkDetails> details;
    std::vector<training::TrainingSession> matches;
    bool failed = false;
    try {
        // Both start before either is awaited.
        auto existing = reads.existingLink(planned.id);
        auto possible = reads.possibleMatches(planned);
        details = co_await std::move(existing);
        matches = co_await std::move(possible);
    } catch (...) {
        failed = true;
    }
    // The dialog may have been closed during the wait; from here on members are used, so this
    // check has to come first.
    if (!self)
        co_return;
    if (!failed) {
        m_existing = std::move(details);
        m_available = std::move(matches);
    }
    // Cleared after a failure as well, or the spinner would stay for good.
    m_loading = false;
    rebuild();
    // Sent after the rebuild, so a listener finds the finished view, and sent for a failed load
    // too.
    emit loaded();
}

// Does nothing without a selection, with an existing link or while another link or unlink is
// running. Otherwise it asks the planning state for a manual link and closes the dialog whatever
// the answer.
QCoro::Task<void> ManualSessionLinkingDialog::linkSessions()
{
    if (!m_selected || m_existing || m_busy)
        co_return;
    const QPointer<ManualSessionLinkingDialog> self(this);
    // What the call needs is copied before the first wait, so nothing is read from the dialog
    // while the coroutine is suspended.
    const QPointer<PlanningState> planning = m_setup.planningState;
    const QString plannedId = m_setup.plannedSession.id;
    const QString trainingId = *m_selected;
    const std::optional<QString> notes = m_notes;
    // Shared with unlink(), so a second press or the other action cannot start while one is under
    // way.
    m_busy = true;
    // Has three outcomes: true for linked, false for refused by the planning state, and empty for
    // an exception. The last two get different messages.
    std::optional<bool> linked;
    try {
        if (!planning)
            throw std::runtime_error("the planning state is gone");
        auto linking = planning->createManualLink(plannedId, trainingId, notes);
        linked = co_await std::move(linking);
    } catch (...) {
        linked.reset();
    }
    if (!self)
        co_return;
    // Reset before finishWith(), because the dialog may not outlast that call.
    self->m_busy = false;
    if (!linked)
        self->finishWith(QStringLiteral("An error occurred while linking sessions"), false);
    else
        self->finishWith(*linked ? QStringLiteral("Sessions linked successfully")
                                 : QStringLiteral("Failed to link sessions"),
                         *linked);
}

// Takes the id by value, since a coroutine keeps its parameters across a wait while a reference
// into the button's action could dangle. Guards, outcomes and closing work as in linkSessions().
QCoro::Task<void> ManualSessionLinkingDialog::unlink(QString linkId)
{
    if (m_busy)
        co_return;
    const QPointer<ManualSessionLinkingDialog> self(this);
    const QPointer<PlanningState> planning = m_setup.planningState;
    m_busy = true;
    std::optional<bool> removed;
    try {
        if (!planning)
            throw std::runtime_error("the planning state is gone");
        auto removing = planning->removeSessionLink(std::move(linkId));
        removed = co_await std::move(removing);
    } catch (...) {
        removed.reset();
    }
    if (!self)
        co_return;
    self->m_busy = false;
    if (!removed)
        self->finishWith(QStringLiteral("An error occurred while unlinking session"), false);
    else
        self->finishWith(*removed ? QStringLiteral("Session unlinked successfully")
                                  : QStringLiteral("Failed to unlink session"),
                         *removed);
}

// Closes the dialog after a failure too, so the message has to appear on the window and not in the
// dialog.
void ManualSessionLinkingDialog::finishWith(const QString &message, bool success)
{
    // Looked up before closing, while the dialog is still inside its window, and held weakly
    // because the window may go away with it.
    const QPointer<QWidget> window = this->window();
    kit::OverlayHost::finish(this);
    if (window)
        kit::showTavroloSnackbar(
            window, message, success ? kit::SnackbarType::Success : kit::SnackbarType::Error);
}

// Brings the view in line with the members. Call it after every change to the loading flag, the
// existing link, the available sessions or the selection, as nothing else refreshes them.
void ManualSessionLinkingDialog::rebuild()
{
    kit::discardLayoutItems(m_bodyLayout);
    // 600 with an existing link and 400 without, decided again each time because the link is known
    // only after loading.
    m_body->setFixedHeight(m_existing ? bodyHeightWithLink : bodyHeight);
    // Title and subtitle are created together, so one test covers both.
    if (m_title) {
        m_title->setText(title());
        m_subtitle->setText(subtitle());
    }
    // Without its own frame the dialog has no subtitle label, so the sentence goes at the top of
    // the body and is made again with it.
    if (!m_setup.ownFrame) {
        QLabel *lead = textLabel(subtitle(), 14, false, m_body);
        lead->setWordWrap(true);
        m_bodyLayout->addWidget(lead);
    }
    if (m_loading) {
        m_bodyLayout->addStretch(1);
        auto *spinner = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium, {}, {}, m_body);
        m_bodyLayout->addWidget(spinner, 0, Qt::AlignHCenter);
        QLabel *text = textLabel(pick(u"Loading...", u"Ladataan..."), 14, false, m_body);
        text->setAlignment(Qt::AlignHCenter);
        m_bodyLayout->addWidget(text);
        m_bodyLayout->addStretch(1);
    } else {
        if (m_existing) {
            m_bodyLayout->addWidget(currentLinkSection(m_body));
            auto *divider = new QFrame(m_body);
            divider->setFrameShape(QFrame::HLine);
            m_bodyLayout->addWidget(divider);
            m_bodyLayout->addWidget(
                textLabel(QStringLiteral("Link to Additional Session"), 14, true, m_body));
            QLabel *note = dimmed(
                textLabel(QStringLiteral("Note: This planned session is already linked. You can "
                                         "unlink above or link to an additional session."),
                          12,
                          false,
                          m_body),
                0.7);
            note->setWordWrap(true);
            m_bodyLayout->addWidget(note);
        }
        // The stretch factor gives the list or the empty message all the height left below the
        // current link.
        m_bodyLayout->addWidget(m_available.empty() ? emptyMessage(m_body) : availableList(m_body),
                                1);
    }
    // The button lies outside the body and is not rebuilt, so its visibility must be set here each
    // time.
    m_link->setVisible(!m_loading && !m_existing && m_selected.has_value());
}

QWidget *ManualSessionLinkingDialog::sessionCard(const training::TrainingSession &session,
                                                 QWidget *parent)
{
    // With nothing selected the optional is empty and equals no id, so no card is marked.
    const bool selected = m_selected == session.id();
    const auto &scheme = tokens().app.scheme;
    auto *card =
        new OutlinedBox(selected ? scheme.primary : scheme.outlineVariant,
                        selected ? 2.0 : 1.0,
                        selected ? kit::withOpacity(scheme.primary, 0.1) : QColor(Qt::transparent),
                        parent);
    // The id in the object name lets a single card be found among its siblings.
    card->setObjectName(QStringLiteral("linking-session-") + session.id());
    card->setAccessibleName(session.type() + u' ' + startText(session));
    // The id is copied because the session reference points into m_available, which a later load()
    // replaces.
    card->setTapAction([self = QPointer(this), id = session.id()] {
        if (self)
            self->toggleSelection(id);
    });
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(4);
    layout->addWidget(headRow(session, nullptr, card));
    layout->addWidget(detailRow(session, card));
    return card;
}

// Needs m_existing to be set, as it is dereferenced without a test; rebuild() checks it before
// calling.
QWidget *ManualSessionLinkingDialog::currentLinkSection(QWidget *parent)
{
    auto *section = new QWidget(parent);
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(textLabel(QStringLiteral("Current Links"), 14, true, section));
    const auto &scheme = tokens().app.scheme;
    auto *box = new OutlinedBox(kit::withOpacity(scheme.primary, 0.5),
                                1.0,
                                kit::withOpacity(scheme.primary, 0.08),
                                section);
    box->setObjectName(QStringLiteral("linking-current-link"));
    auto *inner = new QVBoxLayout(box);
    inner->setContentsMargins(12, 10, 12, 10);
    inner->setSpacing(4);
    const auto &session = m_existing->trainingSession;
    inner->addWidget(headRow(session, linkBadge(m_existing->sessionLink.linkType, box), box));
    inner->addWidget(detailRow(session, box));
    const QString notes = m_existing->sessionLink.notes.value_or(QString());
    // Missing and empty notes are treated alike: no line is added.
    if (!notes.isEmpty()) {
        QLabel *shown = dimmed(textLabel(QStringLiteral("Notes: ") + notes, 12, false, box), 0.6);
        QFont font = shown->font();
        font.setItalic(true);
        shown->setFont(font);
        shown->setWordWrap(true);
        inner->addWidget(shown);
    }
    // The button sits in the body that rebuild() discards, so its action holds the link id by
    // value and the dialog weakly.
    auto *unlinkButton = new kit::TavroloOutlinedButton(
        pick(u"Unlink", u"Poista linkitys"),
        [self = QPointer(this), id = m_existing->sessionLink.id] {
            if (self)
                runtime::fireAndForget(self->unlink(id), QStringLiteral("unlink session"));
        },
        box);
    unlinkButton->setObjectName(QStringLiteral("linking-unlink"));
    auto *row = new QHBoxLayout;
    row->addWidget(unlinkButton);
    row->addStretch(1);
    inner->addLayout(row);
    layout->addWidget(box);
    return section;
}

// Shows the session cards in a scroll area with the notes editor below it, so the editor stays in
// view however long the list is.
QWidget *ManualSessionLinkingDialog::availableList(QWidget *parent)
{
    auto *section = new QWidget(parent);
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(textLabel(QStringLiteral("Available Sessions (")
                                    + QString::number(m_available.size()) + u')',
                                14,
                                true,
                                section));
    auto *scroll = new QScrollArea(section);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the card column follow the width of the scroll area instead of keeping its own size.
    scroll->setWidgetResizable(true);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it.
    auto *cards = new QWidget;
    auto *cardLayout = new QVBoxLayout(cards);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(6);
    for (const auto &session : m_available)
        cardLayout->addWidget(sessionCard(session, cards));
    // Keeps a few cards together at the top instead of spreading them over the height.
    cardLayout->addStretch(1);
    scroll->setWidget(cards);
    layout->addWidget(scroll, 1);
    layout->addWidget(textLabel(QStringLiteral("Notes (optional)"), 14, true, section));
    auto *notes = new QPlainTextEdit(section);
    notes->setObjectName(QStringLiteral("linking-notes"));
    notes->setPlaceholderText(QStringLiteral("Add notes about this link..."));
    // Puts back what was typed before the last rebuild; without it, selecting a session would
    // empty the field.
    notes->setPlainText(m_notes.value_or(QString()));
    // Room for three lines of text plus 14: a line spacing of 16 gives 62.
    notes->setFixedHeight(notes->fontMetrics().lineSpacing() * 3 + 14);
    // Connected after the text is put back, so that filling the editor does not call setNotes().
    // The editor is itself the sender, so the captured pointer is valid whenever the slot runs.
    connect(notes, &QPlainTextEdit::textChanged, this, [this, notes] {
        setNotes(notes->toPlainText());
    });
    layout->addWidget(notes);
    return section;
}

// Takes the place of the whole list section, so there is no notes editor either when no session
// can be chosen.
QWidget *ManualSessionLinkingDialog::emptyMessage(QWidget *parent)
{
    auto *message = new QWidget(parent);
    message->setObjectName(QStringLiteral("linking-empty"));
    auto *layout = new QVBoxLayout(message);
    // This stretch and the one at the end centre the message vertically.
    layout->addStretch(1);
    QLabel *icon = dimmed(textLabel(QStringLiteral("\u2300"), 48, false, message), 0.4);
    icon->setAlignment(Qt::AlignHCenter);
    layout->addWidget(icon);
    QLabel *heading = textLabel(QStringLiteral("No Available Sessions"), 16, true, message);
    heading->setAlignment(Qt::AlignHCenter);
    layout->addWidget(heading);
    QLabel *detail = dimmed(
        textLabel(QStringLiteral("No unlinked training sessions found on ")
                      + datetime::DateFormatHelper::formatDate(m_setup.plannedSession.scheduledDate)
                      + u'.',
                  13,
                  false,
                  message),
        0.7);
    detail->setAlignment(Qt::AlignHCenter);
    detail->setWordWrap(true);
    layout->addWidget(detail);
    layout->addStretch(1);
    return message;
}

// Finishes when the dialog has been closed. The result is dropped, since the dialog reports
// success or failure itself.
QCoro::Task<void> showManualSessionLinkingDialog(QWidget *context,
                                                 PlannedTrainingSession plannedSession,
                                                 PlanningState *planningState,
                                                 ManualSessionLinkingDialog::Reads reads)
{
    ManualSessionLinkingDialog::Setup setup{.plannedSession = std::move(plannedSession),
                                            .planningState = planningState,
                                            .reads = std::move(reads)};
    // Decides who draws the title: the dialog in its own frame, or the page sheet in native
    // presentation.
    setup.ownFrame = !kit::TavroloDialog::useNativePresentation(context);
    if (setup.ownFrame) {
        auto *content = new ManualSessionLinkingDialog(setup);
        // Started without waiting, so the dialog can open while the data is still being fetched.
        runtime::fireAndForget(content->load(), QStringLiteral("session linking dialog"));
        // The limit is the body width of 500 plus 48, so 548.
        auto shown = kit::TavroloDialog::show<bool>(context, content, {.maxWidth = bodyWidth + 48});
        co_await std::move(shown);
        co_return;
    }
    // Holds its own copy of the setup, and each call makes a new dialog with its own load.
    const auto build = [setup] {
        auto *content = new ManualSessionLinkingDialog(setup);
        runtime::fireAndForget(content->load(), QStringLiteral("session linking dialog"));
        return internal::pageSheetBody(content);
    };
    // The sheet's title is fixed when it opens and does not change when an existing link turns up;
    // only the lead sentence in the body does.
    auto shown = kit::TavroloDialog::showPageSheet<bool>(
        context, build, {.title = pick(u"Link training session", u"Linkitä harjoitus")});
    co_await std::move(shown);
}

} // namespace tavrolo::planning
