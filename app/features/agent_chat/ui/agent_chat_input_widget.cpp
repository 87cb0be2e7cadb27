/*
 * Draws the message composer of a chat and turns its draft into calls of the option callbacks. The
 * options are the single source of state: applyOptions writes them into the field and ends in
 * syncControls, which derives the visibility of the buttons from options and draft, and each edit
 * runs syncControls again. Text also arrives from outside, through the key or through the hook
 * registered with a chat service, and both paths end in setDraftText. The hook is withdrawn when
 * the service changes or the widget goes.
 */
#include "features/agent_chat/ui/agent_chat_input_widget.h"

#include "features/agent_chat/service/agent_chat_service.h"
#include "features/agent_chat/ui/composer_text_field.h"
#include "tavrolo_ui_library/kit/form_factor.h"
#include "tavrolo_ui_library/kit/icons.h"
#include "tavrolo_ui_library/kit/loading/tavrolo_spinner.h"
#include "tavrolo_ui_library/kit/overlay/surface_card.h"
#include "tavrolo_ui_library/kit/tavrolo_icon_button.h"
#include "tavrolo_ui_library/kit/theme_accessors.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrolo::agent_chat {

namespace {

constexpr int kBoxRadius = 16;
constexpr int kFieldLeftPadding = 16;
constexpr int kFieldRightPadding = 16;

} // namespace

