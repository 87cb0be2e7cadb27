/*
 * Builds the kit's text fields on a shared base that puts a one-line or a growing editor inside an
 * OutlineField. Each concrete field hands the base its options and a look builder; the base makes
 * the editor, sets the starting text and then connects the signals. A user's edit goes from the
 * editor to handleEdit(), which filters the text and passes the result to the owner's callback.
 * The look builders turn theme tokens and form factor into a FieldLook, and the dense and date
 * fields recompute their height when the look changes.
 */
#include "ui_kit/kit/input/tavrolo_text_field.h"

#include "ui_kit/kit/internal/color_ops.h"
#include "ui_kit/kit/internal/growing_text_edit.h"
#include "ui_kit/kit/theme_tokens.h"

#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QValidator>

namespace tavrolo::kit {

using internal::argb;
using internal::withOpacity;

namespace {
/// Refuses any text with a character a date cannot hold.
class DateCharactersValidator final : public QValidator
{
public:
    using QValidator::QValidator;

    // Answers Acceptable or Invalid, not Intermediate, so QLineEdit refuses a bad keystroke at
    // once. Empty text passes, because all_of is true for an empty range, and the field can be
    // cleared. The order of the characters is not checked: "//1" passes too.
    State validate(QString &input, int & /*position*/) const override
    {
        return std::all_of(input.cbegin(), input.cend(), isDateCharacter) ? Acceptable : Invalid;
    }
};

QWidget *makeEditor(const FieldLines &lines, bool obscureText)
{
    // Hidden text outranks the line counts, since a plain text editor has no password echo mode.
    if (obscureText || lines.isOneLine()) {
        auto *line = new QLineEdit;
        if (obscureText)
            line->setEchoMode(QLineEdit::Password);
        return line;
    }
    return new internal::GrowingTextEdit(lines.minLines.value_or(1), lines.maxLines);
}

QColor fieldGrey(const ThemeTokens &tokens)
{
    return argb(tokens.brightness() == Brightness::Dark ? 0xFFBDBDBD : 0xFF757575);
}

FieldLook
standardLook(const ThemeTokens &tokens, FormFactor formFactor, const TavroloFieldOptions &options)
{
    const auto metrics = TavroloTextFieldMetrics::forFormFactor(formFactor);
    const AppTheme &app = tokens.app;
    const QColor grey = fieldGrey(tokens);
    return FieldLook{
        .label = options.label,
        .hint = options.hint,
        .labelStyle = app.text.labelLarge.withSize(metrics.labelFontSize).withColor(grey),
        .hintStyle = app.text.labelMedium.withSize(metrics.hintFontSize).withColor(grey),
        .inputStyle =
            app.text.bodyMedium.withSize(metrics.inputFontSize).withColor(app.scheme.onSurface),
        .disabledBorder = app.scheme.primary,
        .enabledBorder = app.scheme.onSurface,
        .focusedBorder = app.scheme.primary,
        .paddingVertical = options.lines.usesMultilinePadding() ? metrics.multilineVerticalPadding
                                                                : metrics.verticalPadding};
}

FieldLook
denseLook(const ThemeTokens &tokens, FormFactor formFactor, const TavroloFieldOptions &options)
{
    const auto metrics = TavroloTextFieldMetrics::forFormFactor(formFactor);
    const AppTheme &app = tokens.app;
    const QColor onSurface = app.scheme.onSurface;
    return FieldLook{
        .label = options.label,
        .hint = options.hint,
        .labelStyle = TextStyle{.pixelSize = metrics.labelFontSize, .color = onSurface},
        .hintStyle = app.text.labelMedium.withSize(metrics.hintFontSize).withColor(onSurface),
        .inputStyle = app.text.bodyMedium.withSize(metrics.inputFontSize).withColor(onSurface),
        .disabledBorder = onSurface,
        .enabledBorder = onSurface,
        .focusedBorder = app.scheme.primary,
        .paddingVertical = options.lines.usesMultilinePadding()
                               ? metrics.denseMultilineVerticalPadding
                               : metrics.denseVerticalPadding};
}

FieldLook dateLook(const ThemeTokens &tokens, FormFactor formFactor)
{
    const auto metrics = TavroloTextFieldMetrics::forFormFactor(formFactor);
    const AppTheme &app = tokens.app;
    const QColor onSurface = app.scheme.onSurface;
    // No label is set. Disabled and enabled share one faint line, so it is focus that changes the
    // border's colour.
    return FieldLook{
        .hint = QStringLiteral("dd/mm/yyyy"),
        .hintStyle =
            TextStyle{.pixelSize = metrics.hintFontSize, .color = withOpacity(onSurface, 0.4)},
        .inputStyle = TextStyle{.pixelSize = metrics.inputFontSize, .color = onSurface},
        .disabledBorder = withOpacity(onSurface, 0.38),
        .enabledBorder = withOpacity(onSurface, 0.38),
        .focusedBorder = app.scheme.primary,
        .border = FieldBorder::Underline,
        .paddingVertical = metrics.dateVerticalPadding};
}

OutlineField::LookBuilder lookOrDecoration(const TavroloFieldOptions &options,
                                           OutlineField::LookBuilder built)
{
    return options.decoration ? options.decoration : std::move(built);
}
} // namespace

TavroloFieldBase::TavroloFieldBase(TavroloFieldOptions options,
                                   OutlineField::LookBuilder look,
                                   bool obscureText,
                                   QWidget *parent)
    : QWidget(parent)
    , m_onChanged(std::move(options.onChanged))
    , m_inputFilter(std::move(options.inputFilter))
    , m_field(new OutlineField(makeEditor(options.lines, obscureText), std::move(look), this))
    , m_autofocus(options.autofocus)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
    // The starting text goes in before the validator and the signals are attached, so it is
    // neither checked nor reported through onChanged. The input filter does not see it either.
    m_field->setText(options.text);
    m_field->setErrorText(options.errorText);
    m_field->setReleasesFocusOnOutsideTap(options.lines.releasesFocusOnOutsideTap());
    if (auto *line = qobject_cast<QLineEdit *>(editor())) {
        if (options.validator) {
            // setValidator() does not take ownership; the parent is what deletes the validator
            // together with the editor.
            options.validator->setParent(line);
            line->setValidator(options.validator);
        }
        // textEdited fires for user edits and not for setText(), so a one-line field does not
        // report text set by its owner.
        connect(line, &QLineEdit::textEdited, this, &TavroloFieldBase::handleEdit);
        if (options.onSubmitted)
            connect(
                line,
                &QLineEdit::returnPressed,
                this,
                [line, submitted = std::move(options.onSubmitted)] { submitted(line->text()); });
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(editor())) {
        // A plain text editor takes no validator, but the options handed it over, so it is freed
        // here. Deleting null does nothing.
        delete options.validator;
        // Unlike textEdited, this signal also fires when code changes the text. A caller that sets
        // the text of a multi-line field silently has to block the editor's signals.
        connect(plain, &QPlainTextEdit::textChanged, this, &TavroloFieldBase::handleEdit);
    }
}

