/*
 * Assembles two chat views, one for generating a widget and one for copying a widget with changes,
 * each from a controller, a composer and a sweep border. frameChat does the wiring they share: the
 * controller's busy state drives the composer and border, and its events start bursts and error
 * snackbars. In the other direction, the composer's submitted signal starts the controller's
 * submit task. The generation view also keeps the attachment chips in step with the controller,
 * while the copy view lays a close button over the composer.
 */
#include "features/home/ui/ai_widget_chat_views.h"

#include "features/home/ui/ai_chat_composer.h"
#include "features/home/ui/ai_composer_chrome.h"
#include "features/home/ui/ai_sweep_border.h"
#include "features/home/ui/attach_widget_sheet.h"
#include "runtime/tasks.h"
#include "tavrolo_ui_library/kit/icons.h"
#include "tavrolo_ui_library/kit/notice/snackbar_rules.h"
#include "tavrolo_ui_library/kit/notice/tavrolo_snackbar.h"
#include "tavrolo_ui_library/kit/tavrolo_icon_button.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace tavrolo::home {

namespace {

constexpr int sweepTurnMs = 1500;
constexpr int sweepBurstMs = 2400;
// Space the copy chat's composer keeps free at its right end, so that text does not run under the
// close button.
constexpr int copyCloseWidth = 36;

/// Fills the view with the composer in its sweep border. Both follow the controller: disabled
/// and busy while it works, a burst when a request starts, an error snackbar when one fails.
AiSweepBorder *frameChat(QWidget *view, AiWidgetChatEvents *controller, AiChatComposer *composer)
{
    // The border takes the composer's own radius so the stroke follows its corners. The inset
    // depends on the window the view's parent is in at this moment, so a view built without a
    // parent gets the non-phone value.
    auto *sweep = new AiSweepBorder(composer,
                                    composer->radius(),
                                    AiChatComposer::outerInset(view->parentWidget()),
                                    sweepTurnMs,
                                    sweepBurstMs,
                                    view);
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(sweep);
    // The controller was created without a parent; from here the view owns it and it is destroyed
    // with the view.
    controller->setParent(view);
    // Captured by value, since the copy held by the connection outlives this function. The
    // composer and border it points to are descendants of the view.
    const auto follow = [composer, sweep](bool busy) {
        composer->setInputEnabled(!busy);
        composer->setBusy(busy);
        sweep->setActive(busy);
    };
    // The signal reports only changes, so the state at construction is applied once by hand.
    follow(controller->busy());
    QObject::connect(&controller->busy, &runtime::RxNotifier::changed, view, [controller, follow] {
        follow(controller->busy());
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
    return sweep;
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
    m_composer = new AiChatComposer(
        {.placeholder = QStringLiteral("Describe what widget you want to create..."),
         .borderless = style.useBorderlessStyle,
         .containerColor = style.inputContainerColor,
         .borderColor = style.inputBorderColor,
         .trailingWidth = static_cast<int>(std::lround(style.trailingOverlayWidth.value_or(0.0)))});
    // Needs the finished composer, because the radius is read from it and the border's layout
    // takes it over as a child.
    m_sweep = frameChat(this, m_controller, m_composer);
    // Chips are filled once from the current list, then rebuilt from the controller whenever it
    // changes. A chip's remove button only asks the controller to drop the id; the row follows
    // from the change.
    m_composer->setAttachments(m_controller->attachments());
    connect(&m_controller->attachments, &runtime::RxNotifier::changed, this, [this] {
        m_composer->setAttachments(m_controller->attachments());
    });
    connect(m_composer, &AiChatComposer::submitted, this, [this](const QString &text) {
        // A slot cannot await the task, so it is started and left to run; failures the controller
        // raises arrive through errorRaised.
        runtime::fireAndForget(m_controller->submit(text),
                               QStringLiteral("GenerateWidgetChatInterface"));
    });
    connect(m_composer, &AiChatComposer::attachRequested, this, [this] { attach(); });
    connect(m_composer, &AiChatComposer::attachmentRemoved, this, [this](const QString &id) {
        m_controller->removeAttachment(id);
    });
}

// Opens the picker and hands the chosen widget to the controller; does nothing when the controller
// accepts no attachment.
void GenerateWidgetChatView::attach()
{
    if (!m_controller->canAttach())
        return;
    runtime::fireAndForget(
        [](QPointer<GenerateWidgetChatView> self,
           std::vector<widget_spec::TavroloWidgetSpecV2> widgets,
           std::vector<agent_chat::WidgetAttachment> attached) -> QCoro::Task<void> {
            const auto picked = co_await pickWidgetToAttach(self, widgets, std::move(attached));
            // The view may have been destroyed while the picker was open, and a picker closed
            // without a choice gives no value.
            if (!self || !picked)
                co_return;
            // The pick is an index into the same list the picker was given, so it stays right even
            // if the controller's widgets changed meanwhile.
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
    m_composer = new AiChatComposer(
        {.placeholder = QStringLiteral("Describe the changes you want to the copied widget..."),
         .borderless = true,
         .containerColor = dockedComposerInputSurfaceColor(tokens),
         .borderColor = dockedComposerInputBorderColor(tokens.brightness()),
         .trailingWidth = copyCloseWidth,
         .attachments = false,
         .autofocus = true});
    m_sweep = frameChat(this, m_controller, m_composer);
    // Parented to the view but in no layout, so it can overlap the composer; resizeEvent places
    // it.
    auto *close = new kit::TavroloIconButton(kit::icons::close,
                                             kit::IconButtonFrame::Borderless,
                                             {.onPressed =
                                                  [this, onClose = inputs.onClose] {
                                                      // The busy check also stops presses that do not come
                                                      // from the mouse, and an empty callback is skipped.
                                                      if (!m_controller->busy() && onClose)
                                                          onClose();
                                                  },
                                              .tooltip = QStringLiteral("Close"),
                                              .iconSize = 16},
                                             this);
    close->setObjectName(QStringLiteral("copy_with_additions_close"));
    m_close = close;
    connect(&m_controller->busy, &runtime::RxNotifier::changed, this, [this, close] {
        // While busy, mouse events pass through the button to what lies beneath, though it keeps
        // its normal look.
        close->setAttribute(Qt::WA_TransparentForMouseEvents, m_controller->busy());
    });
    connect(m_composer, &AiChatComposer::submitted, this, [this](const QString &text) {
        runtime::fireAndForget(m_controller->submit(text),
                               QStringLiteral("CopyWithAdditionsChatInterface"));
    });
}

// Pins the button to the top right corner: in a view 400 wide, a 28 wide button starts at 400 - 14
// - 28 = 358, 10 below the top. Raising it keeps it above the sweep border, which fills the whole
// view.
void CopyWithAdditionsChatView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize size = m_close->sizeHint();
    m_close->setGeometry(width() - 14 - size.width(), 10, size.width(), size.height());
    m_close->raise();
}

} // namespace tavrolo::home
