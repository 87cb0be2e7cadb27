/*
 * Shows a value as a row that turns into a text editor on a tap and back on saving. Both rows
 * exist from the start, and setEditing shows one and hides the other. The saved value lives in
 * m_value: opening copies it into the editor, and commit is what copies the edited text back and
 * reports it. The display row keeps no value of its own and asks its owner for the text on each
 * paint.
 */
#include "ui_kit/kit/input/tavrolo_saveable_text_field.h"

#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/internal/look_follower.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace tavrolo::kit {

namespace {
constexpr int displayHeight = 54;

/// Display mode: the label, the value (or hint) and a pencil; the edit button while hovered.
class SaveableDisplay final : public QWidget
{
public:
    // The row is a child of the owner it points to, so the owner outlives it.
    SaveableDisplay(TavroloSaveableTextField *owner, QString label, int width)
        : QWidget(owner)
        , m_owner(owner)
        , m_label(std::move(label))
        , m_follower(new internal::LookFollower(this, [this] { syncLook(); }))
        , m_edit(new TavroloIconButton(
              icons::pencil,
              IconButtonFrame::Borderless,
              TavroloIconButtonOptions{.onPressed = [owner] { owner->toggleEditing(); },
                                       .tooltip = QStringLiteral("Edit")},
              this))
    {
        setObjectName(QStringLiteral("saveable-display"));
        setFixedSize(width, displayHeight);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        m_edit->setObjectName(QStringLiteral("saveable-edit"));
        // Hidden explicitly, so that showing the row later does not bring the button up before the
        // pointer enters.
        m_edit->hide();
        syncLook();
    }

protected:
    void enterEvent(QEnterEvent * /*event*/) override
    {
        m_edit->show();
        // The button takes room from the text while it is visible, so the row is painted again
        // with the value cut to the new width.
        update();
    }

    void leaveEvent(QEvent * /*event*/) override
    {
        m_edit->hide();
        update();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A press that is dragged off the row and released outside does not open the editor.
        if (rect().contains(event->position().toPoint()))
            m_owner->toggleEditing();
    }

    void resizeEvent(QResizeEvent * /*event*/) override { placeEditButton(); }

