/*
 * Picks how a skill's detail and editor appear: useNativePresentation sends both to a sheet,
 * otherwise the detail becomes a dialog and the editor a page for the navigator. Awaiting the
 * detail waits for its sheet or dialog, while the editor's page branch awaits nothing, so there
 * onSaved alone reports a save.
 */
#include "screens/settings/ui/skill_presentation.h"

#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "navigation/tavrolo_navigator.h"
#include "platform/clipboard.h"
#include "screens/settings/ui/skill_detail_dialog.h"
#include "screens/settings/ui/skill_editor_page.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"

#include <QPointer>
#include <QWidget>

#include <exception>

namespace tavrolo::settings_ui {

using l10n::L10n;

QCoro::Task<void> openSkillDetail(QWidget *context, agent::AgentSkill skill)
{
    if (kit::TavroloDialog::useNativePresentation(context)) {
        co_await showSkillDetailSheet(context, std::move(skill));
        // Leaving here matters: the skill has been moved from and must not reach the dialog below.
        co_return;
    }
    auto *dialog = new SkillDetailDialog(std::move(skill), context->window()->size());
    kit::TavroloDialogOptions<bool> options{.barrierDismissible = true, .useKitDialog = false};
    co_await kit::TavroloDialog::show<bool>(context, dialog, std::move(options));
}

QCoro::Task<void>
openSkillEditor(QWidget *context, std::function<void()> onSaved, std::optional<QString> skillName)
{
    if (kit::TavroloDialog::useNativePresentation(context)) {
        co_await showSkillEditorSheet(context, std::move(onSaved), std::move(skillName));
        co_return;
    }
    auto *page = new SkillEditorPage({.skillName = std::move(skillName),
                                      .onSaved = std::move(onSaved),
                                      .embedded = false,
                                      .savedFromSheet = false});
    try {
        navigation::TavroloNavigator::to(page, L10n::pick(u"Skills", u"Taidot"));
    } catch (const std::exception &error) {
        // The page was made without a parent, so it is deleted here when the navigator throws. The
        // failure is only logged; the caller sees no exception.
        logging::getLogger().error(QStringLiteral("Skill editor: no page to open it in"),
                                   QString::fromUtf8(error.what()));
        delete page;
    }
}

void copySkillBody(QWidget *context, const agent::AgentSkill &skill)
{
    // Changing the clipboard can run other code through its signals, so the widget is checked
    // again before the notice. A null context still copies, without a notice.
    const QPointer<QWidget> shown(context);
    platform::clipboard()->setText(skill.body);
    if (shown)
        kit::showTavroloSuccessSnackbar(
            shown,
            kit::formatTavroloSnackbarMessage(L10n::pick(u"Copied", u"Kopioitu"), skill.name));
}

} // namespace tavrolo::settings_ui
