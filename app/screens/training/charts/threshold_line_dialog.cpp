/*
 * Builds the body of the threshold dialog and the two coroutines that open it. User input goes
 * into m_form first, and the widgets are then brought in line with it: rebuildChoices() recreates
 * the colour, style and preset rows, and showErrors() copies the form's two errors into their
 * labels. submit() lets the form validate and closes the overlay surface only when a finished line
 * comes back. That line is what the awaiting show function returns; a dialog closed without one
 * yields no value.
 */
#include "screens/training/charts/threshold_line_dialog.h"

#include "screens/training/charts/chart_variables.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tap_area.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tavrolo::training_charts {
namespace {

using widget_spec::ArgbColor;

/// A round 32-px swatch; the selected one has a white ring, a glow of its colour and a check.
class ColorSwatch final : public kit::TapArea
{
public:
    // The selection is fixed at construction, so moving it to another colour means building new
    // swatches. QColor::fromRgba() keeps the alpha byte: 0xFFEF4444 gives an opaque EF, 44, 44.
    ColorSwatch(ArgbColor color, bool selected, std::function<void()> onTap, QWidget *parent)
        : kit::TapArea(std::move(onTap), parent)
        , m_color(QColor::fromRgba(color.argb))
        , m_selected(selected)
    {
        // Room for the glow around the 32-px circle.
        setFixedSize(40, 40);
    }

    [[nodiscard]] QSize sizeHint() const override { return {40, 40}; }

protected:
    // Paints from back to front: glow, disc with its ring, then the check, so the glow shows only
    // outside the disc.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(4, 4, 32, 32);
        if (m_selected) {
            QColor glow = m_color;
            glow.setAlphaF(0.5F);
            painter.setPen(Qt::NoPen);
            painter.setBrush(glow);
            // Three pixels more on each side make the glow 38 px wide, from 1 to 39, which still
            // fits the 40-px widget.
            painter.drawEllipse(circle.adjusted(-3, -3, 3, 3));
        }
        painter.setBrush(m_color);
        painter.setPen(m_selected ? QPen(Qt::white, 2) : Qt::NoPen);
        // A 2-px pen is centred on the ellipse's edge. Shrinking the circle by 1 px per side to 30
        // px puts the ring's outer edge exactly on the 32-px circle.
        painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
        if (m_selected)
            kit::paintIcon(painter, kit::icons::check, circle, 16, Qt::white);
    }

private:
    QColor m_color;
    bool m_selected;
};

QLabel *caption(const QString &text, QWidget *parent)
{
    const kit::AppTheme &app = kit::ThemeService::current().app;
    auto *label = new QLabel(text, parent);
    label->setFont(app.text.labelLarge.withWeight(500).font());
    // HexArgb writes #AARRGGBB, a form Qt style sheets accept, so a theme colour keeps its alpha.
    label->setStyleSheet(
        QStringLiteral("color: %1;").arg(app.scheme.onSurface.name(QColor::HexArgb)));
    return label;
}

QLabel *errorLabel(QWidget *parent)
{
    const kit::AppTheme &app = kit::ThemeService::current().app;
    auto *label = new QLabel(parent);
    QFont font = app.text.bodySmall.font();
    font.setPixelSize(12);
    label->setFont(font);
    label->setStyleSheet(
        QStringLiteral("color: %1; margin-top: 4px;").arg(app.scheme.error.name(QColor::HexArgb)));
    // A hidden widget takes neither space nor spacing in a layout, so the field below moves down
    // only while an error shows.
    label->hide();
    return label;
}

// No error both empties and hides the label, so an old message cannot reappear with the next one.
void setError(QLabel *label, const std::optional<QString> &error)
{
    label->setText(error.value_or(QString()));
    label->setVisible(error.has_value());
}

} // namespace

