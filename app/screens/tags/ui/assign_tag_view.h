#pragma once

#include "common/date_time.h"
#include "data/database/abstract_tags_table.h"
#include "screens/tags/ui/tag_writes.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace tavrolo::tags {
class TagsNotifier;
}

namespace tavrolo::tags_ui {

/// What the user entered in the assign form. It outlives one view: the desktop dialog shows
/// it again in a new view after a failed attempt, with the rows already written.
struct AssignTagState
{
    common::DateTime selectedDate;
    std::optional<QString> sessionId;
    std::vector<database::AbstractTag> selectedTags;
    std::optional<QString> comment;
    std::optional<QString> error;
    bool saving = false;
    std::shared_ptr<WrittenAssignments> written = std::make_shared<WrittenAssignments>();
    /// The shown view's refresh; set by the view.
    std::function<void()> changed{};
};

/// Writes one row per selected tag (pairs written earlier by the same state are not written
/// again); the tag models of the selection, or none with the state's error set.
QCoro::Task<std::optional<std::vector<TagModel>>>
performAssignment(std::shared_ptr<AssignTagState> state);

/// Removes the tag from the selection when it is there, else appends it.
void toggleTagSelection(AssignTagState &state, const database::AbstractTag &tag);

/// The form that attaches catalogue tags to a session or a date: the session's summary or a
/// date picker, a comment, the catalogue with check boxes and "Create new tag". It has no
/// confirm button: its host runs performAssignment.
class AssignTagView final : public QWidget
{
    Q_OBJECT

public:
    AssignTagView(std::shared_ptr<AssignTagState> state,
                  bool useSheetLayout = false,
                  QWidget *parent = nullptr);
    ~AssignTagView() override;

    [[nodiscard]] const std::shared_ptr<AssignTagState> &state() const { return m_state; }

    [[nodiscard]] bool isCreating() const { return m_creating; }

    void setCreating(bool creating);
    void toggleTag(const database::AbstractTag &tag);

private:
    void rebuild();
    void rebuildTagRows();
    [[nodiscard]] QWidget *makeSessionSummary();
    [[nodiscard]] QWidget *makeDateButton();
    [[nodiscard]] QString errorLine() const;
    void refreshError();
    QCoro::Task<void> pickDate();

    std::shared_ptr<AssignTagState> m_state;
    bool m_sheet;
    bool m_creating = false;
    std::shared_ptr<tags::TagsNotifier> m_notifier;
    std::vector<database::AbstractTag> m_catalogue;
    QVBoxLayout *m_column;
    QVBoxLayout *m_tagRows = nullptr;
    QWidget *m_errorLabel = nullptr;
    QWidget *m_selectedSection = nullptr;
};

} // namespace tavrolo::tags_ui
