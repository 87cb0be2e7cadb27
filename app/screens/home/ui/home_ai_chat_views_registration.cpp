/*
 * Fills a HomeAiChatViews with the two factories that build the assistant's chats and puts it into
 * the service registry. The request's values and callbacks are first turned into the chat view's
 * own inputs and style. An inline chat goes back to the caller as a widget, while a floating one
 * is handed to the home controller's overlay manager as a builder. The factories look the home
 * controller up when they run, so it need not exist at registration.
 */
#include "screens/home/ui/home_ai_chat_views_registration.h"

#include "features/agent/agent.h"
#include "features/home/home_ai_chat_views.h"
#include "features/home/home_page_controller.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/home/ui/ai_widget_chat_views.h"
#include "screens/home/ui/base_ai_chat_overlay.h"

#include <QWidget>

namespace tavrolo::home {
namespace {

GenerateWidgetChatController::Inputs generationInputs(const AiWidgetCreatorRequest &request)
{
    return {.laneIndex = request.laneIndex,
            .sectionIndex = request.sectionIndex,
            .onWidgetGenerated =
                [place = request.onWidgetGenerated](widget_spec::TavroloWidgetSpecV2 widget) {
                    // Placing the widget gives a task that nothing here waits for, so it is
                    // started detached under a label.
                    if (place)
                        runtime::fireAndForget(place(std::move(widget)),
                                               QStringLiteral("place generated widget"));
                },
            .insertPosition = [order = request.nextOrder]() -> std::optional<int> { return order; },
            .onEnterEditMode =
                [enter = request.onEnterEditMode] {
                    if (enter)
                        enter();
                }};
}

GenerateWidgetChatStyle generationStyle(const AiWidgetCreatorRequest &request)
{
    GenerateWidgetChatStyle style{
        .useBorderlessStyle = request.useBorderlessStyle,
        .inputContainerColor = request.inputContainerColor,
        .inputBorderColor = request.inputBorderColor,
        .trailingOverlayWidth = request.trailingOverlayWidth,
        .showIntegrationsChipWhenEmpty = request.showIntegrationsChipWhenEmpty,
        .onIntegrationsChipPressedWhenEmpty = request.onIntegrationsChipPressedWhenEmpty};
    // The style's own default stays unless the request carries an override; an override that is
    // present but empty is still passed on.
    if (request.integrationsChipOverride)
        style.integrationsChipOverride = QStringList(request.integrationsChipOverride->begin(),
                                                     request.integrationsChipOverride->end());
    return style;
}

} // namespace

void registerHomeAiChatViews(runtime::ServiceRegistry &registry)
{
    // Without the assistant the home page shows no AI surface: nothing to register.
    if (!agent::isAgentAvailable(registry))
        return;
    HomeAiChatViews views;
    // Both factories keep a reference to the registry, so it must outlive each call of them and
    // the builders they hand to the overlay manager.
    views.widgetCreator = [&registry](QWidget *parent,
                                      AiWidgetCreatorRequest request) -> QWidget * {
        if (!request.showInDialog)
            return new GenerateWidgetChatView(
                registry, generationInputs(request), generationStyle(request), parent);
        // A floating chat over the window of the given context (the home page).
        const auto home = registry.tryFind<HomePageController>();
        if (!home || !parent)
            return nullptr;
        home->overlayManager.showAiWidgetCreatorOverlay(makeAiChatOverlayInserter(
            parent, [&registry, request](std::function<void()>) -> QWidget * {
                return new GenerateWidgetChatView(
                    registry, generationInputs(request), generationStyle(request));
            }));
        // The overlay manager shows the chat, so null here means only that there is no widget to
        // embed; the early return above gives the same value.
        return nullptr;
    };
    views.showCopyChat = [&registry](QWidget *context,
                                     CopyWithAdditionsChatController::Inputs inputs,
                                     std::optional<AnchorDistances> anchor) {
        const auto home = registry.tryFind<HomePageController>();
        if (!home || !context)
            return;
        QWidget *window = context->window();
        // These values are read out before the call below because inputs is moved into the builder
        // there, and C++ leaves the order of evaluating arguments open.
        const int lane = inputs.laneIndex;
        const int section = inputs.sectionIndex;
        const widget_spec::TavroloWidgetSpecV2 widget = inputs.sourceWidget;
        home->overlayManager.showCopyWithAdditionsOverlay(
            window->width(),
            window->height(),
            makeAiChatOverlayInserter(
                context,
                [&registry, inputs = std::move(inputs)](std::function<void()> close) -> QWidget * {
                    // The lambda is not mutable, so its captured inputs are const; replacing
                    // onClose needs a copy, and the builder can run more than once.
                    CopyWithAdditionsChatController::Inputs own = inputs;
                    // The frame's close action first: it does nothing once the frame has gone.
                    own.onClose = [close = std::move(close), page = inputs.onClose] {
                        close();
                        if (page)
                            page();
                    };
                    return new CopyWithAdditionsChatView(registry, std::move(own));
                }),
            lane,
            anchor,
            section,
            widget);
    };
    registry.put<HomeAiChatViews>(std::make_shared<HomeAiChatViews>(std::move(views)));
}

} // namespace tavrolo::home
