/*
 * Shows the assign form over a shared AssignTagState and turns its selection into written rows.
 * Input goes straight into the state, so the widgets can be thrown away and built again at any
 * time without losing it. rebuild() replaces the whole column, while rebuildTagRows() replaces
 * just the tag rows and the selected chips. performAssignment changes the state and calls
 * state->changed, which leads back to rebuild() as long as the view lives. The catalogue comes
 * from TagsNotifier and is kept as a copy, against which later change signals are compared.
 */
#include "screens/tags/ui/assign_tag_view.h"

#include "common_components/datetime/date_format_helper.h"
#include "features/tags/tags_notifier.h"
#include "features/training/data/queries/get_sessions.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/tags/ui/add_tag_view.h"
#include "screens/tags/ui/internal/tap_frame.h"
#include "screens/tags/ui/tag_color_container.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/time_range/tavrolo_date_picker.h"
#include "ui_kit/kit/wrap_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrolo::tags_ui {

using internal::theme;
using l10n::L10n;

namespace {

// Compares by position, so the same tags in another order count as a change. A field that the rows
// come to display must be added here, or an edit to it would not redraw them.
bool sameCatalogue(const std::vector<database::AbstractTag> &a,
                   const std::vector<database::AbstractTag> &b)
{
    return std::ranges::equal(a, b, [](const auto &x, const auto &y) {
        return x.id == y.id && x.tagTypeCode == y.tagTypeCode && x.customName == y.customName
               && x.integration == y.integration && x.color == y.color;
    });
}

// For example "TRAIL RUN" becomes "Trail run": just the first letter of the whole text is raised.
// An empty type stays empty.
QString capitalised(const QString &type)
{
    return type.left(1).toUpper() + type.mid(1).toLower();
}

} // namespace

// Tags are matched by id alone, so a copy whose name or colour has since changed still removes the
// old entry. Appending keeps the selection in the order of ticking, which is also the order of the
// chips.
void toggleTagSelection(AssignTagState &state, const database::AbstractTag &tag)
{
    auto &selected = state.selectedTags;
    const auto found =
        std::ranges::find_if(selected, [&tag](const auto &one) { return one.id == tag.id; });
    if (found != selected.end())
        selected.erase(found);
    else
        selected.push_back(tag);
}

// Takes the state by shared pointer because the view or dialog that started the write may be gone
// before it ends. saving is true from before the write until its outcome arrives, and changed is
// called on both edges.
QCoro::Task<std::optional<std::vector<TagModel>>>
performAssignment(std::shared_ptr<AssignTagState> state)
{
    // An empty selection ends here with an error and without touching saving or starting a write.
    if (state->selectedTags.empty()) {
        state->error =
            L10n::pick(u"Please select a tag to assign", u"Valitse määritettävä tunniste");
        if (state->changed)
            state->changed();
        co_return std::nullopt;
    }
    // Set before the first suspension, so that the sheet's confirm callback can use it to refuse a
    // second start.
    state->saving = true;
    state->error.reset();
    if (state->changed)
        state->changed();
    // The request holds its own copies, so ticks or comment edits made while the write runs do not
    // alter it.
    AssignmentRequest request{
        state->selectedDate, state->sessionId, state->selectedTags, state->comment};
    // The written record belongs to the state and not to the request, which is how a retry knows
    // the pairs already stored.
    auto writing = assignSelectedTags(
        std::move(request), state->written, runtime::ServiceRegistry::instance());
    const AssignmentOutcome outcome = co_await std::move(writing);
    state->saving = false;
    // Overwrites the error in either case: a successful outcome without an error clears the line.
    state->error = outcome.error;
    // changed is read again after the await, since another view may have installed its own refresh
    // in the meantime.
    if (state->changed)
        state->changed();
    co_return outcome.tags;
}

