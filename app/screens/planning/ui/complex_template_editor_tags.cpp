/*
 * Shows the template's tags as chips and carries out adding and removing them. While a template is
 * being created, names only collect in m_aiTags until the save turns them into ids; for a stored
 * template each change goes to the database first, then to the draft's ids, and then the tags are
 * read again. Reads fill m_storedTags and request a deferred rebuild of the row, which draws
 * stored and pending tags together. Each coroutine checks a guarded pointer after its wait, as the
 * editor may have been closed by then.
 */
#include "data/database/tavrolo_database.h"
#include "features/planning/data/template_tag_functions.h"
#include "features/tags/data/template_tags.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/tag_input_field.h"
#include "screens/planning/ui/complex_template_editor.h"
#include "screens/planning/ui/internal/planning_dialog_parts.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/wrap_row.h"

#include <QLabel>
#include <QVBoxLayout>

// The editor's tags section: stored tags as chips, names typed while creating, links written at
// once while editing.
namespace tavrolo::planning_ui {

namespace {

using planning::internal::textLabel;

// One grey for all pending names sets them apart from stored tags, which bring their own colour.
constexpr auto pendingTagColor = "#808080";
constexpr double tagChipScale = 0.9;
constexpr int tagInputWidth = 140;

} // namespace

QWidget *ComplexTemplateEditor::buildTagsSection(QWidget *parent)
{
    auto *section = new QWidget(parent);
    section->setObjectName(QStringLiteral("templateTagsSection"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(
        textLabel(planning::internal::pick(u"Tags", u"Tunnisteet"), 13, false, section));
    m_tagsRow = new kit::WrapRow(6, 6, section);
    m_tagsRow->setObjectName(QStringLiteral("templateTagsRow"));
    const QPointer<ComplexTemplateEditor> self(this);
    // The submit callback can't wait for a coroutine, so the task is started detached. The guarded
    // pointer covers a submit that arrives after the editor is gone.
    m_tagInput = new display_blocks::TagInputField({.onSubmit =
                                                        [self](const QString &name) {
                                                            if (self)
                                                                runtime::fireAndForget(
                                                                    self->addTagInline(name),
                                                                    QStringLiteral("template tag"));
                                                        },
                                                    .expandedWidth = tagInputWidth});
    m_tagInput->setObjectName(QStringLiteral("templateTagInput"));
    // The field is the row's first item here; rebuildTagChips() later inserts the chips in front
    // of it.
    m_tagsRow->addWidget(m_tagInput);
    column->addWidget(m_tagsRow);
    return section;
}

// Does nothing for a new template, which has no stored id to read by, or without a database.
QCoro::Task<void> ComplexTemplateEditor::loadStoredTags()
{
    if (isNew() || !m_options.database)
        co_return;
    const QPointer<ComplexTemplateEditor> self(this);
    // Each read takes the next number. If read 1 finishes after read 2 has begun, the counter
    // holds 2 and the result of read 1 is dropped, its failure included, so an old answer can't
    // overwrite a newer one.
    const int read = ++m_storedTagsRead;
    const auto database = m_options.database;
    const QString templateId = m_options.edited->id;
    std::vector<planning::TemplateTagWithAbstractTag> loaded;
    std::exception_ptr failure;
    try {
        auto reading = planning::getTemplateTagsWithColors(database, templateId);
        loaded = co_await std::move(reading);
    } catch (...) {
        failure = std::current_exception();
    }
    // A later read supersedes this one.
    if (!self || read != self->m_storedTagsRead)
        co_return;
    // On failure m_storedTags keeps its former content and the chips stay as they are.
    if (failure) {
        self->reportTagError(QStringLiteral("Error loading template tags: "), failure);
        co_return;
    }
    self->m_storedTags = std::move(loaded);
    self->scheduleTagChips();
}

void ComplexTemplateEditor::scheduleTagChips()
{
    // A chip's remove reports from inside its own button: the row is rebuilt afterwards.
    m_tagChipsRebuild.request();
}

// Chips are found by object name among the row's direct children, both for this clean-up and for
// showing them at the end. A chip without the name tag-chip would be left behind on each rebuild.
void ComplexTemplateEditor::rebuildTagChips()
{
    for (QWidget *old :
         m_tagsRow->findChildren<QWidget *>(QStringLiteral("tag-chip"), Qt::FindDirectChildrenOnly))
        kit::discardWidget(old);
    // The field stays (it may hold typing); the chips go before it.
    int place = 0;
    // Counts the insert position for stored and pending chips alike: two stored tags and one
    // pending name take places 0, 1 and 2, and the input field ends up at 3.
    const QPointer<ComplexTemplateEditor> self(this);
    std::vector<QString> storedNames;
    for (const planning::TemplateTagWithAbstractTag &stored : m_storedTags) {
        // A tag without a custom name is labelled with its type code, and only custom names are
        // handed on to the choice of pending names below.
        const QString name = stored.tag.customName.value_or(stored.tag.tagTypeCode);
        if (stored.tag.customName)
            storedNames.push_back(*stored.tag.customName);
        // The id is copied into the callback because m_storedTags is replaced by the next read,
        // while the chip may still be on screen.
        const QString tagId = stored.tag.id;
        auto *chip = new kit::TagChipSquared(stored.tag.color, name, tagChipScale, [self, tagId] {
            if (self)
                runtime::fireAndForget(self->removeTagById(tagId), QStringLiteral("template tag"));
        });
        m_tagsRow->insertWidget(place++, chip);
    }
    for (const QString &name : pendingTagNamesToShow(m_aiTags, storedNames)) {
        auto *chip = new kit::TagChipSquared(
            QString::fromLatin1(pendingTagColor), name, tagChipScale, [self, name] {
                if (!self)
                    return;
                auto &pending = self->m_aiTags;
                // The name is searched for at the moment of the click, not by a remembered
                // position, which earlier removals could have shifted.
                if (const auto found = std::find(pending.begin(), pending.end(), name);
                    found != pending.end())
                    pending.erase(found);
                self->scheduleTagChips();
            });
        m_tagsRow->insertWidget(place++, chip);
    }
    // Qt leaves a child added to an already visible parent hidden until it is shown explicitly.
    for (QWidget *chip :
         m_tagsRow->findChildren<QWidget *>(QStringLiteral("tag-chip"), Qt::FindDirectChildrenOnly))
        chip->show();
    m_tagsRow->relayout();
}

// Uses the editor as the notice's parent, so a coroutine must have checked that the editor still
// exists before calling this.
void ComplexTemplateEditor::reportTagError(const QString &what, std::exception_ptr failure)
{
    const QString error = runtime::errorMessage(failure);
    logging::getLogger().error(what + error, error);
    planning::internal::showNotice(this,
                                   kit::SnackbarType::Error,
                                   planning::internal::pick(u"Error", u"Virhe"),
                                   planning::internal::pick(u"Could not update the tags",
                                                            u"Tunnisteiden päivitys epäonnistui"));
}

QCoro::Task<void> ComplexTemplateEditor::addTagInline(QString name)
{
    // Input of spaces only counts as empty and is ignored; the trimmed name is the one compared
    // and stored.
    name = name.trimmed();
    if (name.isEmpty())
        co_return;
    if (isNew()) {
        // The row is rebuilt only if the helper returns true; otherwise the chips already match
        // the list.
        if (addPendingTagName(m_aiTags, name))
            scheduleTagChips();
        co_return;
    }
    if (!m_options.database)
        co_return;
    const QPointer<ComplexTemplateEditor> self(this);
    const auto database = m_options.database;
    const QString templateId = m_options.edited->id;
    std::optional<QString> linked;
    std::exception_ptr failure;
    try {
        // The comparison uses a fresh read, since m_storedTags may lag behind the database. Case
        // is ignored: with a tag shown as Sprint already linked, typing sprint writes nothing.
        auto reading = planning::getTemplateTagsWithColors(database, templateId);
        const std::vector<planning::TemplateTagWithAbstractTag> stored =
            co_await std::move(reading);
        const bool known = std::any_of(stored.begin(), stored.end(), [&name](const auto &tag) {
            return tag.tag.customName.value_or(tag.tag.tagTypeCode)
                       .compare(name, Qt::CaseInsensitive)
                   == 0;
        });
        if (!known) {
            auto linking = planning::createAndAddTemplateTag(
                database, templateId, name, planning::getDefaultTagColor());
            linked = co_await std::move(linking);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        self->reportTagError(QStringLiteral("Error adding template tag: "), failure);
        co_return;
    }
    // Empty when the tag was linked already; the draft and the chips then need no change.
    if (!linked)
        co_return;
    // Keeps the working copy in step with the link just written, because a save links tags by the
    // ids in that copy.
    self->m_draft.tagIds.push_back(*linked);
    auto reloading = self->loadStoredTags();
    co_await std::move(reloading);
}

// The link is removed in the database first; the draft follows only on success, so a failure
// leaves the draft and the chips as they were.
QCoro::Task<void> ComplexTemplateEditor::removeTagById(QString tagId)
{
    if (isNew() || !m_options.database)
        co_return;
    const QPointer<ComplexTemplateEditor> self(this);
    const auto database = m_options.database;
    const QString templateId = m_options.edited->id;
    std::exception_ptr failure;
    try {
        auto removing = tags::removeTemplateTag(database, templateId, tagId);
        co_await std::move(removing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        self->reportTagError(QStringLiteral("Error removing template tag: "), failure);
        co_return;
    }
    auto &ids = self->m_draft.tagIds;
    // The id may be absent from the draft, in which case only the chips are refreshed.
    if (const auto found = std::find(ids.begin(), ids.end(), tagId); found != ids.end())
        ids.erase(found);
    auto reloading = self->loadStoredTags();
    co_await std::move(reloading);
}

} // namespace tavrolo::planning_ui
