/*
 * Builds a column of settings cards once, in the page's constructor, and afterwards refreshes only
 * the values inside them. The notifier's changed signal and the return from the skills manager run
 * the full refresh, while showing the page renews just the skills preview. The provider and skills
 * cards can be left out, so their pointers may stay null and are checked before use. A request to
 * show the provider form sets a flag that survives until the page is visible, and is then spent on
 * one deferred scroll.
 */
#include "screens/settings/ui/settings_ai_page.h"

#include "features/agent/store/skill_store.h"
#include "features/settings/settings_notifier.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/adaptive_card.h"
#include "screens/settings/ui/agent_provider_form_slot.h"
#include "screens/settings/ui/agent_settings_form.h"
#include "screens/settings/ui/custom_instructions_block.h"
#include "screens/settings/ui/internal/ai_page_parts.h"
#include "screens/settings/ui/internal/page_content.h"
#include "screens/settings/ui/settings_ai_shared.h"
#include "screens/settings/ui/settings_toggle_row.h"
#include "screens/settings/ui/skills_management_page.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/dividers.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrolo::settings_ui {

using internal::TextRole;
using l10n::L10n;

namespace {

// An upper bound, not a fixed row count: with five enabled skills the first three get rows, with
// two both do. It is a std::size_t so that std::min can compare it with a vector's size().
constexpr std::size_t previewedSkills = 3;

// The name is read as Latin-1, so callers pass plain ASCII literals.
QWidget *aiCard(QWidget *content, const char *name)
{
    auto *framed = new display_blocks::TavroloAdaptiveCard(content, {.padding = 16});
    framed->setObjectName(QString::fromLatin1(name));
    return framed;
}

// At most 800 wide and centred, padded 8. A plain scroll area: the provider form fills in after
// the page is built, and the cards keep their natural heights as it grows.
QScrollArea *centredScroll(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("settingsAiPageScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the inner widget follow the viewport's width; with the horizontal bar switched off,
    // content wider than the view could not be reached.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *centred = new QWidget(scroll);
    centred->setAutoFillBackground(false);
    auto *row = new QHBoxLayout(centred);
    row->setContentsMargins(8, 0, 8, 0);
    // The row has neither stretch nor alignment, so width beyond this cap is split evenly on both
    // sides. In a 1000 wide view the margins leave 984, the content takes 800 and 92 stay free
    // left and right.
    content->setMaximumWidth(800);
    row->addWidget(content);
    scroll->setWidget(centred);
    return scroll;
}

QString providerDescription()
{
    return L10n::pick(u"Choose Tavrolo Cloud or connect your own model provider. The saved "
                      u"provider remains active after restarting the app.",
                      u"Valitse Tavrolo Cloud tai yhdistä oma mallipalveluntarjoajasi. "
                      u"Tallennettu palveluntarjoaja pysyy aktiivisena sovelluksen "
                      u"uudelleenkäynnistyksen jälkeen.");
}

} // namespace

// The layout has to exist before sync() runs, because sync() puts its rows into layout().
SkillsPreview::SkillsPreview(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("skillsPreview"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    sync();
}

// Builds a whole new column on every call instead of editing the shown one, so it can be repeated
// at will. A store that is missing or not yet loaded gives an empty column, while a loaded store
// without enabled skills gives the "No skills enabled" text, so the two states stay
// distinguishable.
void SkillsPreview::sync()
{
    QVBoxLayout *column = nullptr;
    QWidget *rows = internal::columnBox(column, 4);
    const auto store = runtime::ServiceRegistry::instance().tryFind<agent::SkillStore>();
    // The page never loads the store: the agent's start-up or the skills pages do.
    if (store && store->isLoaded()) {
        const std::vector<agent::AgentSkill> enabled = store->cachedEnabledSkills();
        for (std::size_t i = 0; i < std::min(previewedSkills, enabled.size()); ++i) {
            auto *row = new QWidget;
            row->setObjectName(QStringLiteral("skillsPreviewRow"));
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->addWidget(internal::themedText(enabled[i].name, TextRole::body, 1.0, row, true),
                            1);
            auto *tick = new kit::TavroloCheckbox(true, [](bool) {});
            tick->setObjectName(QStringLiteral("skillsPreviewTick"));
            // The tick only shows the state: pressing it changes nothing.
            tick->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->addWidget(tick);
            column->addWidget(row);
        }
        if (enabled.empty()) {
            auto *none =
                internal::themedText(QStringLiteral("No skills enabled"), TextRole::small, 0.6);
            none->setObjectName(QStringLiteral("skillsPreviewNone"));
            column->addWidget(none);
        }
    }
    internal::replaceShown(layout(), m_rows, rows);
}

// The switches must be built before the closing sync(), which uses both pointers without a null
// check. Without a notifier the page is still built, but nothing is connected and the switches get
// no values.
SettingsAiPage::SettingsAiPage(runtime::ServiceRegistry &registry, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
{
    setObjectName(QStringLiteral("settingsAiPage"));
    QVBoxLayout *column = nullptr;
    QWidget *content = internal::columnBox(column, 16, {0, 16, 0, 16});
    const auto state = registry.tryFind<settings::SettingsNotifier>();

    auto *copy = new kit::TavroloTextButton(
        L10n::pick(u"Copy settings", u"Kopioi asetukset"),
        {.onPressed =
             [this] {
                 // Looked up at the press rather than captured, so the button does not keep the
                 // notifier alive. The local pointer holds it for the length of the copy, and
                 // without a notifier the press does nothing.
                 if (const auto held = m_registry.tryFind<settings::SettingsNotifier>())
                     copyAiSettingsToClipboard(this, *held);
             },
         .leading = internal::glyphs::copy});
    copy->setObjectName(QStringLiteral("aiSettingsCopy"));
    column->addWidget(internal::rightAligned(copy));
    column->addWidget(buildSwitches());
    column->addWidget(
        new CustomInstructionsBlock(state, CustomInstructionsBlock::Form::desktopCard));
    if (QWidget *provider = buildProviderCard())
        column->addWidget(provider);
    if (QWidget *skills = buildSkillsCard())
        column->addWidget(skills);
    // Takes the spare height in a tall window, so the cards stay together at the top.
    column->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = centredScroll(content, this);
    layout->addWidget(m_scroll);
    // Passing the page as context ends the connection when the page is destroyed, which makes
    // capturing this valid.
    if (state)
        connect(state.get(), &settings::SettingsNotifier::changed, this, [this] { sync(); });
    sync();
}

QWidget *SettingsAiPage::buildSwitches()
{
    QVBoxLayout *column = nullptr;
    QWidget *content = internal::columnBox(column, 8);
    // The rows get a weak pointer, so their callbacks do not extend the notifier's life.
    const std::weak_ptr<settings::SettingsNotifier> weak =
        m_registry.tryFind<settings::SettingsNotifier>();
    m_aiSwitch = makeAiFeaturesSwitch(weak);
    column->addWidget(m_aiSwitch);
    column->addWidget(
        kit::makeFilledDivider(kit::ThemeService::current().app.scheme.outlineVariant, content));
    m_toolSwitch = makeAiToolCallsSwitch(weak);
    column->addWidget(m_toolSwitch);
    return aiCard(content, "aiSwitchesCard");
}

// Returns null when no form can be made, and the constructor then adds no card. In that case
// m_providerForm and m_providerCard stay null, which showProviderForm() has to cope with.
QWidget *SettingsAiPage::buildProviderCard()
{
    AgentSettingsForm *form =
        makeEmbeddedProviderForm(m_registry, AgentSettingsFormLayout::desktop);
    if (!form)
        return nullptr;
    m_providerForm = form;
    // The form pads itself: only the texts above it take the card's inset.
    QVBoxLayout *column = nullptr;
    QWidget *content = internal::columnBox(column, 0);
    QVBoxLayout *texts = nullptr;
    QWidget *header = internal::columnBox(texts, 12, {16, 16, 16, 0});
    texts->addWidget(internal::themedText(
        L10n::pick(u"Agent provider", u"Agentin palveluntarjoaja"), TextRole::title));
    texts->addWidget(internal::themedText(providerDescription(), TextRole::small, 0.7));
    column->addWidget(header);
    column->addWidget(form);
    auto *framed = new display_blocks::TavroloAdaptiveCard(content, {.padding = 0});
    framed->setObjectName(QStringLiteral("aiProviderCard"));
    m_providerCard = framed;
    return framed;
}

// May be called before the page is shown: the tab changes at once, while the scroll waits in
// m_scrollToProvider for showEvent(). Without a provider card the flag stays false and the page
// keeps its position.
void SettingsAiPage::showProviderForm()
{
    openOwnProviderTab(m_providerForm);
    m_scrollToProvider = m_providerCard != nullptr;
    if (isVisible())
        scrollToProviderCard();
}

QWidget *SettingsAiPage::buildSkillsCard()
{
    // Without a registered store there is no card and m_preview stays null, hence the checks in
    // sync() and showEvent().
    if (!m_registry.isRegistered<agent::SkillStore>())
        return nullptr;
    QVBoxLayout *column = nullptr;
    QWidget *content = internal::columnBox(column, 12);
    column->addWidget(internal::themedText(L10n::pick(u"Skills", u"Taidot"), TextRole::title));
    column->addWidget(internal::themedText(L10n::pick(u"Manage agent skills that enhance AI "
                                                      u"capabilities",
                                                      u"Hallitse agentin taitoja, jotka "
                                                      u"parantavat AI-ominaisuuksia"),
                                           TextRole::small,
                                           0.7));
    m_preview = new SkillsPreview(content);
    column->addWidget(m_preview);
    const QPointer<SettingsAiPage> self(this);
    auto *manage = new kit::TavroloTextButton(
        L10n::pick(u"Manage skills", u"Hallitse taitoja"),
        {.onPressed =
             [self] {
                 runtime::fireAndForget(manageSkills(self), QStringLiteral("skills manager"));
             },
         .leading = internal::glyphs::manageSkills});
    manage->setObjectName(QStringLiteral("aiManageSkills"));
    column->addWidget(internal::rightAligned(manage));
    return aiCard(content, "aiSkillsCard");
}

// Static, with a guarded pointer instead of this, because the page can be destroyed while the
// dialog is awaited. The pointer is therefore tested again after the wait, before the page is
// touched.
QCoro::Task<void> SettingsAiPage::manageSkills(QPointer<SettingsAiPage> page)
{
    if (!page)
        co_return;
    co_await showSkillsManagementDialog(page);
    // The manager may have switched, added or removed skills.
    if (page)
        page->sync();
}

void SettingsAiPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The page listens only to the settings notifier, so skills that were loaded while it was
    // hidden are picked up here.
    if (m_preview)
        m_preview->sync();
    scrollToProviderCard();
}

void SettingsAiPage::scrollToProviderCard()
{
    if (!m_scrollToProvider)
        return;
    // Cleared before the timer is set, so one request scrolls once and a later show leaves the
    // user's own position alone.
    m_scrollToProvider = false;
    // Once the cards have their heights: the form fills in after the page is built.
    QTimer::singleShot(0, this, [self = QPointer(this)] {
        if (!self || !self->m_providerCard)
            return;
        // mapTo() needs an ancestor of the card, and the scroll area's inner widget is one; the
        // result is the card's offset in the content, whatever the current scroll position. The
        // bar clamps the value: a card at 420 with a maximum of 300 ends at 300, so a card near
        // the end may not reach the top.
        const QPoint top = self->m_providerCard->mapTo(self->m_scroll->widget(), QPoint());
        self->m_scroll->verticalScrollBar()->setValue(top.y());
    });
}

// Accepts null, which is what the page's guarded pointer yields when the form was never built or
// is gone. The tab change is started without being awaited, so it may still be running when this
// returns.
void openOwnProviderTab(AgentSettingsForm *form)
{
    if (form && form->controller().isCloudTab())
        runtime::fireAndForget(
            form->controller().onTabChanged(AgentSettingsController::Tab::custom),
            QStringLiteral("AI provider tab"));
}

// Copies stored values into the widgets and saves nothing. Without a notifier it returns early,
// and the preview is not refreshed either.
void SettingsAiPage::sync()
{
    const auto state = m_registry.tryFind<settings::SettingsNotifier>();
    if (!state)
        return;
    m_aiSwitch->setValue(state->settings().aiFeaturesEnabled());
    m_toolSwitch->setValue(state->settings().allowAiToolCallsByDefault());
    if (m_preview)
        m_preview->sync();
}

} // namespace tavrolo::settings_ui
