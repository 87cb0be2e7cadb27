/*
 * Creates the row of session buttons and carries out what a press asks for: a tag menu, a trim, a
 * route dialog or page, or the toggle of the analysis panel. A press goes from the button's
 * callback into one dispatcher, and most entries of the overflow menu come back to that same
 * dispatcher. What is offered depends on the matched route, the position samples and the
 * registered services, read when the row or menu is built. Callbacks can run long after that, so
 * they hold guarded pointers, and conditions that may have changed are tested again at the press.
 * The full-screen views work from copies of the session taken when they are opened.
 */
#include "common/ui_util.h"
#include "features/agent/agent.h"
#include "features/routes/saved_route_page_opener.h"
#include "features/tags/session_tag_writes.h"
#include "features/training/notifiers/session_selection_notifier.h"
#include "l10n/l10n.h"
#include "runtime/tasks.h"
#include "screens/routes/ui/session_route_dialogs.h"
#include "screens/training/details_view/fullscreen_chart_dialog.h"
#include "screens/training/details_view/session_actions.h"
#include "screens/training/details_view/session_ai_analysis_panel.h"
#include "screens/training/details_view/session_map_header.h"
#include "screens/training/details_view/training_session_details.h"
#include "screens/training/map/training_session_map.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/menu/context_menu.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QHBoxLayout>

// The page's action row, its menus and the full-screen views of its chart and map.
namespace tavrolo::training_details_view {

namespace {

// Used by the button row and by the route entry of the overflow menu, so an action looks the same
// in both. The two assistant actions share one icon.
kit::Icon actionIcon(SessionAction action)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point at
    // an action added without an icon.
    switch (action) {
    case SessionAction::tagOptions:
        return kit::icons::tag;
    case SessionAction::trim:
        return kit::icons::pencil;
    case SessionAction::saveAsRoute:
        return kit::icons::save;
    case SessionAction::viewRoute:
        return kit::Icon{0xE111};
    case SessionAction::aiAnalysis:
    case SessionAction::askAi:
        return kit::icons::info;
    case SessionAction::moreActions:
        return kit::Icon{0xE0B6};
    }
    // Reached only by a value that is none of the enumerators; the result is a default-constructed
    // icon.
    return {};
}

} // namespace

// Buttons appear in the order sessionActions returns. The phone layout is requested with a width
// of 0 and the desktop one with the mobile limit itself, so the choice follows m_mobileActions and
// not the widget's current width.
void TrainingSessionDetails::addActions(QVBoxLayout *column)
{
    // The row starts without a parent; the column takes it over in addLayout at the end. The
    // buttons are parented to the column's widget from the start, so they go when that widget is
    // deleted.
    auto *row = new QHBoxLayout;
    const auto &session = m_lease.controller()->session();
    // The width class decides, also before the first resize.
    const auto actions = sessionActions(m_mobileActions ? 0.0 : common::mobileSizeWidth,
                                        m_matched.route.has_value(),
                                        session.hasPositionSamples(),
                                        actionServices());
    for (const SessionAction action : actions) {
        if (action == SessionAction::moreActions) {
            row->addStretch();
        }
        // The menus open under the button that was pressed.
        auto anchor = std::make_shared<QPointer<QWidget>>();
        // The callback has to be handed over before the button exists, so it captures a shared
        // holder that is filled right after construction. If the button is deleted later, the
        // holder reads as null and runAction receives a null button.
        auto *button = new kit::TavroloIconButton(
            actionIcon(action),
            kit::IconButtonFrame::Borderless,
            {.onPressed =
                 [self = QPointer(this), action, anchor] {
                     if (self) {
                         self->runAction(action, *anchor);
                     }
                 },
             .tooltip = sessionActionTooltip(action, l10n::L10n::isFinnish())},
            column->parentWidget());
        *anchor = button;
        // Both assistant actions get one fixed object name, so a lookup by name works whichever of
        // them is in the row. The others are named by their tooltip text, requested here without
        // the language flag that the visible tooltip passes.
        button->setObjectName(action == SessionAction::aiAnalysis || action == SessionAction::askAi
                                  ? QStringLiteral("session_ai_analysis_button")
                                  : sessionActionTooltip(action));
        row->addWidget(button);
    }
    // Takes up the free width at the end, which keeps the desktop buttons packed at the start of
    // the row.
    if (!m_mobileActions) {
        row->addStretch();
    }
    column->addLayout(row);
}

