/*
 * Builds the display widgets from the sizes and colours of the block rules and the current theme.
 * Frames are painted by hand and read their theme colours while painting, except the chip, whose
 * own colour is settled at construction. Texts are labels made by one helper; those of the empty
 * state are also registered to follow the theme. Widgets passed in, and blocks created without a
 * parent, get one when a layout or scroll area takes them.
 */
#include "ui_kit/kit/blocks/display_blocks.h"

#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/themed_text.h"
#include "ui_kit/kit/window_metrics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>

namespace tavrolo::kit {

namespace {
QLabel *blockLabel(const QString &text, const TextStyle &style, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Set before the text, because a label otherwise guesses the format and would render a tag
    // name or message containing markup as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(style.font());
    // Edits a copy of the label's palette, so the roles other than the text colour stay as they
    // were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style.color);
    label->setPalette(palette);
    return label;
}

// Serves both for the first colour and as the callback for theme changes, so the two cannot drift
// apart. A scheme without a valid variant colour falls back to on-surface.
QColor quietColor(const ThemeTokens &tokens)
{
    const QColor variant = tokens.app.scheme.onSurfaceVariant;
    return variant.isValid() ? variant : tokens.app.scheme.onSurface;
}

/// The info boxes' frame: a faint surface, an outline-variant border, rounded 8.
class InfoFrame final : public QWidget
{
public:
    explicit InfoFrame(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("tavrolo-info-box"));
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        const auto &scheme = ThemeService::current().app.scheme;
        QColor fill = scheme.surfaceContainerHighest.isValid() ? scheme.surfaceContainerHighest
                                                               : scheme.surface;
        // Replaces the alpha the colour came with, so the fill is 30 % opaque whichever surface
        // was chosen.
        fill.setAlphaF(0.3F);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(scheme.outlineVariant, 1));
        painter.setBrush(fill);
        // Half a pixel in on each side, the 1 wide pen lies fully inside the widget instead of
        // being cut at its edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};
} // namespace

TavroloCard::TavroloCard(QWidget *child, CardOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(options)
{
    setObjectName(QStringLiteral("tavrolo-card"));
    auto *layout = new QVBoxLayout(this);
    // The extra 2 is the widest border `cardBorder` returns, so the child clears the edge in both
    // window sizes and the layout need not change with them. Margin 4 and padding 10 give 16.
    const int inset = m_options.margin + m_options.padding + 2;
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->addWidget(child);
    // The requested width is that of the visible card, border and padding included, with the
    // margin added outside: 200 with a margin of 8 fixes the widget at 216.
    if (m_options.width)
        setFixedWidth(*m_options.width + 2 * m_options.margin);
    // A repaint is enough for a new theme, as no colour is stored in the card. `update` is
    // overloaded, so the form without arguments has to be picked explicitly.
    if (auto theme = ThemeService::registered())
        connect(theme.get(), &ThemeService::themeChanged, this, qOverload<>(&QWidget::update));
}

CardBorder TavroloCard::border() const
{
    // Asked anew on each call rather than stored, so every paint uses the window's present size
    // class.
    const bool mobile = WindowMetrics::of(const_cast<TavroloCard *>(this))->isMobileSize();
    return cardBorder({m_options.selected, m_options.hoverHighlight, m_hovered, mobile},
                      ThemeService::current());
}

void TavroloCard::enterEvent(QEnterEvent *event)
{
    // The hover reaches the screen only through `border()` during a paint, so the flag is set and
    // a repaint requested, even if the options leave the border unchanged.
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void TavroloCard::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void TavroloCard::paintEvent(QPaintEvent * /*event*/)
{
    const CardBorder edge = border();
    const auto &kit = ThemeService::current().kit;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(edge.color, edge.width));
    painter.setBrush(kit.colors.card);
    // The pen is centred on its path, so the path moves in by half its width to keep the stroke
    // out of the margin: margin 4 and width 2 give 5, and the stroke covers 4 to 6.
    const double inset = m_options.margin + edge.width / 2;
    painter.drawRoundedRect(
        QRectF(rect()).adjusted(inset, inset, -inset, -inset), kit.radius, kit.radius);
}

QWidget *makeTavroloEmptyState(EmptyStateOptions options, QWidget *parent)
{
    const auto &tokens = ThemeService::current();
    const EmptyStateLook look = emptyStateLook(options.compact);
    const QColor quiet = quietColor(tokens);
    // Has no parent yet; the centring layout or the scroll area at the end adopts it.
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("tavrolo-empty-state"));
    block->setMaximumWidth(options.maxWidth.value_or(look.defaultMaxWidth));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(look.padding.toMargins());
    column->setSpacing(0);
    // A supplied view is used as it is: only the glyph label built below gets the icon font, the
    // quiet colour and the theme following.
    QWidget *icon = options.iconView;
    if (!icon && !options.icon.isNull()) {
        icon = blockLabel(options.icon.text(), TextStyle{.color = quiet}, block);
        icon->setFont(iconFont(look.iconSize));
        followThemeTextColor(icon, quietColor);
    }
    // Each optional part brings its own gap, since the column's spacing is 0; a missing icon,
    // message or action therefore leaves no empty space.
    if (icon) {
        column->addWidget(icon, 0, Qt::AlignHCenter);
        column->addSpacing(look.iconGap);
    }
    const TextStyle titleStyle = options.compact ? tokens.app.text.titleSmall.withWeight(600)
                                                 : tokens.app.text.titleLarge.withWeight(500);
    auto *title =
        blockLabel(options.title, titleStyle.withColor(tokens.app.scheme.onSurface), block);
    title->setObjectName(QStringLiteral("empty-state-title"));
    // A kept empty state outlives a theme change: its texts take the new theme's colours.
    followThemeTextColor(title, [](const ThemeTokens &now) { return now.app.scheme.onSurface; });
    title->setAlignment(Qt::AlignHCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    if (!options.message.isEmpty()) {
        const TextStyle messageStyle =
            options.compact ? tokens.app.text.bodySmall : tokens.app.text.bodyMedium;
        auto *message = blockLabel(options.message, messageStyle.withColor(quiet), block);
        // Follows the same rule that gave the first colour, so the message stays quiet in the new
        // theme too.
        followThemeTextColor(message, quietColor);
        message->setAlignment(Qt::AlignHCenter);
        message->setWordWrap(true);
        column->addSpacing(look.messageGap);
        column->addWidget(message);
    }
    if (options.action) {
        column->addSpacing(look.actionGap);
        column->addWidget(options.action, 0, Qt::AlignHCenter);
    }
    // The caller gets this wrapper, not the block: it can fill the space on offer while the block
    // inside keeps its maximum width.
    auto *outer = new QWidget(parent);
    auto *centre = new QHBoxLayout(outer);
    centre->setContentsMargins(0, 0, 0, 0);
    if (!options.scrollable) {
        centre->addWidget(block, 0, Qt::AlignCenter);
        return outer;
    }
    auto *scroll = new QScrollArea(outer);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the block follow the viewport, so its wrapped texts reflow; otherwise it would stay at
    // its own size. `setWidget` also hands the block to the scroll area.
    scroll->setWidgetResizable(true);
    scroll->setWidget(block);
    centre->addWidget(scroll);
    return outer;
}

QWidget *makeTavroloInfoBox(QWidget *child, QWidget *parent)
{
    auto *frame = new InfoFrame(parent);
    // The layout sits on the frame, so adding the child makes the frame its parent and owner.
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(child);
    return frame;
}

QWidget *makeTavroloTextInfoBox(const QString &title, const QString &text, QWidget *parent)
{
    const auto &tokens = ThemeService::current();
    const QColor ink = tokens.app.scheme.onSurface;
    // Parentless until `makeTavroloInfoBox` puts it into the frame's layout.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Without a title no label is added, so the text starts at the top with no spacing above it.
    if (!title.isEmpty())
        column->addWidget(
            blockLabel(title, tokens.app.text.labelMedium.withWeight(700).withColor(ink), content));
    auto *body = blockLabel(text, tokens.app.text.bodySmall.withColor(ink), content);
    body->setWordWrap(true);
    // An address or a reason in the box can be copied.
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(body);
    return makeTavroloInfoBox(content, parent);
}

TagChipSquared::TagChipSquared(const QString &color,
                               const QString &label,
                               double scale,
                               std::function<void()> onRemove,
                               QWidget *parent)
    : QWidget(parent)
    , m_look(tagChipLook(color, scale, static_cast<bool>(onRemove)))
{
    setObjectName(QStringLiteral("tag-chip"));
    const auto &tokens = ThemeService::current();
    auto *row = new QHBoxLayout(this);
    // The layout takes whole pixels, so sizes are rounded: at scale 1 the padding of 7.2 by 3.2
    // becomes 7 by 3, and a gap of 2.8 becomes 3.
    row->setContentsMargins(m_look.padding.toMargins());
    row->setSpacing(static_cast<int>(std::lround(m_look.removeGap)));
    auto *name = blockLabel(label,
                            tokens.app.text.labelSmall.withSize(m_look.fontSize)
                                .withWeight(500)
                                .withColor(tokens.app.scheme.onSurface),
                            this);
    name->setObjectName(QStringLiteral("tag-chip-label"));
    row->addWidget(name);
    // The same test already chose the look in the initialiser list, so the gap and glyph size are
    // non-zero exactly when the button is made.
    if (onRemove) {
        auto *remove = new QToolButton(this);
        remove->setObjectName(QStringLiteral("tag-chip-remove"));
        remove->setAutoRaise(true);
        remove->setText(icons::close.text());
        remove->setFont(iconFont(static_cast<int>(std::lround(m_look.removeGlyphSize))));
        // The button shows only a glyph, so the name tells assistive tools which tag it removes.
        remove->setAccessibleName(QStringLiteral("Remove ") + label);
        // The callback is moved here, after its last test. With the chip as context, the
        // connection ends when the chip is destroyed.
        connect(remove, &QToolButton::clicked, this, std::move(onRemove));
        row->addWidget(remove);
    }
    // Makes the size hint the upper limit, so the chip hugs its text instead of stretching with
    // the layout.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

void paintTagChipFrame(QPainter &painter, const QRectF &chip, const QColor &color)
{
    // Both alphas replace the one in `color`, so a translucent tag colour gives the same frame as
    // an opaque one. The painter's pen and brush are left changed, and antialiasing is up to the
    // caller.
    QColor fill = color;
    fill.setAlphaF(0.14F);
    QColor edge = color;
    edge.setAlphaF(0.45F);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(chip.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

void TagChipSquared::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintTagChipFrame(painter, QRectF(rect()), m_look.color);
}

QWidget *tavroloTabletWidthConstraint(QWidget *child, double /*maxWidth*/)
{
    // Returns the same pointer without a wrapper, so the child's parent and ownership are
    // untouched.
    return child;
}

} // namespace tavrolo::kit
