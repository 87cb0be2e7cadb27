#pragma once

#include "navigation/unsaved_edits.h"
#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QVBoxLayout;

namespace tavrolo::kit {
class KitButtonBase;
template<typename T>
class TavroloDropdownButton;
} // namespace tavrolo::kit

namespace tavrolo::scripting {
struct ScriptRunResult;
} // namespace tavrolo::scripting

namespace tavrolo::custom_scripting {
class CustomScriptEditorState;
class SettingsCustomScriptsPageController;
struct PreCalculatedForm;
struct ResultVariableForm;
} // namespace tavrolo::custom_scripting

namespace tavrolo::custom_scripting_ui {

class ScriptCodeEditor;

/// The script editor: the header's actions, the properties panel, the test inputs and the
/// output of the last run, and the code editor, over the editor's state. From 1000 px on the
/// properties and the output stand side by side, below that one above the other.
class CustomScriptTextField final : public QWidget, public navigation::UnsavedEditsHolder
{
    Q_OBJECT

public:
    CustomScriptTextField(
        std::shared_ptr<custom_scripting::SettingsCustomScriptsPageController> controller,
        runtime::ServiceRegistry &registry,
        QWidget *parent = nullptr);
    ~CustomScriptTextField() override;

    [[nodiscard]] custom_scripting::CustomScriptEditorState &state() const { return *m_state; }

    [[nodiscard]] bool showsPanelsSideBySide() const;

    // A script not saved yet: closing the settings drops it, switching their pages does not.
    [[nodiscard]] bool hasUnsavedEdits() const override;
    QCoro::Task<bool> saveUnsavedEdits() override;
    void discardUnsavedEdits() override;

    [[nodiscard]] bool keepsEditsWhileHidden() const override { return true; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildProperties();
    QWidget *buildOutput();
    QWidget *buildCodeSection();
    void sync();
    void syncDynamicProperties();

    /// A button's name, for the accessibility tree and the tests, and its text in the language.
    struct ButtonText
    {
        QString name;
        QString label;
    };

    /// A list of the script's properties: its texts and the editor's steps its buttons take.
    struct PropertyList
    {
        QString title;
        ButtonText add;
        ButtonText edit;
        ButtonText remove;
        QString emptyHint;
        void (custom_scripting::CustomScriptEditorState::*startAdding)();
        void (custom_scripting::CustomScriptEditorState::*startEditing)(int);
        void (custom_scripting::CustomScriptEditorState::*removeAt)(int);
    };

    void addResultVariables();
    [[nodiscard]] QWidget *buildVariableForm(const custom_scripting::ResultVariableForm &form);
    void addPreCalculatedMetrics();
    [[nodiscard]] QWidget *buildPreCalculatedForm(const custom_scripting::PreCalculatedForm &pre);
    /// The list's title with its add button (greyed while an item is edited), the form while one
    /// is open, a row each with its edit and remove buttons, or the hint while there is none.
    void addPropertyList(const PropertyList &list,
                         bool editing,
                         QWidget *form,
                         const std::vector<QLayout *> &rows);
    /// The form's message, then its cancel and confirm buttons.
    void finishPropertyForm(QVBoxLayout *body,
                            const std::optional<QString> &message,
                            const ButtonText &confirm,
                            void (custom_scripting::CustomScriptEditorState::*save)(),
                            void (custom_scripting::CustomScriptEditorState::*cancel)());
    void addUsedMetrics();
    void syncOutput();
    void showResultValue(const scripting::ScriptRunResult &result);

    // The picked hit is a summary: the stored session is read in its place.
    static QCoro::Task<void> takeStoredTestSession(QPointer<CustomScriptTextField> self,
                                                   QString id);

    runtime::ServiceRegistry &m_registry;
    std::shared_ptr<custom_scripting::SettingsCustomScriptsPageController> m_controller;
    std::unique_ptr<custom_scripting::CustomScriptEditorState> m_state;
    /// Counts the picks of a test session: a read that a later pick overtook is dropped.
    std::uint64_t m_testSessionReads = 0;
    bool m_syncing = false;
    QBoxLayout *m_panels = nullptr;
    kit::KitButtonBase *m_run = nullptr;
    kit::KitButtonBase *m_save = nullptr;
    kit::KitButtonBase *m_delete = nullptr;
    QLabel *m_runBlocked = nullptr;
    kit::TavroloDropdownButton<QString> *m_chooser = nullptr;
    kit::TavroloDropdownButton<QString> *m_type = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_nameError = nullptr;
    QLabel *m_fixHint = nullptr;
    QVBoxLayout *m_dynamicProperties = nullptr;
    QWidget *m_sessionInput = nullptr;
    QWidget *m_dateInput = nullptr;
    QBoxLayout *m_dates = nullptr;
    QWidget *m_outputSpinner = nullptr;
    QVBoxLayout *m_outputBody = nullptr;
    ScriptCodeEditor *m_code = nullptr;
};

/// The Custom Scripts settings page: the editor over the registered controller, 16 px around it.
[[nodiscard]] QWidget *createCustomScriptsPage(runtime::ServiceRegistry &registry);

} // namespace tavrolo::custom_scripting_ui
