/*
 * Builds the widgets that the planning dialogs put together: labels, icon buttons, a selectable
 * chip, a scrolling sheet body and a row of action buttons. The functions keep no state; what they
 * build is handed back to the caller, who places it and reacts to it. The chip is the one piece
 * with state and painting of its own. A press on it runs the owner's callback, and the look
 * changes when the owner calls setSelected().
 */
#include "screens/planning/ui/internal/planning_dialog_parts.h"

#include "l10n/l10n.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::planning::internal {

namespace {
constexpr int tabletColumnWidth = 640;
}

QString pick(QStringView english, QStringView finnish)
{
    return l10n::L10n::pick(english, finnish);
}

kit::TavroloIconButton *iconButton(kit::Icon icon,
                                   const QString &tooltip,
                                   const QString &name,
                                   std::function<void()> onPressed,
                                   QWidget *parent,
                                   double iconSize,
                                   bool enabled)
{
    auto *button = new kit::TavroloIconButton(icon,
                                              kit::IconButtonFrame::Borderless,
                                              {.onPressed = std::move(onPressed),
                                               .tooltip = tooltip,
                                               .iconSize = iconSize,
                                               .enabled = enabled},
                                              parent);
    button->setObjectName(name);
    return button;
}

// Captures a copy of the callback, so the returned function stays valid after the argument is gone
// and does not see a later change to the caller's own variable.
std::function<void()> calling(const std::function<void()> &callback)
{
    return [callback] {
        if (callback)
            callback();
    };
}

void showNotice(QWidget *context, kit::SnackbarType type, const QString &title, const QString &text)
{
    kit::showTavroloSnackbar(context, kit::formatTavroloSnackbarMessage(title, text), type);
}

QLabel *textLabel(const QString &text, int pixelSize, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // QLabel guesses the format by default, so a title such as "<b>Easy</b>" would be rendered as
    // markup. As plain text it is shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QLabel *iconLabel(kit::Icon icon, int size, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(icon.text(), parent);
    label->setFont(kit::iconFont(size));
    // HexArgb keeps the alpha: red at alpha 128 becomes "#80ff0000". The colour is fixed here, so
    // the label does not follow a later theme change.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb)));
    return label;
}

SelectChip::SelectChip(const QString &label,
                       bool selected,
                       std::function<void()> onPressed,
                       QWidget *parent)
    : kit::TapArea(std::move(onPressed), parent)
    , m_label(label)
    , m_selected(selected)
{
    setAccessibleName(label);
    QFont font = this->font();
    font.setPixelSize(13);
    setFont(font);
    // Comes after setFont(), because sizeHint() measures the label in the widget's current font.
    setFixedSize(sizeHint());
}

// Only changes the look and does not run the press callback, so an owner can call it from inside
// that callback without a loop.
void SelectChip::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

// Measures in the bolder weight even while the chip is unselected, so selecting it neither widens
// it nor cuts the label. A label 40 px wide in that weight gives a chip of 64 x 30, with 12 px on
// either side of the centred text.
QSize SelectChip::sizeHint() const
{
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    return {QFontMetrics(bold).horizontalAdvance(m_label) + 24, 30};
}

void SelectChip::paintEvent(QPaintEvent *)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in from the edge, so the 1 px outline falls on whole pixels and is not cut off.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Selected: a primary tint, a primary border and a bolder label, clear in both themes.
    QColor tint = tokens.app.scheme.primary;
    tint.setAlphaF(0.18);
    painter.setPen(QPen(m_selected ? tokens.app.scheme.primary : tokens.app.scheme.outline,
                        m_selected ? 1.5 : 1.0));
    painter.setBrush(m_selected ? QBrush(tint) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(box, 8, 8);
    QFont label = font();
    label.setWeight(m_selected ? QFont::DemiBold : QFont::Normal);
    painter.setFont(label);
    painter.setPen(tokens.app.scheme.onSurface);
    painter.drawText(rect(), Qt::AlignCenter, m_label);
}

// Returns a scroll area without a parent, which the caller has to place. The content is capped at
// 640 px; in a 400 px viewport it gets 368 px, after 16 px of padding on both sides.
QWidget *pageSheetBody(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(16, 0, 16, 24);
    auto *column = new QVBoxLayout;
    content->setMaximumWidth(tabletColumnWidth);
    column->addWidget(content);
    // Takes up the spare height, so short content stays at the top.
    column->addStretch(1);
    row->addStretch(0);
    row->addLayout(column, 1);
    row->addStretch(0);
    // Set after the holder's layout is filled, as QScrollArea expects the layout to be in place by
    // then.
    scroll->setWidget(holder);
    return scroll;
}

// The leading stretch pushes the buttons to the end of the row. The spinner may be null; when
// given, it is added beside the primary button, and which of the two is visible is left to the
// caller.
QWidget *actionRow(QWidget *cancel, QWidget *primary, QWidget *spinner, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 16, 0, 0);
    layout->setSpacing(8);
    layout->addStretch(1);
    layout->addWidget(cancel);
    layout->addWidget(primary);
    if (spinner)
        layout->addWidget(spinner);
    return row;
}

} // namespace tavrolo::planning::internal
