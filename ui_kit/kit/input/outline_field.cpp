/*
 * Frames a text editor with a painted border, label, hint and error line, and places the editor
 * and an optional suffix inside it by hand. restyle() builds the look and stores it in m_look,
 * which sizing, placing and painting all read. Placing and painting both call layoutOutlineField
 * with the same values, so the child widgets and the painted parts stay aligned. Changes to the
 * text, focus or enabled state of the editor reach the field through signals and an event filter
 * and lead to a repaint.
 */
#include "ui_kit/kit/input/outline_field.h"

#include "ui_kit/kit/input/field_rules.h"
#include "ui_kit/kit/input/whole_label.h"
#include "ui_kit/kit/internal/field_focus_releaser.h"
#include "ui_kit/kit/internal/look_follower.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/theme_style.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>

#include <cmath>

namespace tavrolo::kit {

namespace {
constexpr double outlineRadius = 8.0;
constexpr double suffixEndGap = 6.0;
constexpr double errorFontSize = 12.0;

// Any other kind of editor reads as empty text.
QString textOf(const QWidget *editor)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(editor))
        return line->text();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(editor))
        return plain->toPlainText();
    return {};
}

// Built anew on each call, because the red depends on the current brightness.
TextStyle errorStyle()
{
    return TextStyle{.pixelSize = errorFontSize,
                     .color = getRed(ThemeService::current().brightness())};
}
} // namespace

// Takes over the editor and strips its own frame and background, since the field paints both the
// border and the hint behind it. restyle() comes last because it needs the editor, the look
// builder and the follower.
OutlineField::OutlineField(QWidget *editor, LookBuilder look, QWidget *parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_lookBuilder(std::move(look))
    , m_follower(new internal::LookFollower(this, [this] { restyle(); }))
{
    m_editor->setParent(this);
    m_editor->installEventFilter(this);
    if (auto *line = qobject_cast<QLineEdit *>(m_editor)) {
        line->setFrame(false);
        // The hint shows only while the text is empty, so an edit can make it appear or vanish.
        connect(line, &QLineEdit::textChanged, this, [this] { update(); });
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(m_editor)) {
        plain->setFrameShape(QFrame::NoFrame);
        plain->viewport()->setAutoFillBackground(false);
        connect(plain, &QPlainTextEdit::textChanged, this, [this] {
            // The field's size hint includes the editor's, so it is announced again after each
            // edit.
            updateGeometry();
            update();
        });
    }
    // Giving the field the focus hands it to the editor.
    setFocusProxy(m_editor);
    restyle();
}

QString OutlineField::text() const
{
    return textOf(m_editor);
}

void OutlineField::setText(const QString &text)
{
    // The editor's textChanged signal takes care of the repaint, so none is asked for here.
    if (auto *line = qobject_cast<QLineEdit *>(m_editor))
        line->setText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(m_editor))
        plain->setPlainText(text);
}

void OutlineField::setErrorText(const QString &errorText)
{
    if (errorText == m_errorText)
        return;
    m_errorText = errorText;
    // The error line changes both the wanted size and the box within the present size, so the
    // children are placed again even if no resize follows. The signal goes out last, when the
    // field is already consistent.
    updateGeometry();
    placeChildren();
    update();
    emit lookChanged();
}

void OutlineField::setSuffix(QWidget *suffix)
{
    // The former suffix is deleted here, so a pointer to it kept elsewhere is no longer valid.
    delete m_suffix;
    m_suffix = suffix;
    if (m_suffix) {
        m_suffix->setParent(this);
        // A child added to a parent that is already visible stays hidden until it is shown.
        m_suffix->show();
    }
    updateGeometry();
    placeChildren();
    emit lookChanged();
}

FormFactor OutlineField::formFactor() const
{
    return m_follower->formFactor();
}

// Disabled wins over an error, and an error wins over focus: a disabled field with an error keeps
// its resting border.
QColor OutlineField::borderColor() const
{
    if (!m_editor->isEnabled())
        return m_look.disabledBorder;
    if (!m_errorText.isEmpty())
        return getRed(ThemeService::current().brightness());
    return m_editor->hasFocus() ? m_look.focusedBorder : m_look.enabledBorder;
}

