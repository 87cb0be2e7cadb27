/*
 * Builds two chat views from shared helpers that prepare the composer's options, wrap the composer
 * in a sweep border and swap it for a set-up prompt while no model can answer. The controller
 * holds the state: a change of its busy flag pushes a full set of options into the composer and
 * switches the border. User input travels the other way, through callbacks in the options to
 * controller methods, with sends started as fire-and-forget tasks. In each constructor the options
 * are completed first, then the composer is made, then frameChat() runs, and giveWayWithoutModel()
 * comes after it.
 */
#include "screens/home/ui/ai_widget_chat_views.h"

#include "features/agent/assistant_access.h"
#include "runtime/tasks.h"
#include "screens/agent_chat/ui/model_set_up_prompt.h"
#include "screens/home/ui/ai_composer_chrome.h"
#include "screens/home/ui/ai_sweep_border.h"
#include "screens/home/ui/attach_widget_sheet.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace tavrolo::home {

namespace {

using agent_chat::AgentChatInputOptions;
using agent_chat::AgentChatInputWidget;

constexpr int sweepTurnMs = 1500;
constexpr int sweepBurstMs = 2400;
// Given to both the composer and the set-up prompt, so that neither runs under the close button.
constexpr int copyCloseWidth = 36;

/// The composer's box corners: the borderless box is the rounder one.
double composerRadius(bool borderless)
{
    return borderless ? 18.0 : 12.0;
}

/// The look and the services every home composer shares; the state comes with each sync.
AgentChatInputOptions composerLook(runtime::ServiceRegistry &registry, QString hint)
{
    AgentChatInputOptions options;
    options.hintText = std::move(hint);
    // One request at a time, shown by the send button's spinner: there is no cancelling it.
    options.showSendSpinner = true;
    // Only the address is stored, so the registry has to outlive the options and their copies.
    options.services = &registry;
    return options;
}

/// The options of a sync: enabled and sending as the controller is, with its attachments.
AgentChatInputOptions composerState(AgentChatInputOptions look,
                                    bool busy,
                                    const std::vector<agent_chat::WidgetAttachment> &attached)
{
    // `look` is a copy, so the caller's stored look stays free of state and can be reused for the
    // next sync. One flag drives both fields: a busy composer is disabled and loading at once.
    look.enabled = !busy;
    look.isLoading = busy;
    look.attachments.assign(attached.begin(), attached.end());
    return look;
}

/// Fills the view with the composer in its sweep border. The border follows the controller:
/// sweeping while it works, a burst when a request starts; a failure shows as an error snackbar
/// and puts the description back into a composer left empty. `sync` gives the composer the
/// controller's state again.
AiSweepBorder *frameChat(QWidget *view,
                         AiWidgetChatEvents *controller,
                         AgentChatInputWidget *composer,
                         bool borderless,
                         std::function<void()> sync)
{
    // The inset is worked out once from the view's parent, so the view needs its parent before
    // this runs. The radius has to match the composer's box, or the arc would cut across its
    // corners.
    auto *sweep = new AiSweepBorder(composer,
                                    composerRadius(borderless),
                                    AgentChatInputWidget::composerOuterInset(view->parentWidget()),
                                    sweepTurnMs,
                                    sweepBurstMs,
                                    view);
    // This becomes the view's layout, which giveWayWithoutModel() later fetches to add the prompt.
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(sweep);
    // The controller was created without a parent; from here on the view owns it and deletes it.
    controller->setParent(view);
    // The signal below reports changes only, so a controller that is already busy has to be picked
    // up here.
    sweep->setActive(controller->busy());
    QObject::connect(
        &controller->busy, &runtime::RxNotifier::changed, view, [controller, sweep, sync] {
            sync();
            sweep->setActive(controller->busy());
        });
    QObject::connect(
        controller, &AiWidgetChatEvents::burstRequested, sweep, &AiSweepBorder::trigger);
    QObject::connect(controller,
                     &AiWidgetChatEvents::errorRaised,
                     view,
                     [view](const QString &title, const QString &message) {
                         kit::showTavroloErrorSnackbar(
                             view, kit::formatTavroloSnackbarMessage(title, message));
                     });
    QObject::connect(controller,
                     &AiWidgetChatEvents::descriptionReturned,
                     composer,
                     [composer](const QString &description) {
                         // A draft of nothing but spaces counts as empty. Text typed since the
                         // send is kept and the returned description is dropped.
                         if (composer->draft().trimmed().isEmpty())
                             composer->setDraftText(description);
                     });
    return sweep;
}

/// While no model can answer, the line and "Set up a model" stand in place of the composer,
/// clear of `trailing` pixels at the right end; the view follows the sign-in state and settings.
void giveWayWithoutModel(QWidget *view,
                         AiSweepBorder *sweep,
                         runtime::ServiceRegistry &registry,
                         int trailing = 0)
{
    auto *prompt =
        new agent_chat::ModelSetUpPrompt(agent_chat::ModelSetUpPrompt::Shape::row, registry, view);
    // The right margin grows by the reserved width: with 36 trailing pixels it is 52.
    prompt->layout()->setContentsMargins(16, 8, 16 + trailing, 8);
    view->layout()->addWidget(prompt);
    // The composer sits inside the sweep border, so hiding the border hides both. The two
    // visibilities are opposite, which leaves one of them standing in the view. The registry is
    // captured by reference and must outlive this callback.
    const auto sync = [prompt, sweep, &registry] {
        const bool setUp = agent::assistantAccess(registry) == agent::AssistantAccess::setUpModel;
        prompt->setVisible(setUp);
        sweep->setVisible(!setUp);
    };
    agent::followAssistantAccess(registry, prompt, sync);
    // Sets the first state, before a change has been reported.
    sync();
}

} // namespace

