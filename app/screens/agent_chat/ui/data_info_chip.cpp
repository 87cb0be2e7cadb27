/*
 * Draws a chip with a count and opens and closes the card that lists the counted items. Hover
 * events go through setHovered and taps through handleTap, and both end in showCard or removeCard.
 * showCard builds a new card each time, hands it to the overlay host and keeps a guarded pointer
 * to it; that pointer is the one record of whether a card is open, and it turns null when the host
 * destroys the card. Sizes and fonts depend on the window's current width, while label and title
 * are worked out from the item list given at construction.
 */
#include "screens/agent_chat/ui/data_info_chip.h"

#include "l10n/app_localizations.h"
#include "screens/agent_chat/ui/data_info_chip_rules.h"
#include "screens/common_components/display_blocks/integration_blocks.h"
#include "ui_kit/kit/form_factor.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/overlay/surface_shadow.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace tavrolo::agent_chat {

namespace {

constexpr int cardPadding = 8;
constexpr double cardRadius = 8;
constexpr int itemSpacing = 4;

// English stands in when no localizations are available, so the labels have a text in any case.
l10n::AppLocalizations texts()
{
    return l10n::AppLocalizations::of().value_or(l10n::AppLocalizations::english());
}

// A scheme may lack the container colour; the fill then falls back to the primary colour.
// onContainer makes the same choice for the text, so a scheme should set both container colours or
// neither to keep text and fill a matching pair.
QColor containerFill(const kit::AppColorScheme &scheme)
{
    return scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary;
}

QColor onContainer(const kit::AppColorScheme &scheme)
{
    return scheme.onPrimaryContainer.isValid() ? scheme.onPrimaryContainer : scheme.onPrimary;
}

/// The chip's and the sport types' face: a small rounded box in the container colour, its text
/// centred.
void paintContainerBox(QWidget *widget,
                       const QColor &outline,
                       const QFont &font,
                       const QString &text)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // The outline is 1 wide and centred on its path, so the path is drawn in by half of that on
    // each side; otherwise the widget's edge would cut off the outer half of the line.
    box.addRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.fillPath(box, containerFill(scheme));
    painter.setPen(QPen(outline, 1));
    painter.drawPath(box);
    painter.setFont(font);
    painter.setPen(onContainer(scheme));
    painter.drawText(widget->rect(), Qt::AlignCenter, text);
}

/// One sport type in the card, its text as stored.
class SportTypeBox final : public QWidget
{
public:
    SportTypeBox(QString text, bool narrow, QWidget *parent)
        : QWidget(parent)
        , m_text(std::move(text))
        , m_pixelSize(narrow ? 12 : 11)
    {
        setObjectName(QStringLiteral("agent_chat_sport_type_item"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setAccessibleName(m_text);
    }

    // Rounds up so that a fractional text width is not clipped, then adds 6 on each side and 2 for
    // the outline: a text 40.3 wide gives 41 + 12 + 2 = 55.
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        return {int(std::ceil(metrics.horizontalAdvance(m_text))) + 2 * 6 + 2,
                int(std::ceil(metrics.height())) + 2 * 2 + 2};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        paintContainerBox(
            this, kit::ThemeService::current().app.scheme.outlineVariant, font(), m_text);
    }

    // Hides QWidget::font() so that measuring in sizeHint and drawing in paintEvent use the same
    // pixel size. If they differed, the centred text could outgrow its box.
    [[nodiscard]] QFont font() const
    {
        QFont font = QWidget::font();
        font.setPixelSize(m_pixelSize);
        return font;
    }

private:
    QString m_text;
    int m_pixelSize;
};

} // namespace

DataInfoChip::DataInfoChip(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(labelText());
    // No method changes the items later, so this is decided once. The explicit hide also keeps Qt
    // from showing the chip together with its parent.
    if (m_options.items.isEmpty() && !m_options.showWhenEmpty)
        setVisible(false);
    // A theme change alters colours, so a repaint is asked for. With this as the context object,
    // the connection ends when the chip is destroyed.
    if (auto theme = kit::ThemeService::registered())
        connect(theme.get(), &kit::ThemeService::themeChanged, this, qOverload<>(&QWidget::update));
}

DataInfoChip::~DataInfoChip()
{
    // Going away closes the card without a rebuild.
    if (m_card)
        kit::OverlayHost::finish(m_card);
}

// QWidget::show() comes through this virtual method too, so a host calling show() cannot reveal an
// empty chip unless showWhenEmpty is set.
void DataInfoChip::setVisible(bool visible)
{
    QWidget::setVisible(visible && (!m_options.items.isEmpty() || m_options.showWhenEmpty));
}

