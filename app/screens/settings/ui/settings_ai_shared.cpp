/*
 * Holds the wording and actions behind the AI settings, so that different page layouts can share
 * them. A flipped switch locks its weak pointer to the notifier and passes the result to a change
 * function, which starts a detached save or does nothing if the notifier is gone. The switches are
 * made without a value, so the page that owns them has to set it from the stored settings.
 */
#include "screens/settings/ui/settings_ai_shared.h"

#include "common/navigation_context.h"
#include "features/settings/local_agent_settings.h"
#include "features/settings/settings_notifier.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "platform/clipboard.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/settings/ui/byok_presets.h"
#include "screens/settings/ui/settings_toggle_row.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"

#include <QPointer>

#include <exception>

namespace tavrolo::settings_ui {

using l10n::L10n;
using settings::LocalAgentProviderType;

namespace {

// The name the AI chat is offered under.
const QString chatName = QStringLiteral("Tavrolo AI");

} // namespace

// The first two providers have fixed names. The other two share one path, where the name comes
// from the preset matching the settings.
QString currentAgentProviderLabel(const settings::LocalAgentSettings &settings)
{
    switch (settings.provider) {
    case LocalAgentProviderType::tavroloBackend:
        return QStringLiteral("Tavrolo Cloud");
    case LocalAgentProviderType::onDevice:
        return QStringLiteral("Local Model");
    case LocalAgentProviderType::openAICompatible:
    case LocalAgentProviderType::anthropic:
        break;
    }
    // A preset with the id "custom" is treated like no match at all, so both cases end in the same
    // "Custom Provider" label instead of the preset's own display name.
    if (const auto preset = byokPresetForLocalAgent(settings);
        preset && preset->id != QLatin1String("custom"))
        return preset->displayName;
    return QStringLiteral("Custom Provider");
}

// The context serves only to place the notice: if it is null or already destroyed, the copy still
// happens, silently. The caller must keep the notifier alive during the call, since it comes in as
// a plain reference.
void copyAiSettingsToClipboard(QWidget *context, const settings::SettingsNotifier &state)
{
    const QPointer<QWidget> shown(context);
    // Covers both building the JSON and writing to the clipboard, so a standard exception from
    // either is logged and reported instead of leaving the button's callback.
    try {
        platform::clipboard()->setText(state.settings().toAiSettingsJson());
    } catch (const std::exception &error) {
        logging::getLogger().error(QStringLiteral("Copying the AI settings failed"),
                                   QString::fromUtf8(error.what()));
        if (shown)
            kit::showTavroloErrorSnackbar(shown,
                                          kit::formatTavroloSnackbarMessage(
                                              QStringLiteral("Error"),
                                              L10n::pick(u"Failed to copy AI settings",
                                                         u"AI-asetusten kopiointi epäonnistui")));
        // Keeps the success notice from following the error notice.
        return;
    }
    if (shown)
        kit::showTavroloSuccessSnackbar(
            shown,
            kit::formatTavroloSnackbarMessage(QStringLiteral("Success"),
                                              L10n::pick(u"AI settings copied to clipboard",
                                                         u"AI-asetukset kopioitu leikepöydälle")));
}

void changeAiFeaturesEnabled(const std::shared_ptr<settings::SettingsNotifier> &state, bool enabled)
{
    // Null is expected here: it is what lock() returns in the switch's callback once the notifier
    // is gone.
    if (!state)
        return;
    runtime::fireAndForget(
        state->setAiFeaturesEnabled(
            enabled, runtime::ServiceRegistry::instance().tryFind<common::NavigationContext>()),
        QStringLiteral("AI features switch"));
}

void changeAllowAiToolCalls(const std::shared_ptr<settings::SettingsNotifier> &state, bool allowed)
{
    if (!state)
        return;
    // Starts from the settings as they are at the moment of the flip and replaces one field, so
    // the save carries the other values along unchanged.
    runtime::fireAndForget(
        state->saveSettings(
            state->settings().copyWith({.allowAiToolCallsByDefault = allowed}),
            runtime::ServiceRegistry::instance().tryFind<common::NavigationContext>()),
        QStringLiteral("AI tool calls switch"));
}

// The row is created without a parent; it belongs to the caller until it is added to a layout that
// sits on a widget.
SettingsToggleRow *makeAiFeaturesSwitch(const std::weak_ptr<settings::SettingsNotifier> &state)
{
    auto *row = new SettingsToggleRow(
        {.title = L10n::pick(u"Enable AI features", u"Ota AI-ominaisuudet käyttöön"),
         .subtitle = aiFeaturesSubtitle(),
         .onChanged = [state](bool enabled) { changeAiFeaturesEnabled(state.lock(), enabled); }});
    row->setObjectName(QStringLiteral("aiFeaturesSwitch"));
    return row;
}

// Ownership and the weak capture work as in makeAiFeaturesSwitch(); only the texts and the change
// function differ.
SettingsToggleRow *makeAiToolCallsSwitch(const std::weak_ptr<settings::SettingsNotifier> &state)
{
    auto *row = new SettingsToggleRow(
        {.title =
             L10n::pick(u"Allow AI tool calls by default", u"Salli AI-työkalukutsut oletuksena"),
         .subtitle = L10n::pick(u"When enabled, the AI agent can execute tools without asking "
                                u"for approval",
                                u"Kun käytössä, AI-agentti voi suorittaa työkaluja kysymättä "
                                u"lupaa"),
         .onChanged = [state](bool allowed) { changeAllowAiToolCalls(state.lock(), allowed); }});
    row->setObjectName(QStringLiteral("aiToolCallsSwitch"));
    return row;
}

// The chat name sits between two translated halves, and each half brings its own joint. English
// needs the leading space in " chat", while Finnish attaches its ending with a hyphen, giving
// "Sisältää Tavrolo AI-keskustelun". Adding a space here for both languages would break the
// Finnish word.
QString aiFeaturesSubtitle()
{
    return L10n::pick(u"Includes ", u"Sisältää ") + chatName
           + L10n::pick(u" chat, question prompts, and AI suggestions",
                        u"-keskustelun, kysymiskehotteet ja AI-ehdotukset");
}

} // namespace tavrolo::settings_ui
