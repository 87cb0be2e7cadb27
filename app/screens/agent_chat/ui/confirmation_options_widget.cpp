/*
 * Shows a confirmation request as a prompt, a status line and a set of self-painted answer
 * buttons. A click passes the button's option to the callback and changes nothing here; the new
 * state comes back through sync(), which hands it to syncState() to restyle the buttons and the
 * status line. Separately, arrange() puts the buttons in a column or a row according to the
 * window's width, and runs at construction and again on every show and resize. The buttons hold no
 * request state beyond what setLook() gives them.
 */
#include "screens/agent_chat/ui/confirmation_options_widget.h"

#include "screens/agent_chat/ui/message_part_rules.h"
#include "screens/agent_chat/ui/plain_text_line.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tavrolo::agent_chat {
namespace {

constexpr int paddingAcross = 12;
constexpr int paddingDown = 10;
constexpr int descriptionGap = 2;

} // namespace

ConfirmationOptionButton::ConfirmationOptionButton(ConfirmationOption option, QWidget *parent)
    : QAbstractButton(parent)
    , m_option(std::move(option))
    , m_secondary(isSecondaryOption(m_option))
{
    setText(m_option.label);
    setAccessibleName(m_option.label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the button when the pointer enters or leaves.
    setAttribute(Qt::WA_Hover);
}

void ConfirmationOptionButton::setLook(bool selected, bool enabled)
{
    m_selected = selected;
    setEnabled(enabled);
    // Needed when only the selection changed, since setEnabled() does nothing if the enabled state
    // stays the same.
    update();
}

QColor ConfirmationOptionButton::accent() const
{
    return kit::getTavroloAiRed(currentTheme().brightness());
}

QColor ConfirmationOptionButton::borderColor() const
{
    // The order of the checks matters: a secondary option stays neutral even when chosen, and a
    // chosen primary one keeps the full accent even when disabled, so the answer remains visible
    // once the buttons are locked.
    if (m_secondary)
        return kit::withOpacityScaled(currentTheme().app.scheme.outline, isEnabled() ? 0.6 : 0.3);
    if (m_selected)
        return accent();
    return kit::withOpacityScaled(accent(), isEnabled() ? 0.5 : 0.25);
}

QColor ConfirmationOptionButton::labelColor() const
{
    if (m_secondary)
        return kit::withOpacityScaled(currentTheme().app.scheme.onSurface, isEnabled() ? 1.0 : 0.4);
    return isEnabled() ? accent() : kit::withOpacityScaled(accent(), 0.4);
}

QColor ConfirmationOptionButton::fillColor() const
{
    if (!m_selected)
        return Qt::transparent;
    return m_secondary ? kit::withOpacityScaled(currentTheme().app.scheme.onSurface, 0.08)
                       : kit::withOpacityScaled(accent(), 0.15);
}

QFont ConfirmationOptionButton::labelFont() const
{
    return currentTheme().app.text.labelSmall.withWeight(600).font();
}

QFont ConfirmationOptionButton::descriptionFont() const
{
    return currentTheme().app.text.bodySmall.withSize(10).font();
}

QSize ConfirmationOptionButton::sizeHint() const
{
    const QFontMetricsF label(labelFont());
    double width = label.horizontalAdvance(m_option.label);
    double height = label.height();
    if (m_option.description) {
        const QFontMetricsF description(descriptionFont());
        width = std::max(width, description.horizontalAdvance(*m_option.description));
        height += descriptionGap + description.height();
    }
    // The border's width is left out, so choosing an option, which thickens the border from 1 to
    // 1.5, does not move the layout.
    return {static_cast<int>(std::ceil(width)) + 2 * paddingAcross,
            static_cast<int>(std::ceil(height)) + 2 * paddingDown};
}

QSize ConfirmationOptionButton::minimumSizeHint() const
{
    // The width may shrink to the padding alone, 24, because painting elides the texts; the height
    // may not, as the lines are never wrapped or dropped.
    return {2 * paddingAcross, sizeHint().height()};
}

void ConfirmationOptionButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ConfirmationOptionButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ConfirmationOptionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double border = borderWidth();
    QPainterPath box;
    // Inset by half the pen's width so that the whole stroke stays inside the widget: 0.75 per
    // side when chosen, 0.5 otherwise.
    box.addRoundedRect(
        QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), 8, 8);
    painter.fillPath(box, fillColor());
    // Laid over the fill, so a chosen button still reacts to the pointer. The pressed tint takes
    // precedence over the hover tint, and a disabled button gets neither.
    if (isEnabled() && (m_hovered || isDown())) {
        const QColor base = m_secondary ? currentTheme().app.scheme.onSurface : accent();
        painter.fillPath(box,
                         kit::withOpacityScaled(base,
                                                isDown() ? (m_secondary ? 0.10 : 0.15)
                                                         : (m_secondary ? 0.06 : 0.10)));
    }
    painter.setPen(QPen(borderColor(), border));
    painter.drawPath(box);

    const QFont label = labelFont();
    const QFontMetricsF labelMetrics(label);
    double textHeight = labelMetrics.height();
    // Optional because QFontMetricsF has no default constructor; it also tells the drawing below
    // whether there is a second line.
    std::optional<QFontMetricsF> descriptionMetrics;
    if (m_option.description) {
        descriptionMetrics.emplace(descriptionFont());
        textHeight += descriptionGap + descriptionMetrics->height();
    }
    const double innerWidth = width() - 2.0 * paddingAcross;
    // Centres both lines as one block. In a height of 50 with lines of 14 and 12, the block is 14
    // + 2 + 12 = 28 high, so the label starts at 11 and the description at 27.
    double top = (height() - textHeight) / 2;
    painter.setFont(label);
    painter.setPen(labelColor());
    painter.drawText(QRectF(paddingAcross, top, innerWidth, labelMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     labelMetrics.elidedText(m_option.label, Qt::ElideRight, innerWidth));
    if (descriptionMetrics) {
        top += labelMetrics.height() + descriptionGap;
        painter.setFont(descriptionFont());
        painter.setPen(kit::withOpacityScaled(currentTheme().app.scheme.onSurface, 0.5));
        painter.drawText(
            QRectF(paddingAcross, top, innerWidth, descriptionMetrics->height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            descriptionMetrics->elidedText(*m_option.description, Qt::ElideRight, innerWidth));
    }
}

ConfirmationOptionsWidget::ConfirmationOptionsWidget(ConfirmationRequestData request,
                                                     OnOptionSelected onOptionSelected,
                                                     QWidget *parent)
    : QWidget(parent)
    , m_request(std::move(request))
    , m_onOptionSelected(std::move(onOptionSelected))
    , m_options(new QWidget)
{
    const auto &theme = currentTheme();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (!m_request.confirmationPrompt.isEmpty()) {
        m_prompt = makeSurfaceLabel(m_request.confirmationPrompt, theme.app.text.bodySmall, 0.7);
        column->addWidget(m_prompt);
    }
    m_status = makeSurfaceLabel(QString(), theme.app.text.bodySmall, 0.65);
    column->addWidget(m_status);
    column->addWidget(m_options);
    for (const ConfirmationOption &option : m_request.confirmationOptions) {
        auto *button = new ConfirmationOptionButton(option, m_options);
        connect(button, &QAbstractButton::clicked, this, [this, button] {
            // Read the request again: the chat may have changed its state since the press.
            if (optionsEnabled(m_request.status) && m_onOptionSelected)
                m_onOptionSelected(button->option());
        });
        m_buttons.push_back(button);
    }
    // Must follow the loop above, since it counts and places the buttons. The window's width may
    // not be final yet, which is why show and resize run it again.
    arrange();
    syncState();
    // Without a registered service the widget keeps the colours it was built with until the next
    // sync or repaint.
    if (auto service = kit::ThemeService::registered())
        connect(service.get(), &kit::ThemeService::themeChanged, this, [this] {
            syncState();
            for (ConfirmationOptionButton *button : m_buttons)
                button->update();
        });
}

void ConfirmationOptionsWidget::sync(const ConfirmationRequestData &request)
{
    // Only the state is taken over. The prompt and the options stay as they were at construction,
    // so a request with other options needs a new widget.
    m_request.status = request.status;
    m_request.selectedOptionId = request.selectedOptionId;
    syncState();
}

void ConfirmationOptionsWidget::syncState()
{
    const bool enabled = optionsEnabled(m_request.status);
    for (ConfirmationOptionButton *button : m_buttons)
        button->setLook(m_request.selectedOptionId == button->option().id, enabled);
    const QString line = confirmationStatusLine(m_request.status);
    m_status->setText(line);
    // Hidden when empty, because a visible empty label would still take up a line and the column's
    // spacing.
    m_status->setVisible(!line.isEmpty());
    const auto &scheme = currentTheme().app.scheme;
    // Starts from the label's own palette so that only the text colour changes.
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::WindowText,
                     m_request.status == ConfirmationRequestStatus::failed
                         ? scheme.error
                         : kit::withOpacityScaled(scheme.onSurface, 0.65));
    m_status->setPalette(palette);
}