// Looks the services up anew on each call, so the row, the overflow menu and the press itself each
// see what is registered at that moment. The assistant counts as present only if both the agent
// and its analysis panel are available.
SessionActionServices TrainingSessionDetails::actionServices() const
{
    return {.tags = TagWriteServices::fromRegistry(m_registry).service != nullptr,
            .ai = agent::isAgentAvailable(m_registry)
                  && SessionAiAnalysisPanel::isAvailable(m_registry)};
}

void TrainingSessionDetails::runAction(SessionAction action, QWidget *button)
{
    // A copy, so the branches below keep working with the same session even if the controller
    // replaces its own while one of them runs.
    const training::TrainingSession session = controller().session();
    switch (action) {
    case SessionAction::tagOptions:
        showTagMenu(button);
        return;
    case SessionAction::trim:
        // Passes the session's full span: a session from 10:00 to 11:00 is handed over with
        // exactly those two times. The chart's own trim callback passes the range it was given
        // instead.
        controller().handleTrim(session, session.startTime(), session.endTime());
        return;
    case SessionAction::saveAsRoute:
        runtime::fireAndForget(routes::showSaveAsRouteDialog(this,
                                                             session,
                                                             [self = QPointer(this)] {
                                                                 // The dialog finishes in a later pass of the event
                                                                 // loop, when the page may already be gone.
                                                                 if (self) {
                                                                     self->loadMatchedRoute();
                                                                 }
                                                             }),
                               QStringLiteral("save as route"));
        return;
    case SessionAction::viewRoute:
        // Three things can be absent at the press: the opener, its function, and the match the
        // button was built for. The press then does nothing.
        if (const auto opener = m_registry.tryFind<routes::SavedRoutePageOpener>();
            opener && opener->open && m_matched.route) {
            opener->open(m_matched.route->id, m_matched.route->name);
        }
        return;
    case SessionAction::aiAnalysis:
    case SessionAction::askAi:
        // The button reflects the services at the time the row was built, so they are checked
        // again before the panel is toggled.
        if (!actionServices().ai) {
            return;
        }
        m_aiPanelOpen = !m_aiPanelOpen;
        // Only the panel's slot is named, which leaves the row with the pressed button in place.
        // The temporary array ends with this statement, so rebuildParts may read the span only
        // during the call.
        rebuildParts(std::array{PagePart::aiPanel});
        return;
    case SessionAction::moreActions:
        showMoreActions(button);
        return;
    }
}

