/*
 * Writes a session's notes to the database first and then copies them into the open page's
 * controller, if there is one. Errors from the write are turned into an outcome with a message, so
 * the caller tests saved instead of catching them.
 */
#include "screens/training/details_view/session_notes_save.h"

#include "common/notice_error_text.h"
#include "data/database/tavrolo_database.h"
#include "features/training/data/save_session.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/training/details_view/session_details_controller_lease.h"

namespace tavrolo::training_details_view {

QCoro::Task<NotesSaveOutcome>
saveSessionNotes(runtime::ServiceRegistry &registry, QString sessionId, QString notes)
{
    try {
        const auto database = registry.find<database::TavroloDatabase>();
        co_await training::updateTrainingSessionNotes(*database, sessionId, notes);
    } catch (...) {
        // The error is read inside the handler, where current_exception still refers to it. The
        // return skips the controller update below.
        const QString error = runtime::describeError(std::current_exception()).message;
        logging::getLogger().error(
            QStringLiteral("[SessionMetadataHeader] Failed to update notes of ") + sessionId,
            error);
        co_return NotesSaveOutcome{false,
                                   QStringLiteral("Failed to update Notes: ")
                                       + common::noticeErrorText(std::current_exception())};
    }
    // The page shows the session it holds; only its notes changed in the store.
    if (const auto controller = findSessionDetailsController(registry, sessionId)) {
        // Just the notes are set in the changes, which are applied to the session the controller
        // holds now, after the write has finished.
        training::TrainingSessionChanges changes;
        changes.notes = notes;
        controller->setSession(controller->session.value().copyWith(changes));
    }
    co_return NotesSaveOutcome{true, QStringLiteral("Session Notes updated.")};
}

} // namespace tavrolo::training_details_view
