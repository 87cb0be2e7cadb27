/*
 * Builds the phone's AI settings page: two switches and the instructions block that are made once,
 * and a provider and a skills section that are made anew at each refresh. sync() is the centre:
 * the constructor, the notifier's signal, the end of the skills load and the skill actions lead to
 * it, and it reads the current settings and skill store again. Rows therefore carry skill names
 * and a guarded page pointer, never pointers to store entries. Menus, dialogs and editors run as
 * detached tasks that may outlive the page.
 */
#include "screens/settings/ui/settings_ai_mobile.h"

#include "features/agent/store/skill_store.h"
#include "features/settings/settings_notifier.h"
#include "l10n/l10n.h"
#include "navigation/mobile_navigation_helper.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/settings/ui/agent_provider_form_slot.h"
#include "screens/settings/ui/agent_provider_settings_mobile.h"
#include "screens/settings/ui/custom_instructions_block.h"
#include "screens/settings/ui/internal/ai_page_parts.h"
#include "screens/settings/ui/internal/page_content.h"
#include "screens/settings/ui/settings_ai_shared.h"
#include "screens/settings/ui/settings_toggle_row.h"
#include "screens/settings/ui/skill_edits.h"
#include "screens/settings/ui/skill_presentation.h"
#include "screens/settings/ui/skills_section_actions.h"
#include "ui_kit/kit/blocks/adaptive_menu_button.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/form/ios_settings_list_tile.h"
#include "ui_kit/kit/form/ios_settings_scroll_view.h"
#include "ui_kit/kit/form/ios_settings_section.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/menu/context_menu.h"
#include "ui_kit/kit/overlay/placement.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::settings_ui {

using l10n::L10n;

namespace {

// Null when no store is registered; callers test for that, and the skills part of the page then
// stays empty.
std::shared_ptr<agent::SkillStore> mobileSkillStore(runtime::ServiceRegistry &registry)
{
    return registry.tryFind<agent::SkillStore>();
}

QWidget *gap(int height)
{
    auto *space = new QWidget;
    space->setFixedHeight(height);
    return space;
}

QWidget *rowGlyph(kit::Icon icon)
{
    // The colour is taken from the theme when the glyph is made, so a section built later uses the
    // theme current at that time.
    return new kit::IconGlyph(icon, kit::ThemeService::current().app.scheme.primary, 18);
}

kit::IosSettingsListTile *infoRow(const QString &text, const char *name)
{
    auto *row =
        new kit::IosSettingsListTile({.title = text, .type = kit::IosSettingsListTileType::Info});
    row->setObjectName(QString::fromLatin1(name));
    return row;
}

} // namespace

