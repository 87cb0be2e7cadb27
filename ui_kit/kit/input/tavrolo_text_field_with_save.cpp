/*
 * Joins a dense field with a save button in a slot that slides open while the text differs from
 * the initial value. Each edit is compared with that value, and setHasChanges() turns the answer
 * into a slot width, animated or set at once. Saving, by the button or by Enter through the event
 * filter, calls the owner and closes the slot. A new initial value from the owner replaces the
 * text and closes it too.
 */
#include "ui_kit/kit/input/tavrolo_text_field_with_save.h"

#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVariantAnimation>

namespace tavrolo::kit {

namespace {
// A margin inside the slot, so the gap disappears together with the button.
constexpr int saveGap = 8;

bool isEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

TavroloTextFieldWithSave::TavroloTextFieldWithSave(TavroloTextFieldWithSaveOptions options,
                                                   QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_saveSlot(new QWidget(this))
    , m_slotWidth(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("tavrolo-text-field-with-save"));
    // The callback reaches m_save through setHasChanges(), though m_save is made further down.
    // That works because the field does not report its starting text.
    TavroloFieldOptions field{.text = m_options.initialValue,
                              .label = m_options.label,
                              .hint = m_options.hint,
                              .lines = {.minLines = m_options.minLines},
                              .onChanged = [this](const QString &text) { textChanged(text); }};
    if (m_options.type == TavroloTextFieldType::Number)
        field.inputFilter = leadingDecimal;
    else if (m_options.minLines.value_or(1) > 1)
        field.lines.maxLines = std::nullopt; // grows without a limit
    m_field =
        new TavroloDenseTextField(TavroloDenseTextFieldOptions{.field = std::move(field)}, this);
    // Only a hint for on-screen keyboards; the input filter above is what keeps other characters
    // out.
    if (m_options.type == TavroloTextFieldType::Number)
        m_field->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_field->editor()->installEventFilter(this);

    m_save = new TavroloIconButton(icons::save,
                                   IconButtonFrame::Borderless,
                                   TavroloIconButtonOptions{.onPressed = [this] { save(); },
                                                            .tooltip = QStringLiteral("Save")},
                                   m_saveSlot);
    m_save->setObjectName(QStringLiteral("field-with-save-button"));
    auto *slotLayout = new QHBoxLayout(m_saveSlot);
    slotLayout->setContentsMargins(saveGap, 0, 0, 0);
    slotLayout->addWidget(m_save);
    m_saveSlot->setMaximumWidth(0);
    m_saveSlot->hide();
    connect(m_slotWidth, &QVariantAnimation::valueChanged, this, [this](const QVariant &width) {
        m_saveSlot->setMaximumWidth(width.toInt());
    });
    // The slot can be hidden only after it has closed. The animation ends in both directions, so
    // the flag tells closing from opening.
    connect(m_slotWidth, &QVariantAnimation::finished, this, [this] {
        if (!m_hasChanges)
            m_saveSlot->hide();
    });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_field, 1);
    layout->addWidget(m_saveSlot, 0, Qt::AlignVCenter);
}

QString TavroloTextFieldWithSave::text() const
{
    return m_field->text();
}

void TavroloTextFieldWithSave::setInitialValue(const QString &value)
{
    // An owner that repeats the same value does not disturb an edit: with "a" given and "ab"
    // typed, another "a" leaves "ab" and the button in place.
    if (value == m_options.initialValue)
        return;
    m_options.initialValue = value;
    // Keeps a multi-line editor from reporting the owner's value as an edit.
    const QSignalBlocker blocker(m_field->editor());
    m_field->setText(value);
    setHasChanges(false);
}

// The initial value is left alone: later edits are compared with the old one until the owner calls
// setInitialValue(), which it may do from within onSave.
void TavroloTextFieldWithSave::save()
{
    if (m_options.onSave)
        m_options.onSave(text());
    setHasChanges(false);
}

bool TavroloTextFieldWithSave::isMultiLine() const
{
    return qobject_cast<QPlainTextEdit *>(m_field->editor()) != nullptr;
}

bool TavroloTextFieldWithSave::eventFilter(QObject *watched, QEvent *event)
{
    // One-line editors report Enter through the field; a multi-line editor without
    // submitOnEnter keeps its own line break.
    if (watched == m_field->editor() && isEnter(event)) {
        if (isMultiLine() && !m_options.submitOnEnter)
            return false;
        // Modifiers are not looked at, so Shift+Enter saves as well. With nothing to save the key
        // is still consumed, and a multi-line editor gets no line break from it.
        if (m_hasChanges)
            save();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TavroloTextFieldWithSave::textChanged(const QString &text)
{
    setHasChanges(text != m_options.initialValue);
}

void TavroloTextFieldWithSave::setHasChanges(bool hasChanges)
{
    // Later keystrokes that leave the state as it is do not restart the animation.
    if (hasChanges == m_hasChanges)
        return;
    m_hasChanges = hasChanges;
    const int full = saveGap + m_save->sizeHint().width();
    const Motion motion = Motion::of(MotionKind::SizeChange);
    m_slotWidth->stop();
    if (hasChanges)
        m_saveSlot->show();
    // A slide that is turned round midway goes on from where it stopped. With a button 32 wide,
    // full is 40; a slot closing at 25 reopens from 25 to 40. A width above full starts from 0.
    const int from = m_saveSlot->maximumWidth() > full ? 0 : m_saveSlot->maximumWidth();
    const int to = hasChanges ? full : 0;
    // With no duration the end state is set directly, including the hiding that the finished
    // handler otherwise does.
    if (motion.duration.count() == 0) {
        m_saveSlot->setMaximumWidth(to);
        m_saveSlot->setVisible(hasChanges);
        return;
    }
    m_slotWidth->setDuration(static_cast<int>(motion.duration.count()));
    m_slotWidth->setEasingCurve(motion.easing);
    m_slotWidth->setStartValue(from);
    m_slotWidth->setEndValue(to);
    m_slotWidth->start();
}

} // namespace tavrolo::kit