AgentChatInputWidget::AgentChatInputWidget(AgentChatInputOptions options,
                                           std::shared_ptr<AgentChatInputKey> key,
                                           QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_key(std::move(key))
{
    setObjectName(QStringLiteral("agent_chat_input"));
    // The newest composer built with a key takes it over; of() compares against this entry, so an
    // older composer with the same key is no longer found.
    if (m_key)
        m_key->m_current = this;
    const auto &tokens = kit::ThemeService::current();
    const QColor accent = kit::getTavroloAiRed(tokens.brightness());

    auto *column = new QVBoxLayout(this);
    const int inset = composerOuterInset(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(0);

    m_field = new ComposerTextField(this);
    m_field->setObjectName(QStringLiteral("agent_chat_input_field"));
    connect(m_field, &ComposerTextField::sendRequested, this, &AgentChatInputWidget::send);
    connect(m_field, &QTextEdit::textChanged, this, &AgentChatInputWidget::syncControls);
    connect(m_field, &ComposerTextField::focusChanged, this, &AgentChatInputWidget::reportFocus);
    column->addWidget(m_field);

    auto *toolbar = new QHBoxLayout();
    toolbar->setContentsMargins(12, 0, 8, 8);
    toolbar->setSpacing(6);
    toolbar->addStretch(1);

    // The callback is read from m_options at the press, not captured here, so one replaced through
    // setOptions takes effect without rebuilding the button.
    m_cancel = new kit::TavroloIconButton(kit::icons::close,
                                          kit::IconButtonFrame::Bordered,
                                          {.onPressed =
                                               [this] {
                                                   if (m_options.onCancel)
                                                       m_options.onCancel();
                                               },
                                           .tooltip = QStringLiteral("Stop"),
                                           .iconSize = 16});
    m_cancel->setObjectName(QStringLiteral("agent_chat_input_cancel"));
    toolbar->addWidget(m_cancel);

    // The slot keeps its room while hidden so the toolbar does not jump as the draft fills.
    m_sendSlot = new QWidget(this);
    m_sendSlot->setObjectName(QStringLiteral("agent_chat_input_send_slot"));
    auto *slotRow = new QHBoxLayout(m_sendSlot);
    slotRow->setContentsMargins(0, 0, 0, 0);
    m_send = new kit::TavroloIconButton(kit::icons::arrowUp,
                                        kit::IconButtonFrame::Bordered,
                                        {.onPressed = [this] { send(); },
                                         .tooltip = QStringLiteral("Send"),
                                         .iconSize = 16,
                                         .color = accent});
    m_send->setObjectName(QStringLiteral("agent_chat_input_send"));
    slotRow->addWidget(m_send);
    // Spinner and send button share the slot, and syncControls shows one of the two at a time.
    m_spinner =
        new kit::TavroloSpinner(kit::TavroloSpinnerSize::Small, std::nullopt, accent, m_sendSlot);
    m_spinner->setObjectName(QStringLiteral("agent_chat_input_spinner"));
    slotRow->addWidget(m_spinner);
    QSizePolicy keepRoom = m_sendSlot->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_sendSlot->setSizePolicy(keepRoom);
    toolbar->addWidget(m_sendSlot);
    column->addLayout(toolbar);

    // Must come last: it ends in syncControls, which touches the field, both buttons, the slot and
    // the spinner.
    applyOptions();
}

AgentChatInputWidget::~AgentChatInputWidget()
{
    // The service is held weakly, so the composer does not keep it alive, and one that has already
    // gone needs no clean-up.
    if (const auto service = m_service.lock())
        service->clearInputHook(this);
}

void AgentChatInputWidget::setOptions(AgentChatInputOptions options)
{
    m_options = std::move(options);
    applyOptions();
}

int AgentChatInputWidget::composerOuterInset(const QWidget *context)
{
    // Gives 12 pixels in a phone-width window and 8 otherwise, also for a null context. The layout
    // margins and the painted box both take their inset from here, which keeps the controls inside
    // the outline.
    const QWidget *window = context ? context->window() : nullptr;
    return window && kit::isPhone(window->width()) ? 12 : 8;
}

bool AgentChatInputWidget::isNarrow() const
{
    return kit::isPhone(window()->width());
}

AgentChatInputWidget *AgentChatInputWidget::of(const QObject *context)
{
    for (const QObject *object = context; object; object = object->parent()) {
        if (const auto *composer = qobject_cast<const AgentChatInputWidget *>(object)) {
            auto *found = const_cast<AgentChatInputWidget *>(composer);
            // The search ends at the nearest composer above the context. When that one has no key,
            // or its key names another composer, the result is null and outer composers are not
            // tried.
            return found->m_key && found->m_key->current() == found ? found : nullptr;
        }
    }
    return nullptr;
}

void AgentChatInputWidget::injectTextIntoKey(const AgentChatInputKey &key, const QString &text)
{
    // Without a live composer behind the key the text is dropped, not kept for a later one.
    if (AgentChatInputWidget *composer = key.current())
        composer->injectText(text);
}

void AgentChatInputWidget::setDraftTextIntoKey(const AgentChatInputKey &key, const QString &text)
{
    if (AgentChatInputWidget *composer = key.current())
        composer->setDraftText(text);
}

void AgentChatInputWidget::setDraftText(const QString &text)
{
    // Replacing the text puts the cursor at the start, so it is moved to the end for the user to
    // type on. The change also emits textChanged, which brings the buttons up to date.
    m_field->setPlainText(text);
    QTextCursor cursor = m_field->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_field->setTextCursor(cursor);
}

void AgentChatInputWidget::injectText(const QString &text)
{
    const QString current = draft();
    // Appends after one space: the draft "run 5" and the text "km" give "run 5 km", while an empty
    // draft becomes just "km".
    setDraftText(current.isEmpty() ? text : current + QLatin1Char(' ') + text);
    m_field->setFocus(Qt::OtherFocusReason);
}

void AgentChatInputWidget::attachToService(const std::shared_ptr<AgentChatService> &service)
{
    // The old hook is withdrawn before the new one is set, so a service left behind no longer
    // writes into this composer. A null service just detaches.
    if (const auto previous = m_service.lock())
        previous->clearInputHook(this);
    m_service = service;
    if (!service)
        return;
    // The callbacks are stored in the service, which may outlive the widget; the guarded pointer
    // turns a late call into no action.
    QPointer<AgentChatInputWidget> self(this);
    service->setInputHook(ComposerInputHook{
        .owner = this,
        .injectText =
            [self](const QString &text) {
                if (self)
                    self->injectText(text);
            },
        .setDraftText =
            [self](const QString &text) {
                if (self)
                    self->setDraftText(text);
            },
    });
}

QString AgentChatInputWidget::draft() const
{
    return m_field->toPlainText();
}

void AgentChatInputWidget::send()
{
    const QString trimmed = draft().trimmed();
    // These checks repeat what the send button's enabled state expresses, because the field's
    // sendRequested signal arrives here without passing the button.
    if (trimmed.isEmpty() || !m_options.enabled || m_options.isLoading)
        return;
    if (m_options.onSendMessage)
        m_options.onSendMessage(trimmed);
    // Clearing emits textChanged, so syncControls then sees an empty draft and hides the send slot
    // unless an answer is loading.
    m_field->clear();
    if (isNarrow())
        m_field->clearFocus();
}

void AgentChatInputWidget::applyOptions()
{
    const auto &tokens = kit::ThemeService::current();
    // The width is measured when options are applied, and it picks the sizes: 15 pixel text with
    // 16 above in a phone-width window, 12 pixel text with 14 otherwise.
    const bool narrow = isNarrow();
    QFont font = m_field->font();
    font.setPixelSize(narrow ? 15 : 12);
    m_field->setFont(font);
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Text, tokens.app.scheme.onSurface);
    QColor hint = tokens.app.scheme.onSurface;
    hint.setAlphaF(0.5);
    palette.setColor(QPalette::PlaceholderText, hint);
    m_field->setPalette(palette);
    m_field->setPlaceholderText(m_options.hintText);
    // The right padding grows by the width of whatever overlays the field's end, so text does not
    // run beneath it: an overlay of 40 gives 16 + 40 = 56.
    m_field->setPadding(kFieldLeftPadding,
                        narrow ? 16 : 14,
                        kFieldRightPadding + m_options.trailingOverlayWidth.value_or(0));
    // No input, and so no focus, while an answer is produced.
    m_field->setEnabled(m_options.enabled && !m_options.isLoading);
    // New options do not emit textChanged, so the buttons have to be refreshed explicitly.
    syncControls();
}

void AgentChatInputWidget::syncControls()
{
    // A draft of blanks counts as empty, in step with send(), which would refuse it.
    const bool hasDraft = !draft().trimmed().isEmpty();
    m_cancel->setVisible(m_options.isLoading && static_cast<bool>(m_options.onCancel));
    m_sendSlot->setVisible(m_options.isLoading || hasDraft);
    // While loading, the slot stays visible even with an empty draft. With showSendSpinner it
    // holds the spinner; without it, the send arrow stays in view but disabled.
    const bool spinning = m_options.isLoading && m_options.showSendSpinner;
    m_spinner->setVisible(spinning);
    m_send->setVisible(!spinning);
    m_send->setEnabled(m_options.enabled && !m_options.isLoading && hasDraft);
}

void AgentChatInputWidget::reportFocus(bool focused)
{
    if (focused != m_lastFocus) {
        // Stored before the callback runs, so a focus report made from inside it is compared with
        // the new value. Repeated reports of the same state do not reach the callback.
        m_lastFocus = focused;
        if (m_options.onFocusChanged)
            m_options.onFocusChanged(focused);
    }
    // The outline colour depends on m_lastFocus, so the box has to be painted again.
    update();
}

void AgentChatInputWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The flag limits autofocus to the first show; hiding and showing the composer later does not
    // take the focus again.
    if (m_options.autofocus && !m_autofocusDone) {
        m_autofocusDone = true;
        // The zero timer moves the focus request to the next pass of the event loop, after the
        // show has been handled. With the field as context object, the call is dropped if the
        // field is destroyed first.
        QTimer::singleShot(
            0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
    }
}

void AgentChatInputWidget::paintEvent(QPaintEvent *)
{
    const auto &tokens = kit::ThemeService::current();
    const int inset = composerOuterInset(this);
    const QColor border =
        m_lastFocus ? kit::getTavroloAiRed(tokens.brightness()) : tokens.app.scheme.outlineVariant;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The extra half pixel puts the edges on pixel centres, which keeps a thin antialiased line
    // sharp: at width 300 and inset 8 the box runs from 8.5 to 291.5.
    kit::paintSurface(painter,
                      QRectF(rect()).adjusted(inset + 0.5, inset + 0.5, -inset - 0.5, -inset - 0.5),
                      {tokens.app.scheme.surfaceContainerHigh, border, double(kBoxRadius)});
}

} // namespace tavrolo::agent_chat
