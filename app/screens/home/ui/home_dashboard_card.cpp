/*
 * Builds the menus of a home dashboard card and the card widget itself. homeCardActions maps the
 * dashboard's actions and the controller to per-card callbacks; the menu builders turn these into
 * entries, leaving out the chat entries whose callbacks are empty. The card keeps its inputs in
 * one shared block that the frame's callbacks read, and it makes the menu entries anew at each
 * request, with the present theme brightness and window width. Full screen is added only then,
 * because it needs the card as its context.
 */
#include "screens/home/ui/home_dashboard_card.h"

#include "common/ui_util.h"
#include "features/home/ai_composer_notifier.h"
#include "features/home/home_page_controller.h"
#include "runtime/tasks.h"
#include "ui_kit/dashboard_cards/dashboard_card_menu.h"
#include "ui_kit/dashboard_cards/dashboard_menu_helper.h"
#include "ui_kit/dashboard_cards/dashboard_widget_with_action_buttons.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/theme_service.h"

#include <algorithm>

namespace tavrolo::home {

namespace {

using dashboard_cards::DashboardActionButtonMenuItem;
using widget_spec::TavroloWidgetSpecV2;

// The result is non-empty even for an empty action, in which case a call does nothing. Whether an
// entry belongs in the menu must therefore be tested on the original action, as
// buildHomeCardMenuItems does.
dashboard_cards::SpecAction forward(const CardWidgetAction &action)
{
    return [action](const TavroloWidgetSpecV2 &widget) {
        if (action)
            action(widget);
    };
}

} // namespace

HomeCardActions homeCardActions(const std::shared_ptr<HomePageController> &controller,
                                const HomeDashboardActions &actions)
{
    // The callbacks hold a QPointer and not the shared pointer, so they do not keep the controller
    // alive; once it is gone, refresh and export do nothing.
    const QPointer<HomePageController> home(controller.get());
    HomeCardActions card{
        .onRefresh =
            [home](const TavroloWidgetSpecV2 &shown) {
                if (home)
                    runtime::fireAndForget(home->reloadWidgetData(shown),
                                           QStringLiteral("refresh widget"));
            },
        .onEditWidget = actions.onEditWidget,
        .onExport =
            [home](const TavroloWidgetSpecV2 &shown) {
                if (home)
                    home->showExportWidgetDialog(shown);
            },
        .onAttachToAiChat = actions.onAttachToAiChat,
        .onCopyWidget = actions.onCopyWidget,
        .onCopyWithAdditions = actions.onCopyWithAdditions,
        .onRemove =
            [remove = actions.onRemoveWidget](const TavroloWidgetSpecV2 &shown) {
                if (remove)
                    remove(shown.id());
            },
    };
    // Set only when there is something to call: a wrapper round an empty function would count as
    // present and make the menus keep the copy entry.
    if (actions.onCopyWithAdditionsAt)
        card.onCopyWithAdditionsAt =
            [at = actions.onCopyWithAdditionsAt](const TavroloWidgetSpecV2 &shown,
                                                 const kit::MenuPosition &position) {
                at(shown,
                   AnchorDistances{position.left, position.top, position.right, position.bottom});
            };
    return card;
}

QColor aiAccentColor(kit::Brightness brightness)
{
    return brightness == kit::Brightness::Dark ? QColor(0xFE, 0xCA, 0xCA)
                                               : QColor(0xC2, 0x18, 0x5B);
}

std::vector<DashboardActionButtonMenuItem> buildHomeCardMenuItems(const TavroloWidgetSpecV2 &widget,
                                                                  bool isMobile,
                                                                  kit::Brightness brightness,
                                                                  const HomeCardActions &actions)
{
    auto items = dashboard_cards::DashboardMenuHelper::buildCommonItems(
        isMobile,
        {.onCopy = forward(actions.onCopyWidget),
         .onCopyWithChanges = forward(actions.onCopyWithAdditions),
         .onEdit = forward(actions.onEditWidget),
         .onExport = forward(actions.onExport),
         .onRefresh = forward(actions.onRefresh),
         .onRemove =
             [remove = actions.onRemove, widget](const QString &) {
                 // The string passed in is ignored; the entry acts on the widget the menu was
                 // built for.
                 if (remove)
                     remove(widget);
             },
         .onShowFullscreen = forward(actions.onShowFullScreen)},
        widget);
    // Gives an iterator into items, which an insert or erase can invalidate, so the copy entry is
    // looked up only after the attach entry is in.
    const auto withId = [&items](const char *id) {
        return std::find_if(items.begin(), items.end(), [id](const auto &item) {
            return item.id == QLatin1String(id);
        });
    };
    // The assistant's entries only while their actions are there.
    if (actions.onAttachToAiChat) {
        DashboardActionButtonMenuItem attach{
            .id = QStringLiteral("attach-to-ai"),
            .label =
                QStringLiteral("Attach to ") + aiAssistantDisplayName + QStringLiteral(" chat"),
            .icon = kit::icons::paperclip,
            .onTap = [action = actions.onAttachToAiChat, widget] { action(widget); }};
        const auto exported = withId("export");
        // With copy, export, remove the new entry lands between export and remove; without an
        // export entry it goes last.
        items.insert(exported == items.end() ? items.end() : exported + 1, std::move(attach));
    }
    // Three cases follow: no chat action drops the entry, either action restyles it, and a list
    // without the entry is left as it is.
    const bool copiesWithChat = actions.onCopyWithAdditions || actions.onCopyWithAdditionsAt;
    if (const auto copy = withId("copy-with-changes"); copy != items.end() && !copiesWithChat) {
        items.erase(copy);
    } else if (copy != items.end()) {
        const QColor accent = aiAccentColor(brightness);
        copy->label = QStringLiteral("Copy and describe changes");
        copy->icon = kit::icons::sparkles;
        copy->color = accent;
        copy->secondaryColor = accent;
        copy->onTapWithPosition = [action = actions.onCopyWithAdditionsAt,
                                   widget](const kit::MenuPosition &position) {
            // The entry is also kept when only the plain copy action is set, so the positioned one
            // is checked at the tap.
            if (action)
                action(widget, position);
        };
    }
    return items;
}

std::vector<DashboardActionButtonMenuItem>
buildTouchContextMenuActions(const TavroloWidgetSpecV2 &widget,
                             kit::Brightness brightness,
                             const HomeCardActions &actions,
                             std::function<void()> closeMenu,
                             std::function<std::optional<kit::MenuPosition>()> anchor)
{
    // Each entry holds its own copies of the widget and the action, so it does not depend on the
    // references passed to this function.
    const auto closingThen = [closeMenu, widget](const CardWidgetAction &action) {
        return [closeMenu, action, widget] {
            if (closeMenu)
                closeMenu();
            if (action)
                action(widget);
        };
    };
    const QColor accent = aiAccentColor(brightness);
    std::vector<DashboardActionButtonMenuItem> items{
        {.id = QStringLiteral("edit"),
         .label = QStringLiteral("Edit widget"),
         .icon = kit::icons::pencil,
         .onTap = closingThen(actions.onEditWidget)},
        {.id = QStringLiteral("fullscreen"),
         .label = QStringLiteral("Full screen"),
         .icon = kit::Icon{0xE112},
         .onTap = closingThen(actions.onShowFullScreen)},
        {.id = QStringLiteral("export"),
         .label = QStringLiteral("Export Widget"),
         .icon = kit::Icon{0xE155},
         .onTap = closingThen(actions.onExport)},
        {.id = QStringLiteral("attach-to-ai"),
         .label = QStringLiteral("Attach to ") + aiAssistantDisplayName + QStringLiteral(" chat"),
         .icon = kit::icons::paperclip,
         .onTap = closingThen(actions.onAttachToAiChat)},
        {.id = QStringLiteral("copy-and-describe-changes"),
         .label = QStringLiteral("Copy and describe changes"),
         .icon = kit::Icon{0xE09E},
         .onTap =
             [closeMenu,
              anchor,
              at = actions.onCopyWithAdditionsAt,
              plain = actions.onCopyWithAdditions,
              widget] {
                 // The anchor is read while the card is still laid out under the menu.
                 const auto position = anchor ? anchor() : std::nullopt;
                 if (closeMenu)
                     closeMenu();
                 // The positioned form needs both its action and an anchor; when either is absent,
                 // the plain action runs if it is set.
                 if (at && position)
                     at(widget, *position);
                 else if (plain)
                     plain(widget);
             },
         .color = accent,
         .secondaryColor = accent},
        {.id = QStringLiteral("remove"),
         .label = QStringLiteral("Delete Widget"),
         .icon = kit::icons::trash,
         .onTap = closingThen(actions.onRemove),
         .isDestructive = true},
    };
    // The assistant's entries only while their actions are there.
    std::erase_if(items, [&actions](const DashboardActionButtonMenuItem &item) {
        // The list is built in full and then filtered, which keeps the order: without assistant
        // actions the six entries shrink to edit, fullscreen, export and remove.
        if (item.id == QLatin1String("attach-to-ai"))
            return !actions.onAttachToAiChat;
        if (item.id == QLatin1String("copy-and-describe-changes"))
            return !actions.onCopyWithAdditions && !actions.onCopyWithAdditionsAt;
        // The other entries stay even when their action is empty; a tap then only closes the menu.
        return false;
    });
    return items;
}

std::optional<kit::MenuPosition> anchorForContext(const QWidget *box, const QWidget *overlay)
{
    // QSize::isEmpty is true when either side is zero or less, so a box of 0 x 40 gives no anchor.
    if (!box || !overlay || box->size().isEmpty() || overlay->size().isEmpty())
        return std::nullopt;
    return kit::leftAlignedTavroloMenuPosition(box, overlay);
}

DashboardWidgetWithActionButtons::DashboardWidgetWithActionButtons(Inputs inputs, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homeDashboardCard"));
    // The tile builder and the menu builder share this block, so the inputs live as long as either
    // callback is kept.
    auto shared = std::make_shared<Inputs>(std::move(inputs));
    dashboard_cards::DashboardCardInputs card{
        .spec = shared->widget,
        .contentBuilder = [shared](QWidget *context, const TavroloWidgetSpecV2 &spec) -> QWidget * {
            return shared->tileBuilder ? shared->tileBuilder(context, spec) : new QWidget;
        },
        .showMenu = &dashboard_cards::showDashboardCardMenu,
        .menuItemsBuilder =
            [shared, self = QPointer(this)](
                QWidget *, const TavroloWidgetSpecV2 &spec, bool, bool, int, int) {
                // A copy, so the full-screen action put in below does not alter the shared inputs;
                // it replaces whatever the caller set there.
                HomeCardActions actions = shared->actions;
                // Full screen opens from the card itself.
                actions.onShowFullScreen = [open = shared->onShowFullScreen,
                                            self](const TavroloWidgetSpecV2 &shown) {
                    // An entry can be tapped after the card was deleted; self is then null and
                    // nothing opens.
                    if (open && self)
                        open(shown, self);
                };
                // The phone test of the window the card is in now.
                const bool phone = self && common::isMobileSize(self->window()->width());
                return buildHomeCardMenuItems(
                    spec, phone, kit::ThemeService::current().brightness(), actions);
            },
        .isEditing = shared->isEditing,
    };
    m_frame = new dashboard_cards::DashboardWidgetWithActionButtons(std::move(card), this);
}

void DashboardWidgetWithActionButtons::setEditing(bool isEditing)
{
    // Goes straight to the frame; the shared inputs keep the value the card started with.
    m_frame->setEditing(isEditing);
}

void DashboardWidgetWithActionButtons::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the frame, so it is fitted by hand to the card's full area at each resize.
    m_frame->setGeometry(rect());
}

} // namespace tavrolo::home
