/*
 * Builds the top column of a session's details: an optional line about lost samples, then the
 * linked planned session, then the notes box. The constructor fills the column once in that order.
 * Later the link block is replaced at its own place, while the notes box is dropped and appended
 * again at the end, so the order holds. An edit runs from the pencil button through editNotes, the
 * dialog and saveSessionNotes to setNotes, which redraws the box. m_notes holds the full text
 * behind the clipped one on screen.
 */
#include "screens/training/details_view/session_metadata_header.h"

#include "features/training/data/sessions_awaiting_samples.h"
#include "features/training/model/training_session.h"
#include "runtime/tasks.h"
#include "screens/training/details_view/linked_planned_session_widget.h"
#include "screens/training/details_view/session_details_controller_lease.h"
#include "screens/training/details_view/session_notes_save.h"
#include "screens/training/details_view/session_view_parts.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace tavrolo::training_details_view {

namespace {

constexpr int notesMaxLines = 5;
constexpr int dialogFieldWidth = 440;

// The notes cut to five lines with an ellipsis; a long line counts as one here and wraps.
QString clippedNotes(const QString &notes)
{
    // Five lines come back unchanged. With a sixth, the first five are joined again and the
    // ellipsis follows the fifth directly, so "a" to "f" on six lines ends in "e…".
    const QStringList lines = notes.split(u'\n');
    if (lines.size() <= notesMaxLines) {
        return notes;
    }
    return lines.mid(0, notesMaxLines).join(u'\n') + QStringLiteral("…");
}

// Builds the dialog's content without a parent, for the caller to hand to the dialog. The field's
// text goes out through the shared string, which the callback and the waiting coroutine both own,
// so it can still be read once the field is gone.
QWidget *notesField(const QString &notes, const std::shared_ptr<QString> &latest)
{
    auto *content = new QWidget;
    content->setMinimumWidth(dialogFieldWidth);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *field = new kit::TavroloTextField(
        {.field = {.text = notes,
                   .lines = {.minLines = 3, .maxLines = std::nullopt},
                   .onChanged = [latest](const QString &text) { *latest = text; }}},
        content);
    field->editor()->setObjectName(QStringLiteral("session-notes-field"));
    layout->addWidget(field);
    return content;
}

} // namespace