// Runs the filter over the whole text and writes back only a differing result. The owner then
// hears the kept text, even when the filter has undone the edit and nothing changed on screen.
void TavroloFieldBase::handleEdit()
{
    const QString typed = text();
    if (m_inputFilter) {
        const QString kept = m_inputFilter(typed);
        if (kept != typed) {
            auto *line = qobject_cast<QLineEdit *>(editor());
            // Read before setText(), which moves the cursor. With 5 characters typed, the cursor
            // at 5 and 3 kept, it lands at 3; a cursor at 2 stays at 2.
            const int cursor = line ? std::min<int>(line->cursorPosition(), kept.size()) : 0;
            // Without the blocker, a multi-line editor's textChanged would enter handleEdit()
            // again from inside it. It ends with this block, before the owner is called.
            const QSignalBlocker blocker(editor());
            setText(kept);
            if (line)
                line->setCursorPosition(cursor);
        }
    }
    if (m_onChanged)
        m_onChanged(text());
}

void TavroloFieldBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_autofocus)
        return;
    // Cleared at the first show, so hiding and showing the field again does not pull the focus
    // back.
    m_autofocus = false;
    editor()->setFocus(Qt::OtherFocusReason);
}

TavroloTextField::TavroloTextField(TavroloTextFieldOptions options, QWidget *parent)
    : TavroloFieldBase(
        options.field,
        lookOrDecoration(options.field,
                         [field = options.field](const ThemeTokens &tokens, FormFactor formFactor) {
                             // The builder runs with whatever theme and form factor it is given,
                             // after the constructor's options may be gone, so it works on its own
                             // copy of them.
                             return standardLook(tokens, formFactor, field);
                         }),
        options.obscureText,
        parent)
{
    setObjectName(QStringLiteral("tavrolo-text-field"));
    editor()->setEnabled(options.enabled);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

FieldLook
denseFieldLook(const ThemeTokens &tokens, FormFactor formFactor, const TavroloFieldOptions &options)
{
    return denseLook(tokens, formFactor, options);
}

TavroloDenseTextField::TavroloDenseTextField(TavroloDenseTextFieldOptions options, QWidget *parent)
    : TavroloFieldBase(
        options.field,
        lookOrDecoration(options.field,
                         [field = options.field](const ThemeTokens &tokens, FormFactor formFactor) {
                             return denseLook(tokens, formFactor, field);
                         }),
        options.obscureText,
        parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("tavrolo-dense-text-field"));
    // The base has already given the validator to the editor or deleted it, so the stored copy
    // must not keep the pointer. The suffix is cleared below for the same reason once the field
    // has it.
    m_options.field.validator = nullptr;
    field()->setSuffix(m_options.suffix);
    m_options.suffix = nullptr;
    connect(field(), &OutlineField::lookChanged, this, &TavroloDenseTextField::syncSize);
    // Sets the first size; later calls come from lookChanged.
    syncSize();
}

