/*
 * Draws the top bar's sync spinner and the card that hovering opens. The controller's changed
 * signal drives sync, which shows or hides the indicator and refills an open card; the enter and
 * leave events open and close that card. The card lives in the overlay host and not under the
 * indicator, so m_card and m_host are guarded pointers, and closeCard is called on leaving, on the
 * end of syncing and on destruction. fillCard rebuilds the whole content each time rather than
 * updating single lines.
 */
#include "shell/sync_status_indicator.h"

#include "features/integrations/integration_services.h"
#include "shell/sync_status_rules.h"
#include "ui_kit/kit/color_dot.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::shell {

namespace {
using integrations::SyncDataTypeStatus;

QLabel *cardText(const QString &text, const kit::TextStyle &style, QColor color, QWidget *parent)
{
    return kit::makeStyledLabel(text, style.withColor(color), parent);
}

// Takes over both widgets, so callers may create them without a parent. The text gets all the
// spare width and the dot keeps its own size.
QWidget *dotRow(QWidget *dot, QWidget *text, int gap, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    dot->setParent(row);
    text->setParent(row);
    layout->addWidget(dot, 0, Qt::AlignVCenter);
    layout->addWidget(text, 1);
    return row;
}

struct EntryColors
{
    QColor dot, text;
};

EntryColors entryColors(SyncDataTypeStatus status, const kit::AppColorScheme &scheme)
{
    switch (status) {
    case SyncDataTypeStatus::failed:
        return {scheme.error, scheme.error};
    case SyncDataTypeStatus::inProgress:
        return {kit::withOpacity(scheme.onSurface, 0.6), kit::withOpacity(scheme.onSurface, 0.7)};
    case SyncDataTypeStatus::completed:
        return {scheme.primary, kit::withOpacity(scheme.onSurface, 0.9)};
    }
    // Reached only by a value outside the enum, since each named status returns above.
    return {scheme.primary, scheme.onSurface};
}

// One integration's part of the card: its name, its status in italics and a line for each progress
// entry that shownProgressEntries lets through. With no entries the block ends after the status.
QWidget *integrationBlock(const integrations::AvailableIntegration &integration,
                          const QString &status,
                          const std::vector<integrations::SyncDataTypeProgress> &entries,
                          QWidget *parent)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const kit::AppColorScheme &scheme = tokens.app.scheme;
    const kit::AppTextTheme &text = tokens.app.text;
    auto *block = new kit::SurfaceCard(
        {kit::withOpacity(scheme.surfaceContainerHighest, 0.3), Qt::transparent, 8.0}, parent);
    block->setObjectName(QStringLiteral("syncIntegration_") + integration.name);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(2);
    column->addWidget(dotRow(
        new kit::ColorDot(scheme.primary, 10),
        cardText(
            integration.displayName, text.labelLarge.withWeight(600), scheme.onSurface, nullptr),
        8,
        block));
    auto *statusText =
        cardText(status, text.labelSmall, kit::withOpacity(scheme.onSurface, 0.8), block);
    QFont italic = statusText->font();
    italic.setItalic(true);
    statusText->setFont(italic);
    // The indent equals the 10-pixel dot plus the 8-pixel gap of the row above, so the status
    // starts right under the name.
    statusText->setContentsMargins(18, 0, 0, 0);
    column->addWidget(statusText);
    for (const auto &entry : shownProgressEntries(entries)) {
        const EntryColors colors = entryColors(entry.status, scheme);
        QWidget *line =
            dotRow(new kit::ColorDot(colors.dot, 6),
                   cardText(entry.getDisplayText(), text.labelSmall, colors.text, nullptr),
                   6,
                   block);
        line->setObjectName(QStringLiteral("syncProgressLine"));
        // These margins add to the row layout's own zero margins: the small dot starts at 18,
        // under the name, and its text at 18 + 6 + 6 = 30.
        line->setContentsMargins(18, 0, 0, 2);
        column->addWidget(line);
    }
    return block;
}
} // namespace

DesktopWindowTopBarSyncStatus::DesktopWindowTopBarSyncStatus(
    std::shared_ptr<integrations::SyncLoadingController> controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
{
    setObjectName(QStringLiteral("topBarSyncStatus"));
    setCursor(Qt::PointingHandCursor);
    // The fixed 20 pixels less a margin of 4 on each side leave 12, the size the spinner is set to
    // below.
    setFixedSize(20, 20);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(
        new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium, 2.0, std::nullopt, this));
    layout->itemAt(0)->widget()->setFixedSize(12, 12);
    if (m_controller) {
        // Naming this object as the receiver ends the connection when it is destroyed, even if the
        // shared controller lives on.
        connect(m_controller.get(),
                &integrations::SyncLoadingController::changed,
                this,
                &DesktopWindowTopBarSyncStatus::sync);
    }
    // Sets the first state without waiting for a signal: the indicator is hidden at once when
    // there is no controller or nothing syncs.
    sync();
}

// The card is not a child of this widget, so it would stay open in the overlay host if it were not
// dismissed here.
DesktopWindowTopBarSyncStatus::~DesktopWindowTopBarSyncStatus()
{
    closeCard();
}

// Runs on every change the controller reports. A hidden indicator gets no leave event to rely on,
// so the card is closed here when syncing ends; while no card is open, fillCard returns at once.
void DesktopWindowTopBarSyncStatus::sync()
{
    const bool syncing = m_controller && m_controller->isSyncing();
    setVisible(syncing);
    if (!syncing) {
        closeCard();
        return;
    }
    fillCard();
}