QString DataInfoChip::labelText() const
{
    const int count = int(m_options.items.size());
    return m_options.kind == ItemKind::integration ? integrationsChipLabel(texts(), count)
                                                   : sportTypesChipLabel(texts(), count);
}

QString DataInfoChip::cardTitle() const
{
    const int count = int(m_options.items.size());
    return m_options.kind == ItemKind::integration ? integrationsOverlayTitle(texts(), count)
                                                   : sportTypesOverlayTitle(texts(), count);
}

// Read from the window anew at each call, so a resize changes the chip's behaviour between hover
// and tap without any stored mode to update.
bool DataInfoChip::isNarrow() const
{
    return kit::isPhone(window()->width());
}

QFont DataInfoChip::labelFont() const
{
    return kit::ThemeService::current()
        .app.text.labelSmall.withSize(isNarrow() ? 12 : 11)
        .withWeight(500)
        .font();
}

// Must use the font and label that paintEvent draws with. A label 70.2 wide takes 71 + 12 + 2 = 85
// on a wide window; on a narrow one, a label of that width takes 71 + 16 + 2 = 89.
QSize DataInfoChip::sizeHint() const
{
    const bool narrow = isNarrow();
    const QFontMetricsF metrics(labelFont());
    const int padX = narrow ? 8 : 6;
    const int padY = narrow ? 4 : 2;
    return {int(std::ceil(metrics.horizontalAdvance(labelText()))) + 2 * padX + 2,
            int(std::ceil(metrics.height())) + 2 * padY + 2};
}

void DataInfoChip::paintEvent(QPaintEvent *)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    paintContainerBox(this,
                      m_hovered || isCardVisible() ? scheme.primary : scheme.outlineVariant,
                      labelFont(),
                      labelText());
}

void DataInfoChip::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the chip cancels the tap, as does any button but the left one.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Without integrations there is nothing to list, so the tap goes to the host's callback if one
    // was given. An empty sport type chip goes on to handleTap, where showCard returns without
    // opening a card.
    if (m_options.kind == ItemKind::integration && m_options.items.isEmpty()) {
        if (m_options.onPressedWhenEmpty)
            m_options.onPressedWhenEmpty();
        return;
    }
    handleTap();
}

void DataInfoChip::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void DataInfoChip::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

// The repaint at the end is needed even when no card opens or closes, because the outline colour
// depends on m_hovered as well.
void DataInfoChip::setHovered(bool hovered)
{
    m_hovered = hovered;
    // On wide windows the card shows exactly while the pointer is over the chip.
    if (!isNarrow() && !m_options.items.isEmpty()) {
        if (hovered)
            showCard();
        else
            removeCard();
    }
    update();
}

// Taps on wide windows arrive here too: a click on the chip closes the card that hovering opened,
// and a second click opens it again.
void DataInfoChip::handleTap()
{
    if (isCardVisible()) {
        removeCard();
        return;
    }
    showCard();
}

// The card has a fixed width and a height that follows from its title and list, so showCard can
// ask for its size before it is placed. The caller takes over the card, which has no parent yet.
QWidget *DataInfoChip::buildCard(bool narrow)
{
    const auto &tokens = kit::ThemeService::current();
    const auto &scheme = tokens.app.scheme;
    auto *card = new kit::SurfaceCard({.fill = scheme.surface, .border = scheme.outline});
    card->setObjectName(QStringLiteral("agent_chat_data_info_card"));
    const int width = int(dataInfoCardWidth(window()->width(), {}));
    card->setFixedWidth(width);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    column->setSpacing(8);
    auto *header = new QHBoxLayout();
    header->setContentsMargins(0, 0, 0, 0);
    QLabel *title = kit::makeStyledLabel(
        cardTitle(), tokens.app.text.labelMedium.withWeight(600), card, /*singleLine=*/false);
    title->setObjectName(QStringLiteral("agent_chat_data_info_title"));
    header->addWidget(title, 1);
    // On a narrow window no pointer leaves the chip to close the card, so it gets a close button.
    // Its callback captures this and goes through removeCard, like a second tap on the chip.
    if (narrow) {
        QColor crossColor = scheme.onSurface;
        crossColor.setAlphaF(0.6f);
        auto *close = new kit::TavroloIconButton(
            kit::icons::close,
            kit::IconButtonFrame::Borderless,
            {.onPressed = [this] { removeCard(); }, .iconSize = 18, .color = crossColor},
            card);
        close->setObjectName(QStringLiteral("agent_chat_data_info_close"));
        header->addWidget(close, 0, Qt::AlignTop);
    }
    column->addLayout(header);

    auto *items = new kit::WrapRow(itemSpacing, itemSpacing);
    for (const QString &item : m_options.items) {
        if (m_options.kind == ItemKind::integration)
            items->addWidget(new display_blocks::IntegrationChip(item));
        else
            items->addWidget(new SportTypeBox(item, narrow, nullptr));
    }
    // A card 300 wide leaves 300 - 2 * 8 = 284 for the items. The scroll area is told not to
    // resize its widget, so the width and the wrapped height that belongs to it have to be set by
    // hand.
    const int innerWidth = width - 2 * cardPadding;
    items->setFixedWidth(innerWidth);
    auto *scroll = new QScrollArea(card);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(items);
    scroll->setWidgetResizable(false);
    items->resize(innerWidth, items->heightForWidth(innerWidth));
    scroll->viewport()->setAutoFillBackground(false);
    // The list takes the height it needs up to the limit and scrolls beyond it. In a window 800
    // high the limit is 360: a list of 90 stays 90, one of 500 is cut to 360.
    const int limit = int(dataInfoListHeightLimit(window()->height()));
    scroll->setFixedHeight(std::min(limit, items->heightForWidth(innerWidth)));
    column->addWidget(scroll);
    return card;
}

