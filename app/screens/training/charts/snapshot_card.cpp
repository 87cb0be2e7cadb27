/*
 * Builds the card for a selected time window and paints its surface. The constructor lays out a
 * header row, an optional preview and the statistics flow from top to bottom, and moves the two
 * callbacks into the header buttons. The card keeps no copy of the content, so showing another
 * selection takes a new card. Only the background is drawn by hand, in paintEvent.
 */
#include "screens/training/charts/snapshot_card.h"

#include "l10n/l10n.h"
#include "screens/training/charts/statistics_items.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::training_charts {

namespace {

constexpr int previewHeight = 110;
constexpr kit::Icon openDetailIcon{0xE0B9};

} // namespace

SnapshotCard::SnapshotCard(SnapshotCardContent content, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("snapshotCard"));
    const auto &theme = kit::ThemeService::current().app;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    auto *title = new QLabel(content.title);
    title->setObjectName(QStringLiteral("snapshotTitle"));
    // Shows the title literally, even if it contains something that looks like markup.
    title->setTextFormat(Qt::PlainText);
    title->setFont(theme.text.titleSmall.withWeight(700).font());
    // The stretch gives the title all spare width, which pushes both buttons to the right edge.
    header->addWidget(title, 1);
    auto *open = new kit::TavroloIconButton(
        openDetailIcon,
        kit::IconButtonFrame::Borderless,
        {.onPressed = std::move(content.onOpenInDetailView),
         .tooltip = l10n::L10n::pick(u"Open in detail view", u"Avaa yksityiskohtanäkymässä")});
    open->setObjectName(QStringLiteral("snapshotOpenInDetailView"));
    header->addWidget(open);
    auto *clear = new kit::TavroloIconButton(kit::icons::close,
                                             kit::IconButtonFrame::Borderless,
                                             {.onPressed = std::move(content.onClear)});
    clear->setObjectName(QStringLiteral("snapshotClear"));
    header->addWidget(clear);
    column->addLayout(header);
    // A null preview takes no room. Otherwise the layout makes the widget a child of the card,
    // which then deletes it.
    if (content.preview) {
        content.preview->setFixedHeight(previewHeight);
        column->addWidget(content.preview);
    }
    column->addWidget(makeStatisticsFlow(content.statistics));
}

void SnapshotCard::paintEvent(QPaintEvent *)
{
    // Read on each paint, so a repaint picks up the current colours, unlike the title font, which
    // is set once.
    const auto &scheme = kit::ThemeService::current().app.scheme;
    QPainter painter(this);
    // Half a pixel inwards on each side keeps the outline within the widget: a width of 300 is
    // drawn from 0.5 to 299.5.
    kit::paintSurface(painter,
                      QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                      {.fill = scheme.surfaceContainerLow, .border = scheme.outlineVariant});
}

} // namespace tavrolo::training_charts
