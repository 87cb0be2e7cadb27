/*
 * Puts the embedded provider form on a phone page and supplies a separate save action for the
 * header. The two meet only through the form: the action watches the controller's formDirty and
 * isSaving and starts saveSettings from its button. The action holds the form weakly, so either
 * may be destroyed first.
 */
#include "screens/settings/ui/agent_provider_settings_mobile.h"

#include "l10n/l10n.h"
#include "runtime/tasks.h"
#include "screens/settings/ui/agent_provider_form_slot.h"
#include "screens/settings/ui/agent_settings_form.h"
#include "screens/settings/ui/internal/ai_page_parts.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/form/ios_settings_scroll_view.h"
#include "ui_kit/kit/form/ios_settings_section.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrolo::settings_ui {

using l10n::L10n;

AgentSettingsSaveAction::AgentSettingsSaveAction(QPointer<AgentSettingsForm> form, QWidget *parent)
    : QWidget(parent)
    , m_form(std::move(form))
{
    setObjectName(QStringLiteral("agentProviderSaveAction"));
    m_spinner = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Small, 2.0);
    m_spinner->setObjectName(QStringLiteral("agentProviderSaving"));
    m_spinner->setFixedSize(18, 18);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The spinner was made without a parent; adding it to this widget's layout gives it one.
    row->addWidget(m_spinner, 0, Qt::AlignCenter);
    if (m_form) {
        AgentSettingsController &controller = m_form->controller();
        connect(&controller.formDirty, &runtime::RxNotifier::changed, this, [this] { sync(); });
        connect(&controller.isSaving, &runtime::RxNotifier::changed, this, [this] { sync(); });
    }
    // This first call also creates the button, so it is needed even without a form, where it gives
    // a disabled one.
    sync();
}

void AgentSettingsSaveAction::sync()
{
    const bool saving = m_form && m_form->controller().isSaving();
    const bool enabled = m_form && m_form->controller().formDirty() && !saving;
    // Saving swaps the two widgets: the spinner shows here and the button is hidden at the end.
    m_spinner->setVisible(saving);
    // The kit's icon button draws its disabled colour from how it was made.
    if (!m_button || enabled != m_button->isEnabled()) {
        // The handler reaches the form through a guarded pointer and checks both ends at click
        // time.
        const QPointer<AgentSettingsSaveAction> self(this);
        auto *button = new kit::TavroloIconButton(
            internal::glyphs::saveHeader,
            kit::IconButtonFrame::Borderless,
            {.onPressed =
                 [self] {
                     if (self && self->m_form)
                         runtime::fireAndForget(self->m_form->controller().saveSettings(),
                                                QStringLiteral("AI provider save"));
                 },
             .tooltip = L10n::pick(u"Save", u"Tallenna"),
             .iconSize = 20.0,
             .enabled = enabled});
        button->setObjectName(QStringLiteral("agentProviderSave"));
        if (m_button) {
            kit::replaceLayoutWidget(layout(), m_button, button);
        } else {
            // Only the first button comes this way. The spinner is already in the row, so index 0
            // puts the button before it; later buttons take over the old one's place.
            static_cast<QHBoxLayout *>(layout())->insertWidget(0, button);
        }
        m_button = button;
    }
    m_button->setVisible(!saving);
}

AgentSettingsSaveAction *buildAgentSettingsSaveAction(QPointer<AgentSettingsForm> form)
{
    return new AgentSettingsSaveAction(std::move(form));
}

AgentProviderSettingsMobile::AgentProviderSettingsMobile(runtime::ServiceRegistry &registry,
                                                         QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("agentProviderSettingsMobile"));
    m_form = makeEmbeddedProviderForm(registry, AgentSettingsFormLayout::mobile);
    std::vector<QWidget *> rows;
    // Without a form the section stays empty, but the page is still built.
    if (m_form)
        rows.push_back(m_form);
    auto *section = new kit::IosSettingsSection({.children = std::move(rows), .headerPadding = {}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new kit::IosSettingsScrollView({kit::tavroloTabletWidthConstraint(section, 500)}, this));
}

} // namespace tavrolo::settings_ui