// The width follows the focus even while an error sets the colour, so a focused field can still be
// told apart.
double OutlineField::borderWidth() const
{
    return m_editor->isEnabled() && m_editor->hasFocus() ? 2.0 : 1.0;
}

// Decided by the kind of editor and not by the number of lines: a QPlainTextEdit holding one line
// still counts.
bool OutlineField::isMultiLine() const
{
    return qobject_cast<QPlainTextEdit *>(m_editor) != nullptr;
}

double OutlineField::labelHeight() const
{
    // An underlined field reserves no room for its label, and paintEvent therefore draws none.
    if (m_look.label.isEmpty() || m_look.border == FieldBorder::Underline)
        return 0.0;
    return std::ceil(QFontMetricsF(m_look.labelStyle.font()).height());
}

double OutlineField::errorHeight() const
{
    return m_errorText.isEmpty() ? 0.0 : std::ceil(QFontMetricsF(errorStyle().font()).height());
}

QSize OutlineField::sizeHint() const
{
    const double content = m_editor->sizeHint().height();
    const double suffix = m_suffix ? m_suffix->sizeHint().height() : 0.0;
    const double box = std::max(content + 2 * m_look.paddingVertical, suffix);
    // The 4 matches the gap layoutOutlineField takes off above the error. With an editor 20 high,
    // padding 8, a label of 16 and an error of 15 the sum is 8 + 36 + 19 = 63, and the layout
    // gives the box its 36 back.
    const double error = errorHeight() > 0 ? errorHeight() + 4.0 : 0.0;
    return {200, static_cast<int>(std::ceil(labelHeight() / 2.0 + box + error))};
}

QSize OutlineField::minimumSizeHint() const
{
    // The width may shrink to 80, but the height may not go below the hint, or the box would lose
    // its padding.
    return {80, sizeHint().height()};
}

void OutlineField::restyle()
{
    // The look is built first, as everything below reads it. Owners hear of the change last, once
    // the children are in place.
    m_look = m_lookBuilder(ThemeService::current(), m_follower->formFactor());
    m_editor->setStyleSheet(
        QStringLiteral("QLineEdit, QPlainTextEdit { %1 border: none; padding: 0px; margin: 0px;"
                       " background: transparent; selection-background-color: %2; }")
            .arg(cssFont(m_look.inputStyle), cssColor(ThemeService::current().app.textSelection)));
    m_editor->setFont(m_look.inputStyle.font());
    if (auto *plain = qobject_cast<QPlainTextEdit *>(m_editor))
        plain->document()->setDocumentMargin(0);
    updateGeometry();
    placeChildren();
    update();
    emit lookChanged();
}

void OutlineField::placeChildren()
{
    const QFontMetricsF labelMetrics(m_look.labelStyle.font());
    const OutlineFieldLayout layout = layoutOutlineField(
        size(), {labelHeight(), labelMetrics.horizontalAdvance(m_look.label), errorHeight()});
    const QRectF box = layout.border;
    double right = box.right() - fieldHorizontalPadding;
    if (m_suffix) {
        const QSize hint = m_suffix->sizeHint();
        // In a box 200 wide, a suffix 32 wide starts at 200 - 6 - 32 = 162 and the editor ends at
        // 158.
        const double left = box.right() - suffixEndGap - hint.width();
        m_suffix->setGeometry(
            QRectF(left, box.center().y() - hint.height() / 2.0, hint.width(), hint.height())
                .toRect());
        right = left - 4.0;
    }
    const double left = box.left() + fieldHorizontalPadding;
    const double width = std::max(0.0, right - left);
    if (isMultiLine()) {
        m_editor->setGeometry(QRectF(left,
                                     box.top() + m_look.paddingVertical,
                                     width,
                                     std::max(0.0, box.height() - 2 * m_look.paddingVertical))
                                  .toRect());
        return;
    }
    // Centred in the part of the box below the label, so that a short box keeps the two apart.
    const double top = std::max(box.top(), layout.label.bottom() - 1.0);
    // The height is limited to the room under the label. With a box from 8 to 44 and a label
    // ending at 16, top is 15, and an editor 20 high is placed at 29.5 - 10 = 19.5.
    const double height = std::min<double>(m_editor->sizeHint().height(), box.bottom() - top);
    m_editor->setGeometry(
        QRectF(left, (top + box.bottom()) / 2.0 - height / 2.0, width, height).toRect());
}

