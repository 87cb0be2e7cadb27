/*
 * Builds the two cards shown over a map route, one for a selected session and one for a hovered
 * route. Both start from the same column of sport, date and distance lines, then add the parts
 * their input supports. Text and colours are fixed when a card is built, so changed data needs a
 * new card. Each card is returned without a parent, and the caller has to take ownership.
 */
#include "screens/training/map/multi_session_map_cards.h"

#include "screens/training/map/multi_session_map_rules.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/tap_area.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"
#include "ui_kit/kit_core/color_utils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::training_map {
namespace {

constexpr QRgb unparsableTagRgb = 0xFF9E9E9E;

/// A column that runs its action on a primary click anywhere on it.
class TappableColumn final : public kit::TapArea
{
public:
    explicit TappableColumn(std::function<void()> onTap)
        : kit::TapArea(std::move(onTap))
    {}

protected:
    // Mouse events arrive accepted in Qt. Without an action the press is marked as ignored, so it
    // passes on to the parent widget instead of ending at the card.
    void mousePressEvent(QMouseEvent *event) override { event->setAccepted(hasTapAction()); }
};

/// A tag name in 12-pixel text on its colour at 80 %, framed in the full colour.
class SessionTagChip final : public QWidget
{
public:
    SessionTagChip(QString label, QColor color)
        : m_label(std::move(label))
        , m_color(color)
    {
        setObjectName(QStringLiteral("sessionTagChip"));
        // The label and colour never change after construction, so the size is computed once; it
        // needs the label that the initialiser list has already set.
        setFixedSize(sizeHint());
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        // This must be the font that paintEvent uses, or the text would no longer fit. The extra
        // 16 and 6 pixels leave 8 at each side and 3 above and below: text of 40 x 15 gives a chip
        // of 56 x 21.
        const QFontMetrics metrics(kit::interFont(12));
        return {metrics.horizontalAdvance(m_label) + 16, metrics.height() + 6};
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_color;
        fill.setAlphaF(0.8F);
        painter.setPen(QPen(m_color, 1.0));
        painter.setBrush(fill);
        // A one-pixel pen is centred on its path, so the half-pixel inset keeps the whole frame
        // inside the widget. On a chip 56 wide the path runs from 0.5 to 55.5.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter.setFont(kit::interFont(12));
        // The text colour is chosen from the full tag colour, not from the translucent fill.
        painter.setPen(tagChipTextColor(m_color));
        painter.drawText(rect(), Qt::AlignCenter, m_label);
    }

private:
    QString m_label;
    QColor m_color;
};

QLabel *textLine(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // QLabel would otherwise detect rich text by itself; plain text shows a tag or sport name
    // containing markup literally.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kit::ThemeService::current().kit.colors.cardForeground);
    label->setPalette(palette);
    return label;
}

// Installs the column as the card's layout and returns it, so callers append their own rows below
// the three shared lines. The card must not have a layout yet.
QVBoxLayout *cardColumn(QWidget *card, const maps::SessionRoute &route)
{
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const RouteCardLines lines = routeCardLines(route);
    column->addWidget(textLine(lines.sportType, kit::interFont(16, 600), card));
    column->addWidget(textLine(lines.date, kit::interFont(13), card));
    column->addWidget(textLine(lines.distance, kit::interFont(13), card));
    return column;
}

QColor tagColor(const session_routes::TagModel &tag)
{
    const auto parsed = kit_core::parseColor(tag.color);
    // A colour text that doesn't parse falls back to an opaque grey, so the chip is still drawn.
    return QColor::fromRgba(parsed ? parsed->argb : unparsableTagRgb);
}

} // namespace

QWidget *makeSelectedSessionCard(const maps::SessionRoute &route,
                                 const std::vector<session_routes::TagModel> &tags,
                                 std::function<void()> onOpen)
{
    // Read before the move below, because a moved-from std::function has no guaranteed state.
    const bool opens = static_cast<bool>(onOpen);
    auto *card = new TappableColumn(std::move(onOpen));
    card->setObjectName(QStringLiteral("selectedSessionCard"));
    QVBoxLayout *column = cardColumn(card, route);
    // Without tags the heading is left out together with the chips.
    if (!tags.empty()) {
        column->addWidget(textLine(QStringLiteral("Tags:"), kit::interFont(13, 600), card));
        auto *chips = new kit::WrapRow(6, 6, card);
        for (const session_routes::TagModel &tag : tags)
            chips->addWidget(new SessionTagChip(tag.displayName(), tagColor(tag)));
        column->addWidget(chips);
    }
    if (opens) {
        const QColor primary = kit::ThemeService::current().kit.colors.primary;
        auto *row = new QWidget(card);
        row->setObjectName(QStringLiteral("openSessionRow"));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 4, 0, 0);
        layout->setSpacing(4);
        QLabel *text = textLine(QStringLiteral("Open session"), kit::interFont(13, 600), row);
        QLabel *icon = textLine(kit::icons::chevronRight.text(), kit::iconFont(16), row);
        // textLine gave both labels the card's foreground colour; here that one palette role is
        // replaced by the primary colour, so the text and the arrow match.
        for (QLabel *label : {text, icon}) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, primary);
            label->setPalette(palette);
            layout->addWidget(label);
        }
        // The stretch takes the spare width and keeps the text and arrow together at the leading
        // edge.
        layout->addStretch();
        column->addWidget(row);
    }
    return card;
}

QWidget *makeRouteHoverCard(const maps::SessionRoute &route,
                            const std::vector<session_routes::TagModel> &tags,
                            const QVariantMap &info)
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("routeHoverCard"));
    QVBoxLayout *column = cardColumn(card, route);
    // A missing count reaches the rule as an invalid QVariant, and the line is added only if the
    // rule returns a text.
    if (const auto similar = similarSessionsLine(info.value(QStringLiteral("similarCount"))))
        column->addWidget(textLine(*similar, kit::interFont(13), card));
    if (!tags.empty()) {
        column->addWidget(textLine(QStringLiteral("Tags:"), kit::interFont(13, 700), card));
        auto *chips = new kit::WrapRow(6, 6, card);
        for (const session_routes::TagModel &tag : tags)
            chips->addWidget(new kit::TagChipSquared(tag.color, tag.displayName()));
        column->addWidget(chips);
    }
    return card;
}

} // namespace tavrolo::training_map
