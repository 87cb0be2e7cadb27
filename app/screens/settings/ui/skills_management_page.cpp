/*
 * Runs the skills page as a small state machine: it shows a spinner, a load error, the editor or
 * the list. Methods that change the state set the members first and then call sync(), which builds
 * a new widget from them and swaps it in for m_shown. Work on the skills goes to
 * SkillsSectionActions, which calls back into sync() once the store has changed, so the new list
 * reflects the store. Callbacks hold the page through a QPointer, because an operation can finish
 * after the page is gone.
 */
#include "screens/settings/ui/skills_management_page.h"

#include "features/agent/store/skill_store.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/settings/ui/internal/ai_page_parts.h"
#include "screens/settings/ui/internal/page_content.h"
#include "screens/settings/ui/skill_editor_page.h"
#include "screens/settings/ui/skill_edits.h"
#include "screens/settings/ui/skill_presentation.h"
#include "screens/settings/ui/skills_list_content.h"
#include "screens/settings/ui/skills_section_actions.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/wrap_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::settings_ui {

using internal::TextRole;
using l10n::L10n;

namespace {} // namespace

// A store that is already loaded leads straight to the list, with no second load. A missing store
// counts as loading too: the load then fails, and the error text replaces the spinner. The first
// sync() comes before the load starts, since the load itself ends in calls to sync() and
// finishLoading().
SkillsManagementPage::SkillsManagementPage(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("skillsManagementPage"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    const auto store = internal::registeredSkillStore();
    m_loading = !(store && store->isLoaded());
    sync();
    if (m_loading)
        startSkillsLoad(this);
}

// Ends the loading state; no error leads on to the list. The refresh that the load triggers
// earlier still finds m_loading set and draws the spinner again, so it is this call that brings up
// the result.
void SkillsManagementPage::finishLoading(std::optional<QString> error)
{
    m_loading = false;
    m_error = std::move(error);
    sync();
}

// The order of the tests is the order of precedence: loading hides an error, and either one hides
// the editor and the list. The view is built anew on each call, so widgets made by an earlier call
// must not be kept elsewhere.
void SkillsManagementPage::sync()
{
    QWidget *next = nullptr;
    if (m_loading) {
        next = new QWidget;
        auto *centre = new QVBoxLayout(next);
        centre->addWidget(
            new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium), 0, Qt::AlignCenter);
    } else if (m_error) {
        auto *error = internal::themedText(*m_error, TextRole::body);
        error->setAlignment(Qt::AlignCenter);
        error->setObjectName(QStringLiteral("skillsLoadError"));
        next = error;
    } else {
        next = m_editorShown ? buildEditor() : buildList();
    }
    internal::replaceShown(m_layout, m_shown, next);
}

// Reads the store again on each build, which is how a rebuild picks up changes. With no store the
// groups are empty, and the buttons and the "Your skills" part still appear.
QWidget *SkillsManagementPage::buildList()
{
    QVBoxLayout *column = nullptr;
    QWidget *list = internal::columnBox(column, 12);
    const QPointer<SkillsManagementPage> self(this);
    auto *buttons = new kit::WrapRow(8, 8);
    auto *create = new kit::TavroloButton(L10n::pick(u"New skill", u"Uusi taito"),
                                          {.onPressed =
                                               [self] {
                                                   if (self)
                                                       self->openEditor(std::nullopt);
                                               },
                                           .icon = internal::glyphs::newSkill});
    create->setObjectName(QStringLiteral("skillsNewSkill"));
    auto *import =
        new kit::TavroloOutlinedButton(L10n::pick(u"Import skill", u"Tuo taito"), [self] {
            if (self)
                SkillsSectionActions::showImportDialog(self, [self] {
                    if (self)
                        self->sync();
                });
        });
    import->setObjectName(QStringLiteral("skillsImportSkill"));
    buttons->addWidget(create);
    buttons->addWidget(import);
    column->addWidget(internal::rightAligned(buttons));

    const auto store = internal::registeredSkillStore();
    const SkillGroups groups =
        groupSkills(store ? store->allSkills() : std::vector<agent::AgentSkill>{});
    // Handed to the operations that finish later; the test of `self` matters because the page may
    // close while one is still waiting.
    const auto refresh = [self] {
        if (self)
            self->sync();
    };
    SkillListCallbacks callbacks{
        .toggle =
            [self, refresh](const QString &name, bool enabled) {
                // The callback returns nothing and cannot wait, so the task runs on its own and
                // rebuilds the list through `refresh` when the switch is saved.
                runtime::fireAndForget(
                    SkillsSectionActions::toggleSkill(self, enabled, name, refresh),
                    QStringLiteral("skill switch"));
            },
        .openDetail =
            [self](const QString &name) {
                if (self)
                    self->openDetail(name);
            },
        .edit =
            [self](const std::optional<QString> &name) {
                if (self)
                    self->openEditor(name);
            },
        .share = [self](const QString &name) { SkillsSectionActions::showShareDialog(self, name); },
        .duplicate =
            [self, refresh](const QString &name) {
                runtime::fireAndForget(SkillsSectionActions::duplicateSkill(self, name, refresh),
                                       QStringLiteral("skill duplicate"));
            },
        .remove =
            [self, refresh](const QString &name) {
                runtime::fireAndForget(SkillsSectionActions::deleteSkill(self, name, refresh),
                                       QStringLiteral("skill delete"));
            }};
    // The list's question about a skill's switch must not keep the store alive, so it holds a weak
    // reference. If the store has gone, a skill is reported as enabled: `!held` is true and
    // isEnabled() is not reached.
    const std::weak_ptr<agent::SkillStore> weakStore = store;
    column->addWidget(new SkillsListContent(
                          groups.system,
                          groups.user,
                          store ? store->refusedSkills() : std::vector<agent::RefusedSkill>{},
                          [weakStore](const QString &name) {
                              const auto held = weakStore.lock();
                              return !held || held->isEnabled(name);
                          },
                          std::move(callbacks)),
                      1);
    return list;
}

