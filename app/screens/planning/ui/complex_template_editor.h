#pragma once

#include "data/database/database_fwd.h"
#include "features/planning/training_session_template.h"
#include "runtime/runtime_fwd.h"
#include "screens/planning/ui/template_editor_rules.h"
#include "ui_kit/kit/deferred_run.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

namespace tavrolo::agent_chat {
class EmbeddedAgentChat;
struct EmbeddedAgentChatFactory;
} // namespace tavrolo::agent_chat

namespace tavrolo::display_blocks {
class TagInputField;
}

namespace tavrolo::kit {
class WrapRow;
template<typename T>
class TavroloDropdownButton;
} // namespace tavrolo::kit

namespace tavrolo::runtime {
class Debouncer;
} // namespace tavrolo::runtime

namespace tavrolo::settings {
class AthleteSettingsNotifier;
}

namespace tavrolo::planning {
class PhaseEditor;
class PlanningState;
class TemplateEditorUpdateController;
struct TemplateTagWithAbstractTag;
} // namespace tavrolo::planning

namespace tavrolo::planning_ui {

class TemplatePreviewGraph;

/// The screen in which a template is created or edited: the properties on the left, the phase
/// list with its preview and estimated load on the right. It edits a working copy; nothing is
/// stored before a save, which goes through the planning state.
class ComplexTemplateEditor final : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        /// None creates a new template.
        std::optional<planning::TrainingSessionTemplate> edited{};
        /// The back button and a successful save.
        std::function<void()> onClose{};
        std::shared_ptr<settings::AthleteSettingsNotifier> athleteSettings{};
        /// The title check's debounce; the shared clock without one.
        std::shared_ptr<runtime::Clock> clock{};
        /// The store of the tag links; without one the tags section shows only pending names.
        std::shared_ptr<database::TavroloDatabase> database{};
        /// The assistant's templates, taken over as the working copy.
        std::shared_ptr<planning::TemplateEditorUpdateController> updates{};
        /// The assistant's chat; none (no assistant) leaves the panel and its toggle out.
        std::shared_ptr<agent_chat::EmbeddedAgentChatFactory> chats{};
    };

    static constexpr auto chatSessionKey = "agent_chat_template_editor";

    static constexpr int titleCheckDelayMs = 300;

    ComplexTemplateEditor(planning::PlanningState &planning,
                          Options options,
                          QWidget *parent = nullptr);
    ~ComplexTemplateEditor() override;

    [[nodiscard]] bool isNew() const { return !m_options.edited.has_value(); }

    [[nodiscard]] bool canSave() const { return !m_titleError && !m_saving; }

    [[nodiscard]] bool isSaving() const { return m_saving; }

    [[nodiscard]] const std::optional<QString> &titleError() const { return m_titleError; }

    [[nodiscard]] const std::vector<planning::WorkoutStepPtr> &phases() const
    {
        return m_draft.phases;
    }

    /// The working copy as the fields show it.
    [[nodiscard]] TemplateDraft draft() const;

    void addPhase();
    void addSubPhase(const planning::WorkoutStepPtr &phase);
    void deletePhase(const planning::WorkoutStepPtr &phase);
    /// A phase changed by its editor: the draft, the preview and the load follow; its editor
    /// and the others stay (a rebuild would swallow the click that moved the focus on).
    void updatePhase(const std::shared_ptr<planning::WorkoutStepPtr> &shown,
                     planning::WorkoutStepPtr newPhase);
    /// `newIndex` is the drop gap, the list's size below the last phase.
    void reorderPhases(int oldIndex, int newIndex);

    /// Saves as the save control does; a host with its own save action calls it.
    QCoro::Task<void> triggerSave();

    /// The tags section's submit: a pending name while creating, a link written at once while
    /// editing a stored template. Failures are reported, nothing changes then.
    QCoro::Task<void> addTagInline(QString name);
    /// A stored tag's chip remove: unlinks it at once (editing only).
    QCoro::Task<void> removeTagById(QString tagId);

    [[nodiscard]] const std::vector<QString> &pendingTagNames() const { return m_aiTags; }

    /// Whether the assistant panel (and so its toggle) can show.
    [[nodiscard]] bool hasAssistant() const;

    [[nodiscard]] bool isAssistantExpanded() const { return m_chat != nullptr; }

    void setAssistantExpanded(bool expanded);

    /// The working copy as template JSON for the assistant.
    [[nodiscard]] QString currentTemplateJson() const;

    /// Takes the assistant's template over: name, description, type, phases and tag ids.
    void takeOver(const planning::TrainingSessionTemplate &update);

signals:
    /// canSave() may have changed.
    void saveStateChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildProperties();
    QWidget *buildTagsSection(QWidget *parent);
    QWidget *buildExportSection(QWidget *parent);
    QWidget *buildStructure();
    QWidget *buildAssistantEmptyState(QWidget *parent) const;
    void refreshExportSection();
    void openExportFolder();
    QCoro::Task<void> loadStoredTags();
    void scheduleTagChips();
    void rebuildTagChips();
    void reportTagError(const QString &what, std::exception_ptr failure);
    void scheduleTitleCheck();
    void scheduleRebuild();
    void rebuildPhases();
    void refreshPhaseFigures();
    void refreshSaveControl();
    QCoro::Task<void> saveTemplate();

    planning::PlanningState &m_planning;
    Options m_options;
    TemplateDraft m_draft;
    std::optional<QString> m_titleError;
    bool m_saving = false;
    kit::DeferredRun m_phasesRebuild{this, [this] { rebuildPhases(); }};
    std::unique_ptr<runtime::Debouncer> m_titleDebounce;

    QLineEdit *m_nameField = nullptr;
    QLabel *m_nameError = nullptr;
    QPlainTextEdit *m_descriptionField = nullptr;
    kit::TavroloDropdownButton<planning::WorkoutType> *m_typeField = nullptr;
    QWidget *m_saveButton = nullptr;
    QWidget *m_saveSpinner = nullptr;
    QWidget *m_emptyState = nullptr;
    QWidget *m_phaseList = nullptr;
    QVBoxLayout *m_phaseColumn = nullptr;
    QWidget *m_previewSection = nullptr;
    QLabel *m_loadSummary = nullptr;
    TemplatePreviewGraph *m_preview = nullptr;
    std::vector<QPointer<planning::PhaseEditor>> m_phaseEditors;

    std::vector<QString> m_aiTags;
    std::vector<planning::TemplateTagWithAbstractTag> m_storedTags;
    int m_storedTagsRead = 0;
    kit::DeferredRun m_tagChipsRebuild{this, [this] { rebuildTagChips(); }};
    kit::WrapRow *m_tagsRow = nullptr;
    display_blocks::TagInputField *m_tagInput = nullptr;
    QWidget *m_exportSection = nullptr;
    QLabel *m_exportLoading = nullptr;
    QWidget *m_exportCard = nullptr;
    QWidget *m_exportPath = nullptr;

    QHBoxLayout *m_panes = nullptr;
    QVBoxLayout *m_leftColumn = nullptr;
    QWidget *m_structureGap = nullptr;
    QWidget *m_structure = nullptr;
    QScrollArea *m_structureScroll = nullptr;
    QWidget *m_assistantPane = nullptr;
    QWidget *m_assistantToggle = nullptr;
    QWidget *m_assistantCollapse = nullptr;
    std::unique_ptr<agent_chat::EmbeddedAgentChat> m_chat;
};

} // namespace tavrolo::planning_ui
