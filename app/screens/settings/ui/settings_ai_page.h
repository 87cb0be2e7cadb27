#pragma once

#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QWidget>

class QScrollArea;
#include <qcoro/qcorotask.h>

namespace tavrolo::settings_ui {

class AgentSettingsForm;
class SettingsToggleRow;
class CustomInstructionsBlock;

/// The first enabled skills (three at most) with a ticked box each, "No skills enabled" without
/// any, nothing before the store has loaded.
class SkillsPreview final : public QWidget
{
    Q_OBJECT

public:
    explicit SkillsPreview(QWidget *parent = nullptr);

    void sync();

private:
    QPointer<QWidget> m_rows;
};

/// The desktop AI settings: copy, the AI and tool-call switches, the custom instructions, the
/// agent provider form and the skills card with its manager. Follows every saved change.
class SettingsAiPage final : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsAiPage(runtime::ServiceRegistry &registry, QWidget *parent = nullptr);

    void sync();

    /// The way in from a chat that has no model: the provider form on its own-provider tab,
    /// scrolled to the top of the page's view once shown.
    void showProviderForm();

protected:
    void showEvent(QShowEvent *event) override;

private:
    static QCoro::Task<void> manageSkills(QPointer<SettingsAiPage> page);
    QWidget *buildSwitches();
    QWidget *buildProviderCard();
    QWidget *buildSkillsCard();
    void scrollToProviderCard();

    runtime::ServiceRegistry &m_registry;
    SettingsToggleRow *m_aiSwitch = nullptr;
    SettingsToggleRow *m_toolSwitch = nullptr;
    SkillsPreview *m_preview = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_providerCard = nullptr;
    QPointer<AgentSettingsForm> m_providerForm;
    bool m_scrollToProvider = false;
};

/// A form that shows the maker's cloud switched to the tab of the user's own provider, as a
/// click on that tab does; a form on that tab already stays as it is.
void openOwnProviderTab(AgentSettingsForm *form);

} // namespace tavrolo::settings_ui
