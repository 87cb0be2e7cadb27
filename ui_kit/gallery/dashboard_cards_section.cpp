/*
 * Shows dashboard cards with sample content and the two forms of the empty dashboard. sampleCard
 * describes a card through its inputs: a builder that puts the given widget on a CardSurface, a
 * menu with its items, and the edit flag. The card therefore decides when the content is placed,
 * and the surface then keeps it stretched over its whole area. The chart comes from the chart
 * frame section and has no fixed size, which lets it follow the card.
 */
#include "ui_kit/gallery/dashboard_cards_section.h"

#include "ui_kit/charts/multi_type_graph_widget.h"
#include "ui_kit/dashboard_cards/dashboard_card_menu.h"
#include "ui_kit/dashboard_cards/dashboard_menu_helper.h"
#include "ui_kit/dashboard_cards/dashboard_widget_with_action_buttons.h"
#include "ui_kit/dashboard_cards/empty_dashboard_state.h"
#include "ui_kit/dashboard_cards/tavrolo_error_state.h"
#include "ui_kit/gallery/chart_frame_section.h"
#include "ui_kit/gallery/gallery_section.h"
#include "ui_kit/kit/theme_service.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrolo::gallery {

using dashboard_cards::DashboardCardInputs;
using dashboard_cards::DashboardWidgetWithActionButtons;

namespace {

/// A card's surface behind the sample content, as the dashboards draw it.
class CardSurface final : public QWidget
{
public:
    // Makes the content a child of the surface, so Qt deletes it together with the surface.
    // content must not be null, as it is used at once.
    explicit CardSurface(QWidget *content)
    {
        content->setParent(this);
        m_content = content;
    }

protected:
    // No layout is involved: the child gets the full area at each resize, and Qt paints it over
    // the background drawn below.
    void resizeEvent(QResizeEvent * /*event*/) override { m_content->setGeometry(rect()); }

    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        // Half a pixel of inset centres the one-pixel outline on whole pixels. On a surface 320 px
        // wide it runs from 0.5 to 319.5, so the edge is neither clipped nor blurred across two
        // pixels.
        box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        // Colours are looked up at each paint, so a repaint after a theme change picks up the new
        // ones.
        const auto &scheme = kit::ThemeService::current().app.scheme;
        painter.fillPath(box, scheme.surfaceContainerLow);
        painter.setPen(scheme.outlineVariant);
        painter.drawPath(box);
    }

private:
    // Not null after construction; its lifetime is governed by Qt's parent and child relation, not
    // by this class.
    QWidget *m_content;
};

QWidget *sampleCard(const char *name, QWidget *content, bool isEditing)
{
    // name becomes the spec's id as well as the card's object name, so it should be unique within
    // the section.
    DashboardCardInputs inputs{
        .spec = widget_spec::TavroloWidgetSpecV2{}.copyWith(
            {.id = QString::fromLatin1(name), .title = QStringLiteral("Riding")}),
        .contentBuilder =
            [content](QWidget *, const widget_spec::TavroloWidgetSpecV2 &) {
                return static_cast<QWidget *>(new CardSurface(content));
            },
        .showMenu = &dashboard_cards::showDashboardCardMenu,
        .menuItemsBuilder =
            [](QWidget *,
               const widget_spec::TavroloWidgetSpecV2 &spec,
               bool,
               bool isMobile,
               int,
               int) {
                return dashboard_cards::DashboardMenuHelper::buildCommonItems(isMobile, {}, spec);
            },
        .isEditing = isEditing};
    auto *card = new DashboardWidgetWithActionButtons(std::move(inputs));
    card->setObjectName(QString::fromLatin1(name));
    card->setFixedSize(320, 240);
    // A card may have no action button. If there is one, its name derives from the card's, such as
    // editingCardActions.
    if (QWidget *button = card->actionButton())
        button->setObjectName(QStringLiteral("%1Actions").arg(QString::fromLatin1(name)));
    return card;
}

// Returns the widget it was given, so that a new one can be sized within an addRow list.
QWidget *sized(QWidget *widget, QSize size)
{
    widget->setFixedSize(size);
    return widget;
}

} // namespace

GallerySection *makeDashboardCardsSection()
{
    auto *section = new GallerySection(
        QStringLiteral("Dashboard cards"),
        QStringLiteral("The card frame with its widget actions (always shown in edit mode), the "
                       "error panel inside a card and the empty dashboard."));
    // Both cards are in edit mode; the second has an error text in the place of the chart.
    section->addRow(QStringLiteral("Card in edit mode"),
                    {sampleCard("editingCard", makeDashboardChartSample(), true),
                     sampleCard("errorCard",
                                new dashboard_cards::TavroloErrorText(
                                    QStringLiteral("Failed to load graph data. Please try again.")),
                                true)});
    // Each state sets just one callback, onAddWidget or onAddLane, with a title to match, so both
    // variants can be seen side by side.
    section->addRow(QStringLiteral("Empty dashboard"),
                    {sized(new dashboard_cards::EmptyDashboardState(
                               {.onAddWidget = [] {}, .title = QStringLiteral("No widgets yet")}),
                           {320, 120}),
                     sized(new dashboard_cards::EmptyDashboardState(
                               {.onAddLane = [] {}, .title = QStringLiteral("No lanes yet")}),
                           {320, 120})});
    return section;
}

} // namespace tavrolo::gallery