void TavroloDenseTextField::syncSize()
{
    if (m_options.width)
        setFixedWidth(*m_options.width);
    // Must agree with the choice in makeEditor(), where hidden text is one line whatever the line
    // counts say.
    const bool oneLine = m_options.obscureText || m_options.field.lines.isOneLine();
    const std::optional<double> height =
        oneLine ? denseFieldHeight(
            TavroloTextFieldMetrics::forFormFactor(field()->formFactor()),
            {m_options.height, field()->suffix() != nullptr, !field()->errorText().isEmpty()})
                : std::nullopt;
    if (height) {
        // The cast drops the fraction: 47.5 becomes 47.
        setFixedHeight(static_cast<int>(*height));
        return;
    }
    // Undoes an earlier setFixedHeight(), which pins both minimum and maximum. Without this, a
    // field that had a fixed height would stay at it and leave no room for more content.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
}

TavroloDateTextField::TavroloDateTextField(TavroloDateTextFieldOptions options, QWidget *parent)
    : TavroloFieldBase(
        TavroloFieldOptions{.text = std::move(options.text),
                            .onChanged = std::move(options.onChanged),
                            .onSubmitted = std::move(options.onSubmitted),
                            .validator = new DateCharactersValidator},
        [](const ThemeTokens &tokens, FormFactor formFactor) {
            return dateLook(tokens, formFactor);
        },
        false,
        parent)
{
    setObjectName(QStringLiteral("tavrolo-date-text-field"));
    // Used without a null check: the default FieldLines passed to the base must keep counting as
    // one line.
    auto *line = qobject_cast<QLineEdit *>(editor());
    // Comes after the base has set the starting text, and QLineEdit cuts text that is already too
    // long, so the limit holds for that text as well.
    line->setMaxLength(dateFieldMaxLength);
    line->setInputMethodHints(Qt::ImhDate);
    const auto sync = [this] {
        setFixedHeight(
            static_cast<int>(TavroloTextFieldMetrics::forFormFactor(field()->formFactor()).height));
    };
    connect(field(), &OutlineField::lookChanged, this, sync);
    sync();
}

} // namespace tavrolo::kit
