#pragma once

#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace tavrolo::settings_ui {

class SettingsToggleRow;

/// The AI settings of the narrow layout: the switches, the custom instructions, the agent
/// provider row (opening the provider page) and the skills: new, import, the user's group first,
/// then the system group.
class SettingsAiMobile final : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsAiMobile(runtime::ServiceRegistry &registry, QWidget *parent = nullptr);

    /// The header's "More" menu with "Copy settings".
    [[nodiscard]] std::vector<QWidget *> buildAppBarActions();

    /// Rebuilds from the stored settings and the store's current skills.
    void sync();

    [[nodiscard]] bool isLoadingSkills() const { return m_loading; }

private:
    template<typename Page>
    friend void startSkillsLoad(Page *page);
    void finishLoading(std::optional<QString> error);
    static QCoro::Task<void> openEditor(QPointer<SettingsAiMobile> page,
                                        std::optional<QString> skillName);
    QWidget *buildProviderSection();
    QWidget *buildSkillsSections();
    QWidget *skillRow(const QString &name, const QString &description, bool own);
    void openDetail(const QString &name);
    void openProviderSettings();
    void openActions(const QString &name, QWidget *anchor);

    runtime::ServiceRegistry &m_registry;
    QVBoxLayout *m_column = nullptr;
    SettingsToggleRow *m_aiSwitch = nullptr;
    SettingsToggleRow *m_toolSwitch = nullptr;
    QPointer<QWidget> m_provider;
    QPointer<QWidget> m_skills;
    bool m_loading = true;
    std::optional<QString> m_error;
};

} // namespace tavrolo::settings_ui
