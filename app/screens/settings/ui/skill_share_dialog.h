#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace tavrolo::kit {
class TavroloTextField;
}

namespace tavrolo::settings_ui {

/// The share and import dialog's content. Share mode shows a skill as SKILL.md text to copy;
/// import mode stores pasted SKILL.md text as a skill of the user.
class SkillShareDialog final : public QWidget
{
    Q_OBJECT

public:
    /// Share mode for the named skill; "Skill not found: …" when it is gone.
    explicit SkillShareDialog(const QString &skillName, QWidget *parent = nullptr);

    /// Import mode: `onImported` runs once a skill is stored.
    [[nodiscard]] static SkillShareDialog *importMode(std::function<void()> onImported);

    /// Reads and stores the pasted text (import mode).
    void importSkill();

    [[nodiscard]] kit::TavroloTextField *importField() const { return m_importField; }

    /// The reader's message under the field; hidden while there is none.
    [[nodiscard]] QLabel *errorLabel() const { return m_error; }

private:
    explicit SkillShareDialog(std::function<void()> onImported);
    void buildShare(const QString &skillName);
    void buildImport();

    std::function<void()> m_onImported;
    kit::TavroloTextField *m_importField = nullptr;
    QLabel *m_error = nullptr;
    bool m_importing = false;
};

} // namespace tavrolo::settings_ui
