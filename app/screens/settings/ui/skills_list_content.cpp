/*
 * Builds the scrolling skill list out of cards, and turns clicks on a card into calls that carry
 * the skill's name. SkillsListContent wraps the page's callbacks into per-skill actions and hands
 * them to a SkillTile, which draws a button for an optional action only when that action is set.
 * Control flows outward: a tile runs its action, the action calls the page's callback, and the
 * page decides what to rebuild. The list is drawn once in the constructor and has no update
 * method, so a change in the skills needs a new SkillsListContent.
 */
#include "screens/settings/ui/skills_list_content.h"

#include "common/ui_util.h"
#include "l10n/l10n.h"
#include "screens/settings/ui/internal/ai_page_parts.h"
#include "screens/settings/ui/skill_edits.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::settings_ui {

using internal::TextRole;
using l10n::L10n;

namespace {

// What sets one tile button apart from another. `english` is decoded as Latin-1, so it must stay
// within that range; `name` becomes the widget's object name and is not shown to the user.
struct TileButton
{
    kit::Icon icon;
    const char *english;
    const char16_t *finnish;
    const char *name;
};

constexpr TileButton editButton{internal::glyphs::edit, "Edit", u"Muokkaa", "skillTileEdit"};
constexpr TileButton shareButton{internal::glyphs::share, "Share", u"Jaa", "skillTileShare"};
constexpr TileButton duplicateButton{
    internal::glyphs::copy, "Duplicate", u"Monista", "skillTileDuplicate"};
constexpr TileButton deleteButton{internal::glyphs::remove, "Delete", u"Poista", "skillTileDelete"};

// Picks the tooltip's language when the button is built, so a later language change shows only
// after the list is rebuilt. The button has no parent here; adding it to the row's layout gives it
// one.
QWidget *iconButton(const TileButton &button, std::function<void()> onPressed)
{
    auto *widget = new kit::TavroloIconButton(
        button.icon,
        kit::IconButtonFrame::Borderless,
        {.onPressed = std::move(onPressed),
         .tooltip = L10n::pick(QString::fromLatin1(button.english), button.finnish)});
    widget->setObjectName(QString::fromLatin1(button.name));
    return widget;
}

} // namespace

// Lays out the texts on the left and the buttons and checkbox on the right, then puts the lot on a
// card. The tap action is moved into m_tap because the event filter needs it later; the other
// actions move into their own widgets. An empty edit, duplicate or remove leaves its button out,
// while Share and the checkbox are added without a test.
SkillTile::SkillTile(const agent::AgentSkill &skill, bool enabled, Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_tap(std::move(actions.tap))
{
    setObjectName(QStringLiteral("skillTile-") + skill.name);
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(0);

    QVBoxLayout *texts = nullptr;
    m_tapArea = internal::columnBox(texts, 4);
    m_tapArea->setObjectName(QStringLiteral("skillTileTexts"));
    m_tapArea->setCursor(Qt::PointingHandCursor);
    m_tapArea->installEventFilter(this);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto *name = internal::themedText(skill.name, TextRole::heading, 1.0, m_tapArea, true);
    name->setObjectName(QStringLiteral("skillTileName"));
    // A label that lets the user select text would take the mouse events itself; with interaction
    // off they travel up to m_tapArea, where the filter sees them.
    name->setTextInteractionFlags(Qt::NoTextInteraction);
    titleRow->addWidget(name);
    // A version of "1.2" shows as "v1.2"; a missing or empty one shows nothing, rather than a lone
    // "v".
    if (skill.version && !skill.version->isEmpty())
        titleRow->addWidget(internal::themedText(
            QStringLiteral("v") + *skill.version, TextRole::small, 0.6, m_tapArea, true));
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    auto *description = internal::themedText(skill.description, TextRole::small, 0.8, m_tapArea);
    description->setObjectName(QStringLiteral("skillTileDescription"));
    texts->addWidget(description);
    // The stretch gives the texts the spare width, so the clickable area reaches up to the
    // buttons.
    row->addWidget(m_tapArea, 1);

    if (actions.edit)
        row->addWidget(iconButton(editButton, std::move(actions.edit)));
    row->addWidget(iconButton(shareButton, std::move(actions.share)));
    if (actions.duplicate)
        row->addWidget(iconButton(duplicateButton, std::move(actions.duplicate)));
    if (actions.remove)
        row->addWidget(iconButton(deleteButton, std::move(actions.remove)));
    row->addSpacing(8);
    auto *checkbox = new kit::TavroloCheckbox(enabled, std::move(actions.toggle));
    checkbox->setObjectName(QStringLiteral("skillTileEnabled"));
    row->addWidget(checkbox);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new kit::TavroloCard(content, {}));
}