// The notifier is optional. Without it the catalogue stays empty and the form shows the empty
// state.
AssignTagView::AssignTagView(std::shared_ptr<AssignTagState> state,
                             bool useSheetLayout,
                             QWidget *parent)
    : QWidget(parent)
    , m_state(std::move(state))
    , m_sheet(useSheetLayout)
    , m_notifier(runtime::ServiceRegistry::instance().tryFind<tags::TagsNotifier>())
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("assignTagView"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);
    const QPointer<AssignTagView> self(this);
    // The state holds this callback and the view holds the state, so the callback must not own the
    // view. The weak pointer turns a call after the view's destruction into a no-op.
    m_state->changed = [self] {
        if (self)
            self->rebuild();
    };
    if (m_notifier) {
        // Takes what the notifier already has, so a catalogue loaded earlier is drawn at once by
        // the rebuild below.
        m_catalogue = m_notifier->abstractTags();
        connect(m_notifier.get(), &tags::TagsNotifier::changed, this, [this] {
            std::vector<database::AbstractTag> now = m_notifier->abstractTags();
            // The signal can arrive with the same tags, for example when just the error differs.
            // Skipping the rebuild then keeps the existing row widgets. The error line is
            // refreshed in both cases.
            if (!sameCatalogue(now, m_catalogue)) {
                m_catalogue = std::move(now);
                rebuildTagRows();
            }
            refreshError();
        });
        // After the first frame: the catalogue loads once and is then followed.
        QTimer::singleShot(0, this, [self] {
            if (self && self->m_notifier)
                runtime::fireAndForget(self->m_notifier->initialize(),
                                       QStringLiteral("tags notifier"));
        });
    }
    rebuild();
}

// The state outlives the view; its refresh holds the view weakly, and a view shown again for
// the same state replaces it, so nothing is cleared here.
AssignTagView::~AssignTagView() = default;

// Replaces the whole column, including the button that asked for the switch, so the form's own
// buttons call it through a timer. Ticks and comment live in the state and are back when the form
// returns.
void AssignTagView::setCreating(bool creating)
{
    m_creating = creating;
    rebuild();
}

// Redraws the rows and chips but not the column, so the comment field keeps its focus and cursor.
// An error from an earlier attempt also stays until the next one.
void AssignTagView::toggleTag(const database::AbstractTag &tag)
{
    toggleTagSelection(*m_state, tag);
    rebuildTagRows();
}

// An error from an assignment attempt hides a catalogue loading error; the latter shows again once
// the former is cleared.
QString AssignTagView::errorLine() const
{
    if (m_state->error)
        return *m_state->error;
    if (m_notifier && m_notifier->lastError())
        return L10n::pick(u"Failed to load tags: ", u"Tunnisteiden lataus epäonnistui: ")
               + *m_notifier->lastError();
    return {};
}

// In create mode m_errorLabel is null, the cast gives null and nothing happens. An empty line is
// hidden so that it takes no room in the column.
void AssignTagView::refreshError()
{
    if (auto *label = qobject_cast<QLabel *>(m_errorLabel)) {
        label->setText(errorLine());
        label->setVisible(!label->text().isEmpty());
    }
}