// Does nothing for an empty list, for a card that is already open, or when no overlay host is
// found. At most one card is therefore tracked at a time.
void DataInfoChip::showCard()
{
    if (m_options.items.isEmpty() || isCardVisible())
        return;
    kit::OverlayHost *host = kit::OverlayHost::of(this);
    if (!host)
        return;
    const bool narrow = isNarrow();
    QWidget *card = buildCard(narrow);
    m_cardAbove = false;
    kit::SurfaceOptions options;
    options.anchor = this;
    // A hover card lets the pointer through; a tapped one closes on a tap outside it.
    options.passThrough = !narrow;
    options.dismissible = true;
    // The callback is handed to the host and could outlive the chip, so it reaches the chip
    // through a guarded pointer and skips the write once the chip is gone.
    QPointer<DataInfoChip> self(this);
    options.place = [self, card](const kit::PlacementInput &input) {
        // The width was fixed in buildCard; the height comes from the size hint, as the card may
        // not have been laid out yet. The same size decides the side and is returned as geometry,
        // so the two agree.
        const QSize size(card->width(), card->sizeHint().height());
        const DataInfoCardPlacement placement = placeDataInfoCard(
            QRectF(input.anchor.value_or(QRect())), QSizeF(size), QSizeF(input.area), {});
        if (self)
            self->m_cardAbove = placement.isCardAbove;
        return QRect(placement.topLeft.toPoint(), size);
    };
    // Set before the card is opened, so isCardVisible() is already true for whatever opening it
    // triggers.
    m_card = card;
    // Covers cards closed by the host, such as by a tap outside, which don't pass through
    // removeCard. Qt clears guarded pointers before it emits destroyed, so the repaint finds no
    // open card and drops the highlighted outline.
    connect(card, &QObject::destroyed, this, [this] {
        m_cardAbove = false;
        update();
    });
    host->open(card, std::move(options));
    new kit::SurfaceShadow(
        card,
        kit::raisedCardShadow(kit::ThemeService::current().brightness() == kit::Brightness::Dark),
        cardRadius);
    update();
}

// The pointer is cleared before the host is told to finish, so a nested call during closing sees
// no card and returns at once. Calling this without a card has no effect.
void DataInfoChip::removeCard()
{
    if (!m_card)
        return;
    QWidget *card = m_card;
    m_card = nullptr;
    m_cardAbove = false;
    kit::OverlayHost::finish(card);
    update();
}

IntegrationsTooltipWidget::IntegrationsTooltipWidget(QStringList integrations,
                                                     bool showWhenEmpty,
                                                     std::function<void()> onPressedWhenEmpty,
                                                     QWidget *parent)
    : DataInfoChip({.items = std::move(integrations),
                    .kind = ItemKind::integration,
                    .showWhenEmpty = showWhenEmpty,
                    .onPressedWhenEmpty = std::move(onPressedWhenEmpty)},
                   parent)
{
    setObjectName(QStringLiteral("agent_chat_integrations_chip"));
}

// showWhenEmpty keeps its default of false, so without sport types this chip stays hidden and its
// label never shows a zero count.
SportTypesTooltipWidget::SportTypesTooltipWidget(QStringList sportTypes, QWidget *parent)
    : DataInfoChip({.items = std::move(sportTypes), .kind = ItemKind::sportType}, parent)
{
    setObjectName(QStringLiteral("agent_chat_sport_types_chip"));
}

} // namespace tavrolo::agent_chat