SettingsAiMobile::SettingsAiMobile(runtime::ServiceRegistry &registry, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
{
    setObjectName(QStringLiteral("settingsAiMobile"));
    const auto state = registry.tryFind<settings::SettingsNotifier>();
    // The switches get the notifier weakly, so this page's controls do not by themselves keep it
    // alive.
    const std::weak_ptr<settings::SettingsNotifier> weak = state;
    m_aiSwitch = makeAiFeaturesSwitch(weak);
    m_aiSwitch->setMinimumHeight(44);
    m_aiSwitch->setContentsMargins(16, 4, 16, 4);
    m_toolSwitch = makeAiToolCallsSwitch(weak);
    m_toolSwitch->setMinimumHeight(44);
    m_toolSwitch->setContentsMargins(16, 4, 16, 4);

    QVBoxLayout *column = nullptr;
    QWidget *content = internal::columnBox(column, 0);
    content->setAutoFillBackground(false);
    // Kept as a member because sync() later replaces two of the column's widgets in place.
    m_column = column;
    column->addWidget(
        new kit::IosSettingsSection({.header = L10n::pick(u"AI settings", u"AI-asetukset"),
                                     .children = {m_aiSwitch, m_toolSwitch}}));
    column->addWidget(gap(16));
    // The instructions block sits outside the two replaced sections, so a refresh caused by a
    // skill or a setting does not recreate it while the user is typing.
    column->addWidget(
        new CustomInstructionsBlock(state, CustomInstructionsBlock::Form::mobileSection));
    // This empty widget and the next one mark where the sections go. The sync() call below already
    // swaps them for real ones, and the order they are added in here is the order on the page.
    m_provider = new QWidget;
    column->addWidget(m_provider);
    m_skills = new QWidget;
    column->addWidget(m_skills);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The content is limited to a width of 500, so the rows do not stretch across a wide screen.
    auto *scroll =
        new kit::IosSettingsScrollView({kit::tavroloTabletWidthConstraint(content, 500)}, this);
    layout->addWidget(scroll);

    // The page as context object ends the connection with the page, so sync() is not called on a
    // destroyed one.
    if (state)
        connect(state.get(), &settings::SettingsNotifier::changed, this, [this] { sync(); });
    const auto store = mobileSkillStore(registry);
    // Set before the first sync(), so that the page opens with the spinner instead of an empty
    // list. A store that is already loaded gives false and its skills show at once; without a
    // store it is false too and no load starts.
    m_loading = store && !store->isLoaded();
    sync();
    // Started after sync(), so the load's result cannot be overwritten by the page's first build.
    if (m_loading)
        startSkillsLoad(this);
}

std::vector<QWidget *> SettingsAiMobile::buildAppBarActions()
{
    // The button is handed to the caller for the app bar and is not a child of this page, so it
    // may still be there when the page is gone.
    const QPointer<SettingsAiMobile> self(this);
    auto *more = new kit::TavroloAdaptiveMenuButton(
        [self](const QColor &errorColor) {
            return kit::adaptiveMenuEntries<QString>(
                {{.value = QStringLiteral("copy"),
                  .label = L10n::pick(u"Copy settings", u"Kopioi asetukset"),
                  .icon = internal::glyphs::copy}},
                [self](const QString &) {
                    if (!self)
                        return;
                    // The notifier is looked up at the tap and not when the menu is built, so the
                    // copied settings are the current ones.
                    if (const auto state = self->m_registry.tryFind<settings::SettingsNotifier>())
                        copyAiSettingsToClipboard(self, *state);
                },
                errorColor);
        },
        internal::glyphs::more,
        L10n::pick(u"More", u"Lisää"));
    more->setObjectName(QStringLiteral("aiSettingsMore"));
    return {more};
}

void SettingsAiMobile::finishLoading(std::optional<QString> error)
{
    // The flag has to fall before sync(), because buildSkillsSections() tests it first and would
    // go on showing the spinner. An empty error also clears one left by an earlier load.
    m_loading = false;
    m_error = std::move(error);
    sync();
}

void SettingsAiMobile::sync()
{
    // Without a notifier the switches keep the values they have, while the sections below are
    // still rebuilt.
    if (const auto state = m_registry.tryFind<settings::SettingsNotifier>()) {
        m_aiSwitch->setValue(state->settings().aiFeaturesEnabled());
        m_toolSwitch->setValue(state->settings().allowAiToolCallsByDefault());
    }
    // Both sections are replaced whole, so a pointer to a row or button inside them must not be
    // kept across this call unguarded.
    internal::replaceShown(m_column, m_provider, buildProviderSection());
    internal::replaceShown(m_column, m_skills, buildSkillsSections());
}

QWidget *SettingsAiMobile::buildProviderSection()
{
    QVBoxLayout *column = nullptr;
    // The box is returned even when nothing is put in it: sync() needs a widget to hold the
    // section's place in the column.
    QWidget *box = internal::columnBox(column, 0);
    // The provider page holds the form: without one there is nothing to open.
    if (!isProviderFormAvailable(m_registry))
        return box;
    const auto state = m_registry.tryFind<settings::SettingsNotifier>();
    const QPointer<SettingsAiMobile> self(this);
    const QString title = L10n::pick(u"Agent provider", u"Agentin palveluntarjoaja");
    // The provider's label is read when the row is built. A newly saved provider shows because the
    // notifier's signal leads to sync(), which builds the row again.
    auto *row = new kit::IosSettingsListTile(
        {.title = title,
         .onTap =
             [self] {
                 if (self)
                     self->openProviderSettings();
             },
         .valueText = currentAgentProviderLabel(state->settings().localAgent())});
    row->setObjectName(QStringLiteral("aiMobileProviderRow"));
    column->addWidget(gap(16));
    column->addWidget(new kit::IosSettingsSection(
        {.header = title,
         .footer = L10n::pick(u"Choose Tavrolo Cloud or connect your own model provider. The "
                              u"saved provider remains active after restarting the app.",
                              u"Valitse Tavrolo Cloud tai yhdistä oma mallipalveluntarjoajasi. "
                              u"Tallennettu palveluntarjoaja pysyy aktiivisena sovelluksen "
                              u"uudelleenkäynnistyksen jälkeen."),
         .children = {row}}));
    return box;
}

// Builds the section in one of four states, tested in this order: no store gives an empty box, a
// running load the spinner, a failed load its message, and otherwise the lists. The rows for a new
// and an imported skill come before these tests and so are there in the last three states.
QWidget *SettingsAiMobile::buildSkillsSections()
{
    QVBoxLayout *column = nullptr;
    QWidget *box = internal::columnBox(column, 0);
    const auto store = mobileSkillStore(m_registry);
    if (!store)
        return box;
    column->addWidget(gap(32));
    const QPointer<SettingsAiMobile> self(this);
    auto *create = new kit::IosSettingsListTile(
        {.title = L10n::pick(u"New skill", u"Uusi taito"),
         .leading = rowGlyph(internal::glyphs::newSkill),
         .onTap = [self] {
             // No name means a new skill. The page is not tested here because openEditor() does so
             // itself before using it.
             runtime::fireAndForget(openEditor(self, std::nullopt), QStringLiteral("skill editor"));
         }});
    create->setObjectName(QStringLiteral("aiMobileNewSkill"));
    auto *import =
        new kit::IosSettingsListTile({.title = L10n::pick(u"Import skill", u"Tuo taito"),
                                      .leading = rowGlyph(internal::glyphs::importSkill),
                                      .onTap = [self] {
                                          // The page is tested twice, once at the tap and once
                                          // when the import reports back, since it can be closed
                                          // between the two.
                                          if (self)
                                              SkillsSectionActions::showImportDialog(self, [self] {
                                                  if (self)
                                                      self->sync();
                                              });
                                      }});
    import->setObjectName(QStringLiteral("aiMobileImportSkill"));
    column->addWidget(new kit::IosSettingsSection(
        {.header = L10n::pick(u"Skills", u"Taidot"), .children = {create, import}}));

    // Tested before the error, so a load under way hides whatever an earlier one reported.
    if (m_loading) {
        auto *spinner = new QWidget;
        auto *centre = new QVBoxLayout(spinner);
        centre->setContentsMargins(0, 24, 0, 24);
        centre->addWidget(
            new kit::TavroloSpinner(kit::TavroloSpinnerSize::Small), 0, Qt::AlignCenter);
        column->addWidget(new kit::IosSettingsSection({.children = {spinner}}));
        return box;
    }
    if (m_error) {
        column->addWidget(
            new kit::IosSettingsSection({.children = {infoRow(*m_error, "aiMobileSkillsError")}}));
        return box;
    }
    const SkillGroups groups = groupSkills(store->allSkills());
    std::vector<QWidget *> own;
    for (const agent::AgentSkill &skill : groups.user)
        own.push_back(skillRow(skill.name, skill.description, true));
    // Skills the store refused are listed after the user's own, each with the reason. They are
    // plain information rows without a checkbox, a menu or a detail page, and carry the folder's
    // name as their title.
    for (const agent::RefusedSkill &refused : store->refusedSkills()) {
        auto *row = new kit::IosSettingsListTile({.title = refused.folderName,
                                                  .subtitle = skillRefusalMessage(refused.reason),
                                                  .type = kit::IosSettingsListTileType::Info,
                                                  .minHeight = 64});
        row->setObjectName(QStringLiteral("aiMobileSkillRefused-") + refused.folderName);
        own.push_back(row);
    }
    // Refused skills count too: with no own skill and one refused folder the list has one row and
    // this hint stays away.
    if (own.empty())
        own.push_back(infoRow(
            L10n::pick(u"You haven't created any skills yet", u"Et ole vielä luonut yhtään taitoa"),
            "aiMobileNoSkills"));
    column->addWidget(new kit::IosSettingsSection(
        {.header = L10n::pick(u"Your skills", u"Omat taidot"), .children = std::move(own)}));
    // Unlike the user's list, this one has no hint for the empty case; the whole section is left
    // out.
    if (!groups.system.empty()) {
        std::vector<QWidget *> system;
        for (const agent::AgentSkill &skill : groups.system)
            system.push_back(skillRow(skill.name, skill.description, false));
        column->addWidget(new kit::IosSettingsSection(
            {.header = L10n::pick(u"System skills", u"Järjestelmän taidot"),
             .children = std::move(system)}));
    }
    return box;
}

QWidget *SettingsAiMobile::skillRow(const QString &name, const QString &description, bool own)
{
    const QPointer<SettingsAiMobile> self(this);
    auto *trailing = new QWidget;
    auto *row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // System skills get the checkbox but no menu, so they can be switched on or off here but not
    // edited, shared, duplicated or deleted.
    if (own) {
        // The button's callback needs the button as the menu's anchor but is written before the
        // button exists. It therefore captures this shared slot, which is filled right after the
        // construction. The slot holds a QPointer, so it reads as null once a refresh has
        // destroyed the button.
        const auto held = std::make_shared<QPointer<QWidget>>();
        auto *more = new kit::TavroloIconButton(internal::glyphs::more,
                                                kit::IconButtonFrame::Borderless,
                                                {.onPressed =
                                                     [self, held, name] {
                                                         if (self)
                                                             self->openActions(name, *held);
                                                     },
                                                 .tooltip = L10n::pick(u"Edit", u"Muokkaa")});
        *held = more;
        more->setObjectName(QStringLiteral("aiMobileSkillMore"));
        row->addWidget(more);
    }
    const auto store = mobileSkillStore(m_registry);
    // Without a store the box starts unchecked.
    auto *checkbox =
        new kit::TavroloCheckbox(store && store->isEnabled(name), [self, name](bool enabled) {
            // The callback rebuilds the rows from the store, so after the switch the box shows the
            // state the store holds and not merely the last tap.
            runtime::fireAndForget(SkillsSectionActions::toggleSkill(self,
                                                                     enabled,
                                                                     name,
                                                                     [self] {
                                                                         if (self)
                                                                             self->sync();
                                                                     }),
                                   QStringLiteral("skill switch"));
        });
    checkbox->setObjectName(QStringLiteral("aiMobileSkillEnabled"));
    row->addWidget(checkbox);
    auto *tile = new kit::IosSettingsListTile({.title = name,
                                               .subtitle = description,
                                               .trailing = trailing,
                                               .onTap =
                                                   [self, name] {
                                                       if (self)
                                                           self->openDetail(name);
                                                   },
                                               .type = kit::IosSettingsListTileType::Action,
                                               .minHeight = 64});
    tile->setObjectName(QStringLiteral("aiMobileSkill-") + name);
    // The label is found by its object name inside the tile. A tile without such a label is left
    // as it is; otherwise a long description is cut to two lines, which keeps the rows at a
    // similar height.
    if (auto *subtitle = tile->findChild<QLabel *>(QStringLiteral("settings-tile-subtitle")))
        internal::limitToLines(subtitle, 2);
    return tile;
}

void SettingsAiMobile::openProviderSettings()
{
    auto *page = new AgentProviderSettingsMobile(m_registry);
    // The save action goes into the app bar while the form lives in the page, so the action gets a
    // guarded pointer to the form.
    const QPointer<AgentSettingsForm> form(page->form());
    navigation::MobileNavigationHelper::to(
        page,
        L10n::pick(u"Agent provider", u"Agentin palveluntarjoaja"),
        {.context = this, .actions = {.actions = {buildAgentSettingsSaveAction(form)}}});
}

void SettingsAiMobile::openDetail(const QString &name)
{
    const auto store = mobileSkillStore(m_registry);
    // The row knows just the name, and the skill may have been deleted or renamed since the row
    // was built. The lookup then finds nothing and no page opens.
    const auto skill = store ? store->skillByName(name) : std::nullopt;
    if (!skill)
        return;
    runtime::fireAndForget(openSkillDetail(this, *skill), QStringLiteral("skill detail"));
}

void SettingsAiMobile::openActions(const QString &name, QWidget *anchor)
{
    const QPointer<SettingsAiMobile> self(this);
    // Given to the two actions that change the list by themselves, duplicate and delete. Edit
    // refreshes through openEditor(), and sharing leaves the list as it is.
    const auto refresh = [self] {
        if (self)
            self->sync();
    };
    const QColor danger = kit::ThemeService::current().app.scheme.error;
    // The actions copy the name, because the one passed in belongs to a row that a refresh may
    // destroy while the menu is open.
    std::vector<kit::TavroloMenuItem> items{
        {.icon = internal::glyphs::edit,
         .label = L10n::pick(u"Edit", u"Muokkaa"),
         .action =
             [self, name] {
                 runtime::fireAndForget(openEditor(self, name), QStringLiteral("skill editor"));
             }},
        {.icon = internal::glyphs::share,
         .label = L10n::pick(u"Share", u"Jaa"),
         .action =
             [self, name] {
                 if (self)
                     SkillsSectionActions::showShareDialog(self, name);
             }},
        {.icon = internal::glyphs::copy,
         .label = L10n::pick(u"Duplicate", u"Monista"),
         .action =
             [self, name, refresh] {
                 runtime::fireAndForget(SkillsSectionActions::duplicateSkill(self, name, refresh),
                                        QStringLiteral("skill duplicate"));
             }},
        {.icon = internal::glyphs::remove,
         .label = L10n::pick(u"Delete", u"Poista"),
         .action =
             [self, name, refresh] {
                 runtime::fireAndForget(SkillsSectionActions::deleteSkill(self, name, refresh),
                                        QStringLiteral("skill delete"));
             },
         .iconColor = danger,
         .textColor = danger}};
    // The top-level window both holds the menu and is the reference for its position, so the two
    // must stay the same widget. If the button has gone, the page itself serves as the anchor.
    QWidget *screen = window();
    runtime::fireAndForget(
        kit::showTavroloContextMenu(
            screen,
            std::move(items),
            {.position = kit::anchoredTavroloMenuPosition(anchor ? anchor : this, screen),
             .mobilePresentation = kit::MobileMenuPresentation::ActionSheet,
             .isAction = true}),
        QStringLiteral("skill actions"));
}

// Static, with the page and the name held by value, so the coroutine does not rely on the page or
// the tapped row while the editor is open.
QCoro::Task<void> SettingsAiMobile::openEditor(QPointer<SettingsAiMobile> page,
                                               std::optional<QString> skillName)
{
    if (!page)
        co_return;
    // Handed to the editor so that it can refresh the list while it is still open.
    std::function<void()> refresh = [page] {
        if (page)
            page->sync();
    };
    co_await openSkillEditor(page, std::move(refresh), std::move(skillName));
    // Runs once more after the editor has closed, in case it ended without calling the refresh.
    // sync() builds from the current state, so a second run gives the same page.
    if (page)
        page->sync();
}

} // namespace tavrolo::settings_ui