void TrainingSessionDetails::showMoreActions(QWidget *anchor)
{
    // The button may have been deleted before its callback ran. The menu is placed relative to the
    // anchor and reads its window, so it cannot open without one.
    if (!anchor) {
        return;
    }
    // The menu entries run after this method has returned, so both the page and the button are
    // held by pointers that turn null on deletion.
    QPointer<TrainingSessionDetails> self(this);
    QPointer<QWidget> button(anchor);
    std::vector<kit::TavroloMenuItem> items;
    if (actionServices().tags) {
        items.push_back({.icon = kit::icons::tag,
                         .label = l10n::L10n::pick(u"Tags", u"Tunnisteet"),
                         .action = [self, button] {
                             if (self) {
                                 self->showTagMenu(button);
                             }
                         }});
    }
    items.push_back({.icon = kit::icons::pencil,
                     .label = l10n::L10n::pick(u"Trim session", u"Rajaa harjoitus"),
                     .action = [self] {
                         if (self) {
                             // The trim and route branches of runAction do not use the button, so
                             // null is enough here. The tag entry needs its anchor and therefore
                             // calls showTagMenu with the button.
                             self->runAction(SessionAction::trim, nullptr);
                         }
                     }});
    // A match takes precedence: with one, the entry views the route, even if the session has no
    // positions. Without a match, a session with positions offers saving, and one without
    // positions gets no route entry.
    const bool matched = m_matched.route.has_value();
    if (matched || controller().session().hasPositionSamples()) {
        const SessionAction route = matched ? SessionAction::viewRoute : SessionAction::saveAsRoute;
        items.push_back({.icon = actionIcon(route),
                         .label = matched
                                      ? l10n::L10n::pick(u"View route", u"Näytä reitti")
                                      : l10n::L10n::pick(u"Save as route", u"Tallenna reittinä"),
                         .action = [self, route] {
                             if (self) {
                                 self->runAction(route, nullptr);
                             }
                         }});
    }
    items.push_back({.icon = kit::icons::close, .label = l10n::L10n::pick(u"Cancel", u"Peruuta")});
    runtime::fireAndForget(
        kit::showTavroloContextMenu(
            anchor,
            std::move(items),
            {.position = kit::leftAlignedTavroloMenuPosition(anchor, anchor->window()),
             .mobilePresentation = kit::MobileMenuPresentation::Anchored}),
        QStringLiteral("more actions"));
}

void TrainingSessionDetails::showGraphFullScreen()
{
    const training::TrainingSession session = controller().session();
    const auto lapColors = controller().lapColors();
    // The builder captures the registry's address and copies of the data, not the page, so the
    // page need not exist when it runs. The registry must.
    runtime::ServiceRegistry *registry = &m_registry;
    const kit::SurfaceBuilder builder = [session, lapColors, registry]() -> QWidget * {
        return new TrainingGraphFullScreenDialog(session, lapColors, *registry);
    };
    showFullScreen(builder, QStringLiteral("Training Graph"));
}

void TrainingSessionDetails::showMapFullScreen()
{
    const training::TrainingSession session = controller().session();
    runtime::ServiceRegistry *registry = &m_registry;
    // The page owns this notifier. Sharing it ties the full-screen map to the same selection as
    // the page, and the guarded pointer gives null if the page goes before the builder runs.
    QPointer<training_notifiers::SessionSelectionNotifier> selection(m_selection.get());
    const auto overlays = sectionOverlays(m_matched);
    const kit::SurfaceBuilder builder = [session, registry, selection, overlays]() -> QWidget * {
        // The map's own full-screen control closes the full-screen view.
        auto shown = std::make_shared<QPointer<QWidget>>();
        // As with the action buttons, the callback is needed before the map exists, so it goes
        // through a holder that is set once the map is constructed.
        auto *map =
            new training_map::TrainingSessionMap({.session = session,
                                                  .showFullScreenOption = true,
                                                  .onFullScreen =
                                                      [shown] {
                                                          if (*shown) {
                                                              kit::OverlayHost::finish(*shown);
                                                          }
                                                      },
                                                  .sectionOverlays = overlays},
                                                 sessionMapTileProvider(*registry),
                                                 selection.data());
        *shown = map;
        // Applies to both presentations, since the sheet and the dialog run the same builder.
        map->setMinimumSize(640, 480);
        return map;
    };
    showFullScreen(builder, QStringLiteral("Map"));
}

// The title is used only by the phone sheet. The presentation is chosen at the moment of opening,
// so a later change of width class does not move a view that is already open.
void TrainingSessionDetails::showFullScreen(const std::function<QWidget *()> &builder,
                                            const QString &phoneTitle)
{
    // A page sheet on a phone, a dialog on the desktop.
    if (m_mobileActions) {
        kit::PageSheetOptions options;
        options.title = phoneTitle;
        runtime::fireAndForget(kit::TavroloDialog::showPageSheet<bool>(this, builder, options),
                               QStringLiteral("full-screen view"));
        return;
    }
    runtime::fireAndForget(kit::TavroloDialog::showBuilder<bool>(this, builder),
                           QStringLiteral("full-screen view"));
}

} // namespace tavrolo::training_details_view