// Requires a sessionId, which rebuild() checks before calling. The box is returned empty and
// hidden and fills itself when the query ends; every full rebuild outside create mode makes a new
// box and queries again.
QWidget *AssignTagView::makeSessionSummary()
{
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("assignTagSessionSummary"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    box->hide();
    const QPointer<QWidget> held(box);
    // The lambda captures nothing on purpose: it is destroyed when this method returns, while the
    // coroutine may still be waiting. Parameters are copied into the coroutine's frame and stay
    // valid, which captures would not.
    auto load = [](QPointer<QWidget> target, QString id) -> QCoro::Task<void> {
        std::optional<training::TrainingSessionSummary> summary;
        try {
            auto read =
                training::fetchTrainingSessionSummary(runtime::ServiceRegistry::instance(), id);
            summary = co_await std::move(read);
        } catch (...) {
            // No summary: the form shows none.
        }
        // A rebuild during the query may have discarded the box, so it is checked before its
        // layout is used.
        if (!target || !summary)
            co_return;
        auto *layout = static_cast<QVBoxLayout *>(target->layout());
        layout->addWidget(kit::makeStyledLabel(
            capitalised(summary->type), theme().app.text.titleMedium, target, true));
        if (summary->startTime)
            layout->addWidget(kit::makeStyledLabel(
                datetime::DateFormatHelper::formatDateTime(*summary->startTime),
                theme().app.text.bodyMedium,
                target,
                true));
        // Shown after the labels are in, so the box never appears empty.
        target->show();
    };
    runtime::fireAndForget(load(held, *m_state->sessionId), QStringLiteral("session summary"));
    return box;
}

// The label is fixed when the button is made; pickDate() rebuilds the column to show another date.
QWidget *AssignTagView::makeDateButton()
{
    const QPointer<AssignTagView> self(this);
    auto *button = new kit::TavroloOutlinedButton(
        datetime::DateFormatHelper::formatDate(m_state->selectedDate),
        [self] {
            if (self)
                runtime::fireAndForget(self->pickDate(), QStringLiteral("tag date"));
        },
        this);
    button->setObjectName(QStringLiteral("assignTagDate"));
    return button;
}

// The view can be destroyed while the picker is open. After the await the code therefore uses its
// own state pointer and the weak self, not members.
QCoro::Task<void> AssignTagView::pickDate()
{
    const QPointer<AssignTagView> self(this);
    const std::shared_ptr<AssignTagState> state = m_state;
    // Converted to local time first, so that the day offered and the time of day kept belong to
    // the same clock.
    const common::DateTime current = state->selectedDate.toLocal();
    kit::TavroloDatePickerOptions options{.initialDate = current.date(),
                                          .firstDate = QDate(1970, 1, 1),
                                          .lastDate = QDate::currentDate().addYears(10)};
    auto picking = kit::TavroloDatePicker::show(this, std::move(options));
    const std::optional<QDate> picked = co_await std::move(picking);
    // Clearing the choice is ignored; the time of day stays.
    if (!picked)
        co_return;
    // Picking 9 March for a state at 5 March 14:30:20 gives 9 March 14:30:20, local time. The date
    // is stored even if the view has gone.
    state->selectedDate = common::DateTime::local(picked->year(),
                                                  picked->month(),
                                                  picked->day(),
                                                  current.hour(),
                                                  current.minute(),
                                                  current.second());
    if (self)
        self->rebuild();
}

// Builds either the create form or the assign form, from m_creating. It must not run directly
// inside a callback of a widget in the column, because that widget is discarded here.
void AssignTagView::rebuild()
{
    kit::discardLayoutItems(m_column);
    // These point into the widgets just discarded. The create branch returns without setting them
    // again, so they must be null for refreshError() and rebuildTagRows() to skip their work.
    m_tagRows = nullptr;
    m_errorLabel = nullptr;
    m_selectedSection = nullptr;
    const QPointer<AssignTagView> self(this);
    // Runs an action on the next turn of the event loop, after the click handler of the button has
    // returned. The timer is bound to the view and does not fire once the view is destroyed.
    const auto later = [self](std::function<void(AssignTagView &)> action) {
        QTimer::singleShot(0, self, [self, action] {
            if (self)
                action(*self);
        });
    };

    if (m_creating) {
        auto *header = new QWidget(this);
        auto *row = new QHBoxLayout(header);
        row->setContentsMargins(0, 0, 0, 0);
        auto *back = new kit::TavroloIconButton(
            kit::icons::chevronLeft,
            kit::IconButtonFrame::Borderless,
            {.onPressed = [later] { later([](AssignTagView &view) { view.setCreating(false); }); },
             .tooltip = L10n::pick(u"Back", u"Takaisin"),
             .iconSize = 18.0},
            header);
        back->setObjectName(QStringLiteral("assignTagCreateBack"));
        row->addWidget(back);
        row->addWidget(kit::makeStyledLabel(L10n::pick(u"Create tag", u"Luo tunniste"),
                                            theme().app.text.titleMedium,
                                            header,
                                            true));
        row->addStretch(1);
        m_column->addWidget(header);
        // Cancel and a successful save both end in the same callback, which returns to the assign
        // form.
        m_column->addWidget(
            new AddTagView([later] { later([](AssignTagView &view) { view.setCreating(false); }); },
                           std::nullopt,
                           this));
        m_column->addStretch(1);
        return;
    }

    // With a session the date cannot be changed in the form; the date button appears just for a
    // plain date assignment.
    if (m_state->sessionId)
        m_column->addWidget(makeSessionSummary());
    else
        m_column->addWidget(makeDateButton(), 0, Qt::AlignLeft);

    // The chips section exists in the sheet layout alone. rebuildTagRows() fills it and treats a
    // null pointer as the dialog layout.
    if (m_sheet) {
        auto *section = new QWidget(this);
        m_selectedSection = section;
        new QVBoxLayout(section);
        section->layout()->setContentsMargins(0, 0, 0, 0);
        m_column->addWidget(section);
    }

    m_column->addWidget(
        kit::makeStyledLabel(L10n::pick(u"Comment (optional)", u"Kommentti (valinnainen)"),
                             theme().app.text.labelLarge,
                             this,
                             true));
    // The field's callback owns the state instead of pointing at the view, and writes each edit
    // into it. That is why a rebuild, or a new view after a failed attempt, can start from
    // state->comment.
    const std::shared_ptr<AssignTagState> state = m_state;
    auto *comment = new kit::TavroloTextField(
        {.field = {.text = state->comment.value_or(QString()),
                   .hint =
                       L10n::pick(u"Add a comment (optional)", u"Lisää kommentti (valinnainen)"),
                   .onChanged =
                       [state](const QString &text) {
                           // Not trimmed: a comment of spaces is kept as typed.
                           state->comment =
                               text.isEmpty() ? std::nullopt : std::optional<QString>(text);
                       }}},
        this);
    comment->setObjectName(QStringLiteral("assignTagComment"));
    m_column->addWidget(comment);

    auto *error = kit::makeStyledLabel(
        {}, theme().app.text.bodySmall.withColor(theme().app.scheme.error), this);
    error->setObjectName(QStringLiteral("assignTagError"));
    // Must be set before refreshError(), which works through this pointer and sets the label's
    // text and visibility.
    m_errorLabel = error;
    m_column->addWidget(error);
    refreshError();

    if (m_sheet)
        m_column->addWidget(
            kit::makeStyledLabel(L10n::pick(u"Available tags", u"Saatavilla olevat tunnisteet"),
                                 theme().app.text.labelLarge,
                                 this,
                                 true));
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("assignTagRows"));
    m_tagRows = new QVBoxLayout(rows);
    m_tagRows->setContentsMargins(0, 0, 0, 0);
    m_tagRows->setSpacing(2);
    // In the sheet the rows are part of the column. In the dialog they get a scroll area of their
    // own, at least 160 high, and its stretch of 1 gives it the spare height.
    if (m_sheet) {
        m_column->addWidget(rows);
    } else {
        QScrollArea *area = internal::clearRowsArea(rows, this);
        area->setMinimumHeight(160);
        m_column->addWidget(area, 1);
    }
    // Needs m_tagRows, and in the sheet m_selectedSection, to be in place already.
    rebuildTagRows();

    // The spinner needs no removal code: the end of the write calls changed, and the column is
    // rebuilt without it.
    if (m_state->saving)
        m_column->addWidget(new kit::TavroloSpinner(kit::TavroloSpinnerSize::Small, {}, {}, this),
                            0,
                            Qt::AlignCenter);
    auto *create = new kit::TavroloOutlinedButton(
        L10n::pick(u"Create new tag", u"Luo uusi tunniste"),
        [later] { later([](AssignTagView &view) { view.setCreating(true); }); },
        this);
    create->setObjectName(QStringLiteral("assignTagCreate"));
    // Keeps the user from opening the create form while a write is running.
    create->setEnabled(!m_state->saving);
    m_column->addWidget(create, 0, Qt::AlignLeft);
    // Pushes the content to the top. The dialog needs no such stretch because its scroll area
    // takes the free space.
    if (m_sheet)
        m_column->addStretch(1);
}

