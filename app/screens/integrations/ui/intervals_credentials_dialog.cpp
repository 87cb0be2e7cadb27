/*
 * Asks for an athlete ID and an API key and has the controller validate and store them.
 * showIntervalsCredentialsDialog puts the form in a sheet or a dialog and waits until that closes.
 * Connect, or submitting either field, starts a detached coroutine that closes the surface only
 * once the credentials are stored. The form keeps no progress or error state of its own: it
 * follows the controller's isValidating and errorMessage, so after a refused attempt it stays open
 * with its input.
 */
#include "screens/integrations/ui/intervals_credentials_dialog.h"

#include "features/integrations/intervals/intervals_integration_info_controller.h"
#include "runtime/tasks.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::integrations {

namespace {
QString intervalsDisplayName(const intervals::IntervalsIntegrationInfoController &controller)
{
    return controller.integration().displayName;
}

// Made outside the coroutine: g++ 12 mishandles braced values built in its frame.
kit::TavroloDialogOptions<bool> intervalsDialogOptions(const QString &title,
                                                       const QString &description)
{
    return {.title = title, .message = description, .maxWidth = 500.0};
}

// A free coroutine that takes everything by value, because the form may be deleted while
// validation is under way. The controller is kept alive by its shared pointer, the form is only
// watched.
QCoro::Task<void> submitIntervalsCredentials(
    QPointer<IntervalsCredentialsForm> form,
    std::shared_ptr<intervals::IntervalsIntegrationInfoController> controller,
    QString apiKey,
    QString athleteId)
{
    // The key goes first and the athlete ID second. Both are plain strings, so the compiler would
    // not notice a swap.
    auto validating =
        controller->validateAndSaveCredentials(std::move(apiKey), std::move(athleteId));
    const bool stored = co_await std::move(validating);
    // The surface may have been dismissed meanwhile.
    if (stored && form)
        kit::OverlayHost::finish(form, true);
}
} // namespace

// Builds the fields, then the error line, then the button row, and subscribes last. The
// description is for the sheet, whose form has to show it; a dialog carries it as its own message.
IntervalsCredentialsForm::IntervalsCredentialsForm(
    std::shared_ptr<intervals::IntervalsIntegrationInfoController> controller,
    std::optional<QString> description,
    bool sheet,
    QWidget *parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
{
    setObjectName(QStringLiteral("intervals-credentials-form"));
    const kit::ThemeTokens &theme = kit::ThemeService::current();
    auto *column = new QVBoxLayout(this);
    // The sheet holds its content without margins of its own.
    if (sheet)
        column->setContentsMargins(16, 0, 16, 16);
    else
        column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (description)
        column->addWidget(kit::makeStyledLabel(*description, theme.app.text.bodyMedium, this));
    m_athleteId = new kit::TavroloTextField(
        {.field = {.label = QStringLiteral("Athlete ID"),
                   .hint = QStringLiteral("e.g., i12345"),
                   .autofocus = true,
                   .onSubmitted = [this](const QString &) { connectPressed(); }}},
        this);
    m_athleteId->setObjectName(QStringLiteral("intervals-athlete-id"));
    column->addWidget(m_athleteId);
    m_apiKey = new kit::TavroloTextField(
        {.field = {.label = QStringLiteral("API Key"),
                   .hint = QStringLiteral("Your personal API key"),
                   .onSubmitted = [this](const QString &) { connectPressed(); }},
         .obscureText = true},
        this);
    m_apiKey->setObjectName(QStringLiteral("intervals-api-key"));
    column->addWidget(m_apiKey);
    // Made empty; followError below fills it or hides it.
    m_error = kit::makeStyledLabel(
        QString(), theme.app.text.bodySmall.withColor(theme.app.scheme.error), this);
    m_error->setObjectName(QStringLiteral("intervals-credentials-error"));
    column->addWidget(m_error);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(8);
    auto *cancel = new kit::TavroloTextButton(
        QStringLiteral("Cancel"),
        {.onPressed = [this] { kit::OverlayHost::finish(this); }, .shrinkWrap = !sheet},
        this);
    cancel->setObjectName(QStringLiteral("intervals-cancel"));
    if (sheet) {
        // In a sheet Cancel stretches over the width that is left; in a dialog the stretch before
        // it pushes both buttons to the right.
        m_buttons->addWidget(cancel, 1);
    } else {
        m_buttons->addStretch(1);
        m_buttons->addWidget(cancel);
    }
    column->addLayout(m_buttons);
    // Has to come after Cancel is in the row, as the control is appended at its end.
    rebuildConnectControl();
    // Run once by hand, since the signal reports changes only: a message the controller already
    // holds is shown, and an empty label is hidden.
    followError();
    connect(&m_controller->isValidating,
            &runtime::RxNotifier::changed,
            this,
            &IntervalsCredentialsForm::rebuildConnectControl);
    connect(&m_controller->errorMessage,
            &runtime::RxNotifier::changed,
            this,
            &IntervalsCredentialsForm::followError);
    setMinimumWidth(320);
}

// Swaps the last item of the button row between the Connect button and a spinner, as isValidating
// says. The old control is taken out and the new one appended, so Cancel keeps its place.
void IntervalsCredentialsForm::rebuildConnectControl()
{
    if (m_connectControl) {
        m_buttons->removeWidget(m_connectControl);
        // Later: the pressed button may be the one whose press led here.
        m_connectControl->hide();
        m_connectControl->deleteLater();
    }
    QWidget *control = nullptr;
    if (m_controller->isValidating()) {
        auto *box = new QWidget(this);
        box->setObjectName(QStringLiteral("intervals-validating"));
        // A fixed box keeps the spinner from being stretched by the row.
        box->setFixedSize(48, 48);
        auto *centre = new QVBoxLayout(box);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(
            new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium), 0, Qt::AlignCenter);
        control = box;
    } else {
        auto *button = new kit::TavroloButton(
            QStringLiteral("Connect"), {.onPressed = [this] { connectPressed(); }}, this);
        button->setObjectName(QStringLiteral("intervals-connect"));
        control = button;
    }
    // Remembered so that the next change can remove it; without this, buttons and spinners would
    // pile up in the row.
    m_connectControl = control;
    m_buttons->addWidget(control);
}

