#pragma once

#include "runtime/runtime_fwd.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::training_details_view {

/// The details page's block of the linked planned session, a line saying so when the session's
/// samples were lost (a save stopped before it stored them) and, when the session has notes, the
/// "NOTES" heading with the notes and their edit button.
class SessionMetadataHeader final : public QWidget
{
    Q_OBJECT

public:
    SessionMetadataHeader(const training::TrainingSession &session,
                          runtime::ServiceRegistry &registry,
                          QWidget *parent = nullptr);
    ~SessionMetadataHeader() override;

    /// Opens "Edit Notes" with the text; Save stores it and reports by snackbar.
    QCoro::Task<void> editNotes(QString notes);

    /// Shows the session's notes as they are now; the linked block keeps what it loaded.
    void setNotes(const QString &notes);

    static constexpr const char *samplesMissingText =
        "The samples of this session were not saved. Import its file again to show its charts.";

private:
    void rebuildLink();
    void rebuildNotes();
    /// The line about lost samples, when the start-up found them lost.
    void addSamplesMissingLine();

    runtime::ServiceRegistry &m_registry;
    QString m_sessionId;
    QString m_notes;
    QWidget *m_link = nullptr;
    QWidget *m_notesBox = nullptr;
};

} // namespace tavrolo::training_details_view