GenerateWidgetChatView::GenerateWidgetChatView(runtime::ServiceRegistry &registry,
                                               GenerateWidgetChatController::Inputs inputs,
                                               GenerateWidgetChatStyle style,
                                               QWidget *parent)
    : QWidget(parent)
    , m_controller(new GenerateWidgetChatController(registry, std::move(inputs)))
{
    setObjectName(QStringLiteral("generate_widget_chat"));
    // The look is filled in completely before the composer is made, because composerState() copies
    // it; a callback set afterwards would reach the composer only at the next sync.
    m_look = composerLook(registry, QStringLiteral("Describe what widget you want to create..."));
    m_look.useBorderlessStyle = style.useBorderlessStyle;
    m_look.inputContainerColor = style.inputContainerColor;
    m_look.inputBorderColor = style.inputBorderColor;
    // Rounded to the nearest pixel, so 35.6 becomes 36. Without a value the option keeps its
    // default.
    if (style.trailingOverlayWidth)
        m_look.trailingOverlayWidth = static_cast<int>(std::lround(*style.trailingOverlayWidth));
    m_look.integrationsChipOverride = style.integrationsChipOverride;
    m_look.showIntegrationsChipWhenEmpty = style.showIntegrationsChipWhenEmpty;
    m_look.onIntegrationsChipPressedWhenEmpty = style.onIntegrationsChipPressedWhenEmpty;
    // The callbacks are copied into the composer's options, so they hold the view weakly and do
    // nothing once it has gone.
    const QPointer<GenerateWidgetChatView> self(this);
    m_look.onSendMessage = [self](const QString &text) {
        if (self)
            runtime::fireAndForget(self->m_controller->submit(text),
                                   QStringLiteral("GenerateWidgetChatInterface"));
    };
    // The docked composer's own row beside the field holds its attach button: one attach
    // control, not two.
    if (!style.trailingOverlayWidth) {
        m_look.onShowAttachmentDialog = [self] {
            if (self)
                self->attach();
        };
    }
    m_look.onRemoveAttachment = [self](const QString &id) {
        if (self)
            self->m_controller->removeAttachment(id);
    };
    // Made without a parent; the sweep border's layout adopts it in frameChat().
    m_composer = new AgentChatInputWidget(
        composerState(m_look, m_controller->busy(), m_controller->attachments()));
    m_sweep = frameChat(
        this, m_controller, m_composer, style.useBorderlessStyle, [this] { syncComposer(); });
    // frameChat() follows only the busy flag, so a changed attachment list needs its own sync to
    // refresh the chips.
    connect(&m_controller->attachments, &runtime::RxNotifier::changed, this, [this] {
        syncComposer();
    });
    // Clear of the docked composer's buttons over the field's right end.
    giveWayWithoutModel(this,
                        m_sweep,
                        registry,
                        style.trailingOverlayWidth
                            ? static_cast<int>(std::lround(*style.trailingOverlayWidth))
                            : 0);
}

void GenerateWidgetChatView::syncComposer()
{
    // The full option set is sent each time, the unchanged look together with the controller's
    // present state, so no field can lag behind from an earlier sync.
    m_composer->setOptions(
        composerState(m_look, m_controller->busy(), m_controller->attachments()));
}