// Redraws the parts that depend on the selection or the catalogue, and leaves the date, comment
// and error widgets alone.
void AssignTagView::rebuildTagRows()
{
    if (m_selectedSection) {
        auto *layout = static_cast<QVBoxLayout *>(m_selectedSection->layout());
        kit::discardLayoutItems(layout);
        // With nothing selected the section is hidden, so its heading and gap disappear from the
        // column.
        m_selectedSection->setVisible(!m_state->selectedTags.empty());
        if (!m_state->selectedTags.empty()) {
            layout->addWidget(
                kit::makeStyledLabel(L10n::pick(u"Selected tags", u"Valitut tunnisteet"),
                                     theme().app.text.labelLarge,
                                     m_selectedSection,
                                     true));
            auto *chips = new kit::WrapRow(6, 6, m_selectedSection);
            for (const auto &tag : m_state->selectedTags)
                chips->addWidget(
                    new kit::TagChipSquared(tag.color, tag.customName.value_or(tag.tagTypeCode)));
            layout->addWidget(chips);
        }
    }
    // Reached in create mode when the catalogue changes. The new list is already in m_catalogue,
    // so the rebuild on return to the assign form draws it.
    if (!m_tagRows)
        return;
    kit::discardLayoutItems(m_tagRows);
    QWidget *holder = m_tagRows->parentWidget();
    // Also true before the first load has delivered tags, so the empty state can show briefly.
    // Returning here leaves out the trailing stretch.
    if (m_catalogue.empty()) {
        auto *empty = kit::makeTavroloEmptyState(
            {.icon = kit::icons::tag,
             .title =
                 L10n::pick(u"You don't have any tags yet", u"Sinulla ei ole vielä tunnisteita"),
             .message =
                 L10n::pick(u"Create a tag to get started", u"Luo tunniste päästäksesi alkuun")},
            holder);
        empty->setObjectName(QStringLiteral("assignTagEmpty"));
        m_tagRows->addWidget(empty);
        return;
    }
    const QPointer<AssignTagView> self(this);
    for (const database::AbstractTag &tag : m_catalogue) {
        // Ticks are derived from the state by id on every redraw, so they survive a reloaded
        // catalogue.
        const bool selected = std::ranges::any_of(
            m_state->selectedTags, [&tag](const auto &one) { return one.id == tag.id; });
        // Deferred: the row that was tapped is replaced.
        const auto toggle = [self, tag] {
            // The tag is captured by value because the catalogue, and with it the loop's
            // reference, may be replaced before the timer fires.
            QTimer::singleShot(0, self, [self, tag] {
                if (self)
                    self->toggleTag(tag);
            });
        };
        auto *row = new internal::TapFrame(toggle, 6.0, holder);
        row->setObjectName(QStringLiteral("assignTagRow-") + tag.id);
        if (selected)
            row->setFill(kit::withOpacity(theme().app.scheme.primary, 0.08));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(4, 2, 8, 2);
        line->setSpacing(8);
        // The checkbox and its row share one toggle. The new value the box reports is ignored,
        // since the redraw takes the tick from the state.
        auto *box = new kit::TavroloDataTickCheckbox(
            selected, [toggle](bool) { toggle(); }, row);
        box->setObjectName(QStringLiteral("assignTagCheck"));
        line->addWidget(box);
        line->addWidget(new TagColorContainer(tag.color, row));
        // The stretch of 1 lets the name take the width left by the checkbox and the colour mark.
        // A tag without a custom name shows its id.
        line->addWidget(
            kit::makeStyledLabel(
                tag.customName.value_or(tag.id), theme().app.text.bodyMedium, row, true),
            1);
        m_tagRows->addWidget(row);
    }
    // Keeps a short list at the top instead of spreading the rows over the available height.
    m_tagRows->addStretch(1);
}

} // namespace tavrolo::tags_ui
