#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace tavrolo::settings_ui {

/// The desktop skills manager: "New skill" and "Import skill" over the skill list, or the
/// embedded editor with a way back. It keeps no copy of the skills: each rebuild reads the store.
class SkillsManagementPage final : public QWidget
{
    Q_OBJECT

public:
    explicit SkillsManagementPage(QWidget *parent = nullptr);

    /// Rebuilds from the store's current skills.
    void sync();

    /// The editor for the named skill (none: a new one) in place of the list.
    void openEditor(std::optional<QString> skillName);
    void closeEditor();

    [[nodiscard]] bool showsEditor() const { return m_editorShown; }

private:
    template<typename Page>
    friend void startSkillsLoad(Page *page);
    void finishLoading(std::optional<QString> error);
    QWidget *buildList();
    QWidget *buildEditor();
    void openDetail(const QString &name);

    QVBoxLayout *m_layout;
    QPointer<QWidget> m_shown;
    bool m_loading = true;
    std::optional<QString> m_error;
    bool m_editorShown = false;
    std::optional<QString> m_editedName;
};

/// Opens the manager in the dialog "Skills", at most 900 wide; completes when it is closed.
QCoro::Task<void> showSkillsManagementDialog(QWidget *context);

} // namespace tavrolo::settings_ui