void IntervalsCredentialsForm::followError()
{
    const QString text = m_controller->errorMessage();
    m_error->setText(text);
    // Hidden when empty, so the column leaves no gap for it.
    m_error->setVisible(!text.isEmpty());
}

void IntervalsCredentialsForm::connectPressed()
{
    // The spinner replaces the button during validation, but Enter in a field still gets here;
    // this check stops a second run beside the first.
    if (m_controller->isValidating())
        return;
    // The input is read and trimmed now, before the coroutine first waits: " i12345 " is sent as
    // "i12345", and later edits in the fields do not affect this attempt. Empty fields are not
    // held back here.
    runtime::fireAndForget(submitIntervalsCredentials(QPointer<IntervalsCredentialsForm>(this),
                                                      m_controller,
                                                      m_apiKey->text().trimmed(),
                                                      m_athleteId->text().trimmed()),
                           QStringLiteral("Intervals credentials"));
}

// Ends when the surface closes, whether by Cancel, by success or by dismissal, and drops the
// result; a caller that needs the outcome has to look at the controller.
QCoro::Task<void> showIntervalsCredentialsDialog(
    QWidget *context,
    std::shared_ptr<intervals::IntervalsIntegrationInfoController> controller,
    std::optional<QString> title,
    std::optional<QString> description)
{
    // Read through the pointer at once, so the controller must not be null.
    const QString name = intervalsDisplayName(*controller);
    // The defaults apply only when no value is given; an empty string that is passed in is used as
    // it stands. A display name "Abc" gives "Connect Abc" and "Enter your Abc API credentials".
    const QString heading = title.value_or(QStringLiteral("Connect ") + name);
    const QString text = description.value_or(QStringLiteral("Enter your ") + name
                                              + QStringLiteral(" API credentials"));
    if (kit::TavroloDialog::useNativePresentation(context)) {
        // The sheet's title is the heading; the description leads the content.
        auto build = [controller, text]() -> QWidget * {
            return new IntervalsCredentialsForm(controller, text, true);
        };
        auto showing = kit::TavroloDialog::showBuilder<bool>(context, build, heading);
        co_await std::move(showing);
        co_return;
    }
    // No description for the form here, as the dialog shows the text as its message and it would
    // appear twice.
    auto *form = new IntervalsCredentialsForm(controller, std::nullopt);
    auto showing =
        kit::TavroloDialog::show<bool>(context, form, intervalsDialogOptions(heading, text));
    co_await std::move(showing);
}

} // namespace tavrolo::integrations
