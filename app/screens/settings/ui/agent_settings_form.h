#pragma once

#include "navigation/unsaved_edits.h"
#include "screens/settings/ui/agent_settings_controller.h"
#include "screens/settings/ui/agent_settings_services.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavrolo::settings_ui {

enum class AgentSettingsFormLayout { desktop, mobile };

struct AgentSettingsFormOptions
{
    /// Embedded in a page: no scrolling of its own, and the mobile form has no Save.
    bool embedded = false;
    AgentSettingsFormLayout layout = AgentSettingsFormLayout::desktop;
    /// None: the running application's.
    std::optional<AgentSettingsServices> services{};
};

/// The AI provider form: the cloud or a custom provider and its fields, saved configurations,
/// model discovery, the connection test and the on-device model. Every action belongs to its
/// own controller, made and loaded with the form and dropped with it (unsaved edits too).
class AgentSettingsForm final : public QWidget, public navigation::UnsavedEditsHolder
{
    Q_OBJECT

public:
    explicit AgentSettingsForm(AgentSettingsFormOptions options = {}, QWidget *parent = nullptr);
    ~AgentSettingsForm() override;

    // A typed key or a changed provider not saved: dropped with the form, which a page switch
    // keeps.
    [[nodiscard]] bool hasUnsavedEdits() const override;
    QCoro::Task<bool> saveUnsavedEdits() override;

    void discardUnsavedEdits() override {}

    [[nodiscard]] bool keepsEditsWhileHidden() const override { return true; }

    /// What an embedding page reads (formDirty, isSaving) and saves through (saveSettings).
    [[nodiscard]] AgentSettingsController &controller() const { return *m_controller; }

    [[nodiscard]] bool isEmbedded() const { return m_embedded; }

    [[nodiscard]] AgentSettingsFormLayout layoutKind() const { return m_layout; }

    /// Not embedded, at least as wide as its dialog lets it be, so no choice is cut short.
    [[nodiscard]] QSize sizeHint() const override;

private:
    [[nodiscard]] QWidget *buildColumn();

    std::unique_ptr<AgentSettingsController> m_controller;
    bool m_embedded;
    AgentSettingsFormLayout m_layout;
};

/// The form in a dialog titled "Agent Settings", at most 560 wide, in desktop layout; completes
/// when the dialog closes.
QCoro::Task<void> showAgentSettings(QWidget *context);

} // namespace tavrolo::settings_ui