// The form is filled first, since the fields below take their starting texts, the dropdown value
// and the Add or Save caption from it. The callbacks capture this and run later, when the member
// pointers they use are set.
ThresholdLineDialog::ThresholdLineDialog(std::optional<ThresholdLine> initialLine,
                                         QStringList availableMetrics,
                                         QWidget *parent)
    : QWidget(parent)
    , m_form(std::move(initialLine), std::move(availableMetrics))
{
    setObjectName(QStringLiteral("thresholdLineDialog"));
    setFixedWidth(400);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    layout->addWidget(caption(QStringLiteral("Variable"), this));
    // availableMetrics() returns a reference to the form's own list, so both iterators belong to
    // the same container.
    std::vector<QString> metrics(m_form.availableMetrics().begin(),
                                 m_form.availableMetrics().end());
    m_variable = new kit::TavroloDropdownButton<QString>(
        {.value = m_form.variable(),
         .onChanged =
             [this](const QString &key) {
                 // The metric decides the presets.
                 m_form.setVariable(key);
                 m_variable->setValue(key);
                 // The dropdown lies outside m_choices, so the rows can be rebuilt at once without
                 // deleting the widget whose callback is running.
                 rebuildChoices();
             },
         .items = std::move(metrics),
         .itemLabel = [](const QString &key) { return formatVariableName(key); },
         .look = {.placeholder = QStringLiteral("Select variable")}},
        this);
    m_variable->setObjectName(QStringLiteral("thresholdVariable"));
    layout->addWidget(m_variable);

    layout->addWidget(caption(QStringLiteral("Label"), this));
    kit::TavroloTextFieldOptions label;
    label.field.text = m_form.labelText();
    label.field.hint = QStringLiteral("e.g., FTP, LT HR, Goal Pace");
    label.field.onChanged = [this](const QString &text) {
        m_form.setLabelText(text);
        // setLabelText() has just dropped the label's error, so this hides its message while an
        // error under the value stays.
        showErrors();
    };
    auto *labelField = new kit::TavroloTextField(label, this);
    labelField->setObjectName(QStringLiteral("thresholdLabelField"));
    layout->addWidget(labelField);
    m_labelError = errorLabel(this);
    layout->addWidget(m_labelError);

    layout->addWidget(caption(QStringLiteral("Value"), this));
    kit::TavroloTextFieldOptions value;
    value.field.text = m_form.valueText();
    value.field.hint = QStringLiteral("Enter value");
    // The form applies the same filter again in setValueText(). That changes nothing the second
    // time: "12a" becomes "12", and "12" stays "12".
    value.field.inputFilter = &filterThresholdValueText;
    value.field.onChanged = [this](const QString &text) {
        m_form.setValueText(text);
        showErrors();
    };
    value.field.onSubmitted = [this](const QString &) { submit(); };
    auto *valueField = new kit::TavroloTextField(value, this);
    valueField->setObjectName(QStringLiteral("thresholdValueField"));
    layout->addWidget(valueField);
    m_valueError = errorLabel(this);
    layout->addWidget(m_valueError);

    auto *choices = new QWidget(this);
    m_choices = new QVBoxLayout(choices);
    m_choices->setContentsMargins(0, 0, 0, 0);
    m_choices->setSpacing(8);
    layout->addWidget(choices);
    // Needs m_choices in place, because the rows take the layout's parent widget as their own
    // parent.
    rebuildChoices();

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    actions->addWidget(new kit::TavroloOutlinedButton(
        QStringLiteral("Cancel"), [this] { kit::OverlayHost::finish(this); }, this));
    auto *confirm =
        new kit::TavroloButton(m_form.isEditing() ? QStringLiteral("Save") : QStringLiteral("Add"),
                               {.onPressed = [this] { submit(); }},
                               this);
    confirm->setObjectName(QStringLiteral("thresholdSubmit"));
    actions->addWidget(confirm);
    layout->addSpacing(8);
    layout->addLayout(actions);
}