// Watches the editor without consuming anything, so it still handles its own events. The repaints
// are needed because the border's colour and width depend on the editor's state.
bool OutlineField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor) {
        switch (event->type()) {
        case QEvent::FocusIn:
            internal::FieldFocusReleaser::ensureFor(this);
            update();
            break;
        case QEvent::FocusOut:
        case QEvent::EnabledChange:
            update();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OutlineField::resizeEvent(QResizeEvent * /*event*/)
{
    placeChildren();
}

void OutlineField::paintBorder(QPainter &painter, const QRectF &border, const QRectF &label) const
{
    const double width = borderWidth();
    painter.setPen(QPen(borderColor(), width));
    painter.setBrush(Qt::NoBrush);
    if (m_look.border == FieldBorder::Underline) {
        // Half a pen above the edge, so that the whole stroke stays within the box.
        const double y = border.bottom() - width / 2.0;
        painter.drawLine(QPointF(border.left(), y), QPointF(border.right(), y));
        return;
    }
    // The notch is made by clipping out the label's rectangle, 4 wider on either side, and not by
    // drawing an open path.
    if (!label.isEmpty())
        painter.setClipRegion(
            QRegion(rect()).subtracted(label.adjusted(-4, 0, 4, 0).toAlignedRect()));
    // A stroke is centred on its path; moving it in by half its width keeps a 2 pixel border from
    // spilling over the box.
    const double inset = width / 2.0;
    painter.drawRoundedRect(
        border.adjusted(inset, inset, -inset, -inset), outlineRadius, outlineRadius);
    // The label is drawn next, inside the area just cut out, so the clip has to be lifted before.
    painter.setClipping(false);
}

void OutlineField::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF labelMetrics(m_look.labelStyle.font());
    const OutlineFieldLayout layout = layoutOutlineField(
        size(), {labelHeight(), labelMetrics.horizontalAdvance(m_look.label), errorHeight()});
    paintBorder(painter, layout.border, layout.label);
    if (!layout.label.isEmpty()) {
        painter.setFont(m_look.labelStyle.font());
        QColor labelColor = m_look.labelStyle.color;
        if (!m_errorText.isEmpty())
            labelColor = getRed(ThemeService::current().brightness());
        painter.setPen(labelColor);
        painter.drawText(
            layout.label,
            Qt::AlignLeft | Qt::AlignVCenter,
            labelMetrics.elidedText(m_look.label, Qt::ElideRight, layout.label.width()));
    }
    // The hint is painted on the field itself and seen through the editor, which lies above it
    // with a transparent background.
    if (text().isEmpty() && !m_look.hint.isEmpty()) {
        const QRect editorBox = m_editor->geometry();
        painter.setFont(m_look.hintStyle.font());
        painter.setPen(m_look.hintStyle.color);
        const QFontMetricsF hintMetrics(m_look.hintStyle.font());
        const Qt::Alignment vertical = isMultiLine() ? Qt::AlignTop : Qt::AlignVCenter;
        painter.drawText(editorBox,
                         Qt::AlignLeft | vertical,
                         hintMetrics.elidedText(m_look.hint, Qt::ElideRight, editorBox.width()));
    }
    if (!layout.error.isEmpty()) {
        const TextStyle style = errorStyle();
        painter.setFont(style.font());
        painter.setPen(style.color);
        painter.drawText(layout.error,
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(style.font())
                             .elidedText(m_errorText, Qt::ElideRight, layout.error.width()));
    }
}

// The narrowest field width that shows the label without an ellipsis; 0 without a label, so that
// it sets no demand.
int wholeLabelWidth(const OutlineField &field)
{
    const FieldLook &look = field.look();
    if (look.label.isEmpty())
        return 0;
    return wholeLabelFieldWidth(
        QFontMetricsF(look.labelStyle.font()).horizontalAdvance(look.label));
}

} // namespace tavrolo::kit
