/*
 * Builds the tag list in a wide or a narrow layout, picked by the width of the surrounding window,
 * and sends add and edit requests to the editor that fits it. In the wide layout a request only
 * changes the controller, whose changed signal makes syncSideCard open, swap or remove the form
 * beside the list. In the narrow layout the controller is left alone and a coroutine shows the
 * form in a page sheet. Crossing the width limit rebuilds the whole content and then syncs the
 * card, so an edit still held by the controller gets its card back once the page is wide again.
 */
#include "screens/settings/ui/settings_tags_page.h"

#include "common/date_time.h"
#include "features/tags/session_tag_writes.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/adaptive_card.h"
#include "screens/settings/ui/internal/page_content.h"
#include "screens/settings/ui/internal/side_card_content.h"
#include "screens/settings/ui/internal/side_card_entrance.h"
#include "screens/settings/ui/internal/window_follower.h"
#include "screens/settings/ui/settings_pages.h"
#include "screens/settings/ui/settings_tag_form.h"
#include "screens/settings/ui/settings_tags_page_controller.h"
#include "screens/tags/ui/tag_list.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::settings_ui {

namespace {

// Hands the same widget back so that the cap can be set inside an addWidget call.
QWidget *limited(QWidget *widget, int maximumWidth)
{
    widget->setMaximumWidth(maximumWidth);
    return widget;
}

} // namespace