    void paintEvent(QPaintEvent * /*event*/) override
    {
        const AppTheme &app = ThemeService::current().app;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool phone = m_follower->isPhone();
        const double pencil = phone ? 18.0 : 1.0;
        const double editWidth = m_edit->isVisible() ? m_edit->width() : 0.0;
        const QRectF inner = QRectF(rect()).adjusted(2, 2, -2, -2);
        // On a phone with a row 300 wide, the text ends at 298 - 8 - 18 = 272. With a visible
        // button 32 wide it ends at 240, and the pencil takes 248 to 266.
        const double textRight = inner.right() - 8 - pencil - editWidth;
        const QRectF textBox(inner.left(), inner.top(), textRight - inner.left(), inner.height());
        const TextStyle labelStyle = app.text.labelMedium;
        const TextStyle valueStyle = app.input.hint;
        const double labelHeight = QFontMetricsF(labelStyle.font()).height();
        const double valueHeight = QFontMetricsF(valueStyle.font()).height();
        // Label, gap and value are centred as one block: in a row 54 high, heights of 16 and 20
        // make 40 in all, so the label starts at 27 - 20 = 7 and the value at 27.
        const double top = textBox.center().y() - (labelHeight + 4 + valueHeight) / 2.0;
        painter.setFont(labelStyle.font());
        painter.setPen(labelStyle.color);
        painter.drawText(QRectF(textBox.left(), top, textBox.width(), labelHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         m_label);
        painter.setFont(valueStyle.font());
        painter.setPen(valueStyle.color);
        painter.drawText(
            QRectF(textBox.left(), top + labelHeight + 4, textBox.width(), valueHeight),
            Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(valueStyle.font())
                .elidedText(m_owner->shownText(), Qt::ElideRight, textBox.width()));
        paintIcon(painter,
                  icons::pencil,
                  QRectF(textRight + 8, inner.top(), pencil, inner.height()),
                  pencil,
                  app.scheme.onSurface);
    }

private:
    // Runs on each look change and once at construction; the button's place rests on its size
    // hint, which is read again here.
    void syncLook()
    {
        placeEditButton();
        update();
    }

    void placeEditButton()
    {
        const QSize hint = m_edit->sizeHint();
        // Only moves the button: with a hint of 32 x 32 in a row 300 wide, it goes to x 266 and y
        // 11.
        m_edit->move(width() - 2 - hint.width(), (height() - hint.height()) / 2);
    }

    TavroloSaveableTextField *m_owner;
    QString m_label;
    internal::LookFollower *m_follower;
    TavroloIconButton *m_edit;
};
} // namespace

// The options are moved into m_options first, so the other members are built from m_options and
// not from the emptied parameter. Enter in the editor and the save button both end in commit().
TavroloSaveableTextField::TavroloSaveableTextField(TavroloSaveableTextFieldOptions options,
                                                   QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_value(m_options.initialValue)
    , m_display(new SaveableDisplay(this, m_options.label, m_options.width))
    , m_editRow(new QWidget(this))
    , m_editor(new TavroloDenseTextField(
          TavroloDenseTextFieldOptions{
              .field = {.text = m_value,
                        .label = m_options.label,
                        .hint = m_options.hint,
                        .autofocus = false,
                        .onSubmitted = [this](const QString &) { commit(); }}},
          m_editRow))
{
    setObjectName(QStringLiteral("tavrolo-saveable-text-field"));
    m_editRow->setFixedWidth(m_options.width);
    auto *row = new QHBoxLayout(m_editRow);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_editor, 1);
    auto *save = new TavroloIconButton(
        icons::check,
        IconButtonFrame::Bordered,
        TavroloIconButtonOptions{.onPressed = [this] { commit(); },
                                 .tooltip = QStringLiteral("Save"),
                                 .color = ThemeService::current().app.scheme.primary},
        m_editRow);
    save->setObjectName(QStringLiteral("saveable-save"));
    row->addWidget(save);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_display);
    layout->addWidget(m_editRow);
    // Spare width goes to the end, so the row in use stays at the left with its own width.
    layout->addStretch(1);
    // Comes last because it needs both rows; the field starts in display mode.
    setEditing(false);
}

// Does not call onSave and leaves the editor alone: text being typed stays, and saving it replaces
// the value set here.
void TavroloSaveableTextField::setValue(const QString &value)
{
    if (value == m_value)
        return;
    m_value = value;
    m_display->update();
}

QString TavroloSaveableTextField::shownText() const
{
    return m_value.isEmpty() ? m_options.hint : m_value;
}

// Closing this way drops what was typed, since m_value is untouched and the editor is filled from
// it again at the next opening.
void TavroloSaveableTextField::toggleEditing()
{
    if (!m_editing)
        m_editor->setText(m_value);
    setEditing(!m_editing);
}

// The value is stored and the display shown before the callback, so the owner finds the field in
// its final state. Nothing of this object is used after the call. onSave also runs if the text is
// unchanged or empty.
void TavroloSaveableTextField::commit()
{
    const QString text = m_editor->text();
    m_value = text;
    setEditing(false);
    // Reported at once: a field removed right after its save must not lose the save.
    // The owner may remove the field inside the call, so the callback is copied out first.
    if (const auto onSave = m_options.onSave)
        onSave(text);
}

// The single place that switches the rows, so exactly one of them is set visible at a time.
void TavroloSaveableTextField::setEditing(bool editing)
{
    m_editing = editing;
    m_display->setVisible(!editing);
    m_editRow->setVisible(editing);
    // Focus is requested after the row is made visible, so that typing can start at once.
    if (editing)
        m_editor->editor()->setFocus(Qt::OtherFocusReason);
    // Brings a value stored just before by commit() onto the display row.
    m_display->update();
}

} // namespace tavrolo::kit
