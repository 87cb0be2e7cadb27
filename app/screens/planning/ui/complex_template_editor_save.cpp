/*
 * Stores the working copy in up to three awaited steps: pending tag names become catalogue ids,
 * the template is written, then its tag links are written. The editor can be destroyed during any
 * of these waits, so the save works on copies taken at the start and checks a guarded pointer
 * before it touches the editor again. It ends in one of three ways: an exception, a write that
 * reported success, or a write that reported failure. The saving flag swaps the save button for a
 * spinner meanwhile and is cleared in each case if the editor still exists.
 */
#include "data/database/tavrolo_database.h"
#include "features/planning/data/template_tag_functions.h"
#include "features/planning/state/planning_state.h"
#include "features/tags/data/template_tags.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/tasks.h"
#include "screens/planning/ui/complex_template_editor.h"
#include "screens/planning/ui/internal/planning_dialog_parts.h"
#include "ui_kit/kit/notice/snackbar_rules.h"

// Saving the template, then linking its tags.
namespace tavrolo::planning_ui {

namespace {

/// The catalogue ids of the names typed while creating, made where missing.
QCoro::Task<QStringList> resolvePendingTags(std::shared_ptr<database::TavroloDatabase> database,
                                            std::vector<QString> names)
{
    // With no names or no database the result is an empty list and nothing is looked up. The
    // parameters are taken by value because the coroutine's own copies must last across the wait.
    if (names.empty() || !database)
        co_return QStringList();
    const QStringList list(names.begin(), names.end());
    logging::getLogger().debug(QStringLiteral("_aiTags: ") + list.join(u", "));
    auto resolving = tags::getOrCreateAbstractTagIdsByName(database, list);
    QStringList resolved = co_await std::move(resolving);
    logging::getLogger().debug(QStringLiteral("resolvedAiTagIds: ") + resolved.join(u", "));
    co_return resolved;
}

/// Links the saved template to those of its tags the catalogue holds; a failure is logged only,
/// the template counts as saved.
QCoro::Task<void> saveTagLinks(std::shared_ptr<database::TavroloDatabase> database,
                               QString templateId,
                               std::vector<QString> tagIds)
{
    if (!database)
        co_return;
    try {
        logging::getLogger().debug(QStringLiteral("Saving template tags for template: ")
                                   + templateId + QStringLiteral(", tagIds: ")
                                   + QStringList(tagIds.begin(), tagIds.end()).join(u", "));
        // Ids the catalogue lacks are dropped with a warning instead of failing the whole step:
        // for a, b and c with b missing, kept holds a and c, and only those two are linked.
        auto checking = planning::catalogueTagIds(database, tagIds);
        const std::vector<QString> kept = co_await std::move(checking);
        for (const QString &id : tagIds) {
            if (std::find(kept.begin(), kept.end(), id) == kept.end())
                logging::getLogger().warning(QStringLiteral("Abstract tag with ID ") + id
                                             + QStringLiteral(" does not exist, skipping"));
        }
        // With no valid id left, setTemplateTags() is not called, so this step changes no links.
        if (kept.empty())
            co_return;
        auto writing =
            tags::setTemplateTags(database, templateId, QStringList(kept.begin(), kept.end()));
        co_await std::move(writing);
        logging::getLogger().debug(
            QStringLiteral("Template tags saved successfully for %1 valid tags").arg(kept.size()));
    } catch (const std::exception &error) {
        logging::getLogger().error(QStringLiteral("Error saving template tags: ")
                                   + QString::fromUtf8(error.what()));
    }
}

} // namespace

// Needs the button and the spinner to exist already. The button's enabled state looks at the title
// error alone, because the button is hidden during a save anyway. The signal tells a host with its
// own save action to ask canSave() again.
void ComplexTemplateEditor::refreshSaveControl()
{
    m_saveButton->setVisible(!m_saving);
    m_saveButton->setEnabled(!m_titleError);
    m_saveSpinner->setVisible(m_saving);
    emit saveStateChanged();
}

QCoro::Task<void> ComplexTemplateEditor::triggerSave()
{
    return saveTemplate();
}

// A title error ends the call silently, with no notice and no state change.
QCoro::Task<void> ComplexTemplateEditor::saveTemplate()
{
    if (m_titleError)
        co_return;
    // Both objects may go away while the coroutine is suspended; these pointers turn null then,
    // which a plain this or the m_planning reference would not.
    const QPointer<ComplexTemplateEditor> self(this);
    const QPointer<planning::PlanningState> planning(&m_planning);
    const bool creating = isNew();
    m_saving = true;
    refreshSaveControl();
    std::exception_ptr failure;
    bool saved = false;
    // A snapshot from before the first wait: what the user types while the save runs is not part
    // of it. The edited template, the database and the pending names are copied as well, since the
    // members can't be read once the editor is gone.
    TemplateDraft current = draft();
    const std::optional<planning::TrainingSessionTemplate> edited = m_options.edited;
    const auto database = m_options.database;
    const std::vector<QString> pending = m_aiTags;
    try {
        auto resolving = resolvePendingTags(database, pending);
        const QStringList resolved = co_await std::move(resolving);
        current.tagIds = mergedTagIds(current.tagIds, resolved);
        logging::getLogger().debug(
            QStringLiteral("allTagIds: ")
            + QStringList(current.tagIds.begin(), current.tagIds.end()).join(u", "));
        const planning::TrainingSessionTemplate stored =
            templateToSave(current, edited, common::DateTime::now());
        // If the planning state is gone, saved stays false and the save ends as a failed one.
        if (planning) {
            auto writing =
                creating ? planning->saveTemplate(stored) : planning->updateTemplate(stored);
            saved = co_await std::move(writing);
        }
        // Links come last because they refer to a template that must already be stored. Their
        // errors are caught inside saveTagLinks(), so they don't turn a stored template into a
        // failed save.
        if (saved && !stored.id.isEmpty() && !stored.tagIds.empty()) {
            auto linking = saveTagLinks(database, stored.id, stored.tagIds);
            co_await std::move(linking);
        }
    } catch (...) {
        // Keeping the exception lets the outcome be sorted out in one place below, after the
        // checks on the editor.
        failure = std::current_exception();
    }
    if (failure) {
        const QString error = runtime::errorMessage(failure);
        // The log entry is written even if the editor has been closed; only the notice needs it.
        logging::getLogger().error(QStringLiteral("Error saving template: ") + error, error);
        if (self)
            planning::internal::showNotice(
                self,
                kit::SnackbarType::Error,
                planning::internal::pick(u"Error saving template", u"Virhe tallennettaessa mallia"),
                QStringLiteral("Error: ") + error);
    } else if (self && saved) {
        const QString message = creating
                                    ? planning::internal::pick(u"Template created successfully",
                                                               u"Malli luotu onnistuneesti")
                                    : planning::internal::pick(u"Template updated successfully",
                                                               u"Malli päivitetty onnistuneesti");
        planning::internal::showNotice(self,
                                       kit::SnackbarType::Success,
                                       planning::internal::pick(u"Success", u"Onnistui"),
                                       message);
        // The state is reset before onClose runs, because closing may destroy the editor. Nothing
        // may touch the editor after the callback, hence the return straight away.
        self->m_saving = false;
        self->refreshSaveControl();
        if (self->m_options.onClose)
            self->m_options.onClose();
        co_return;
    } else if (self) {
        // Reached when nothing was thrown but the write returned false, or never ran.
        const QString message = creating ? planning::internal::pick(u"Failed to create template",
                                                                    u"Mallin luonti epäonnistui")
                                         : planning::internal::pick(u"Failed to update template",
                                                                    u"Mallin päivitys epäonnistui");
        planning::internal::showNotice(
            self, kit::SnackbarType::Error, planning::internal::pick(u"Error", u"Virhe"), message);
    }
    // Both failing outcomes end here. The save control comes back, so the user can try again.
    if (self) {
        self->m_saving = false;
        self->refreshSaveControl();
    }
}

} // namespace tavrolo::planning_ui