void ConfirmationOptionsWidget::arrange()
{
    // Measures the window, not this widget, so the choice does not depend on the space a parent
    // layout happens to grant.
    const bool stacked = stackOptions(static_cast<int>(m_buttons.size()), window()->width());
    // m_stacked starts as true, so without m_arranged a first result of stacked would return here
    // and leave the buttons with no layout.
    if (m_arranged && stacked == m_stacked)
        return;
    m_arranged = true;
    m_stacked = stacked;
    // A widget takes only one layout, so the old one must go before the next is created. Deleting
    // it leaves the buttons alive, as they belong to m_options.
    delete m_optionsLayout;
    m_optionsLayout = stacked ? static_cast<QBoxLayout *>(new QVBoxLayout(m_options))
                              : static_cast<QBoxLayout *>(new QHBoxLayout(m_options));
    m_optionsLayout->setContentsMargins(0, 0, 0, 0);
    m_optionsLayout->setSpacing(8);
    for (ConfirmationOptionButton *button : m_buttons) {
        // Side by side the buttons share the row equally and stand as tall as the tallest.
        button->setSizePolicy(QSizePolicy::Ignored,
                              stacked ? QSizePolicy::Preferred : QSizePolicy::Expanding);
        m_optionsLayout->addWidget(button, 1);
    }
}

void ConfirmationOptionsWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void ConfirmationOptionsWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // By now the widget sits in its real window, whose width can differ from the one seen at
    // construction.
    arrange();
}

} // namespace tavrolo::agent_chat
