#pragma once

#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QWidget>

namespace tavrolo::settings_ui {

class AgentSettingsForm;

/// The header's save of an embedded provider form: a disabled icon while there is no form, then
/// enabled only while the form has unsaved changes and is not saving, a spinner while it saves.
class AgentSettingsSaveAction final : public QWidget
{
    Q_OBJECT

public:
    explicit AgentSettingsSaveAction(QPointer<AgentSettingsForm> form, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *button() const { return m_button; }

    [[nodiscard]] QWidget *spinner() const { return m_spinner; }

    void sync();

private:
    QPointer<AgentSettingsForm> m_form;
    QPointer<QWidget> m_button;
    QWidget *m_spinner;
};

/// The save action for the form's state.
[[nodiscard]] AgentSettingsSaveAction *
buildAgentSettingsSaveAction(QPointer<AgentSettingsForm> form);

/// The phone page of the AI provider: the form in mobile layout, saved from the header.
class AgentProviderSettingsMobile final : public QWidget
{
    Q_OBJECT

public:
    explicit AgentProviderSettingsMobile(runtime::ServiceRegistry &registry,
                                         QWidget *parent = nullptr);

    /// Null where the form cannot be built.
    [[nodiscard]] AgentSettingsForm *form() const { return m_form; }

private:
    QPointer<AgentSettingsForm> m_form;
};

} // namespace tavrolo::settings_ui
