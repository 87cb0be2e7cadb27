#pragma once

#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace tavrolo::training_details_view {

/// What a notes save came to, as the snackbar shows it.
struct NotesSaveOutcome
{
    bool saved = false;
    /// "Session Notes updated." or "Failed to update Notes: " and the error.
    QString message;
};

/// Stores the notes of the session as typed (not trimmed), writing only its notes column of the
/// registered database, and gives the open details page of that session the new notes. A failure
/// leaves the stored row and the page as they were.
QCoro::Task<NotesSaveOutcome>
saveSessionNotes(runtime::ServiceRegistry &registry, QString sessionId, QString notes);

} // namespace tavrolo::training_details_view