SettingsTagsPage::SettingsTagsPage(runtime::ServiceRegistry &registry, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("settingsTagsPage"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The controller has to be in place before rebuild runs, because rebuild ends in syncSideCard,
    // which reads it.
    ensureSettingsPageControllers(registry);
    m_controller = registry.find<SettingsTagsPageController>();
    // With the page as context object Qt drops the connection when the page dies, so a controller
    // that lives longer cannot call into it.
    connect(
        m_controller.get(), &SettingsTagsPageController::changed, this, [this] { syncSideCard(); });
    rebuild();
    new internal::WindowFollower(this, [this] {
        // Compares with the layout last built, not the last width: going from 1600 to 1700 leaves
        // the list and a half-filled form alone, while 1600 to 1400 rebuilds.
        if (m_builtWide != isWide())
            rebuild();
    });
}

SettingsTagsPage::~SettingsTagsPage() = default;

std::vector<QWidget *> SettingsTagsPage::navigationActions(QWidget *page)
{
    // The buttons are shown outside the page and may outlive it, hence the guarded pointer. A page
    // of another type gives null here, and the buttons then do nothing when pressed.
    const QPointer<SettingsTagsPage> tags(qobject_cast<SettingsTagsPage *>(page));
    auto *assign = new kit::TavroloAdaptiveIconButton(kit::icons::tag,
                                                      {.onPressed =
                                                           [tags] {
                                                               if (tags)
                                                                   tags->assignTags();
                                                           },
                                                       .tooltip = QStringLiteral("Assign tags")});
    assign->setObjectName(QStringLiteral("settingsTagsAssignAction"));
    auto *add = new kit::TavroloAdaptiveIconButton(kit::icons::plus,
                                                   {.onPressed =
                                                        [tags] {
                                                            if (tags)
                                                                tags->addTag();
                                                        },
                                                    .tooltip = QStringLiteral("Add tag")});
    add->setObjectName(QStringLiteral("settingsTagsAddAction"));
    // Without the assign dialog its action is not offered.
    if (!runtime::ServiceRegistry::instance().isRegistered<tags::AssignTagDialog>()) {
        // The button has no parent yet and nobody else holds it, so it is deleted on the spot. The
        // check goes through the global registry because a static method has no m_registry.
        delete assign;
        return {add};
    }
    return {assign, add};
}

// Measures the window, not the page, and counts the limit itself as wide: 1499 is narrow, 1500 is
// wide. A page without a parent is its own window and counts as narrow whatever its size, so the
// layout is settled only once the page sits in a real window.
bool SettingsTagsPage::isWide() const
{
    const QWidget *shownIn = window();
    return shownIn && shownIn != this && shownIn->width() >= tagsPageWideWidth;
}

void SettingsTagsPage::addTag()
{
    if (!isWide()) {
        runtime::fireAndForget(openFormSheet(this, std::nullopt), QStringLiteral("tag sheet"));
        return;
    }
    // The card is not opened here: the controller's changed signal leads to syncSideCard.
    m_controller->startAdding();
}

// The tag is copied on both paths, into the coroutine's parameter or into the controller, so the
// caller's reference need only last for this call.
void SettingsTagsPage::selectTag(const database::AbstractTag &tag)
{
    if (!isWide()) {
        runtime::fireAndForget(openFormSheet(this, tag), QStringLiteral("tag sheet"));
        return;
    }
    m_controller->startEditing(tag);
}

// Does nothing while no dialog is registered. The actions that lead here are hidden or left out in
// that case too.
void SettingsTagsPage::assignTags()
{
    const auto dialog = m_registry.tryFind<tags::AssignTagDialog>();
    if (dialog)
        runtime::fireAndForget(dialog->show(this, common::DateTime::now(), std::nullopt),
                               QStringLiteral("assign tags"));
}

// Replaces the list, its header and the side card in one go. Text typed into an open side card is
// not carried over, as the new form is filled from the controller's tag.
void SettingsTagsPage::rebuild()
{
    const bool wide = isWide();
    // Noted before anything is built, so the window follower compares later widths with this
    // layout.
    m_builtWide = wide;
    const QPointer<SettingsTagsPage> self(this);
    auto *list = new tags_ui::TagList({.onTagTap =
                                           [self](const database::AbstractTag &tag) {
                                               if (self)
                                                   self->selectTag(tag);
                                           },
                                       .onCreateTag =
                                           [self] {
                                               if (self)
                                                   self->addTag();
                                           }});
    list->setObjectName(QStringLiteral("settingsTagList"));

    QVBoxLayout *padded = nullptr;
    QScrollArea *scroll = internal::paddedPageScroll(this, padded);
    QWidget *body = scroll->widget();
    // These point into the content about to be replaced. Cleared together with the key, they keep
    // syncSideCard from touching the old card or taking it for current. A null m_row also marks
    // the narrow layout.
    m_row = nullptr;
    m_sideCard = nullptr;
    m_sideForm = nullptr;
    m_sideKey.clear();
    if (!wide) {
        padded->addWidget(limited(list, 500), 0, Qt::AlignTop);
    } else {
        auto *listColumn = new QWidget(body);
        listColumn->setMaximumWidth(600);
        auto *column = new QVBoxLayout(listColumn);
        column->setContentsMargins(0, 0, 0, 0);
        auto *header = new QHBoxLayout;
        auto *assign = new kit::TavroloTextButton(QStringLiteral("Assign Tags"),
                                                  {.onPressed =
                                                       [self] {
                                                           if (self)
                                                               self->assignTags();
                                                       },
                                                   .leading = kit::icons::tag},
                                                  listColumn);
        assign->setObjectName(QStringLiteral("settingsTagsAssign"));
        // Decided once per build: a dialog registered later shows its button only after the next
        // rebuild.
        assign->setVisible(m_registry.isRegistered<tags::AssignTagDialog>());
        header->addWidget(assign);
        header->addStretch(1);
        auto *add = new kit::TavroloTextButton(QStringLiteral("Add Tag"),
                                               {.onPressed =
                                                    [self] {
                                                        if (self)
                                                            self->addTag();
                                                    },
                                                .leading = kit::icons::plus},
                                               listColumn);
        add->setObjectName(QStringLiteral("settingsTagsAdd"));
        header->addWidget(add);
        column->addLayout(header);
        column->addSpacing(16);
        column->addWidget(list);
        column->addStretch(1);
        m_row = new QHBoxLayout;
        // The stretches on both sides keep the list centred; syncSideCard relies on the last one
        // staying the final item of the row.
        m_row->addStretch(1);
        m_row->addWidget(listColumn, 1, Qt::AlignTop);
        m_row->addStretch(1);
        padded->addLayout(m_row);
    }
    padded->addStretch(1);
    internal::replaceShown(m_layout, m_content, scroll);
    // Comes last because the card goes into the new m_row.
    syncSideCard();
}

// Brings the card in line with the controller and may be called at any time: when nothing relevant
// has changed it returns without touching the form.
void SettingsTagsPage::syncSideCard()
{
    // No row means the narrow layout, where forms open in a sheet instead.
    if (!m_row)
        return;
    const auto &selected = m_controller->selectedTag();
    // One string stands for the three states: a tag's id while editing, "new" while adding, empty
    // while closed.
    const QString key =
        m_controller->isCardOpen() ? (selected ? selected->id : QStringLiteral("new")) : QString();
    // Tapping the tag that is already open emits changed again but yields the same key, so the
    // form keeps its typed text. The second test also demands that a card exists exactly when the
    // key is not empty.
    if (key == m_sideKey && (m_sideCard != nullptr) == !key.isEmpty())
        return;
    m_sideKey = key;
    if (m_sideCard) {
        m_row->removeWidget(m_sideCard);
        // This can run inside the form's own onSaved or onCancel, by way of cancelEditing and
        // changed. Deleting at once would destroy the form while its code is still on the stack.
        m_sideCard->deleteLater();
        m_sideCard = nullptr;
        m_sideForm = nullptr;
    }
    if (key.isEmpty())
        return;
    // The callbacks hold the controller rather than the page, which keeps it alive for as long as
    // the form can call it.
    const auto controller = m_controller;
    QVBoxLayout *column = nullptr;
    QWidget *content = internal::sideCardContent(column,
                                                 QStringLiteral("settingsTagSideCardClose"),
                                                 [controller] { controller->cancelEditing(); });
    // Save and cancel end alike: cancelEditing empties the controller, and the signal it emits
    // takes this card away.
    m_sideForm = new AddOrUpdateTagView(
        {.tag = selected,
         .onSaved = [controller](const database::AbstractTag &) { controller->cancelEditing(); },
         .onCancel = [controller] { controller->cancelEditing(); },
         .showTitle = true,
         .hideActions = false},
        content);
    column->addWidget(m_sideForm);
    auto *card = new display_blocks::TavroloAdaptiveCard(content, {.padding = 16, .margin = 8});
    card->setObjectName(QStringLiteral("settingsTagSideCard"));
    card->setMaximumWidth(500);
    m_sideCard = card;
    // Inserted before the closing stretch: with stretch, list and stretch the count is 3, so the
    // card lands at index 2, right of the list.
    m_row->insertWidget(m_row->count() - 1, card, 1, Qt::AlignTop);
    internal::playSideCardEntrance(card);
}

// Static and given its arguments by value, so the coroutine frame owns all it needs and never
// relies on a page that may vanish while the sheet is open.
QCoro::Task<void> SettingsTagsPage::openFormSheet(QPointer<SettingsTagsPage> page,
                                                  std::optional<database::AbstractTag> tag)
{
    if (!page)
        co_return;
    // The form exists only once the sheet calls build, yet the header's confirm button needs it
    // too. Both sides share this slot, which turns null by itself when the form is destroyed.
    auto form = std::make_shared<QPointer<AddOrUpdateTagView>>();
    const bool editing = tag.has_value();
    // The form hides its title and its buttons because the sheet's header supplies both.
    auto build = [form, tag] {
        auto *body = new QWidget;
        auto *layout = new QVBoxLayout(body);
        layout->setContentsMargins(16, 0, 16, 24);
        // The form closes its sheet after a save and on cancel.
        auto *view = new AddOrUpdateTagView({.tag = tag,
                                             .onSaved =
                                                 [form](const database::AbstractTag &) {
                                                     // Finishes with true after a save and without a
                                                     // value on cancel.
                                                     if (*form)
                                                         kit::OverlayHost::finish(*form, true);
                                                 },
                                             .onCancel =
                                                 [form] {
                                                     if (*form)
                                                         kit::OverlayHost::finish(*form);
                                                 },
                                             .showTitle = false,
                                             .hideActions = true},
                                            body);
        view->setObjectName(QStringLiteral("settingsTagSheetForm"));
        *form = view;
        layout->addWidget(view);
        return body;
    };
    // The header button only starts the form's save; closing the sheet is left to onSaved, so a
    // save that does not report success leaves the sheet open.
    auto confirm = [form] {
        return kit::TavroloDialog::pageSheetTrailingConfirm([form] {
            if (*form)
                runtime::fireAndForget((*form)->save(), QStringLiteral("settings tag sheet save"));
        });
    };
    // Named before the wait: g++ 12 destroys a lambda written inside a co_await twice.
    kit::PageSheetOptions options{.title = editing ? QStringLiteral("Edit Tag")
                                                   : QStringLiteral("Add Tag"),
                                  .trailing = confirm,
                                  .showCloseButton = false,
                                  .headerAtEveryWidth = true};
    auto sheet = kit::TavroloDialog::showPageSheet<bool>(page, build, std::move(options));
    // Suspends until the sheet is done; its result is not read.
    co_await std::move(sheet);
}

} // namespace tavrolo::settings_ui
