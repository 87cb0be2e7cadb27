/*
 * Builds the feedback form and opens it in a dialog. The inputs write what the user enters into
 * the controller through callbacks, and the controller answers through change signals and two
 * hooks. Sending gathers the route, language, theme and window size and passes them to the
 * controller's submit. While submitting is set the inputs are disabled and both buttons are
 * rebuilt in their busy state. The onSent hook and the Cancel button both end the dialog through
 * the overlay host.
 */
#include "screens/feedback/ui/feedback_form.h"

#include "features/feedback/feedback_form_controller.h"
#include "l10n/l10n.h"
#include "notifications/notification_controller.h"
#include "runtime/service_registry.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::feedback {
namespace {

using l10n::L10n;

// Takes the task by value so that it lives in this coroutine's frame until it ends. The caller can
// then drop the returned task while the work goes on.
QCoro::Task<void> runDetached(QCoro::Task<void> task)
{
    co_await std::move(task);
}

// A free function that holds no pointer to the form, so a notice does not depend on the form's
// widgets. Without a registered notification controller the notice is dropped.
void showNotice(const FeedbackNotice &notice)
{
    auto controller =
        runtime::ServiceRegistry::instance().tryFind<notifications::NotificationController>();
    if (controller)
        controller->show(notice.message,
                         notice.title,
                         notice.success ? notifications::NotificationType::Success
                                        : notifications::NotificationType::Error);
}

} // namespace

