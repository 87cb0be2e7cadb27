#pragma once

#include "features/tags/data/abstract_tag_model.h"
#include "features/training/session_routes/training_session_with_tags.h"
#include "screens/tags/ui/tag_writes.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace tavrolo::tags_ui {

using session_routes::TrainingSessionWithTags;

/// Session id to similarity score (0 to 1).
using SimilarityScores = std::vector<std::pair<QString, double>>;

/// The found sessions with their badges, route sketches and figures, the tag selector and the
/// footer that assigns the chosen tags to the ticked sessions.
class SimilarSessionsContent final : public QWidget
{
    Q_OBJECT

public:
    SimilarSessionsContent(std::vector<TrainingSessionWithTags> sessions,
                           SimilarityScores scores,
                           std::vector<TagModel> initialTags,
                           bool useSheetLayout,
                           QWidget *parent = nullptr);

    [[nodiscard]] const std::vector<TagModel> &selectedTags() const { return m_selectedTags; }

    [[nodiscard]] QStringList selectedSessionIds() const;

    [[nodiscard]] bool tagsLoaded() const { return m_tagsLoaded; }

    [[nodiscard]] bool isAssigning() const { return m_assigning; }

    /// Whether "Assign tags" can run: a session and a tag selected, no assignment running.
    [[nodiscard]] bool canAssign() const;

    /// The catalogue tags not selected yet.
    [[nodiscard]] std::vector<tags::AbstractTagModel> offeredTags() const;

    void toggleSession(const QString &sessionId);
    void addTag(const tags::AbstractTagModel &tag);
    void removeTag(const QString &tagModelId);

    /// Every selected tag on every selected session; success closes the surface with true.
    QCoro::Task<void> assignTagsToSelectedSessions();

private:
    QCoro::Task<void> initializeAbstractTags();
    void rebuildSelector();
    void rebuildSessions();
    void rebuildFooter();
    [[nodiscard]] QWidget *makeSessionEntry(const TrainingSessionWithTags &session);

    std::vector<TrainingSessionWithTags> m_sessions;
    SimilarityScores m_scores;
    std::vector<TagModel> m_initialTags;
    bool m_sheet;
    std::vector<QString> m_selectedSessions;
    std::vector<TagModel> m_selectedTags;
    std::vector<tags::AbstractTagModel> m_catalogue;
    bool m_tagsLoaded = false;
    bool m_assigning = false;
    /// (session, tag) pairs this dialog has written: a confirm after a failure skips them.
    std::shared_ptr<std::set<QString>> m_written = std::make_shared<std::set<QString>>();
    QVBoxLayout *m_selector;
    QVBoxLayout *m_list;
    QVBoxLayout *m_footer;
};

/// Runs the search for the session once and shows its progress, its error or the content.
class SimilarSessionsQueryBody final : public QWidget
{
    Q_OBJECT

public:
    SimilarSessionsQueryBody(QString sessionId,
                             std::vector<TagModel> initialTags,
                             bool useSheetLayout,
                             QWidget *parent = nullptr);

    /// The content once the search has finished; null before and after a failed search.
    [[nodiscard]] SimilarSessionsContent *content() const { return m_content; }

private:
    QCoro::Task<void> search(QString sessionId);

    std::vector<TagModel> m_initialTags;
    bool m_sheet;
    QVBoxLayout *m_column;
    SimilarSessionsContent *m_content = nullptr;
};

/// The desktop dialog around the body: 550 by 520, the title "Tag similar sessions" with a
/// close button, a divider, then the body.
[[nodiscard]] QWidget *makeSimilarSessionsDialogFrame(QWidget *body);

/// Puts tags on sessions that resemble `sessionId`, starting with `tags` selected: a dialog on
/// the desktop, below 850 a page sheet with a confirm button. Completes when it closes.
QCoro::Task<void>
showSimilarSessionsTaggingFlow(QWidget *context, std::vector<TagModel> tags, QString sessionId);

} // namespace tavrolo::tags_ui