// m_editedName decides both the heading and what the editor loads, so it has to be set before
// sync() gets here.
QWidget *SkillsManagementPage::buildEditor()
{
    QVBoxLayout *column = nullptr;
    QWidget *box = internal::columnBox(column, 12, {24, 0, 24, 24});
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    const QPointer<SkillsManagementPage> self(this);
    auto *back = new kit::TavroloIconButton(internal::glyphs::back,
                                            kit::IconButtonFrame::Borderless,
                                            {.onPressed =
                                                 [self] {
                                                     // This click replaces the box that holds the button
                                                     // itself, so the old widget has to outlive the click
                                                     // handler.
                                                     if (self)
                                                         self->closeEditor();
                                                 },
                                             .tooltip = L10n::pick(u"Skills", u"Taidot")});
    back->setObjectName(QStringLiteral("skillsEditorBack"));
    header->addWidget(back);
    header->addWidget(internal::themedText(m_editedName
                                               ? L10n::pick(u"Edit skill", u"Muokkaa taitoa")
                                               : L10n::pick(u"New skill", u"Uusi taito"),
                                           TextRole::title),
                      1);
    column->addLayout(header);
    // Saving leads back to the list through closeEditor(), whose rebuild reads the store and so
    // shows the saved skill.
    column->addWidget(new SkillEditorPage({.skillName = m_editedName,
                                           .onSaved =
                                               [self] {
                                                   if (self)
                                                       self->closeEditor();
                                               },
                                           .embedded = true,
                                           .savedFromSheet = false}),
                      1);
    return box;
}

// With "notes" the heading reads "Edit skill" and the editor gets that name; with none it reads
// "New skill". Called while the skills still load, it leaves the spinner up, and the editor
// appears once loading ends without an error.
void SkillsManagementPage::openEditor(std::optional<QString> skillName)
{
    m_editorShown = true;
    m_editedName = std::move(skillName);
    sync();
}

// Clears the name along with the flag, so no earlier skill stays behind as the edited one.
void SkillsManagementPage::closeEditor()
{
    m_editorShown = false;
    m_editedName.reset();
    sync();
}

// The row passes only a name, so the skill is looked up afresh; if it was deleted since the list
// was drawn, nothing opens.
void SkillsManagementPage::openDetail(const QString &name)
{
    const auto store = internal::registeredSkillStore();
    const auto skill = store ? store->skillByName(name) : std::nullopt;
    if (!skill)
        return;
    runtime::fireAndForget(openSkillDetail(this, *skill), QStringLiteral("skill detail"));
}

QCoro::Task<void> showSkillsManagementDialog(QWidget *context)
{
    auto *page = new SkillsManagementPage;
    // Takes 70 percent of the window's height but at least 420: a window 1000 high gives 700,
    // while one 500 high would give 350 and gets 420.
    page->setMinimumSize(640, std::max(420, context->window()->height() * 7 / 10));
    kit::TavroloDialogOptions<bool> options{.title = L10n::pick(u"Skills", u"Taidot"),
                                            .maxWidth = 900.0};
    // The dialog's result is ignored, because the page's operations store their changes as they go
    // rather than on closing.
    co_await kit::TavroloDialog::show<bool>(context, page, std::move(options));
}

} // namespace tavrolo::settings_ui