void GenerateWidgetChatView::attach()
{
    // This method is public and can be called without the composer's button, so it checks the busy
    // flag itself and does not rely on the disabled composer.
    if (!m_controller->canAttach() || m_controller->busy())
        return;
    // The lambda captures nothing and takes its data as parameters, which are copied into the
    // coroutine's frame. Captures would live in the temporary lambda object, which is gone after
    // this statement while the coroutine is still waiting for the sheet.
    runtime::fireAndForget(
        [](QPointer<GenerateWidgetChatView> self,
           std::vector<widget_spec::TavroloWidgetSpecV2> widgets,
           std::vector<agent_chat::WidgetAttachment> attached) -> QCoro::Task<void> {
            // `widgets` is passed as a copy because the answer indexes this same list afterwards;
            // `attached` is no longer needed and is moved.
            const auto picked = co_await pickWidgetToAttach(self, widgets, std::move(attached));
            // The view may be destroyed while the sheet is open, so it is tested again after the
            // wait. An empty `picked` means the sheet was dismissed.
            if (!self || !picked)
                co_return;
            // The index belongs to the list taken when the sheet opened, so a dashboard that
            // changed meanwhile cannot shift it.
            self->m_controller->attachWidget(widgets[static_cast<std::size_t>(*picked)]);
        }(this, m_controller->widgetsForAttachment(), m_controller->attachments()),
        QStringLiteral("Attach widget context"));
}

CopyWithAdditionsChatView::CopyWithAdditionsChatView(runtime::ServiceRegistry &registry,
                                                     CopyWithAdditionsChatController::Inputs inputs,
                                                     QWidget *parent)
    : QWidget(parent)
    , m_controller(new CopyWithAdditionsChatController(registry, inputs))
{
    setObjectName(QStringLiteral("copy_with_additions_chat"));
    const auto &tokens = kit::ThemeService::current();
    m_look = composerLook(registry,
                          QStringLiteral("Describe the changes you want to the copied widget..."));
    m_look.useBorderlessStyle = true;
    m_look.inputContainerColor = dockedComposerInputSurfaceColor(tokens);
    m_look.inputBorderColor = dockedComposerInputBorderColor(tokens.brightness());
    m_look.trailingOverlayWidth = copyCloseWidth;
    m_look.autofocus = true;
    const QPointer<CopyWithAdditionsChatView> self(this);
    m_look.onSendMessage = [self](const QString &text) {
        if (self)
            runtime::fireAndForget(self->m_controller->submit(text),
                                   QStringLiteral("CopyWithAdditionsChatInterface"));
    };
    // The widget copied is the chat's subject: nothing else is attached here.
    m_composer = new AgentChatInputWidget(composerState(m_look, m_controller->busy(), {}));
    // `true` has to agree with useBorderlessStyle above: it selects the radius of 18 that the arc
    // follows.
    m_sweep = frameChat(this, m_controller, m_composer, true, [this] { syncComposer(); });
    giveWayWithoutModel(this, m_sweep, registry, copyCloseWidth);
    // The controller received a copy of `inputs`, so onClose is still intact here and is copied
    // into the button's callback.
    auto *close = new kit::TavroloIconButton(kit::icons::close,
                                             kit::IconButtonFrame::Borderless,
                                             {.onPressed =
                                                  [this, onClose = inputs.onClose] {
                                                      // Asked again at the press, because the attribute
                                                      // set below blocks mouse events only and is first
                                                      // applied when the busy flag changes.
                                                      if (!m_controller->busy() && onClose)
                                                          onClose();
                                                  },
                                              .tooltip = QStringLiteral("Close"),
                                              .iconSize = 16},
                                             this);
    close->setObjectName(QStringLiteral("copy_with_additions_close"));
    m_close = close;
    connect(&m_controller->busy, &runtime::RxNotifier::changed, this, [this, close] {
        close->setAttribute(Qt::WA_TransparentForMouseEvents, m_controller->busy());
    });
}

void CopyWithAdditionsChatView::syncComposer()
{
    m_composer->setOptions(composerState(m_look, m_controller->busy(), {}));
}

void CopyWithAdditionsChatView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The button is in no layout, so it is placed here, 14 from the right edge and 10 from the
    // top. In a view 400 wide, a button 32 wide starts at x = 354.
    const QSize size = m_close->sizeHint();
    m_close->setGeometry(width() - 14 - size.width(), 10, size.width(), size.height());
    // Without this the composer, which fills the view, could cover the button.
    m_close->raise();
}

} // namespace tavrolo::home
