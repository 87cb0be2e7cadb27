/*
 * Carries out the skill operations behind the page's buttons, mostly as coroutines that may
 * outlast the page. They keep the page in a QPointer, look up the services in the registry when
 * they run, change the store, and then refresh the page or show an error on it. Switching a skill
 * also writes the settings, so that the next load can hand the switches back to the store. The
 * share and import dialogs are started without waiting for them to close.
 */
#include "screens/settings/ui/skills_section_actions.h"

#include "common/navigation_context.h"
#include "features/agent/store/skill_store.h"
#include "features/settings/settings_notifier.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/settings/ui/skill_edits.h"
#include "screens/settings/ui/skill_share_dialog.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QPointer>
#include <QWidget>

#include <exception>

namespace tavrolo::settings_ui {

using l10n::L10n;

namespace {

runtime::ServiceRegistry &registry()
{
    return runtime::ServiceRegistry::instance();
}

// "Shown" here means that the page still exists; a page that is merely hidden is refreshed too. An
// empty `refresh` is allowed.
void refreshIfShown(const QPointer<QWidget> &view, const SkillsSectionActions::Refresh &refresh)
{
    if (view && refresh)
        refresh();
}

// The message needs the page to appear on, so it is dropped once the page is gone.
void showError(const QPointer<QWidget> &view, const QString &message)
{
    if (view)
        kit::showTavroloErrorSnackbar(
            view, kit::formatTavroloSnackbarMessage(L10n::pick(u"Error", u"Virhe"), message));
}

} // namespace

// Reports failure by returning false; an exception from the load is logged and goes no further.
// The page is refreshed after a failed load as well as after a good one, but not when there is no
// store.
QCoro::Task<bool> SkillsSectionActions::loadSkills(QWidget *context, Refresh refresh)
{
    const QPointer<QWidget> view(context);
    const auto store = registry().tryFind<agent::SkillStore>();
    if (!store)
        co_return false;
    try {
        const auto state = registry().tryFind<settings::SettingsNotifier>();
        // Without the settings service the store loads with no saved switches instead of failing.
        store->load(state ? std::optional(state->settings().localAgent().skillEnabledOverrides)
                          : std::nullopt);
    } catch (const std::exception &error) {
        logging::getLogger().error(QStringLiteral("Skills: load failed"),
                                   QString::fromUtf8(error.what()));
        refreshIfShown(view, refresh);
        co_return false;
    }
    refreshIfShown(view, refresh);
    // A load that ends without an exception is not yet taken as a success; the store has the last
    // word.
    co_return store->isLoaded();
}

// Runs `refresh` first, inside loadSkills(), and `finished` after it, so a page hears the outcome
// last. A store that is missing, throws or stays unloaded leads to the same text.
QCoro::Task<void> SkillsSectionActions::loadForPage(
    QWidget *context, Refresh refresh, std::function<void(std::optional<QString>)> finished)
{
    const QPointer<QWidget> view(context);
    const bool loaded = co_await loadSkills(context, std::move(refresh));
    if (!view || !finished)
        co_return;
    finished(loaded ? std::nullopt
                    : std::optional(
                        L10n::pick(u"Failed to load skills", u"Taitojen lataaminen epäonnistui")));
}

// `name` is taken by value, since a reference could dangle once the coroutine waits. Both services
// are required before anything changes, so a switch is not flipped in the store when there are no
// settings to save it in.
QCoro::Task<void>
SkillsSectionActions::toggleSkill(QWidget *context, bool enabled, QString name, Refresh refresh)
{
    const QPointer<QWidget> view(context);
    const auto store = registry().tryFind<agent::SkillStore>();
    const auto state = registry().tryFind<settings::SettingsNotifier>();
    if (!store || !state)
        co_return;
    // Changes the store at once and returns the map of switches, which then replaces the one in
    // the settings.
    const std::map<QString, bool> overrides = store->setEnabledOverride(name, enabled);
    // Built before the await: g++ 12 mishandles temporaries inside a co_await expression.
    const settings::SettingsModel current = state->settings();
    const settings::LocalAgentSettings agent =
        current.localAgent().copyWith({.skillEnabledOverrides = overrides});
    settings::SettingsModel changed = current.copyWith({.localAgent = agent});
    auto notices = registry().tryFind<common::NavigationContext>();
    co_await state->saveSettings(std::move(changed), std::move(notices));
    refreshIfShown(view, refresh);
}

QCoro::Task<void> SkillsSectionActions::deleteSkill(QWidget *context, QString name, Refresh refresh)
{
    const QPointer<QWidget> view(context);
    const QString title = L10n::pick(u"Delete", u"Poista");
    const QString question = skillDeleteConfirmation(name);
    const QString cancel = L10n::pick(u"Cancel", u"Peruuta");
    const std::optional<bool> confirmed =
        co_await kit::TavroloDialog::confirmDestructive(context, title, question, title, cancel);
    // Closing the question without an answer gives no value and counts as a no.
    if (!confirmed.value_or(false))
        co_return;
    // Looked up after the answer, because the question can stay open for any length of time.
    const auto store = registry().tryFind<agent::SkillStore>();
    if (!store)
        co_return;
    if (!store->deleteUserSkill(name)) {
        showError(view, L10n::pick(u"Failed to delete skill", u"Taidon poistaminen epäonnistui"));
        co_return;
    }
    refreshIfShown(view, refresh);
}

// An error message takes precedence and skips the refresh, as the list is then left as it was. The
// refresh needs a stored copy to show.
QCoro::Task<void>
SkillsSectionActions::duplicateSkill(QWidget *context, QString name, Refresh refresh)
{
    const QPointer<QWidget> view(context);
    const auto store = registry().tryFind<agent::SkillStore>();
    if (!store)
        co_return;
    const SkillDuplicateOutcome outcome = duplicateStoredSkill(*store, name);
    if (outcome.errorMessage) {
        showError(view, *outcome.errorMessage);
        co_return;
    }
    if (outcome.skill)
        refreshIfShown(view, refresh);
}

void SkillsSectionActions::showShareDialog(QWidget *context, const QString &name)
{
    runtime::fireAndForget(kit::TavroloDialog::show<bool>(context,
                                                          new SkillShareDialog(name),
                                                          {.title = L10n::pick(u"Share", u"Jaa")}),
                           QStringLiteral("skill share"));
}

void SkillsSectionActions::showImportDialog(QWidget *context, Refresh refresh)
{
    const QPointer<QWidget> view(context);
    // The import callback must close a dialog whose content does not exist yet when the callback
    // is made. So both share this slot, which is filled right after the content is created. It
    // holds a QPointer: it does not own the content, and it turns null if the content is destroyed
    // first.
    const auto dialog = std::make_shared<QPointer<QWidget>>();
    SkillShareDialog *content = SkillShareDialog::importMode([view, refresh, dialog] {
        refreshIfShown(view, refresh);
        if (*dialog)
            kit::OverlayHost::finish(*dialog);
    });
    *dialog = content;
    runtime::fireAndForget(
        kit::TavroloDialog::show<bool>(
            context, content, {.title = L10n::pick(u"Import skill", u"Tuo taito")}),
        QStringLiteral("skill import"));
}

} // namespace tavrolo::settings_ui