// The controller is a child of the form, so the raw `this` in its hooks does not outlive the form.
// The button row starts without a parent and gets one when it is added to the column.
FeedbackForm::FeedbackForm(std::optional<QString> route, QWidget *parent)
    : QWidget(parent)
    , m_route(std::move(route))
    , m_controller(new FeedbackFormController({}, this))
    , m_buttons(new QHBoxLayout)
{
    setObjectName(QStringLiteral("feedbackForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    std::vector<QString> types;
    for (const FeedbackType &type : feedbackTypes())
        types.push_back(QLatin1String(type.value));
    auto *type = new kit::TavroloDropdownButton<QString>(
        {.value = m_controller->type(),
         .onChanged = [this](const QString &value) { m_controller->type.set(value); },
         .items = types,
         .itemLabel = [](const QString &value) { return feedbackTypeLabel(value); },
         .look = {.placeholder = L10n::pick(u"Type", u"Tyyppi"),
                  .label = L10n::pick(u"Type", u"Tyyppi")}},
        this);
    // Keeps the dropdown in step when the type is changed elsewhere. The dropdown is the
    // connection's context, so the link ends with it.
    connect(&m_controller->type, &runtime::RxNotifier::changed, type, [this, type] {
        type->setValue(m_controller->type());
    });
    column->addWidget(type);

    auto *message = new kit::TavroloTextField(
        {.field = {.label = L10n::pick(u"Message", u"Viesti"),
                   .hint = L10n::pick(u"What happened or what would you like changed?",
                                      u"Mitä tapahtui tai mitä haluaisit muuttaa?"),
                   .lines = {5, 8},
                   .onChanged = [this](const QString &text) { m_controller->message = text; }}},
        this);
    message->setObjectName(QStringLiteral("feedbackMessage"));
    column->addWidget(message);

    auto *email = new kit::TavroloTextField(
        {.field = {.label = L10n::pick(u"Contact email", u"Yhteyssähköposti"),
                   .hint = L10n::pick(u"Optional", u"Valinnainen"),
                   .onChanged =
                       [this](const QString &text) { m_controller->contactEmail = text; }}},
        this);
    email->setObjectName(QStringLiteral("feedbackEmail"));
    column->addWidget(email);

    // Starts unticked and is not fed from the controller, so this false has to agree with the
    // controller's starting value.
    auto *diagnostics = new kit::TavroloCheckbox(
        false,
        [this](bool value) { m_controller->includeDiagnostics.set(value); },
        L10n::pick(u"Include diagnostics", u"Liitä diagnostiikka"),
        this);
    column->addWidget(diagnostics);
    auto *note = new QLabel(
        L10n::pick(u"Includes app route, locale, screen size, and theme. No health data or "
                   u"screenshot is sent.",
                   u"Sisältää sovelluksen näkymän, kielen, näytön koon ja teeman. "
                   u"Terveystietoja tai kuvakaappausta ei lähetetä."),
        this);
    note->setObjectName(QStringLiteral("feedbackDiagnosticsNote"));
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    note->setContentsMargins(28, 0, 0, 0);
    column->addWidget(note);

    // The widgets that applySubmitting switches off during a submission; a new input has to be
    // listed here too.
    m_inputs = {type, message, email, diagnostics};
    // Has to be the row's first item: rebuildButtons keeps item 0 and discards everything after
    // it.
    m_buttons->addStretch(1);
    m_buttons->setSpacing(8);
    column->addLayout(m_buttons);
    rebuildButtons();

    m_controller->onNotice = showNotice;
    m_controller->onSent = [this] { kit::OverlayHost::finish(this); };
    connect(&m_controller->submitting,
            &runtime::RxNotifier::changed,
            this,
            &FeedbackForm::applySubmitting);
    setMinimumWidth(360);
}

// Replaces both buttons instead of updating them. With submitting true, Cancel gets no action and
// the other button reads "Loading..." and is disabled; with false, both can be pressed.
void FeedbackForm::rebuildButtons()
{
    // The stretch before the buttons stays.
    kit::discardLayoutItems(m_buttons, 1);
    const bool busy = m_controller->submitting();
    // A button without a press action is disabled.
    std::function<void()> onCancel;
    if (!busy)
        onCancel = [this] { kit::OverlayHost::finish(this); };
    auto *cancel = new kit::TavroloTextButton(
        L10n::pick(u"Cancel", u"Peruuta"), {.onPressed = std::move(onCancel)}, this);
    cancel->setObjectName(QStringLiteral("feedbackCancel"));
    auto *sendButton =
        new kit::TavroloButton(busy ? L10n::pick(u"Loading...", u"Ladataan...")
                                    : L10n::pick(u"Send feedback", u"Lähetä palaute"),
                               {.onPressed = [this] { send(); }, .enabled = !busy},
                               this);
    sendButton->setObjectName(QStringLiteral("feedbackSend"));
    m_buttons->addWidget(cancel);
    m_buttons->addWidget(sendButton);
}

// Runs at the start and at the end of a submission and reads the current state each time, so one
// handler serves both directions.
void FeedbackForm::applySubmitting()
{
    for (QWidget *input : std::as_const(m_inputs))
        input->setEnabled(!m_controller->submitting());
    rebuildButtons();
}

void FeedbackForm::send()
{
    // The theme service is optional here: without one the context reports a light theme.
    auto theme = runtime::ServiceRegistry::instance().tryFind<kit::ThemeService>();
    // The top-level window that holds the form, so the size below is that window's and not the
    // form's.
    const QWidget *shown = window();
    FeedbackContext context{m_route,
                            L10n::isFinnish() ? QStringLiteral("fi") : QStringLiteral("en"),
                            theme && theme->isDarkMode()};
    FeedbackDiagnostics diagnostics{
        static_cast<double>(shown->width()), static_cast<double>(shown->height()), 1.0};
    // Not awaited, as send() is a plain function. Progress and outcome come back through
    // submitting, onNotice and onSent.
    runDetached(m_controller->submit(std::move(context), diagnostics));
}

QCoro::Task<void> showFeedbackDialog(QWidget *context, std::optional<QString> route)
{
    // Created without a parent and handed to the dialog as its content. The bool that the dialog
    // can return is not used.
    auto *form = new FeedbackForm(std::move(route));
    // Named first: g++ 12 destroys a braced temporary of a co_await operand twice, here the
    // options and their title, freed when the dialog closes and again when this resumes.
    auto shown = kit::TavroloDialog::show<bool>(
        context,
        form,
        {.title = L10n::pick(u"Send feedback", u"Lähetä palaute"), .maxWidth = 520.0});
    co_await std::move(shown);
}

} // namespace tavrolo::feedback