void DesktopWindowTopBarSyncStatus::enterEvent(QEnterEvent *)
{
    // The flag only decides whether paintEvent draws the outline, hence the repaint request;
    // whether a card is open is told by m_card.
    m_hovered = true;
    update();
    openCard();
}

void DesktopWindowTopBarSyncStatus::leaveEvent(QEvent *)
{
    m_hovered = false;
    update();
    closeCard();
}

void DesktopWindowTopBarSyncStatus::paintEvent(QPaintEvent *)
{
    const kit::AppColorScheme &scheme = kit::ThemeService::current().app.scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(kit::withOpacity(scheme.primary, 0.1));
    painter.setPen(m_hovered ? QPen(scheme.primary, 1.0) : QPen(Qt::NoPen));
    // The half-pixel inset keeps the hover outline inside the widget: from 0.5 to 19.5 on each
    // axis.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

// Closes an earlier card first, so the indicator has at most one. Nothing opens when the
// controller is missing or idle.
void DesktopWindowTopBarSyncStatus::openCard()
{
    closeCard();
    if (!m_controller || !m_controller->isSyncing())
        return;
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("syncProgressCard"));
    // Without this the card could take the pointer from the indicator when it appears under it,
    // and the leave event would close it again.
    card->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The layout installs itself on the card. fillCard fetches it from there and casts it to
    // QVBoxLayout, so the type must stay the same in both places.
    new QVBoxLayout(card);
    // Must be set before fillCard, which does nothing while m_card is null. Filling before the
    // card is opened gives the host real content to measure.
    m_card = card;
    fillCard();
    m_host = kit::OverlayHost::of(this);
    m_host->open(card,
                 {.dismissible = false,
                  .place =
                      [](const kit::PlacementInput &input) {
                          const QRectF anchor = input.anchor.value_or(QRect());
                          const QPointF topLeft = syncCardTopLeft(anchor, input.area.width());
                          // syncCardTopLeft reckons with the widest card, so whatever width comes
                          // out of this clamp fits at the position it gave.
                          const int width = std::clamp(input.surfaceHint.width(),
                                                       static_cast<int>(syncCardMinWidth),
                                                       static_cast<int>(syncCardMaxWidth));
                          // The height is asked for at the final width, because wrapped text grows
                          // taller as the card gets narrower. A widget without such a rule answers
                          // -1, and then the hinted height is used.
                          const int height = input.surface ? input.surface->heightForWidth(width)
                                                           : input.surfaceHint.height();
                          return QRect(
                              topLeft.toPoint(),
                              QSize(width, height > 0 ? height : input.surfaceHint.height()));
                      },
                  .anchor = this});
}

// May be called at any time: with no card, or one that is already deleted, the guarded pointer is
// null and nothing happens.
void DesktopWindowTopBarSyncStatus::closeCard()
{
    if (!m_card)
        return;
    QWidget *card = m_card;
    // Cleared before the dismissal, so a call that comes back here while the host closes the card
    // finds nothing left to do.
    m_card = nullptr;
    if (m_host)
        m_host->dismiss(card);
}

// Serves both the first filling and each live update, reading the controller and the theme anew.
// It needs an open card and a controller.
void DesktopWindowTopBarSyncStatus::fillCard()
{
    if (!m_card || !m_controller)
        return;
    auto *layout = static_cast<QVBoxLayout *>(m_card->layout());
    // The old content must go first, or each update would add another panel below the last one.
    kit::deleteLayoutItems(layout);
    layout->setContentsMargins(0, 0, 0, 0);
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const kit::AppColorScheme &scheme = tokens.app.scheme;
    const auto integrationsSyncing = m_controller->syncingIntegrations();
    // A card can be open while the controller lists no integration; it then gets a single line
    // instead of an empty frame.
    if (integrationsSyncing.empty()) {
        auto *panel = new kit::SurfaceCard({scheme.surface, scheme.outline, 12.0}, m_card);
        auto *column = new QVBoxLayout(panel);
        column->setContentsMargins(16, 16, 16, 16);
        column->addWidget(cardText(QStringLiteral("No active syncs"),
                                   tokens.app.text.bodyMedium,
                                   scheme.onSurface,
                                   panel));
        layout->addWidget(panel);
        return;
    }
    auto *frame =
        new kit::SurfaceCard({scheme.surface, kit::withOpacity(scheme.outline, 0.3), 12.0}, m_card);
    auto *shadow = new QGraphicsDropShadowEffect(frame);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 6);
    shadow->setColor(kit::withOpacity(Qt::black, 0.15));
    // The frame takes ownership of the effect, so the shadow is deleted with it on the next
    // refill.
    frame->setGraphicsEffect(shadow);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *spinner =
        new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium, 2.0, scheme.primary, frame);
    spinner->setFixedSize(16, 16);
    column->addWidget(dotRow(spinner,
                             cardText(QStringLiteral("Sync in Progress"),
                                      tokens.app.text.titleSmall.withWeight(700),
                                      scheme.onSurface,
                                      nullptr),
                             8,
                             frame));
    const auto progress = m_controller->getAllSyncProgress();
    for (const auto &integration : integrationsSyncing) {
        // An integration that has just begun may have no progress yet. It then gets an empty list,
        // and its block shows only the name and status.
        const auto entries = progress.find(integration.name);
        column->addWidget(integrationBlock(integration,
                                           m_controller->syncStatus(integration.name),
                                           entries == progress.end()
                                               ? std::vector<integrations::SyncDataTypeProgress>{}
                                               : entries->second,
                                           frame));
    }
    layout->addWidget(frame);
    // New lines change the card's height, so an open card has to be placed again. On the very
    // first filling m_host is still null, and open does the placing.
    if (m_host)
        m_host->relayout();
}

} // namespace tavrolo::shell