// Recreates the rows that depend on the form's colour, style or metric. The text fields stay
// outside this block, so a rebuild leaves their text and focus alone.
void ThresholdLineDialog::rebuildChoices()
{
    kit::deleteLayoutItems(m_choices);
    QWidget *holder = m_choices->parentWidget();
    m_choices->addWidget(caption(QStringLiteral("Color"), holder));
    auto *swatches = new kit::WrapRow(8, 8, holder);
    for (const ArgbColor color : kThresholdLineColors) {
        // An edited line may have a colour outside the palette. Then no swatch is marked, and the
        // form keeps that colour until one is tapped.
        swatches->addWidget(new ColorSwatch(
            color,
            color == m_form.color(),
            [this, color] {
                m_form.setColor(color);
                // The rebuild deletes the very swatch whose tap handler is running, so it is
                // queued until that handler has returned. Qt drops the queued call if the dialog
                // is destroyed first.
                QMetaObject::invokeMethod(
                    this, &ThresholdLineDialog::rebuildChoices, Qt::QueuedConnection);
            },
            swatches));
    }
    m_choices->addWidget(swatches);

    m_choices->addWidget(caption(QStringLiteral("Line Style"), holder));
    auto *styles = new QWidget(holder);
    auto *styleRow = new QHBoxLayout(styles);
    styleRow->setContentsMargins(0, 0, 0, 0);
    styleRow->setSpacing(8);
    for (const LineStyle style : {LineStyle::Solid, LineStyle::Dashed, LineStyle::Dotted}) {
        auto onPressed = [this, style] {
            m_form.setLineStyle(style);
            // Queued for the same reason as with the swatches: the pressed button is among the
            // widgets to be replaced.
            QMetaObject::invokeMethod(
                this, &ThresholdLineDialog::rebuildChoices, Qt::QueuedConnection);
        };
        // The filled button marks the current style. The cast gives both branches of the
        // conditional a common pointer type.
        QWidget *button =
            style == m_form.lineStyle()
                ? static_cast<QWidget *>(
                    new kit::TavroloButton(lineStyleLabel(style), {.onPressed = onPressed}, styles))
                : new kit::TavroloOutlinedButton(lineStyleLabel(style), onPressed, styles);
        styleRow->addWidget(button);
    }
    styleRow->addStretch(1);
    m_choices->addWidget(styles);

    // A metric without presets ends here, before the caption is added, so no empty heading is left
    // behind.
    const QStringList presets = thresholdLinePresets(m_form.variable());
    if (presets.isEmpty())
        return;
    m_choices->addWidget(caption(QStringLiteral("Quick Presets"), holder));
    auto *presetRow = new kit::WrapRow(4, 4, holder);
    presetRow->setObjectName(QStringLiteral("thresholdPresets"));
    for (const QString &preset : presets) {
        presetRow->addWidget(new kit::TavroloOutlinedButton(
            preset,
            [this, preset] {
                // The form is set directly, so it holds the preset whether or not setText()
                // reports a change. The field is then found by the object name given in the
                // constructor; the two names must match, or the visible text would stay behind the
                // form.
                m_form.choosePreset(preset);
                if (auto *field =
                        findChild<kit::TavroloTextField *>(QStringLiteral("thresholdLabelField")))
                    field->setText(preset);
                showErrors();
            },
            presetRow));
    }
    m_choices->addWidget(presetRow);
}

void ThresholdLineDialog::showErrors()
{
    setError(m_labelError, m_form.labelError());
    setError(m_valueError, m_form.valueError());
}

// Reached from the button and from submitting the value field. The current time becomes the id of
// a new line only; an edited line keeps its own.
void ThresholdLineDialog::submit()
{
    const auto line = m_form.submit(QDateTime::currentMSecsSinceEpoch());
    // Runs for both outcomes, since the form's submit() has just set or cleared both errors.
    // Closing comes last.
    showErrors();
    if (line)
        kit::OverlayHost::finish(this, *line);
}

// An empty initial line puts the form in add mode. The content is created without a parent and
// handed to the dialog.
QCoro::Task<std::optional<ThresholdLine>> showAddThresholdLineDialog(QStringList availableMetrics,
                                                                     QWidget *context)
{
    // Built before the await: options made inside a co_await expression are freed twice by
    // this compiler.
    auto *content = new ThresholdLineDialog(std::nullopt, std::move(availableMetrics));
    kit::TavroloDialogOptions<ThresholdLine> options;
    options.title = QStringLiteral("Add Threshold Line");
    co_return co_await kit::TavroloDialog::show<ThresholdLine>(context, content, options);
}

// The line is taken by value and moved into the form, so the caller's copy is unchanged whatever
// the dialog returns.
QCoro::Task<std::optional<ThresholdLine>>
showEditThresholdLineDialog(QStringList availableMetrics, QWidget *context, ThresholdLine line)
{
    auto *content = new ThresholdLineDialog(std::move(line), std::move(availableMetrics));
    kit::TavroloDialogOptions<ThresholdLine> options;
    options.title = QStringLiteral("Edit Threshold Line");
    co_return co_await kit::TavroloDialog::show<ThresholdLine>(context, content, options);
}

} // namespace tavrolo::training_charts
