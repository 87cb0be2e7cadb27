/*
 * Builds a card once, in its constructor, from the item and the current theme; its texts and their
 * colours are not updated afterwards. The header, the message and an optional row of actions go
 * into one vertical layout, and the same widgets are then measured for the preferred width that
 * the stack's layout starts from. The background and border are painted by hand, and the shadow is
 * a graphics effect. Presses only run the callbacks that were handed in, so removing the card is
 * left to whoever supplied them.
 */
#include "notifications/internal/notification_card.h"

#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::notifications::internal {

namespace {
constexpr int cardPadding = 16;
constexpr int iconSize = 20;
constexpr int closeIconSize = 16;

struct CardLook
{
    kit::Icon icon;
    QColor color;
};

CardLook lookOf(NotificationType type, const kit::ThemeTokens &tokens)
{
    // There is no default case, so a compiler can warn when a type is added. Update leaves the
    // switch for the return below it, which also covers a value outside the enum.
    switch (type) {
    case NotificationType::Info:
        return {kit::Icon{0xE0F9}, QColor(0x21, 0x96, 0xF3)};
    case NotificationType::Success:
        return {kit::Icon{0xE226}, kit::getGreen(tokens.brightness())};
    case NotificationType::Warning:
        return {kit::Icon{0xE193}, QColor(0xFF, 0x98, 0x00)};
    case NotificationType::Error:
        return {kit::Icon{0xE077}, kit::getRed(tokens.brightness())};
    case NotificationType::Update:
        break;
    }
    return {kit::icons::download, tokens.app.scheme.primary};
}

QLabel *styledLabel(const QString &text, const kit::TextStyle &style, QColor fallback)
{
    auto *label = new QLabel(text);
    // Otherwise QLabel guesses the format, and a text that looks like markup would be rendered as
    // such.
    label->setTextFormat(Qt::PlainText);
    // Wrapping makes the label's height depend on its width, which is why the stack asks a card
    // for its height at a given width.
    label->setWordWrap(true);
    label->setFont(style.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style.color.isValid() ? style.color : fallback);
    label->setPalette(palette);
    return label;
}

QLabel *iconLabel(const CardLook &look)
{
    // The icon is a character of the icon font, so the palette's text colour is what tints it.
    auto *icon = new QLabel(look.icon.text());
    icon->setFont(kit::iconFont(iconSize));
    QPalette palette = icon->palette();
    palette.setColor(QPalette::WindowText, look.color);
    icon->setPalette(palette);
    icon->setFixedSize(iconSize, iconSize);
    icon->setAlignment(Qt::AlignCenter);
    return icon;
}

QHBoxLayout *actionRow(const std::vector<NotificationAction> &actions, QWidget *card)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    // The stretch comes first and takes the spare width, which pushes the buttons to the right
    // edge.
    row->addStretch(1);
    for (const NotificationAction &action : actions) {
        auto *button = new kit::TavroloTextButton(action.label,
                                                  {.onPressed =
                                                       [run = action.onPressed] {
                                                           // The callback is a copy, so the button does not
                                                           // depend on the item outliving the constructor.
                                                           // Calling an empty std::function would throw, hence
                                                           // the check.
                                                           if (run)
                                                               run();
                                                       }},
                                                  card);
        button->setObjectName(QStringLiteral("notificationAction"));
        row->addWidget(button);
    }
    return row;
}
} // namespace

NotificationCard::NotificationCard(const NotificationItem &item,
                                   std::function<void()> onClose,
                                   QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("notificationCard"));
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const QColor text = tokens.app.scheme.onSurface;
    const CardLook look = lookOf(item.type, tokens);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    layout->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(iconLabel(look), 0, Qt::AlignTop);
    auto *title = styledLabel(item.title, tokens.app.text.titleSmall, text);
    title->setObjectName(QStringLiteral("notificationTitle"));
    header->addWidget(title, 1);
    auto *close = new kit::TavroloIconButton(kit::icons::close,
                                             kit::IconButtonFrame::Borderless,
                                             {.onPressed = std::move(onClose),
                                              .semanticLabel = QStringLiteral("Close"),
                                              .iconSize = closeIconSize},
                                             this);
    close->setObjectName(QStringLiteral("notificationClose"));
    header->addWidget(close, 0, Qt::AlignTop);
    // The labels were made without a parent; adding their row to the card's layout makes them
    // children of the card.
    layout->addLayout(header);

    layout->addSpacing(8);
    auto *message = styledLabel(item.message, tokens.app.text.bodySmall, text);
    message->setObjectName(QStringLiteral("notificationMessage"));
    layout->addWidget(message);

    int actionsWidth = 0;
    // A list that is present but empty gets no row and no spacing, though it still keeps the
    // notification from expiring.
    if (item.actions && !item.actions->empty()) {
        layout->addSpacing(16);
        auto *row = actionRow(*item.actions, this);
        layout->addLayout(row);
        actionsWidth = row->sizeHint().width();
    }

    // The two 8s repeat the header's spacing and must change with it. With a title 120 wide and a
    // close button 24 wide, the header needs 20 + 8 + 120 + 8 + 24 = 180.
    const int headerWidth = iconSize + 8 + title->fontMetrics().horizontalAdvance(item.title) + 8
                            + close->sizeHint().width();
    const int messageWidth = message->fontMetrics().horizontalAdvance(item.message);
    // The widest row decides. With a header of 180, a message of 210 and no actions, the card asks
    // for 32 + 210 + 2 = 244. Narrower than that, the texts may wrap.
    m_preferredWidth = 2 * cardPadding + std::max({headerWidth, messageWidth, actionsWidth}) + 2;

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, tokens.brightness() == kit::Brightness::Dark ? 140 : 60));
    // The card takes ownership of the effect. The shadow falls outside the card's own rectangle,
    // so the parent has to leave room for it.
    setGraphicsEffect(shadow);
}

void NotificationCard::paintEvent(QPaintEvent *)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(tokens.app.scheme.outline, 0.5));
    painter.setBrush(tokens.app.scheme.surface);
    // The stroke is centred on the path, so an inset of half the 0.5 pen keeps all of it inside
    // the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 4, 4);
}

} // namespace tavrolo::notifications::internal
