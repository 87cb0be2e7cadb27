/*
 * Makes the widgets the sign-in forms are built from and ties them to reactive values. Each
 * binding sets the widget from the value once and again on every change signal, while text fields
 * also write their edits back. The values are held by reference, so they must outlive the widgets
 * bound to them.
 */
#include "screens/sign_in/internal/form_parts.h"

#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/loading/bike_motion_view.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

namespace tavrolo::sign_in::internal {

namespace {
// The height of a dense field with an end button, given to every field of the forms.
constexpr double formFieldHeight = 48.0;
// Multiplies the alpha of the typed text's colour: 1.0 becomes 0.55 and 0.8 becomes 0.44.
constexpr double hintOpacity = 0.55;
} // namespace

kit::TavroloDenseTextField *boundField(runtime::Rx<QString> &value,
                                       const QString &label,
                                       const QString &objectName,
                                       QWidget *parent,
                                       bool obscure,
                                       QWidget *suffix,
                                       const QString &hint)
{
    kit::TavroloFieldOptions options{
        .text = value.value(),
        .label = label,
        .hint = hint,
        .onChanged = [&value](const QString &text) { value.set(text); }};
    // A hint that reads as a hint, not as typed text.
    options.decoration = [options](const kit::ThemeTokens &tokens, kit::FormFactor formFactor) {
        // Works on a copy of the options captured before decoration was assigned, so that copy
        // carries no decoration itself.
        kit::FieldLook look = kit::denseFieldLook(tokens, formFactor, options);
        QColor hintColor = look.inputStyle.color;
        hintColor.setAlphaF(static_cast<float>(hintColor.alphaF() * hintOpacity));
        look.hintStyle.color = hintColor;
        return look;
    };
    // The fields of a form stand alike, with or without the password's eye button.
    auto *field = new kit::TavroloDenseTextField(
        {.field = options, .height = formFieldHeight, .obscureText = obscure, .suffix = suffix},
        parent);
    field->setObjectName(objectName);
    // Typing also changes the value and comes back here. The comparison stops that echo, as
    // setting the text again could move the cursor. Using field as the context ends the connection
    // with it.
    QObject::connect(&value, &runtime::RxNotifier::changed, field, [field, &value] {
        if (field->text() != value.value())
            field->setText(value.value());
    });
    return field;
}

void bindError(kit::TavroloDenseTextField *field, runtime::Rx<std::optional<QString>> &error)
{
    // No error becomes an empty string, which clears the text under the field.
    const auto sync = [field, &error] { field->setErrorText(error.value().value_or(QString())); };
    QObject::connect(&error, &runtime::RxNotifier::changed, field, sync);
    sync();
}

void setObscured(kit::TavroloDenseTextField *field, bool obscured)
{
    // Only the display changes, the text stays as typed. An editor that is not a QLineEdit is left
    // alone.
    if (auto *editor = qobject_cast<QLineEdit *>(field->editor()))
        editor->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
}

QLabel *formHeading(const QString &text, QWidget *parent)
{
    auto *heading = new QLabel(text, parent);
    heading->setObjectName(QStringLiteral("formHeading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(kit::ThemeService::current().app.text.titleLarge.font());
    return heading;
}

// Keeps both widgets as pages of one stack and switches between them, so the button survives a
// loading phase with its state.
QStackedWidget *buttonOrBike(QWidget *button, runtime::Rx<bool> &loading, QWidget *parent)
{
    auto *stack = new QStackedWidget(parent);
    stack->addWidget(button);
    auto *bikeRow = new QWidget(stack);
    auto *row = new QHBoxLayout(bikeRow);
    row->setContentsMargins(0, 0, 0, 0);
    auto *bike = new kit::BikeMotionView(bikeRow);
    bike->setObjectName(QStringLiteral("loadingBike"));
    bike->setFixedSize(loadingIconSize, loadingIconSize);
    row->addWidget(bike, 0, Qt::AlignCenter);
    stack->addWidget(bikeRow);
    const auto sync = [stack, bikeRow, button, &loading] {
        QWidget *shown = loading.value() ? bikeRow : button;
        stack->setCurrentWidget(shown);
        // A stack otherwise asks for the height of its tallest page, which would leave the 120
        // pixels of the bike reserved around the button.
        stack->setFixedHeight(shown->sizeHint().height());
    };
    QObject::connect(&loading, &runtime::RxNotifier::changed, stack, sync);
    sync();
    return stack;
}

} // namespace tavrolo::sign_in::internal
