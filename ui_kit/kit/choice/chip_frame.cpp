/*
 * Lays out and paints a bordered chip whose dropdown slot appears only while its checkbox is on.
 * The checkbox holds the one copy of the checked state, and `setCheckedLook` brings checkbox, slot
 * and right margin into line in one step, so a subclass should change the state through it.
 */
#include "ui_kit/kit/choice/chip_frame.h"

#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/internal/color_ops.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tavrolo::kit {

ChipFrame::ChipFrame(const QString &label,
                     bool checked,
                     std::function<void(bool)> onCheckedChanged,
                     QWidget *slotContent,
                     QWidget *parent)
    : QWidget(parent)
    , m_checkbox(new TavroloCheckbox(checked, std::move(onCheckedChanged), {}, this))
    , m_slot(slotContent)
    , m_layout(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("tavrolo-chip-with-dropdown"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_layout->setSpacing(0);
    m_checkbox->setContentsMargins(0, 8, 0, 9);
    m_layout->addWidget(m_checkbox);
    m_layout->addSpacing(4);
    auto *text = new QLabel(label, this);
    text->setTextFormat(Qt::PlainText);
    text->setFont(monoFont(10));
    m_layout->addWidget(text);
    m_layout->addSpacing(4);
    // Changing the parent hides a widget, so the slot's visibility is settled only by
    // `setCheckedLook` below. The slot must not be null.
    m_slot->setParent(this);
    m_layout->addWidget(m_slot);
    m_layout->addSpacing(2);
    // Comes last because it uses the checkbox, the slot and the layout.
    setCheckedLook(checked);
}

bool ChipFrame::isChecked() const
{
    return m_checkbox->value();
}

int ChipFrame::rightPadding() const
{
    return m_layout->contentsMargins().right();
}

void ChipFrame::setCheckedLook(bool checked)
{
    m_checkbox->setValue(checked);
    m_slot->setVisible(checked);
    // The fixed gaps around the slot remain when it is hidden: unchecked, 4 + 2 + 8 = 14 follow
    // the label; checked, only 2 follow the slot.
    m_layout->setContentsMargins(8, 0, checked ? 0 : 8, 0);
}

void ChipFrame::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(
        QPen(internal::withOpacity(ThemeService::current().app.scheme.onSurface, 0.2), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace tavrolo::kit
