#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QStackedWidget;

namespace tavrolo::kit {
class TavroloButton;
class TavroloTextField;
} // namespace tavrolo::kit

namespace tavrolo::settings_ui {

struct SkillEditorOptions
{
    /// The skill to edit; none for a new skill.
    std::optional<QString> skillName{};
    /// Runs after a successful save.
    std::function<void()> onSaved{};
    /// Inside the desktop manager or the phone sheet: no header and no outer spacing.
    bool embedded = false;
    /// Inside the phone sheet, whose header holds the save button: no Save of its own.
    bool savedFromSheet = false;
};

/// Creates or changes a skill of the user: name (with the folder name it gets), description,
/// instructions with an Edit and a Preview of the Markdown source.
class SkillEditorPage final : public QWidget
{
    Q_OBJECT

public:
    explicit SkillEditorPage(SkillEditorOptions options, QWidget *parent = nullptr);

    /// Stores the skill as the fields say, or tells why not in an error notice.
    void save();

    [[nodiscard]] kit::TavroloTextField *nameField() const { return m_name; }

    [[nodiscard]] kit::TavroloTextField *descriptionField() const { return m_description; }

    [[nodiscard]] QPlainTextEdit *instructionsField() const { return m_instructions; }

    /// "Directory name: …" while it differs from the typed name; else hidden.
    [[nodiscard]] QLabel *directoryLine() const { return m_directoryLine; }

    [[nodiscard]] bool isPreviewShown() const { return m_preview; }

    void setPreviewShown(bool preview);

private:
    QWidget *buildContent();
    QWidget *buildPageHeader();
    void load();
    void syncDirectoryLine();
    void syncPreview();
    void syncSaveButtons();

    SkillEditorOptions m_options;
    kit::TavroloTextField *m_name = nullptr;
    kit::TavroloTextField *m_description = nullptr;
    QLabel *m_directoryLine = nullptr;
    QStackedWidget *m_instructionsBox = nullptr;
    QPlainTextEdit *m_instructions = nullptr;
    QLabel *m_previewText = nullptr;
    std::vector<kit::TavroloButton *> m_saveButtons;
    std::optional<QString> m_keptWhenToUse;
    QString m_directoryName;
    bool m_preview = false;
    bool m_saving = false;
};

/// The phone editor: a page sheet titled "New skill" or "Edit skill" whose header's save icon
/// saves; a save runs `onSaved` and closes the sheet.
QCoro::Task<void> showSkillEditorSheet(QWidget *context,
                                       std::function<void()> onSaved,
                                       std::optional<QString> skillName);

} // namespace tavrolo::settings_ui
