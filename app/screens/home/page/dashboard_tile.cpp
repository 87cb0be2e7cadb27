/*
 * Shows one dashboard widget and keeps its tile in step with the selected dashboard. A change of
 * the selected dashboard runs follow(), which finds the widget by id and has showCopy() replace
 * the tile when the definition differs. A separate placeholder, outlined in red, names a widget id
 * that was not found.
 */
#include "screens/home/page/dashboard_tile.h"

#include "features/home/home_page_controller.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::home {

CurrentCopyTile::CurrentCopyTile(HomePageController &controller,
                                 const widget_spec::TavroloWidgetSpecV2 &widget,
                                 TileBuilder builder,
                                 QWidget *parent)
    : QWidget(parent)
    , m_controller(&controller)
    , m_builder(std::move(builder))
    , m_shown(widget)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&controller.selectedDashboard,
            &runtime::RxNotifier::changed,
            this,
            &CurrentCopyTile::follow);
    // Picks up the controller's present copy at once. If the id is not among the current widgets
    // no tile is made, and the definition passed in is shown instead.
    follow();
    if (!m_tile)
        showCopy(widget);
}

void CurrentCopyTile::follow()
{
    if (!m_controller)
        return;
    for (const auto &widget : m_controller->currentDashboardWidgets()) {
        if (widget.id() == m_shown.id()) {
            // On the first run m_shown may already equal the found copy, so the test for a missing
            // tile is what gets it built. When no id matches, the loop ends and the last tile
            // stays.
            if (!m_tile || !(widget == m_shown))
                showCopy(widget);
            return;
        }
    }
}

void CurrentCopyTile::showCopy(const widget_spec::TavroloWidgetSpecV2 &widget)
{
    m_shown = widget;
    // Destroying the old tile also takes it out of the layout, so the layout never holds two.
    delete m_tile.data();
    m_tile = m_builder ? m_builder(this, widget) : new QWidget(this);
    layout()->addWidget(m_tile);
}

MissingDashboardWidget::MissingDashboardWidget(const QString &widgetId, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardWidgetNotFound"));
    auto *text = new QLabel(QStringLiteral("Widget not found: ") + widgetId, this);
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    QFont font = text->font();
    font.setPixelSize(12);
    text->setFont(font);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, kit::getRed(kit::ThemeService::current().brightness()));
    text->setPalette(palette);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(text);
}

void MissingDashboardWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kit::getRed(kit::ThemeService::current().brightness()), 1));
    // The half-pixel inset keeps the 1-pixel pen inside the widget: at 100 by 40, the outline runs
    // from 0.5 to 99.5 across and 0.5 to 39.5 down.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

} // namespace tavrolo::home
