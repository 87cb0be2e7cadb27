/*
 * Shows the lane dashboard with made-up cards, once in edit mode and once outside it. Widget specs
 * are built from small JSON maps and given to the view as its state, while callbacks tell the view
 * how to turn each spec into a widget and which menu to offer. The card widget is a painted
 * placeholder that picks its picture from the spec's view type. Both samples go through the same
 * builder, so they differ only in the edit flag, which keeps them comparable side by side.
 */
#include "ui_kit/gallery/lanes_section.h"

#include "ui_kit/dashboard_cards/dashboard_card_menu.h"
#include "ui_kit/dashboard_cards/dashboard_menu_helper.h"
#include "ui_kit/gallery/gallery_section.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/lanes/lane_dashboard_view.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrolo::gallery {

using widget_spec::TavroloWidgetSpecV2;

namespace {

/// A card's surface with its title and a hint of its view, standing in for real content.
class SampleTile final : public QWidget
{
public:
    SampleTile(QString title, widget_spec::WidgetView view)
        : m_title(std::move(title))
        , m_view(view)
    {}

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto &app = kit::ThemeService::current().app;
        QPainterPath box;
        // The half-pixel inset puts the one-pixel outline on pixel centres; on whole coordinates
        // antialiasing would smear it over two pixels.
        box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.fillPath(box, app.scheme.surfaceContainerLow);
        painter.setPen(app.scheme.outlineVariant);
        painter.drawPath(box);
        painter.setPen(app.scheme.onSurface);
        painter.setFont(app.text.titleSmall.font());
        // Below the arrow bar of edit mode.
        painter.drawText(QRectF(16, 44, width() - 32, 24), Qt::AlignLeft, m_title);
        // The plot starts at 76, below the title, and 92 is that offset plus a bottom margin of
        // 16. A tile 112 high leaves exactly 20 and still draws its plot; at 111 only the box and
        // the title appear.
        const QRectF plot(16, 76, width() - 32, height() - 92);
        if (plot.height() < 20)
            return;
        QColor accent = app.scheme.primary;
        if (m_view == widget_spec::WidgetView::Chart) {
            QPainterPath line;
            const double values[] = {0.3, 0.5, 0.4, 0.7, 0.6, 0.8, 0.55, 0.9};
            for (int i = 0; i < 8; ++i) {
                // Dividing by 7.0 spreads eight points over the full width, the first on the left
                // edge and the last on the right. Y grows downwards, so the value is subtracted
                // from the bottom: in a plot 100 high, 0.3 lands 30 above it.
                const QPointF point(plot.left() + plot.width() * i / 7.0,
                                    plot.bottom() - plot.height() * values[i]);
                // The first point has to move, since a lineTo on an empty path would draw from the
                // widget's origin.
                i == 0 ? line.moveTo(point) : line.lineTo(point);
            }
            painter.setPen(QPen(accent, 2));
            painter.drawPath(line);
        } else if (m_view == widget_spec::WidgetView::Table) {
            painter.setPen(app.scheme.outlineVariant);
            // Rules every 28 pixels from the top edge; a plot 100 high gets four, at offsets 0,
            // 28, 56 and 84.
            for (double y = plot.top(); y < plot.bottom(); y += 28)
                painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        } else {
            // Views other than Chart and Table end up here and show one large figure.
            painter.setFont(app.text.titleLarge.font());
            painter.setPen(accent);
            painter.drawText(plot, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("42"));
        }
    }

private:
    QString m_title;
    widget_spec::WidgetView m_view;
};

TavroloWidgetSpecV2
sampleWidget(const char *id, const char *title, const char *view, int x, int y, int z, int width)
{
    // The result is dereferenced at once, so the arguments have to form a map that fromMap
    // accepts, including a view name it knows.
    return *TavroloWidgetSpecV2::fromMap(
        widget_spec::Json{{"version", 2},
                          {"id", id},
                          {"title", title},
                          {"presentation", {{"view", view}}},
                          {"layout", {{"x", x}, {"y", y}, {"z", z}, {"width", width}}}});
}

// Distance stands alone at x 0 with width 4. Fitness and Form share x 1 and y 0 and differ in z,
// which makes them a pair of width 2 each.
lanes::Widgets sampleWidgets()
{
    return {
        sampleWidget("distance", "Weekly distance", "chart", 0, 0, 0, 4),
        sampleWidget("fitness", "Fitness", "statCard", 1, 0, 0, 2),
        sampleWidget("form", "Form", "statCard", 1, 0, 1, 2),
    };
}

} // namespace

lanes::LaneDashboardView *makeLaneDashboardSample(bool isEditing)
{
    lanes::LaneDashboardCallbacks callbacks{
        .widgetBuilder =
            [](QWidget *, const TavroloWidgetSpecV2 &spec) {
                return static_cast<QWidget *>(new SampleTile(spec.title(), spec.view()));
            },
        .showMenu = &dashboard_cards::showDashboardCardMenu,
        .menuItemsBuilder =
            [](QWidget *, const TavroloWidgetSpecV2 &spec, bool, bool isMobile, int, int) {
                // Only the spec and the mobile flag affect the menu here; the other arguments are
                // ignored.
                return dashboard_cards::DashboardMenuHelper::buildCommonItems(isMobile, {}, spec);
            },
    };
    auto *view = new lanes::LaneDashboardView(std::move(callbacks));
    // Lane 2 is the one no sample widget uses, as their x values are 0 and 1, so its empty section
    // is listed explicitly.
    view->setState(
        {.widgets = sampleWidgets(), .emptySectionsByLane = {{2, {1}}}, .isEditing = isEditing});
    return view;
}

GallerySection *makeLanesSection()
{
    auto *section = new GallerySection(
        QStringLiteral("Lane dashboard"),
        QStringLiteral("A three-lane dashboard stacked in a narrow view: in edit mode each section "
                       "has its delete icon, each card its arrow bar and the lanes their dotted "
                       "edges; outside edit mode only the cards."));
    QList<QWidget *> samples;
    for (const bool isEditing : {true, false}) {
        lanes::LaneDashboardView *view = makeLaneDashboardSample(isEditing);
        // Separate names let each of the two views be found on its own.
        view->setObjectName(isEditing ? QStringLiteral("laneDashboardEditing")
                                      : QStringLiteral("laneDashboardViewing"));
        // The fixed narrow width is what the section's "stacked" description relies on, whatever
        // the width of the gallery window.
        view->setFixedSize(360, 640);
        samples.push_back(view);
    }
    section->addRow(QStringLiteral("Stacked"), samples);
    return section;
}

} // namespace tavrolo::gallery