SessionMetadataHeader::SessionMetadataHeader(const training::TrainingSession &session,
                                             runtime::ServiceRegistry &registry,
                                             QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_sessionId(session.id())
    , m_notes(session.notes())
{
    setObjectName(QStringLiteral("session-metadata-header"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(24);
    // Decided once, at construction. The line has to be added before the link and the notes
    // because all three append to the same column.
    if (training::sessionSamplesMissing(registry, m_sessionId)) {
        addSamplesMissingLine();
    }
    rebuildLink();
    rebuildNotes();
}

SessionMetadataHeader::~SessionMetadataHeader() = default;

void SessionMetadataHeader::setNotes(const QString &notes)
{
    if (notes != m_notes) {
        m_notes = notes;
        rebuildNotes();
    }
}

// After an unlink the block is made again, which finds no link and stays empty.
void SessionMetadataHeader::rebuildLink()
{
    // The toggle callback captures these two instead of this, so it does not depend on the header.
    // The id is a copy, but the registry is held by reference and must outlive the block.
    runtime::ServiceRegistry &registry = m_registry;
    const QString sessionId = m_sessionId;
    auto *block = new LinkedPlannedSessionWidget(
        registry,
        sessionId,
        {.onUnlinked = [this] { rebuildLink(); },
         .onTemplateGraphToggled =
             [&registry, sessionId](auto shown) {
                 // The controller is looked up at each toggle rather than kept. When none is found
                 // for the session, the toggle changes nothing.
                 if (const auto controller = findSessionDetailsController(registry, sessionId)) {
                     controller->templateToShow.set(std::move(shown));
                 }
             }});
    // The cast holds because the constructor installs a QVBoxLayout before it calls any of the
    // methods that append to it.
    auto *column = static_cast<QVBoxLayout *>(layout());
    // The first call appends. After an unlink the new block takes the old one's place, since
    // appending it would put it below the notes.
    if (m_link) {
        kit::replaceLayoutWidget(column, m_link, block);
    } else {
        column->addWidget(block);
    }
    m_link = block;
}

void SessionMetadataHeader::rebuildNotes()
{
    // Hidden at once so that old and new notes do not show together, and deleted later so that the
    // box and its edit button last until control is back in the event loop.
    if (m_notesBox) {
        m_notesBox->hide();
        m_notesBox->deleteLater();
        m_notesBox = nullptr;
    }
    // Empty notes leave no box at all, so the heading and the edit button go too. m_notesBox stays
    // null, and the next text that is set starts from there.
    if (m_notes.isEmpty()) {
        return;
    }
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    m_notesBox = new QWidget;
    auto *column = new QVBoxLayout(m_notesBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(24);
    kit::TextStyle headingStyle = theme.text.titleSmall.withWeight(400);
    headingStyle.letterSpacing = 0.5;
    column->addWidget(styledLabel(QStringLiteral("NOTES"), headingStyle));
    column->addSpacing(12);
    auto *row = new QHBoxLayout;
    QLabel *notes = styledLabel(clippedNotes(m_notes), theme.text.bodyMedium);
    notes->setObjectName(QStringLiteral("session-notes"));
    notes->setWordWrap(true);
    row->addWidget(notes, 1);
    // The dialog gets the full m_notes, not the clipped label text; otherwise saving would cut the
    // stored notes to five lines. editNotes takes the string by value, so the coroutine has its
    // own copy.
    auto *edit = new kit::TavroloIconButton(
        kit::icons::pencil,
        kit::IconButtonFrame::Borderless,
        {.onPressed = [this] { runtime::fireAndForget(editNotes(m_notes)); },
         .tooltip = QStringLiteral("Edit Notes"),
         .iconSize = 16});
    edit->setObjectName(QStringLiteral("session-notes-edit"));
    row->addWidget(edit, 0, Qt::AlignTop);
    column->addLayout(row);
    layout()->addWidget(m_notesBox);
}

void SessionMetadataHeader::addSamplesMissingLine()
{
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    QLabel *line = styledLabel(
        QString::fromLatin1(samplesMissingText), theme.text.bodyMedium, theme.scheme.error);
    line->setObjectName(QStringLiteral("session-samples-missing"));
    line->setWordWrap(true);
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->addWidget(line);
    column->addSpacing(12);
}

// Waits twice, for the dialog and for the save, and the header can be destroyed during either.
// After each wait self is tested before any member is used.
QCoro::Task<void> SessionMetadataHeader::editNotes(QString notes)
{
    QPointer<SessionMetadataHeader> self(this);
    // Starts as the given text because the field writes to it on a change; Save without typing
    // therefore stores the same notes again.
    const auto latest = std::make_shared<QString>(notes);
    kit::TavroloDialogOptions<bool> options{
        .title = QStringLiteral("Edit Notes"),
        .actions =
            std::vector<kit::TavroloDialogAction<bool>>{
                {QStringLiteral("Cancel"), false, kit::TavroloDialogActionStyle::Cancel},
                {QStringLiteral("Save"), true, kit::TavroloDialogActionStyle::Primary}},
        .useBottomSheet = true};
    const std::optional<bool> answer =
        co_await kit::TavroloDialog::show<bool>(this, notesField(notes, latest), options);
    // An empty optional and false both differ from true, so Cancel and a dialog that ends without
    // an answer leave here with nothing stored.
    if (!self || answer != true) {
        co_return;
    }
    runtime::ServiceRegistry &registry = m_registry;
    const NotesSaveOutcome outcome = co_await saveSessionNotes(registry, m_sessionId, *latest);
    if (!self) {
        co_return;
    }
    // On failure m_notes is left alone, so the page goes on showing the notes from before the edit
    // and the typed text is dropped.
    if (!outcome.saved) {
        kit::showTavroloErrorSnackbar(this, outcome.message);
        co_return;
    }
    kit::showTavroloSuccessSnackbar(this, outcome.message);
    // Redraws the box with the saved text. If the notes were already updated while the save ran,
    // setNotes finds them equal and does nothing.
    setNotes(*latest);
}

} // namespace tavrolo::training_details_view