// Makes the plain text box behave like a button without a subclass of its own. Only a left release
// inside the box counts, so dragging off it before letting go cancels the tap. That release is
// consumed even when no tap action is set; other events go on to the box as usual.
bool SkillTile::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tapArea && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && m_tapArea->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        if (m_tap)
            m_tap();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// A folder whose skill was not read: its name and why, on a card of its own, with nothing to do.
QWidget *refusedSkillTile(const agent::RefusedSkill &refused)
{
    QVBoxLayout *texts = nullptr;
    QWidget *content = internal::columnBox(texts, 4, {12, 8, 12, 8});
    auto *name = internal::themedText(refused.folderName, TextRole::heading, 0.6, content, true);
    name->setObjectName(QStringLiteral("skillRefusedName"));
    texts->addWidget(name);
    auto *reason =
        internal::themedText(skillRefusalMessage(refused.reason), TextRole::small, 0.8, content);
    reason->setObjectName(QStringLiteral("skillRefusedReason"));
    texts->addWidget(reason);
    auto *tile = new kit::TavroloCard(content, {});
    tile->setObjectName(QStringLiteral("skillRefused-") + refused.folderName);
    return tile;
}

} // namespace

// Draws both groups in one pass. `isEnabled` is asked during construction and not kept, so the
// checkboxes show the switches as they were at that moment.
SkillsListContent::SkillsListContent(const std::vector<agent::AgentSkill> &systemSkills,
                                     const std::vector<agent::AgentSkill> &userSkills,
                                     const std::vector<agent::RefusedSkill> &refusedSkills,
                                     const std::function<bool(const QString &)> &isEnabled,
                                     SkillListCallbacks callbacks,
                                     QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("skillsListContent"));
    const int inset = common::isMobileSize(window()->width()) ? 16 : 24;
    QVBoxLayout *column = nullptr;
    QWidget *content = internal::columnBox(column, 8, {inset, inset, inset, inset});
    content->setAutoFillBackground(false);
    // Captures by reference, which is fine only because it is called before the constructor
    // returns. The actions it makes outlive the constructor, so they copy their callback and the
    // name instead.
    auto tileFor = [&callbacks, &isEnabled](const agent::AgentSkill &skill, bool own) {
        const QString name = skill.name;
        // These wrappers call the callbacks without a test, so the caller must set them; an empty
        // std::function would throw when the user clicks.
        SkillTile::Actions actions{
            .toggle = [toggle = callbacks.toggle, name](bool on) { toggle(name, on); },
            .tap = [open = callbacks.openDetail, name] { open(name); },
            .share = [share = callbacks.share, name] { share(name); }};
        // Leaving these three unset is what keeps a system skill from offering them. Edit passes a
        // name here, never the empty value that means a new skill.
        if (own) {
            actions.edit = [edit = callbacks.edit, name] { edit(name); };
            actions.duplicate = [duplicate = callbacks.duplicate, name] { duplicate(name); };
            actions.remove = [remove = callbacks.remove, name] { remove(name); };
        }
        return new SkillTile(skill, isEnabled(name), std::move(actions));
    };
    if (!systemSkills.empty()) {
        auto *header = internal::themedText(
            L10n::pick(u"System skills", u"Järjestelmän taidot"), TextRole::heading, 0.6);
        header->setObjectName(QStringLiteral("skillsSystemHeader"));
        column->addWidget(header);
        column->addSpacing(4);
        for (const agent::AgentSkill &skill : systemSkills)
            column->addWidget(tileFor(skill, false));
        column->addSpacing(16);
    }
    auto *userHeader =
        internal::themedText(L10n::pick(u"Your skills", u"Omat taidot"), TextRole::heading, 1.0);
    userHeader->setObjectName(QStringLiteral("skillsUserHeader"));
    column->addWidget(userHeader);
    column->addSpacing(4);
    // Refused folders count as content: with no readable skill but one refused folder, its card
    // shows and this line does not.
    if (userSkills.empty() && refusedSkills.empty()) {
        auto *none = internal::themedText(
            L10n::pick(u"You haven't created any skills yet", u"Et ole vielä luonut yhtään taitoa"),
            TextRole::body,
            0.6);
        none->setObjectName(QStringLiteral("skillsUserEmpty"));
        none->setAlignment(Qt::AlignCenter);
        none->setContentsMargins(32, 32, 32, 32);
        column->addWidget(none);
    }
    for (const agent::AgentSkill &skill : userSkills)
        column->addWidget(tileFor(skill, true));
    for (const agent::RefusedSkill &refused : refusedSkills)
        column->addWidget(refusedSkillTile(refused));
    // The scroll area stretches the content to at least its own height, so without this a short
    // list would spread its cards apart instead of staying at the top.
    column->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("skillsListScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

} // namespace tavrolo::settings_ui
